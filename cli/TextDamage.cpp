#include "cli/TextDamage.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "cli/Messages.h"
#include "cli/Quoting.h"
#include "engine/WordFileRules.h"

namespace rugo {
namespace {

// The bytes beyond ASCII of a line as UTF-8 sees them: well-formed
// sequences, and runs of bytes that are not.
struct Utf8Tally {
  std::size_t good = 0;
  std::size_t badRuns = 0;
  std::size_t firstBad = static_cast<std::size_t>(-1);  // offset of its first byte not UTF-8

  // UTF-8 with characters beyond ASCII.
  bool IsUtf8() const { return good > 0 && badRuns == 0; }
};

// Utf8SequenceLength at text[i], a byte beyond ASCII. A sequence has a
// continuation byte after its first, which a letter of Windows-1251 text
// mostly lacks: that one look spares the call for nearly every letter, which
// made the check of 100 MB of Windows-1251 fragments take twice as long.
std::size_t SequenceLength(std::string_view text, std::size_t i) {
  if (i + 1 == text.size() || (static_cast<unsigned char>(text[i + 1]) & 0xC0) != 0x80) return 0;
  return Utf8SequenceLength(text.substr(i));
}

// Whether two bytes of `text` could begin a UTF-8 sequence beyond ASCII: a
// lead byte C2 ... F4 and a continuation byte after it. Without them no line
// of it is UTF-8, and there is nothing to tally: a text of Russian words in
// Windows-1251 without "ё" or typographic signs has none, and the check of
// 100 MB of such fragments took 370 ms with the tally, 310 ms without.
bool MayHoldUtf8(std::string_view text) {
  // Without a branch, so that the compiler takes many bytes at a time.
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  unsigned char pairs = 0;
  for (std::size_t i = 1; i < text.size(); ++i) {
    const auto leadLess = static_cast<unsigned char>(bytes[i - 1] - 0xC2);  // 0 ... 0x32 for a lead
    const auto nextBits = static_cast<unsigned char>(bytes[i] & 0xC0);  // 0x80 for a continuation
    pairs |= static_cast<unsigned char>((leadLess <= 0x32) & (nextBits == 0x80));
  }
  return pairs != 0;
}

// Calls visit(begin, tally) for each line of `text`, with the offset of its
// first byte and the tally of its bytes.
template <class Visit>
void EachLineTally(std::string_view text, Visit&& visit) {
  ForEachLine(text, [&](std::string_view line, std::size_t begin) {
    Utf8Tally tally;
    const auto beyondAscii = [&](std::size_t i) {
      return i < line.size() && static_cast<unsigned char>(line[i]) >= 0x80;
    };
    for (std::size_t i = 0; i < line.size();) {
      if (!beyondAscii(i)) {
        ++i;
      } else if (const std::size_t length = SequenceLength(line, i); length > 0) {
        ++tally.good;
        i += length;
      } else {
        tally.firstBad = std::min(tally.firstBad, begin + i);
        ++tally.badRuns;
        for (++i; beyondAscii(i) && SequenceLength(line, i) == 0; ++i) {
        }
      }
    }
    visit(begin, static_cast<const Utf8Tally&>(tally));
  });
}

enum class Unshown : std::uint8_t { None, Control, Direction, LineSeparator, ParagraphSeparator };

// A tab is the one control character that the program shows as it is.
Unshown UnshownKind(char32_t c) {
  if (c == '\t' || !IsControlCharacter(c)) return Unshown::None;
  if (c == 0x2028) return Unshown::LineSeparator;
  if (c == 0x2029) return Unshown::ParagraphSeparator;
  if (c >= 0x202A) return Unshown::Direction;
  return Unshown::Control;
}

// "U+001B".
std::string CodePoint(char32_t c) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "U+";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(c >> shift) & 0xF];
  return out;
}

}  // namespace

void CheckCp1251Text(std::string_view text, FindingLog& log) {
  if (!MayHoldUtf8(text)) return;
  Utf8Tally all;
  std::size_t utf8Lines = 0;
  EachLineTally(text, [&](std::size_t, const Utf8Tally& line) {
    all.good += line.good;
    all.badRuns += line.badRuns;
    all.firstBad = std::min(all.firstBad, line.firstBad);
    utf8Lines += line.IsUtf8();
  });
  // In a Windows-1251 text hardly any bytes beyond ASCII make well-formed
  // UTF-8, and each word of its letters is a run of bytes that do not.
  if (all.good > all.badRuns) {
    log.Report(all.firstBad, FindingKind::Once,
               MessageWithLine(Tr("the file is read as Windows-1251 because of the byte at line "
                                  "%s, which is not valid UTF-8"),
                               all.firstBad));
    return;
  }
  if (utf8Lines == 0) return;
  EachLineTally(text, [&](std::size_t begin, const Utf8Tally& line) {
    if (line.IsUtf8()) {
      log.Report(begin, FindingKind::Utf8Line,
                 Tr("this line is UTF-8 in a file read as Windows-1251: its letters come out "
                    "garbled"));
    }
  });
}

bool CheckUtf16WithoutMark(std::string_view text, FindingLog& log) {
  // UTF-16 without a mark reads as UTF-8 with a NUL in every other byte,
  // the high byte of each ASCII character: every name is cut at it.
  const std::size_t sample = std::min<std::size_t>(text.size(), 4096) / 2 * 2;
  std::size_t zeros[2] = {0, 0};
  for (std::size_t i = 0; i < sample; ++i) zeros[i % 2] += text[i] == '\0';
  const std::size_t places = sample / 2;
  for (int parity = 0; parity < 2; ++parity) {
    if (places >= 4 && 5 * zeros[parity] >= 2 * places && 20 * zeros[1 - parity] < places) {
      log.Report(0, FindingKind::Once,
                 parity == 1
                     ? Tr("the file looks like UTF-16 little-endian without a byte-order mark, "
                          "and is read as UTF-8 with a NUL in every other byte; save it with a "
                          "byte-order mark, or as UTF-8 (nothing else is checked)")
                     : Tr("the file looks like UTF-16 big-endian without a byte-order mark, and "
                          "is read as UTF-8 with a NUL in every other byte; save it with a "
                          "byte-order mark, or as UTF-8 (nothing else is checked)"));
      return true;
    }
  }
  return false;
}

bool CheckUtf32(std::string_view text, TextEncoding encoding, FindingLog& log) {
  const char* const kLittleEndian =
      Tr("the file looks like UTF-32 little-endian, which the program cannot read: every name "
         "and value is cut short at a NUL; save it as UTF-8, or as UTF-16 with a byte-order mark "
         "(nothing else is checked)");
  const std::size_t sample = std::min<std::size_t>(text.size(), 4096);
  if (encoding == TextEncoding::Utf16) {
    // UTF-32 little-endian with its mark, FF FE 00 00, is read as UTF-16
    // whose first character is U+0000, and then a NUL after every
    // character.
    if (text.empty() || text.front() != '\0') return false;
    std::size_t characters = 0;
    std::size_t nuls = 0;
    for (std::size_t i = 0; i < sample; ++i) {
      characters += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
      nuls += text[i] == '\0';
    }
    if (characters < 4 || 5 * nuls < 2 * characters) return false;
    log.Report(0, FindingKind::Once, kLittleEndian);
    return true;
  }
  // Read as bytes, every character is four of them: of a character below
  // U+10000 the two high ones are 0, at the end little-endian, at the start
  // big-endian; the low one is 0 only for U+0000.
  const std::size_t places = sample / 4;
  if (places < 4) return false;
  std::size_t zeros[4] = {0, 0, 0, 0};
  for (std::size_t i = 0; i < 4 * places; ++i) zeros[i % 4] += text[i] == '\0';
  const auto most = [&](std::size_t n) { return 10 * n >= 9 * places; };
  const auto few = [&](std::size_t n) { return 20 * n < places; };
  const bool little = most(zeros[2]) && most(zeros[3]) && few(zeros[0]);
  const bool big = most(zeros[0]) && most(zeros[1]) && few(zeros[3]);
  if (!little && !big) return false;
  log.Report(0, FindingKind::Once,
             little ? kLittleEndian
                    : Tr("the file looks like UTF-32 big-endian, which the program cannot read: "
                         "every name and value is cut short at a NUL; save it as UTF-8, or as "
                         "UTF-16 with a byte-order mark (nothing else is checked)"));
  return true;
}

void CheckLoneCrs(std::string_view text, FindingLog& log) {
  if (text.find('\n') == std::string_view::npos) return;
  for (std::size_t cr = text.find('\r'); cr != std::string_view::npos;) {
    // The run of line-end bytes that starts here: a CR after an LF belongs
    // to a run with an LF, as does one before an LF.
    std::size_t end = cr;
    bool lf = cr > 0 && text[cr - 1] == '\n';
    for (; end < text.size() && IsLineEnd(text[end]); ++end) lf |= text[end] == '\n';
    const bool splits = !lf && cr > 0 && end < text.size();
    std::size_t next = end;
    if (splits) {
      log.Report(cr, FindingKind::LoneCr, Tr("a lone CR here starts a new line for the program"));
      // Once for each line.
      next = text.find('\n', end);
      if (next == std::string_view::npos) break;
    }
    cr = text.find('\r', next);
  }
}

void CheckUtf16Damage(std::string_view text, const Utf16Damage& damage, FindingLog& log) {
  for (const std::size_t at : damage.loneSurrogates) {
    log.Report(at, FindingKind::LoneSurrogate,
               Tr("this line holds a lone UTF-16 surrogate, which reads as U+FFFD"));
  }
  if (damage.oddLastByte) {
    log.Report(text.size(), FindingKind::Once,
               Tr("the file ends in half a UTF-16 character, which is dropped"));
  }
}

std::optional<char32_t> FirstUnshown(std::string_view value, TextEncoding encoding) {
  // Mostly there is none: only C0 controls and DEL, and in UTF-8 the lead
  // bytes C2 and E2 of the others, are looked at closer. Told by a table:
  // the four comparisons for every byte of every fragment were a tenth of
  // the check of a 100 MB file of one slot.
  static constexpr auto kSuspect = [] {
    std::array<std::uint8_t, 256> suspect{};  // 1: in either encoding, 2: in UTF-8
    for (int b = 0; b < 0x20; ++b) suspect[b] = 1;
    suspect['\t'] = 0;
    suspect[0x7F] = 1;
    suspect[0xC2] = suspect[0xE2] = 2;
    return suspect;
  }();
  const bool utf8 = encoding != TextEncoding::Cp1251;
  const std::uint8_t mask = utf8 ? 3 : 1;
  if (std::none_of(value.begin(), value.end(),
                   [&](char c) { return (kSuspect[static_cast<unsigned char>(c)] & mask) != 0; })) {
    return std::nullopt;
  }
  for (std::size_t i = 0; i < value.size();) {
    const auto b = static_cast<unsigned char>(value[i]);
    char32_t c = b;
    std::size_t length = 1;
    if (!utf8 && b >= 0x80) {
      c = 0x10000;  // a Windows-1251 letter or sign: none is a control
    } else if (b >= 0x80) {
      // The text of a UTF-8 or UTF-16 file is well-formed UTF-8.
      length = Utf8SequenceLength(value.substr(i));
      c = length == 0 ? 0x10000 : Utf8CodePoint(value.substr(i, length));
      length = std::max<std::size_t>(1, length);
    }
    if (UnshownKind(c) != Unshown::None) return c;
    i += length;
  }
  return std::nullopt;
}

std::string UnshownMessage(const std::string& what, char32_t c) {
  const Unshown kind = UnshownKind(c);
  const char* text =
      kind == Unshown::Direction
          ? Tr("%s holds the direction control %s: the program reorders the text around it")
      : kind == Unshown::LineSeparator
          ? Tr("%s holds the line separator %s: the program shows it as a box")
      : kind == Unshown::ParagraphSeparator
          ? Tr("%s holds the paragraph separator %s: the program shows it as a box")
          : Tr("%s holds the control character %s: the program shows it as a box");
  return Filled(text, {what, CodePoint(c)});
}

}  // namespace rugo

#include "engine/TextEncoding.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace rugo {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Unicode code points of the Windows-1251 bytes 0x80 ... 0xFF.
constexpr std::array<char16_t, 128> kCp1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039,
    0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408,
    0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB,
    0x0458, 0x0405, 0x0455, 0x0457, 0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423,
    0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B,
    0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Where a conversion writes U+FFFD for a lone surrogate: the first of each
// line, so that a file of them holds one offset a line.
struct LoneSurrogates {
  std::vector<std::size_t>& offsets;
  std::size_t base = 0;   // offset in the whole text of where the conversion writes
  bool lineEnded = true;  // a line end was written since the last offset noted

  void Note(std::size_t at) {
    if (!lineEnded) return;
    offsets.push_back(base + at);
    lineEnded = false;
  }
};

// Converts UTF-16 text to UTF-8, from `in` (`units` units in the byte order
// `bigEndian` says) to `out`. With `inPlace`, `out` lies at or before `in` in
// the same buffer, and the conversion stops, giving false, where the next
// character would overwrite a unit not read yet; it never does for text of
// characters below U+0800, whose UTF-8 form is no longer than their UTF-16
// one. `read` and `written` say how far it got, in units and bytes. Notes
// in `lone` where it writes U+FFFD for a lone surrogate.
template <bool kBigEndian>
std::uint32_t Utf16UnitAt(const unsigned char* in, std::size_t at) {
  const std::uint32_t a = in[2 * at];
  const std::uint32_t b = in[2 * at + 1];
  return kBigEndian ? (a << 8 | b) : (b << 8 | a);
}

template <bool kBigEndian>
bool ConvertUtf16In(const unsigned char* in, std::size_t units, bool inPlace, unsigned char* out,
                    std::size_t& read, std::size_t& written, LoneSurrogates& lone) {
  std::size_t i = 0;  // units read
  std::size_t o = 0;  // bytes written
  bool lineEnded = lone.lineEnded;
  bool fitted = true;
  while (i < units) {
    std::uint32_t c = Utf16UnitAt<kBigEndian>(in, i);
    // Most characters of a word file, Latin or Cyrillic, take one or two
    // bytes: both bytes are written, and the second is written over by the
    // next character when the first stands alone. With a branch for each
    // length, the conversion of 130 MB took 290 ms rather than 190 ms.
    if (c < 0x800 && (!inPlace || out + o + 2 <= in + 2 * (i + 1))) {
      const bool two = c >= 0x80;
      out[o] = static_cast<unsigned char>(two ? (0xC0 | (c >> 6)) : c);
      out[o + 1] = static_cast<unsigned char>(0x80 | (c & 0x3F));
      lineEnded |= c == '\n' || c == '\r';
      o += two ? 2 : 1;
      ++i;
      continue;
    }
    std::size_t taken = 1;
    bool unpaired = false;
    if (c >= 0xD800 && c <= 0xDFFF) {
      const std::uint32_t next = i + 1 < units ? Utf16UnitAt<kBigEndian>(in, i + 1) : 0;
      if (c <= 0xDBFF && next >= 0xDC00 && next <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (next - 0xDC00);
        taken = 2;
      } else {
        c = kReplacement;
        unpaired = true;
      }
    }
    const std::size_t length = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    if (inPlace && out + o + length > in + 2 * (i + taken)) {
      fitted = false;
      break;
    }
    if (unpaired) {
      lone.lineEnded = lineEnded;
      lone.Note(o);
      lineEnded = lone.lineEnded;
    }
    unsigned char* to = out + o;
    if (length == 1) {
      to[0] = static_cast<unsigned char>(c);
      lineEnded |= c == '\n' || c == '\r';
    } else if (length == 2) {
      to[0] = static_cast<unsigned char>(0xC0 | (c >> 6));
      to[1] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    } else if (length == 3) {
      to[0] = static_cast<unsigned char>(0xE0 | (c >> 12));
      to[1] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
      to[2] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    } else {
      to[0] = static_cast<unsigned char>(0xF0 | (c >> 18));
      to[1] = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
      to[2] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
      to[3] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    }
    o += length;
    i += taken;
  }
  lone.lineEnded = lineEnded;
  read = i;
  written = o;
  return fitted;
}

bool ConvertUtf16(const unsigned char* in, std::size_t units, bool bigEndian, bool inPlace,
                  unsigned char* out, std::size_t& read, std::size_t& written,
                  LoneSurrogates& lone) {
  return bigEndian ? ConvertUtf16In<true>(in, units, inPlace, out, read, written, lone)
                   : ConvertUtf16In<false>(in, units, inPlace, out, read, written, lone);
}

// Converts the UTF-16 file in `bytes` (after its two-byte mark) to UTF-8:
// in the bytes' own place, or, when a character's UTF-8 form would overrun
// units not read yet, the rest into new storage. Either way the file and its
// conversion are held together only while the rest is converted.
void Utf16FileToUtf8(FileBytes& bytes, bool bigEndian, Utf16Damage& damage) {
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data()) + 2;
  const std::size_t units = (bytes.size() - 2) / 2;
  damage.oddLastByte = bytes.size() % 2 != 0;
  LoneSurrogates lone{damage.loneSurrogates};
  auto* out = reinterpret_cast<unsigned char*>(bytes.data());
  std::size_t read = 0;
  std::size_t written = 0;
  if (ConvertUtf16(in, units, bigEndian, true, out, read, written, lone)) {
    bytes.SetSize(written);
    return;
  }
  // Every unit left may take three bytes (a pair of units takes four).
  FileBytes converted = FileBytes::WithCapacity(written + 3 * (units - read) + 16);
  std::memcpy(converted.data(), bytes.data(), written);
  std::size_t restRead = 0;
  std::size_t restWritten = 0;
  auto* rest = reinterpret_cast<unsigned char*>(converted.data()) + written;
  lone.base = written;
  ConvertUtf16(in + 2 * read, units - read, bigEndian, false, rest, restRead, restWritten, lone);
  converted.SetSize(written + restWritten);
  bytes = std::move(converted);
}

}  // namespace

std::size_t Utf8SequenceLength(std::string_view s) {
  const auto b0 = static_cast<unsigned char>(s[0]);
  if (b0 < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    if (b0 == 0xE0) low = 0xA0;   // no overlong forms
    if (b0 == 0xED) high = 0x9F;  // no surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    if (b0 == 0xF0) low = 0x90;
    if (b0 == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  if (s.size() < length) return 0;
  const auto b1 = static_cast<unsigned char>(s[1]);
  if (b1 < low || b1 > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80 || b > 0xBF) return 0;
  }
  return length;
}

bool IsValidUtf8Plain(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    const std::size_t length = Utf8SequenceLength(bytes.substr(i));
    if (length == 0) return false;
    i += length;
  }
  return true;
}

namespace {

// From `p`, skips the blocks of eight bytes that hold only ASCII and
// well-formed two-byte sequences (the Cyrillic letters among them), and
// gives where it stopped, always at the start of a sequence. Bits 7, 6 and 5
// of a byte tell its class: 0xxxxxxx ASCII, 10xxxxxx continuation, 110xxxxx
// lead of two; one bit of each byte in its bit 7 of a word.
// 100 MB of Cyrillic text: 19 ms against 67 ms for IsValidUtf8Plain.
const unsigned char* SkipShortSequences(const unsigned char* p, const unsigned char* end) {
  constexpr std::uint64_t kHigh = 0x8080808080808080ull;  // bit 7 of each byte
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
  std::uint64_t pendingLead = 0;  // bit 7: the last byte read was a lead byte
  while (end - p >= 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, p, sizeof word);
    const std::uint64_t high = word & kHigh;
    const std::uint64_t bit6 = (word << 1) & kHigh;
    const std::uint64_t bit5 = (word << 2) & kHigh;
    if ((high & bit6 & bit5) != 0) break;             // a longer sequence, or no UTF-8
    const std::uint64_t continuation = high & ~bit6;  // 10xxxxxx
    const std::uint64_t lead = high & bit6;           // 110xxxxx
    // C0 and C1 would only start overlong forms.
    const std::uint64_t payload = word & 0x1E1E1E1E1E1E1E1Eull;
    const std::uint64_t zeroPayload = ~(((payload & kLow7) + kLow7) | payload | kLow7);
    if ((zeroPayload & lead) != 0) break;
    // Each lead byte is followed by exactly one continuation byte.
    if (continuation != ((lead << 8) | pendingLead)) break;
    pendingLead = (lead >> 56) & 0x80;
    p += 8;
  }
  return pendingLead != 0 ? p - 1 : p;  // that lead byte is looked at again
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* const end = p + bytes.size();
  while (p < end) {
    p = SkipShortSequences(p, end);
    if (p >= end) break;
    // Sequence by sequence, up to where the blocks may start again.
    const auto* const stop = std::min(end, p + 64);
    while (p < stop) {
      const std::size_t length = Utf8SequenceLength(
          std::string_view(reinterpret_cast<const char*>(p), static_cast<std::size_t>(end - p)));
      if (length == 0) return false;
      p += length;
    }
  }
  return true;
}

FileText::FileText(FileBytes bytes) : bytes_(std::move(bytes)) {
  const std::string_view view = bytes_.View();
  if (view.starts_with("\xFF\xFE") || view.starts_with("\xFE\xFF")) {
    encoding_ = TextEncoding::Utf16;
    Utf16FileToUtf8(bytes_, view[0] == '\xFE', damage_);
    text_ = bytes_.View();
  } else if (view.starts_with("\xEF\xBB\xBF")) {
    encoding_ = TextEncoding::Utf8;
    text_ = view.substr(3);
  } else {
    encoding_ = IsValidUtf8(view) ? TextEncoding::Utf8 : TextEncoding::Cp1251;
    text_ = view;
  }
}

std::string Cp1251ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out += c;
    } else {
      AppendUtf8(out, kCp1251High[b - 0x80]);
    }
  }
  return out;
}

char32_t Utf8CodePoint(std::string_view sequence) {
  const auto lead = static_cast<unsigned char>(sequence[0]);
  if (sequence.size() == 1) return lead;
  char32_t c = lead & (0x7F >> sequence.size());
  for (std::size_t i = 1; i < sequence.size(); ++i) {
    c = (c << 6) | (static_cast<unsigned char>(sequence[i]) & 0x3F);
  }
  return c;
}

std::optional<std::string> Utf8ToCp1251(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const std::size_t length = Utf8SequenceLength(text);
    if (length == 0) return std::nullopt;
    if (length == 1) {
      out += text[0];
    } else {
      const char32_t c = Utf8CodePoint(text.substr(0, length));
      std::size_t index = 0;
      while (index < kCp1251High.size() &&
             (kCp1251High[index] != c || kCp1251High[index] == kReplacement)) {
        ++index;
      }
      if (index == kCp1251High.size()) return std::nullopt;
      out += static_cast<char>(0x80 + index);
    }
    text.remove_prefix(length);
  }
  return out;
}

std::string SanitizeUtf8(std::string_view bytes) {
  if (IsValidUtf8(bytes)) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size() + 8);
  while (!bytes.empty()) {
    const std::size_t length = Utf8SequenceLength(bytes);
    if (length == 0) {
      AppendUtf8(out, kReplacement);
      bytes.remove_prefix(1);
    } else {
      out.append(bytes.substr(0, length));
      bytes.remove_prefix(length);
    }
  }
  return out;
}

std::string ToUtf8(std::string_view text, TextEncoding encoding) {
  return encoding == TextEncoding::Cp1251 ? Cp1251ToUtf8(text) : SanitizeUtf8(text);
}

}  // namespace rugo

#include "fuzz/ReferenceReader.h"

#include <algorithm>

namespace rugo::fuzz {
namespace {

// The longest value a read returns, in units of the file (see UnitsOf).
constexpr std::size_t kMaxUnits = 2047;

// Stand-ins beyond Unicode for bytes that are no character: a byte of a
// UTF-8 file outside any well-formed sequence is kStrayByte + the byte, and
// the one byte that Windows-1251 leaves undefined, 0x98, is kUndefined1251.
// Each reads as U+FFFD, and in a name matches nothing but itself.
constexpr char32_t kStrayByte = 0x110000;
constexpr char32_t kUndefined1251 = 0x120000;
constexpr char32_t kReplacement = 0xFFFD;

// Windows-1251 0x80 ... 0xBF; 0xC0 ... 0xFF are А ... я, U+0410 ... U+044F.
// Written out here rather than taken from a converter, and held to glibc's
// (and Windows') in the tests.
constexpr std::u16string_view kWindows1251From80 =
    u"ЂЃ\u201Aѓ\u201E…†‡€‰Љ‹ЊЌЋЏ"
    u"ђ\u2018\u2019\u201C\u201D•\u2013\u2014\uFFFF™љ›њќћџ"  // \uFFFF: 0x98, undefined
    u"\u00A0ЎўЈ¤Ґ¦§Ё©Є«¬\u00AD®Ї"
    u"°±Ііґµ¶·ё№є»јЅѕї";
static_assert(kWindows1251From80.size() == 64);

std::u32string FromWindows1251(std::string_view bytes) {
  std::u32string text;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      text += b;
    } else if (b >= 0xC0) {
      text += static_cast<char32_t>(0x0410 + (b - 0xC0));
    } else {
      const char16_t u = kWindows1251From80[b - 0x80];
      text += u == 0xFFFF ? kUndefined1251 : u;
    }
  }
  return text;
}

// The characters of UTF-8 `bytes`: each well-formed sequence one, each other
// byte kStrayByte + its value.
std::u32string FromUtf8(std::string_view bytes) {
  std::u32string text;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    std::size_t length = 0;  // 0: a byte that starts no sequence
    char32_t c = 0;
    if (lead < 0x80) {
      length = 1;
      c = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      c = lead & 0x07;
    }
    bool good = length > 0 && i + length <= bytes.size();
    for (std::size_t k = 1; good && k < length; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      good = (next & 0xC0) == 0x80;
      c = (c << 6) | (next & 0x3F);
    }
    // No overlong form, no surrogate, nothing above U+10FFFF.
    constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    good = good && c >= kLeast[length] && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
    if (good) {
      text += c;
      i += length;
    } else {
      text += static_cast<char32_t>(kStrayByte + lead);
      ++i;
    }
  }
  return text;
}

// The characters of UTF-16 `bytes` in the byte order given: a pair of
// surrogates is one, a lone surrogate is U+FFFD, an odd last byte is dropped.
std::u32string FromUtf16(std::string_view bytes, bool bigEndian) {
  const auto unit = [&](std::size_t i) -> char32_t {
    const auto first = static_cast<unsigned char>(bytes[2 * i]);
    const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
    return bigEndian ? (first << 8 | second) : (second << 8 | first);
  };
  const auto high = [](char32_t u) { return u >= 0xD800 && u <= 0xDBFF; };
  const auto low = [](char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; };
  std::u32string text;
  const std::size_t units = bytes.size() / 2;
  for (std::size_t i = 0; i < units; ++i) {
    const char32_t u = unit(i);
    if (high(u) && i + 1 < units && low(unit(i + 1))) {
      text += static_cast<char32_t>(0x10000 + ((u - 0xD800) << 10) + (unit(i + 1) - 0xDC00));
      ++i;
    } else {
      text += high(u) || low(u) ? kReplacement : u;
    }
  }
  return text;
}

// The UTF-8 form of `text`. A stray byte of a UTF-8 file is written as
// U+FFFD, or, with `strayAsIs`, as that byte again.
std::string ToUtf8(std::u32string_view text, bool strayAsIs) {
  std::string out;
  for (char32_t c : text) {
    if (strayAsIs && c >= kStrayByte && c < kStrayByte + 0x100) {
      out += static_cast<char>(c - kStrayByte);
      continue;
    }
    if (c > 0x10FFFF) c = kReplacement;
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
  return out;
}

// Blanks: 0x09 ... 0x0D, 0x1A and the space; not the no-break space.
bool Blank(char32_t c) { return (c >= 0x09 && c <= 0x0D) || c == 0x1A || c == ' '; }

std::u32string_view Trimmed(std::u32string_view s) {
  while (!s.empty() && Blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && Blank(s.back())) s.remove_suffix(1);
  return s;
}

// A NUL ends a name or a value; the rest of its line is dropped.
std::u32string_view BeforeNul(std::u32string_view s) { return s.substr(0, s.find(U'\0')); }

// Names match when they differ at most in the case of the letters A-Z.
bool SameName(std::u32string_view a, std::u32string_view b) {
  const auto fold = [](char32_t c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](auto x, auto y) { return fold(x) == fold(y); });
}

}  // namespace

ReferenceReader::ReferenceReader(std::string_view bytes) {
  // The encoding: a UTF-16 mark in either byte order; else a UTF-8 mark, or
  // bytes that are all well-formed UTF-8; else Windows-1251.
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
    encoding_ = Encoding::Utf16;
    text_ = FromUtf16(bytes.substr(2), bytes[0] == '\xFE');
  } else if (bytes.starts_with("\xEF\xBB\xBF")) {
    text_ = FromUtf8(bytes.substr(3));
  } else {
    text_ = FromUtf8(bytes);
    if (std::any_of(text_.begin(), text_.end(), [](char32_t c) { return c >= kStrayByte; })) {
      encoding_ = Encoding::Windows1251;
      text_ = FromWindows1251(bytes);
    }
  }

  // A line ends at any run of CR and LF. Key lines before the first header
  // form a section named "", which comes first when there are any.
  const std::u32string_view text = text_;
  for (std::size_t begin = 0; begin < text.size();) {
    const std::size_t end = std::min(text.find_first_of(U"\r\n", begin), text.size());
    const std::u32string_view line = Trimmed(text.substr(begin, end - begin));
    begin = end + 1;
    if (line.empty() || line.front() == ';') continue;  // blank, or a comment
    // A header: '[' first, a ']' later; its name runs to the last ']'.
    const std::size_t close = line.rfind(']');
    if (line.front() == '[' && close != 0 && close != std::u32string_view::npos) {
      sections_.push_back({Trimmed(BeforeNul(line.substr(1, close - 1))), {}});
      continue;
    }
    // Anything else is a key line: its key stands before the first '=', its
    // value after it.
    if (sections_.empty()) sections_.push_back({U"", {}});
    const std::size_t equals = line.find('=');
    KeyLine key{Trimmed(BeforeNul(line.substr(0, equals))), std::nullopt};
    if (equals != std::u32string_view::npos)
      key.value = Trimmed(BeforeNul(line.substr(equals + 1)));
    sections_.back().keys.push_back(key);
  }
}

std::size_t ReferenceReader::UnitsOf(char32_t c) const {
  // A character of a UTF-8 or Windows-1251 file (a stray byte is one of its
  // own), a 16-bit unit of a UTF-16 one (two for a character beyond U+FFFF).
  return encoding_ == Encoding::Utf16 && c >= 0x10000 && c < kStrayByte ? 2 : 1;
}

std::optional<std::string> ReferenceReader::Find(std::string_view section,
                                                 std::string_view key) const {
  // Names asked for are trimmed as the file's are.
  const std::u32string sectionAsked = FromUtf8(section);
  const std::u32string keyAsked = FromUtf8(key);
  const std::u32string_view sectionName = Trimmed(sectionAsked);
  const std::u32string_view keyName = Trimmed(keyAsked);
  // Of a section name given more than once, the first section counts; in
  // it, the first line of a key name.
  const auto inSection = std::find_if(sections_.begin(), sections_.end(), [&](const Section& s) {
    return SameName(s.name, sectionName);
  });
  if (inSection == sections_.end()) return std::nullopt;
  const auto line = std::find_if(inSection->keys.begin(), inSection->keys.end(),
                                 [&](const KeyLine& k) { return SameName(k.name, keyName); });
  if (line == inSection->keys.end() || !line->value) return std::nullopt;

  // One pair of matching outer quotes is removed, then the value is cut to
  // the characters that fit in kMaxUnits.
  std::u32string_view value = *line->value;
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  std::size_t kept = 0;
  for (std::size_t units = 0; kept < value.size() && units + UnitsOf(value[kept]) <= kMaxUnits;
       ++kept) {
    units += UnitsOf(value[kept]);
  }
  return ToUtf8(value.substr(0, kept), false);
}

std::vector<std::string> ReferenceReader::Names() const {
  std::vector<std::string> names;
  for (const Section& section : sections_) {
    names.push_back(ToUtf8(section.name, true));
    for (const KeyLine& key : section.keys) names.push_back(ToUtf8(key.name, true));
  }
  return names;
}

}  // namespace rugo::fuzz

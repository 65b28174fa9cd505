#include "engine/TextEncoding.h"

#include <array>
#include <cstdint>
#include <cstring>

// SSE2 as GCC and Clang tell it, and as MSVC does (x64 always has it).
#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#define RUGO_HAVE_SSE2 1
#include <emmintrin.h>
#endif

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

// Length of the well-formed UTF-8 sequence at the start of `s`, or 0 when it
// is ill-formed (or cut short). `s` must not be empty.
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

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  std::string out;
  out.reserve(bytes.size());
  const std::size_t units = bytes.size() / 2;
  auto unitAt = [&](std::size_t i) -> char16_t {
    const auto a = static_cast<unsigned char>(bytes[2 * i]);
    const auto b = static_cast<unsigned char>(bytes[2 * i + 1]);
    return static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
  };
  for (std::size_t i = 0; i < units; ++i) {
    const char16_t u = unitAt(i);
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
      const char16_t next = unitAt(i + 1);
      if (next >= 0xDC00 && next <= 0xDFFF) {
        AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (next - 0xDC00));
        ++i;
        continue;
      }
    }
    AppendUtf8(out, (u >= 0xD800 && u <= 0xDFFF) ? kReplacement : static_cast<char32_t>(u));
  }
  return out;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  constexpr std::uint64_t kHigh = 0x8080808080808080ull;  // bit 7 of each byte
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* const end = p + bytes.size();
  while (p < end) {
    // Blocks of bytes at a time while they are ASCII and two-byte sequences
    // (the Cyrillic letters among them). Bits 7, 6 and 5 of each byte tell
    // its class: 0xxxxxxx ASCII, 10xxxxxx continuation, 110xxxxx lead of two.
#ifdef RUGO_HAVE_SSE2
    // Sixteen bytes, one bit of each byte per mask.
    unsigned pendingLeads = 0;  // bit 0: the last byte read was a lead byte
    while (end - p >= 16) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      const __m128i shifted = _mm_add_epi8(block, block);
      const auto high = static_cast<unsigned>(_mm_movemask_epi8(block));
      const auto bit6 = static_cast<unsigned>(_mm_movemask_epi8(shifted));
      const auto bit5 = static_cast<unsigned>(_mm_movemask_epi8(_mm_add_epi8(shifted, shifted)));
      if ((high & bit6 & bit5) != 0) break;  // a longer sequence, or no UTF-8
      const unsigned lead = high & bit6;
      // C0 and C1 would only start overlong forms.
      const auto zeroPayload = static_cast<unsigned>(_mm_movemask_epi8(
          _mm_cmpeq_epi8(_mm_and_si128(block, _mm_set1_epi8(0x1E)), _mm_setzero_si128())));
      if ((zeroPayload & lead) != 0) break;
      // Each lead byte is followed by exactly one continuation byte.
      if ((high & ~bit6) != (((lead << 1) | pendingLeads) & 0xFFFF)) break;
      pendingLeads = lead >> 15;
      p += 16;
    }
    if (pendingLeads != 0) --p;  // look at that lead byte again below
#endif
    // Eight bytes, one bit of each byte in its bit 7.
    std::uint64_t pendingLead = 0;  // bit 7: the last byte read was a lead byte
    while (end - p >= 8) {
      std::uint64_t word;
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
    if (pendingLead != 0) --p;  // look at that lead byte again, one by one
    if (p >= end) break;
    // One sequence at a time.
    if (*p < 0x80) {
      ++p;
      continue;
    }
    const std::size_t length = Utf8SequenceLength(
        std::string_view(reinterpret_cast<const char*>(p), static_cast<std::size_t>(end - p)));
    if (length == 0) return false;
    p += length;
  }
  return true;
}

FileText::FileText(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
    encoding_ = TextEncoding::Utf16;
    converted_ = Utf16ToUtf8(bytes.substr(2), bytes[0] == '\xFE');
    text_ = converted_;
  } else if (bytes.starts_with("\xEF\xBB\xBF")) {
    encoding_ = TextEncoding::Utf8;
    text_ = bytes.substr(3);
  } else {
    encoding_ = IsValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Cp1251;
    text_ = bytes;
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

std::optional<std::string> Utf8ToCp1251(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const std::size_t length = Utf8SequenceLength(text);
    if (length == 0) return std::nullopt;
    if (length == 1) {
      out += text[0];
    } else {
      char32_t c = static_cast<unsigned char>(text[0]) & (0x7F >> length);
      for (std::size_t i = 1; i < length; ++i) {
        c = (c << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
      }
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

std::string_view CutToUnits(std::string_view text, TextEncoding encoding, std::size_t limit) {
  if (encoding == TextEncoding::Cp1251) return text.substr(0, limit);
  // UTF-8 and UTF-16 files are held as UTF-8: walk whole characters.
  std::size_t bytes = 0;
  std::size_t units = 0;
  while (bytes < text.size()) {
    std::size_t length = Utf8SequenceLength(text.substr(bytes));
    if (length == 0) length = 1;  // an ill-formed byte counts as one byte of its own
    const std::size_t cost = (encoding == TextEncoding::Utf16) ? (length == 4 ? 2 : 1) : length;
    if (units + cost > limit) break;
    units += cost;
    bytes += length;
  }
  return text.substr(0, bytes);
}

std::string ToUtf8(std::string_view text, TextEncoding encoding) {
  return encoding == TextEncoding::Cp1251 ? Cp1251ToUtf8(text) : SanitizeUtf8(text);
}

}  // namespace rugo

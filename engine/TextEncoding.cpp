#include "engine/TextEncoding.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/SideBySide.h"

// SSE2 as GCC and Clang tell it, and as MSVC does (x64 always has it).
#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#define RUGO_HAVE_SSE2 1
#include <emmintrin.h>
#endif
// AVX2, chosen at run time on processors that have it, where GCC and Clang
// can build it for x86.
#if defined(RUGO_HAVE_SSE2) && defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define RUGO_HAVE_AVX2 1
#include <immintrin.h>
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

// Writes the UTF-8 form of eight units below U+0800, some of them ASCII:
// `bytes` holds each unit's two UTF-8 bytes, or an ASCII unit's one byte
// and a byte to drop; bit k of `ascii` is set for an ASCII unit k. Gives the
// number of bytes written; up to 16 are stored.
using PackMixed = std::size_t (*)(const unsigned char* bytes, unsigned ascii, unsigned char* out);

std::size_t PackMixedPortable(const unsigned char* bytes, unsigned ascii, unsigned char* out) {
  std::size_t o = 0;
  for (std::size_t k = 0; k < 8; ++k) {
    std::memcpy(out + o, bytes + 2 * k, 2);
    o += ((ascii >> k) & 1) != 0 ? 1 : 2;
  }
  return o;
}

#if defined(RUGO_HAVE_AVX2)
// For each set of ASCII units of eight: the places of the bytes kept, for a
// byte shuffle, and how many there are.
struct PackShuffle {
  alignas(16) unsigned char from[16];
  unsigned char count;
};
constexpr std::array<PackShuffle, 256> kPackShuffles = [] {
  std::array<PackShuffle, 256> shuffles{};
  for (unsigned ascii = 0; ascii < 256; ++ascii) {
    PackShuffle& shuffle = shuffles[ascii];
    unsigned char o = 0;
    for (unsigned char k = 0; k < 8; ++k) {
      shuffle.from[o++] = static_cast<unsigned char>(2 * k);
      if (((ascii >> k) & 1) == 0) shuffle.from[o++] = static_cast<unsigned char>(2 * k + 1);
    }
    shuffle.count = o;
    while (o < 16) shuffle.from[o++] = 0x80;  // a zero byte
  }
  return shuffles;
}();

// One byte shuffle, on processors with SSSE3 (asked at run time). A mix of
// ASCII and other units in a block of eight is most blocks of a Russian
// text, spaces and punctuation among the letters: written unit by unit, the
// conversion of 131 MB of UTF-16 took a seventh of rugo --check on it.
__attribute__((target("ssse3"))) std::size_t PackMixedSsse3(const unsigned char* bytes,
                                                            unsigned ascii, unsigned char* out) {
  const PackShuffle& shuffle = kPackShuffles[ascii];
  const __m128i packed =
      _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)),
                       _mm_load_si128(reinterpret_cast<const __m128i*>(shuffle.from)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), packed);
  return shuffle.count;
}
#endif

PackMixed FastestPackMixed() {
#if defined(RUGO_HAVE_AVX2)
  if (__builtin_cpu_supports("ssse3")) return PackMixedSsse3;
#endif
  return PackMixedPortable;
}

// Converts UTF-16 text to UTF-8, from `in` (`units` units in the byte order
// `kBigEndian` says) to `out`. With `kInPlace`, `out` lies at or before `in`
// in the same buffer, and the conversion stops, giving false, where the next
// character would overwrite a unit not read yet; it never does for text of
// characters below U+0800, whose UTF-8 form is no longer than their UTF-16
// one. `read` and `written` say how far it got, in units and bytes.
//
// Blocks of eight units below U+0800 (Latin, Cyrillic, Greek and the rest of
// the two-byte range) are converted without a branch per character: a
// conversion that appended byte by byte to a string ran at a tenth of the
// speed of the UTF-8 check.
template <bool kBigEndian, bool kInPlace>
bool ConvertUtf16(const unsigned char* in, std::size_t units, unsigned char* out, std::size_t& read,
                  std::size_t& written, PackMixed pack) {
  static_cast<void>(pack);  // without SSE2 only the unit by unit loop is built
  std::size_t i = 0;        // units read
  std::size_t o = 0;        // bytes written
  auto unitAt = [&](std::size_t at) -> std::uint32_t {
    const std::uint32_t a = in[2 * at];
    const std::uint32_t b = in[2 * at + 1];
    return kBigEndian ? (a << 8 | b) : (b << 8 | a);
  };
  // Room to write `bytes` bytes once `taken` more units are read.
  auto fits = [&](std::size_t taken, std::size_t bytes) {
    return !kInPlace || out + o + bytes <= in + 2 * (i + taken);
  };
  bool fitted = true;
  while (i < units) {
#if defined(__SSE2__)
    while (units - i >= 8 && fits(8, 16)) {
      __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 2 * i));
      if (kBigEndian) block = _mm_or_si128(_mm_slli_epi16(block, 8), _mm_srli_epi16(block, 8));
      // Any unit above 0x7FF leaves the block to the loop below.
      if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_subs_epu16(block, _mm_set1_epi16(0x7FF)),
                                            _mm_setzero_si128())) != 0xFFFF) {
        break;
      }
      const __m128i asciiUnits =
          _mm_cmpeq_epi16(_mm_subs_epu16(block, _mm_set1_epi16(0x7F)), _mm_setzero_si128());
      const auto ascii = static_cast<unsigned>(_mm_movemask_epi8(asciiUnits));
      if (ascii == 0xFFFF) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + o), _mm_packus_epi16(block, block));
        o += 8;
      } else {
        // Each unit's two UTF-8 bytes, lead in the low byte of its lane.
        const __m128i lead = _mm_or_si128(_mm_srli_epi16(block, 6), _mm_set1_epi16(0xC0));
        const __m128i trail =
            _mm_or_si128(_mm_and_si128(block, _mm_set1_epi16(0x3F)), _mm_set1_epi16(0x80));
        const __m128i pairs = _mm_or_si128(lead, _mm_slli_epi16(trail, 8));
        if (ascii == 0) {
          _mm_storeu_si128(reinterpret_cast<__m128i*>(out + o), pairs);
          o += 16;
        } else {
          // A mix: an ASCII unit's own byte first in its lane, the pair
          // in the others.
          alignas(16) unsigned char bytes[16];
          _mm_store_si128(
              reinterpret_cast<__m128i*>(bytes),
              _mm_or_si128(_mm_and_si128(asciiUnits, block), _mm_andnot_si128(asciiUnits, pairs)));
          const auto asciiOf8 = static_cast<unsigned>(
              _mm_movemask_epi8(_mm_packs_epi16(asciiUnits, _mm_setzero_si128())));
          o += pack(bytes, asciiOf8, out + o);
        }
      }
      i += 8;
    }
#endif
    if (i >= units) break;
    std::uint32_t c = unitAt(i);
    std::size_t taken = 1;
    if (c >= 0xD800 && c <= 0xDFFF) {
      const std::uint32_t next = i + 1 < units ? unitAt(i + 1) : 0;
      if (c <= 0xDBFF && next >= 0xDC00 && next <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (next - 0xDC00);
        taken = 2;
      } else {
        c = kReplacement;
      }
    }
    const std::size_t length = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    if (!fits(taken, length)) {
      fitted = false;
      break;
    }
    unsigned char* to = out + o;
    if (length == 1) {
      to[0] = static_cast<unsigned char>(c);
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
  read = i;
  written = o;
  return fitted;
}

// Converts the UTF-16 file in `bytes` (after its two-byte mark) to UTF-8:
// in the bytes' own place, or, when a character's UTF-8 form would overrun
// units not read yet, the rest into new storage. Either way the file and its
// conversion are held together only while the rest is converted.
void Utf16FileToUtf8(FileBytes& bytes, bool bigEndian, PackMixed pack) {
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data()) + 2;
  const std::size_t units = (bytes.size() - 2) / 2;
  auto* out = reinterpret_cast<unsigned char*>(bytes.data());
  std::size_t read = 0;
  std::size_t written = 0;
  const bool whole = bigEndian ? ConvertUtf16<true, true>(in, units, out, read, written, pack)
                               : ConvertUtf16<false, true>(in, units, out, read, written, pack);
  if (whole) {
    bytes.SetSize(written);
    return;
  }
  // Every unit left may take three bytes (a pair of units takes four).
  FileBytes converted = FileBytes::WithCapacity(written + 3 * (units - read) + 16);
  std::memcpy(converted.data(), bytes.data(), written);
  std::size_t restRead = 0;
  std::size_t restWritten = 0;
  auto* rest = reinterpret_cast<unsigned char*>(converted.data()) + written;
  if (bigEndian) {
    ConvertUtf16<true, false>(in + 2 * read, units - read, rest, restRead, restWritten, pack);
  } else {
    ConvertUtf16<false, false>(in + 2 * read, units - read, rest, restRead, restWritten, pack);
  }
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

namespace {

// A fast path of the UTF-8 check: from `p`, skips the blocks that hold only
// ASCII and two-byte sequences (the Cyrillic letters among them) and gives
// where it stopped, always at the start of a sequence. It stops before a
// block that holds anything else, or where too few bytes are left for a
// block.
using Utf8Skip = const unsigned char* (*)(const unsigned char* p, const unsigned char* end);

// Eight bytes at a time, one bit of each byte in its bit 7. Bits 7, 6 and 5
// of a byte tell its class: 0xxxxxxx ASCII, 10xxxxxx continuation, 110xxxxx
// lead of two.
const unsigned char* SkipShortSequences8(const unsigned char* p, const unsigned char* end) {
  constexpr std::uint64_t kHigh = 0x8080808080808080ull;  // bit 7 of each byte
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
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
  return pendingLead != 0 ? p - 1 : p;  // that lead byte is looked at again
}

#ifdef RUGO_HAVE_SSE2
// Sixteen bytes at a time, one bit of each byte per mask, then eight.
const unsigned char* SkipShortSequences16(const unsigned char* p, const unsigned char* end) {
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
  if (pendingLeads != 0) --p;  // that lead byte is looked at again
  return SkipShortSequences8(p, end);
}
#endif

#ifdef RUGO_HAVE_AVX2
// 64 bytes at a time, on processors with AVX2, then sixteen. On a 100 MB
// file of Cyrillic text the sixteen-byte path took 187 of the 285 million
// instructions of one phrase of rugo.
//
// The bytes are compared as signed numbers: continuations 0x80 ... 0xBF are
// below -64, leads 0xC2 ... 0xDF from -62 to -33. Any other byte with bit 7
// set, a continuation that follows no lead and a lead that no continuation
// follows each set a byte of `error`, which is looked at once per 64 bytes.
__attribute__((target("avx2"))) const unsigned char* SkipShortSequences64(
    const unsigned char* p, const unsigned char* end) {
  const __m256i zero = _mm256_setzero_si256();
  __m256i leadsBefore = zero;  // the lead bytes (as 0xFF) of the 32 bytes before
  while (end - p >= 64) {
    __m256i error = zero;
    __m256i leads = leadsBefore;
    for (int i = 0; i < 64; i += 32) {
      const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
      const __m256i continuation = _mm256_cmpgt_epi8(_mm256_set1_epi8(-64), block);
      const __m256i lead = _mm256_and_si256(_mm256_cmpgt_epi8(block, _mm256_set1_epi8(-63)),
                                            _mm256_cmpgt_epi8(_mm256_set1_epi8(-32), block));
      const __m256i other =
          _mm256_andnot_si256(_mm256_or_si256(continuation, lead), _mm256_cmpgt_epi8(zero, block));
      // The bytes that follow a lead: `lead` moved on by one byte, the last
      // byte of the block before coming in front.
      const __m256i followLead =
          _mm256_alignr_epi8(lead, _mm256_permute2x128_si256(leads, lead, 0x21), 15);
      error = _mm256_or_si256(error,
                              _mm256_or_si256(other, _mm256_xor_si256(continuation, followLead)));
      leads = lead;
    }
    if (!_mm256_testz_si256(error, error)) break;  // a longer sequence, or no UTF-8
    leadsBefore = leads;
    p += 64;
  }
  // A lead byte at the end of what was checked is looked at again.
  if ((static_cast<unsigned>(_mm256_movemask_epi8(leadsBefore)) & 0x80000000u) != 0) --p;
  return SkipShortSequences16(p, end);
}
#endif

Utf8Skip PortableSkip() {
#ifdef RUGO_HAVE_SSE2
  return SkipShortSequences16;
#else
  return SkipShortSequences8;
#endif
}

Utf8Skip FastestSkip() {
#ifdef RUGO_HAVE_AVX2
  if (__builtin_cpu_supports("avx2")) return SkipShortSequences64;
#endif
  return PortableSkip();
}

bool IsValidUtf8With(Utf8Skip skip, std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* const end = p + bytes.size();
  while (p < end) {
    p = skip(p, end);
    if (p >= end) break;
    // One sequence at a time, up to the next block the fast path takes.
    const auto* const stop = std::min(end, p + 64);
    while (p < stop) {
      if (*p < 0x80) {
        ++p;
        continue;
      }
      const std::size_t length = Utf8SequenceLength(
          std::string_view(reinterpret_cast<const char*>(p), static_cast<std::size_t>(end - p)));
      if (length == 0) return false;
      p += length;
    }
  }
  return true;
}

}  // namespace

bool IsValidUtf8InParts(std::string_view bytes, std::size_t parts, bool sideBySide) {
  // Each part starts where a character does: past the continuation bytes
  // at its share's start, of which a well-formed text has at most three in
  // a row. A character cut at a part's end is cut in the text as well.
  std::vector<std::size_t> starts(parts + 1, bytes.size());
  starts[0] = 0;
  for (std::size_t p = 1; p < parts; ++p) {
    std::size_t at = std::max(bytes.size() / parts * p, starts[p - 1]);
    for (int i = 0; i < 3 && at < bytes.size() && (bytes[at] & 0xC0) == 0x80; ++i) ++at;
    starts[p] = at;
  }
  std::vector<char> valid(parts, 0);
  const Utf8Skip skip = FastestSkip();
  const auto check = [&](std::size_t p) {
    valid[p] = static_cast<char>(
        IsValidUtf8With(skip, bytes.substr(starts[p], starts[p + 1] - starts[p])));
  };
  if (sideBySide) {
    RunSideBySide(parts, check);
  } else {
    for (std::size_t p = 0; p < parts; ++p) check(p);
  }
  return std::find(valid.begin(), valid.end(), 0) == valid.end();
}

bool IsValidUtf8(std::string_view bytes) {
  // A text of 16 MB or more is checked in parts of 8 MB or more side by
  // side: 100 MB of Cyrillic text took 8.8 ms on one thread.
  constexpr std::size_t kPartedCheck = std::size_t{16} << 20;
  constexpr std::size_t kPart = std::size_t{8} << 20;
  constexpr std::size_t kMostParts = 8;
  if (bytes.size() < kPartedCheck) return IsValidUtf8With(FastestSkip(), bytes);
  return IsValidUtf8InParts(bytes, PartsOf(bytes.size(), kPart, kMostParts), true);
}

bool IsValidUtf8Portable(std::string_view bytes) { return IsValidUtf8With(PortableSkip(), bytes); }

std::string Utf16FileToUtf8Portable(std::string_view bytes) {
  if (bytes.size() < 2) return {};
  FileBytes converted(bytes);
  Utf16FileToUtf8(converted, bytes[0] == '\xFE', PackMixedPortable);
  return std::string(converted.data(), converted.size());
}

FileText::FileText(FileBytes bytes) : bytes_(std::move(bytes)) {
  const std::string_view view = bytes_.View();
  if (view.starts_with("\xFF\xFE") || view.starts_with("\xFE\xFF")) {
    encoding_ = TextEncoding::Utf16;
    Utf16FileToUtf8(bytes_, view[0] == '\xFE', FastestPackMixed());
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

std::string ToUtf8(std::string_view text, TextEncoding encoding) {
  return encoding == TextEncoding::Cp1251 ? Cp1251ToUtf8(text) : SanitizeUtf8(text);
}

}  // namespace rugo

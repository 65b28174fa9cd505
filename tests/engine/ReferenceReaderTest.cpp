// The engine's reader held against the reference reader, a second statement
// of the same rules that shares no code with it: on cases named one by one,
// and on generated word files in every encoding, with look-ups in random
// orders (the first look-up of each name and the later ones).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/FileSystem.h"
#include "engine/WordFileInMemory.h"
#include "fuzz/ReferenceReader.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace rugo {
namespace {

using namespace std::string_literals;

using Found = std::optional<std::string>;
using LookUp = std::function<Found(std::string_view section, std::string_view key)>;

// The engine, reached through here alone: a reader of `bytes`, and what its
// reads give, nullopt for the default. (A read with two defaults tells the
// default from a value equal to it.)
LookUp EngineReader(std::string_view bytes) {
  auto reader = std::make_shared<const WordFileInMemory>(FileBytes(bytes));
  return [reader](std::string_view section, std::string_view key) -> Found {
    std::string value = reader->ReadString(section, key, "");
    if (value.empty() && reader->ReadString(section, key, "\x01") == "\x01") return std::nullopt;
    return value;
  };
}

// The system's converter's UTF-8 for one Windows-1251 byte, U+FFFD where it
// has none.
std::string SystemWindows1251(char byte) {
  const std::string_view none = "\xEF\xBF\xBD";
#ifdef _WIN32
  // Windows gives the byte it leaves undefined a C1 control of the same number.
  wchar_t wide[2] = {};
  if (MultiByteToWideChar(1251, MB_ERR_INVALID_CHARS, &byte, 1, wide, 2) != 1 ||
      (wide[0] >= 0x80 && wide[0] <= 0x9F)) {
    return std::string(none);
  }
  char out[8] = {};
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide, 1, out, sizeof out, nullptr, nullptr);
  return std::string(out, static_cast<std::size_t>(std::max(length, 0)));
#else
  iconv_t cd = iconv_open("UTF-8", "WINDOWS-1251");
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));  // NOLINT(performance-no-int-to-ptr)
  char in[1] = {byte};
  char out[8] = {};
  char* inAt = in;
  char* outAt = out;
  std::size_t inLeft = 1;
  std::size_t outLeft = sizeof out;
  const std::size_t rc = iconv(cd, &inAt, &inLeft, &outAt, &outLeft);
  iconv_close(cd);
  if (rc == static_cast<std::size_t>(-1)) return std::string(none);
  return std::string(out, sizeof out - outLeft);
#endif
}

TEST(ReferenceReader, Windows1251AgreesWithTheSystemsConverter) {
  for (int b = 0x80; b <= 0xFF; ++b) {
    SCOPED_TRACE(b);
    // One such byte alone is not UTF-8: the file is Windows-1251.
    const std::string byte(1, static_cast<char>(b));
    EXPECT_EQ(fuzz::ReferenceReader("k=" + byte).Find("", "k"), SystemWindows1251(byte[0]));
  }
}

const std::string a2045(2045, 'a');
// `n` times `text`.
std::string Times(int n, std::string_view text) {
  std::string s;
  for (int i = 0; i < n; ++i) s += text;
  return s;
}

// What a read gives, each named for what it shows; the reference reader and
// the engine alike must give it.
struct NamedCase {
  const char* what;
  std::string bytes;
  const char* section;
  const char* key;
  Found value;
};

const NamedCase kNamedCases[] = {
    {"a fragment of 40 bytes between lone CRs", "[1]\r1=" + std::string(40, 'a') + "\r2=b\r", "1",
     "1", std::string(40, 'a')},
    {"the key after it", "[1]\r1=" + std::string(40, 'a') + "\r2=b\r", "1", "2", "b"},
    {"a key without '=' last in the file", "[1.1]\n1=x\ncount", "1.1", "count", std::nullopt},
    {"the key before it", "[1.1]\n1=x\ncount", "1.1", "1", "x"},
    {"'=' last in the file", "[1.1]\n1=x\ncount=", "1.1", "count", ""},
    {"a key without '=' alone", "count", "", "count", std::nullopt},
    {"a UTF-8 line ended by CR in a Windows-1251 file",
     "[1]\r1=\xD0\xB6\xD1\x83\xD0\xBA\r2=\xEA\xEE\xF2\r", "1", "1", "Р¶СѓРє"},
    {"the Windows-1251 line after it", "[1]\r1=\xD0\xB6\xD1\x83\xD0\xBA\r2=\xEA\xEE\xF2\r", "1",
     "2", "кот"},
    {"key lines before any header: the first section \"\"", "k=1\n[]\nk=2\nj=3", "", "j",
     std::nullopt},
    {"their own key", "k=1\n[]\nk=2\nj=3", " ", "k", "1"},
    {"no key line before the first header: [] is the first section \"\"", ";c\n[]\nk=2", "", "k",
     "2"},
    {"a repeated section: its first occurrence alone", "[a]\nk=1\n[A]\nk=2\nj=3", "a", "j",
     std::nullopt},
    {"a repeated key: the first", "[a]\nk=1\n K = 2", "A", "k", "1"},
    {"a repeated key without '=' first", "[a]\nk\nk=2", "a", "k", std::nullopt},
    {"CRLF and blank lines", "\r\n[a]\r\n\r\n\r\r\nk=1\r\n", "a", "k", "1"},
    {"Cyrillic names byte for byte: another case", "[Жук]\nk=1", "жук", "k", std::nullopt},
    {"Cyrillic names byte for byte: the same", "[Жук]\nk=1", "Жук", "k", "1"},
    {"a Cyrillic name in a Windows-1251 file", "[\xC6\xF3\xEA]\nk=1", "Жук", "k", "1"},
    {"2047 characters of UTF-8, 2048 bytes", "k=a" + a2045 + "я", "", "k", "a" + a2045 + "я"},
    {"2048 characters of UTF-8, the last one cut", "k=aa" + a2045 + "я", "", "k", "aa" + a2045},
    {"2047 Cyrillic letters of UTF-8 come whole", "k=" + Times(2047, "я"), "", "k",
     Times(2047, "я")},
    {"2048 Cyrillic letters of UTF-8, cut to 2047", "k=" + Times(2048, "я"), "", "k",
     Times(2047, "я")},
    {"2047 characters of Windows-1251", "k=" + std::string(2047, '\xFF'), "", "k",
     [] {
       std::string s;
       for (int i = 0; i < 2047; ++i) s += "я";
       return s;
     }()},
    {"2048 characters of Windows-1251", "k=" + std::string(2048, '\xFF') + "\n", "", "k",
     [] {
       std::string s;
       for (int i = 0; i < 2047; ++i) s += "я";
       return s;
     }()},
    {"a quoted value of 2047 inner units", "k=\"" + a2045 + "aa\"", "", "k", a2045 + "aa"},
    {"a quoted value of 2048 inner units", "k=\"" + a2045 + "aaa\"", "", "k", a2045 + "aa"},
    {"UTF-16: 2047 units with a pair last",
     [] {
       std::string s = "\xFF\xFEk\0=\0"s;
       for (int i = 0; i < 2045; ++i) s += "a\0"s;
       return s + "\x3D\xD8\x00\xDE"s;
     }(),
     "", "k", a2045 + "😀"},
    {"UTF-16: a pair cut at 2048 units",
     [] {
       std::string s = "\xFF\xFEk\0=\0"s;
       for (int i = 0; i < 2046; ++i) s += "a\0"s;
       return s + "\x3D\xD8\x00\xDE"s;
     }(),
     "", "k", "a" + a2045},
    {"UTF-16 big-endian", "\xFE\xFF\0k\0=\x04\x4F\0\r\0j\0=\0b"s, "", "j", "b"},
    {"UTF-16: a lone surrogate", "\xFF\xFEk\0=\0\x00\xD8x\0"s, "", "k", "\uFFFDx"},
    {"UTF-16: an odd last byte", "\xFF\xFEk\0=\0a\0b"s, "", "k", "a"},
    {"a UTF-8 mark over bytes that are not UTF-8",
     "\xEF\xBB\xBFk=a\xE0\xA0"
     "b",
     "", "k", "a\uFFFD\uFFFDb"},
    {"the byte Windows-1251 leaves undefined", "k=\x98\xFF", "", "k", "\uFFFDя"},
    {"a no-break space is no blank", "k=\xA0x\xA0", "", "k", "\u00A0x\u00A0"},
    {"a NUL ends the value", "k=\"a\0b\"c"s, "", "k", "\"a"},
};

TEST(ReferenceReader, NamedCasesReadAlikeInBoth) {
  for (const NamedCase& c : kNamedCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(fuzz::ReferenceReader(c.bytes).Find(c.section, c.key), c.value);
    EXPECT_EQ(EngineReader(c.bytes)(c.section, c.key), c.value);
  }
}

// The encodings a generated file is written in.
enum class Form { Utf8, Utf8Marked, Windows1251, Utf16Le, Utf16Be };
constexpr Form kForms[] = {Form::Utf8, Form::Utf8Marked, Form::Windows1251, Form::Utf16Le,
                           Form::Utf16Be};

// The characters beyond ASCII that generated files use, written out in
// UTF-8 and in Windows-1251 (0 where it has none).
struct Letter {
  std::string_view utf8;
  char32_t c;
  char windows1251;
};
constexpr Letter kLetters[] = {
    {"я", U'я', '\xFF'}, {"Ж", U'Ж', '\xC6'},           {"ё", U'ё', '\xB8'}, {"€", U'€', '\x88'},
    {"№", U'№', '\xB9'}, {"\u00A0", U'\u00A0', '\xA0'}, {"中", U'中', '\0'}, {"😀", U'😀', '\0'},
};

const Letter& LetterOf(char32_t c) {
  return *std::find_if(std::begin(kLetters), std::end(kLetters),
                       [&](const Letter& l) { return l.c == c; });
}

bool Writable(char32_t c, Form form) {
  return c < 0x80 || form != Form::Windows1251 || LetterOf(c).windows1251 != '\0';
}

void AppendUtf16(std::string& out, char32_t unit, Form form) {
  const char high = static_cast<char>(unit >> 8);
  const char low = static_cast<char>(unit & 0xFF);
  out += form == Form::Utf16Le ? low : high;
  out += form == Form::Utf16Le ? high : low;
}

// The bytes of `text` (ASCII and kLetters) in `form`.
std::string Encoded(std::u32string_view text, Form form) {
  std::string out;
  for (const char32_t c : text) {
    if (form == Form::Utf16Le || form == Form::Utf16Be) {
      if (c < 0x10000) {
        AppendUtf16(out, c, form);
      } else {
        AppendUtf16(out, 0xD800 + ((c - 0x10000) >> 10), form);
        AppendUtf16(out, 0xDC00 + ((c - 0x10000) & 0x3FF), form);
      }
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (form == Form::Windows1251) {
      out += LetterOf(c).windows1251;
    } else {
      out += LetterOf(c).utf8;
    }
  }
  return out;
}

// How many units of the 2047 that a value is cut to `c` takes in `form`,
// for aiming values at the cut.
std::size_t Units(char32_t c, Form form) {
  return (form == Form::Utf16Le || form == Form::Utf16Be) && c >= 0x10000 ? 2 : 1;
}

const std::vector<std::u32string> kSections = {U"config", U"1", U"2", U"1.1", U"1.2",
                                               U"1.10",   U"A", U"a", U"",    U"Жя"};
const std::vector<std::u32string> kKeys = {U"count", U"name", U"1", U"2", U"3",
                                           U"10",    U"11",   U"x", U"",  U"ёЖ"};

const std::u32string& Pick(std::mt19937& random, const std::vector<std::u32string>& from) {
  return from[random() % from.size()];
}

// A name as the file may spell it: another case, blanks around it.
std::u32string Spelt(std::mt19937& random, std::u32string name) {
  if (random() % 4 == 0) {
    for (char32_t& c : name) c = (c >= 'a' && c <= 'z') ? c - 32 : c;
  }
  if (random() % 5 == 0) name = U" \t\x1A" + name;
  if (random() % 5 == 0) name += U"\v ";
  return name;
}

// A text of `units` units of `form` or up to three more, which a character
// of several units may add at the end.
std::u32string Text(std::mt19937& random, Form form, std::size_t units) {
  std::u32string text;
  for (std::size_t n = 0; n < units;) {
    char32_t c = static_cast<char32_t>('a' + random() % 26);
    if (random() % 2 == 0) c = kLetters[random() % std::size(kLetters)].c;
    if (!Writable(c, form)) continue;
    text += c;
    n += Units(c, form);
  }
  return text;
}

// A value's length: around 32, where short lines end, or around 2047.
std::size_t LengthNear(std::mt19937& random) {
  return random() % 2 == 0 ? 26 + random() % 14 : 2040 + random() % 14;
}

// One line of a word file: mostly headers and key lines, with the odd forms
// the rules name.
std::u32string Line(std::mt19937& random, Form form) {
  std::u32string key = Spelt(random, Pick(random, kKeys));
  const std::u32string value = U"v" + Text(random, form, random() % 4);
  switch (random() % 18) {
    case 0:
    case 1:
      return U"[" + Spelt(random, Pick(random, kSections)) + U"]";
    case 2:
      return U"[" + Pick(random, kSections) + U"]k=lost";
    case 3:
      return U"[" + Pick(random, kSections);  // no ']': a key line
    case 4:
      return key;  // a key without '='
    case 5:
      return key + U"=\"" + value + U" \"";
    case 6:
      return key + U" = '" + value + U"'";
    case 7:
      return U";" + key + U"=" + value;
    case 8:
      return key + U"=" + value + U'\0' + U"after";
    case 9:
    case 10:
      return key + U"=" + Text(random, form, LengthNear(random));
    case 11:
      return key + U"=\"" + Text(random, form, LengthNear(random)) + U"\"";
    case 12:
      return U"  ";
    default:
      return key + U"=" + value;
  }
}

// Bytes that `form` reads as no text of its own: bytes of no UTF-8 under a
// UTF-8 mark, UTF-8 in a Windows-1251 file, a lone UTF-16 surrogate.
std::string Damage(std::mt19937& random, Form form) {
  switch (form) {
    case Form::Utf8Marked: {
      static const char* const strays[] = {"\xE0\xA0", "\xFF", "\x80", "\xED\xA0\x80", "\xC0\xAF"};
      return strays[random() % std::size(strays)];
    }
    case Form::Windows1251:
      return random() % 2 == 0 ? "\xD0\xB6\xD1\x83\xD0\xBA" : "\x98";
    case Form::Utf16Le:
    case Form::Utf16Be: {
      std::string unit;
      AppendUtf16(unit, random() % 2 == 0 ? 0xD800 : 0xDC00, form);
      return unit;
    }
    case Form::Utf8:
      break;
  }
  return "";
}

// A slot of numbered fragments with some numbers given twice: the first
// must win, in any order of look-ups.
std::u32string LargeSlot(std::mt19937& random, const std::u32string& name) {
  std::u32string text = U"[" + name + U"]\n";
  const auto number = [](std::size_t n) {
    std::u32string s;
    for (const char c : std::to_string(n)) s += static_cast<char32_t>(c);
    return s;
  };
  for (std::size_t n = 1; text.size() < 80'000; ++n) {
    text += number(n) + U"=first " + number(n) + U"\n";
    if (random() % 50 == 0) text += number(random() % (n + 1)) + U"=later\n";
    if (random() % 200 == 0) text += U"count=" + number(random() % 9) + U"\n";
  }
  return text;
}

std::u32string LineEnd(std::mt19937& random, int style) {
  static const std::u32string ends[] = {U"\n", U"\r", U"\r\n", U"\r\r\n", U"\n\n"};
  return ends[style < 3 ? style : random() % std::size(ends)];
}

// A word file in `form`: its lines end all in LF, all in CR, all in CRLF,
// or mixed; `large`: with one or two large slots among them.
std::string WordFile(std::mt19937& random, Form form, bool large) {
  const int style = static_cast<int>(random() % 4);
  std::string bytes = form == Form::Utf8Marked ? "\xEF\xBB\xBF"
                      : form == Form::Utf16Le  ? "\xFF\xFE"
                      : form == Form::Utf16Be  ? "\xFE\xFF"
                                               : "";
  if (form == Form::Windows1251) bytes += Encoded(U";Жя" + LineEnd(random, style), form);
  const int lines = static_cast<int>(random() % 60);
  for (int i = 0; i < lines; ++i) {
    if (large && random() % 30 == 0)
      bytes += Encoded(LargeSlot(random, Pick(random, kSections)), form);
    bytes += Encoded(Line(random, form), form);
    if (random() % 10 == 0) bytes += Damage(random, form);
    if (i + 1 < lines || random() % 2 == 0) bytes += Encoded(LineEnd(random, style), form);
  }
  // A key without '=' at the very end.
  if (random() % 4 == 0) bytes += Encoded(Spelt(random, Pick(random, kKeys)), form);
  if ((form == Form::Utf16Le || form == Form::Utf16Be) && random() % 8 == 0) bytes += 'z';
  return bytes;
}

std::string Utf8Of(std::u32string_view name) { return Encoded(name, Form::Utf8); }

TEST(ReferenceReader, EngineAgreesOnGeneratedFilesInEveryEncoding) {
  std::mt19937 random(2024);
  std::vector<std::pair<std::string, std::string>> asked;
  for (const auto& section : kSections) {
    for (const auto& key : kKeys) asked.emplace_back(Utf8Of(section), Utf8Of(key));
  }
  asked.emplace_back(" Config\t", "COUNT ");
  for (int k = 1; k <= 400; k += 7) asked.emplace_back("1.1", std::to_string(k));
  for (int file = 0; file < 400; ++file) {
    const Form form = kForms[file % std::size(kForms)];
    const std::string bytes = WordFile(random, form, file % 25 == 0);
    SCOPED_TRACE(testing::Message() << "file " << file << ": " << testing::PrintToString(bytes));
    const fuzz::ReferenceReader reference(bytes);
    const LookUp engine = EngineReader(bytes);
    std::shuffle(asked.begin(), asked.end(), random);
    std::vector<Found> expected;
    expected.reserve(asked.size());
    for (const auto& [section, key] : asked) expected.push_back(reference.Find(section, key));
    for (int round = 0; round < 2; ++round) {
      for (std::size_t i = 0; i < asked.size(); ++i) {
        const auto& [section, key] = asked[i];
        ASSERT_EQ(engine(section, key), expected[i])
            << "[" << section << "] " << key << " round " << round;
      }
    }
  }
}

}  // namespace
}  // namespace rugo

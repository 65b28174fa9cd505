#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>

#include "engine/WideText.h"
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <optional>
#include <string>

#include "engine/IniFile.h"
#include "engine/WordFileInMemory.h"
#include "tests/support/FileTimes.h"
#include "tests/support/TempDir.h"

namespace rugo {
namespace {

using test::TempDir;

constexpr const char* kDefault = "<default>";

TEST(IniFile, ReadsThePlainForm) {
  const TIniFile ini(RUGO_TEST_DATA "/plain-form.ini");
  EXPECT_EQ(ini.ReadInteger("config", "count", 0), 2);
  EXPECT_EQ(ini.ReadString("1", "name", ""), "Short");
  EXPECT_EQ(ini.ReadInteger("1.1", "count", 1), 3);
  EXPECT_EQ(ini.ReadString("1.1", "1", ""), "Hey");
  EXPECT_EQ(ini.ReadString("1.2", "1", ""), "goat");
  EXPECT_EQ(ini.ReadInteger("1.2", "count", 1), 1);  // absent: the default
  EXPECT_EQ(ini.ReadInteger("2", "count", 0), 26);
  EXPECT_EQ(ini.ReadString("2", "missing", kDefault), kDefault);
  EXPECT_EQ(ini.ReadString("3", "name", kDefault), kDefault);
}

struct ReadCase {
  const char* what;
  std::string file;
  const char* section;
  const char* key;
  std::optional<std::string> expected;  // nullopt: the default
};

// The case read from the file's bytes in memory, as the program reads the
// version of the file it has read; the first case also through a real file.
void ExpectReads(const ReadCase& c, bool throughAFile) {
  SCOPED_TRACE(c.what);
  const WordFileInMemory inMemory(c.file);
  EXPECT_EQ(inMemory.ReadString(c.section, c.key, kDefault), c.expected.value_or(kDefault));
  if (!throughAFile) return;
  const TempDir dir;
  const TIniFile ini(dir.Write("rugo.ini", c.file));
  EXPECT_EQ(ini.ReadString(c.section, c.key, kDefault), c.expected.value_or(kDefault));
}

TEST(IniFile, FollowsTheFinerPointsOfTheSyntax) {
  using namespace std::string_literals;
  const ReadCase cases[] = {
      // Line ends.
      {"LF line ends", "[s]\nk=v\n", "s", "k", "v"},
      {"lone CR line ends", "[s]\rk=v\ra=b", "s", "a", "b"},
      {"CR CR LF ends one line", "[s]\r\r\nk=v\r\r\n", "s", "k", "v"},
      {"lone CR ends a line longer than a few bytes", "[1.1]\r1=" + std::string(40, 'a') + "\r2=b",
       "1.1", "1", std::string(40, 'a')},
      {"lone CR ends, the line after a long one", "[1.1]\r1=" + std::string(40, 'a') + "\r2=b",
       "1.1", "2", "b"},
      {"no line end at the end", "[s]\r\nk=v", "s", "k", "v"},
      // Section headers.
      {"blanks inside brackets", "[ Sec ]\nk=v", "Sec", "k", "v"},
      {"name runs to the last bracket", "[T]x]\nk=v", "T]x", "k", "v"},
      {"inner opening bracket", "[a[b]\nk=v", "a[b", "k", "v"},
      {"doubled brackets", "[[c]]\nk=v", "[c]", "k", "v"},
      {"empty section name", "[]\nk=v", "", "k", "v"},
      {"text after the header is lost", "[S]k=v\nk2=w", "S", "k", std::nullopt},
      {"text after the header, next line", "[S]k=v\nk2=w", "S", "k2", "w"},
      {"header after blanks", " \t[s]\nk=v", "s", "k", "v"},
      {"bracket without close is a key line", "[s]\n[x=1\nk=v", "s", "[x", "1"},
      {"bracket without close keeps the section", "[s]\n[x\nk=v", "s", "k", "v"},
      {"keys before any header", "k=v\n[s]\nk=w", "", "k", "v"},
      {"comments before [] make no section", "; note\n\n  ;k=w\n[]\nk=v", "", "k", "v"},
      // Keys and values.
      {"first equals sign splits", "[s]\na=b=c", "s", "a", "b=c"},
      {"empty key name", "[s]\n=V", "s", "", "V"},
      {"line without equals is no value", "[s]\nk\nk=v", "s", "k", std::nullopt},
      {"comment line", "[s]\n;k=v", "s", ";k", std::nullopt},
      {"comment after blanks", "[s]\n  ;k=v\nk=w", "s", "k", "w"},
      {"hash starts no comment", "[s]\n#b=2", "s", "#b", "2"},
      {"nothing after a value is a comment", "[s]\na=V ; x", "s", "a", "V ; x"},
      {"blanks around key and value", "[s]\n \t k \t = \t V \t \r\n", "s", "k", "V"},
      {"0x1A is a blank", "[s]\nk=\x1AV\x1A", "s", "k", "V"},
      {"no-break space is no blank", "[s]\nk=\xA0V", "s", "k", "\xC2\xA0V"},
      {"empty value", "[s]\nk=\n", "s", "k", ""},
      // Quotes.
      {"double quotes", "[s]\nk=\"V\"", "s", "k", "V"},
      {"quotes keep blanks", "[s]\nk=\" V \"", "s", "k", " V "},
      {"single quotes", "[s]\nk='V'", "s", "k", "V"},
      {"one pair only", "[s]\nk=\"A\"B\"", "s", "k", "A\"B"},
      {"doubled quotes", "[s]\nk=\"\"v\"\"", "s", "k", "\"v\""},
      {"empty quotes", "[s]\nk=\"\"", "s", "k", ""},
      {"lone opening quote", "[s]\nk=\"V", "s", "k", "\"V"},
      {"lone closing quote", "[s]\nk=V\"", "s", "k", "V\""},
      {"mismatched quotes", "[s]\nk='V\"", "s", "k", "'V\""},
      {"quote then text", "[s]\nk=\"A\" x", "s", "k", "\"A\" x"},
      {"a single quote", "[s]\nk=\"", "s", "k", "\""},
      // NUL bytes.
      {"NUL ends a value", "[s]\na=V\0W\nb=1"s, "s", "a", "V"},
      {"NUL ends the value, not the line", "[s]\na=V\0W\nb=1"s, "s", "b", "1"},
      {"NUL inside quotes", "[s]\na=\"\0\""s, "s", "a", "\""},
      {"NUL ends a section name", "[s\0x]\na=1"s, "s", "a", "1"},
      {"NUL ends a key name, its value still after '='", "[s]\nk \0x=V"s, "s", "k", "V"},
      {"NUL in a key name is no '='", "[s]\nk\0=V\nk=W"s, "s", "k", "V"},
      {"NUL ends a key without '='", "[s]\nk\0x\nk=W"s, "s", "k", std::nullopt},
      {"'=' after a NUL in the value", "[s]\nk=V \0=W"s, "s", "k", "V"},
      // Names.
      {"ASCII case is ignored", "[CoNfIg]\nCOUNT=5", "config", "count", "5"},
      {"names asked for are trimmed", "[s]\nk=v", " s ", "\tk", "v"},
      {"Cyrillic names match byte for byte", "[\xD0\xB0]\nk=v", "\xD0\x90", "k", std::nullopt},
      {"Cyrillic names of a 1251 file", "[\xE0]\nk=\xE1", "\xD0\xB0", "k", "\xD0\xB1"},
      {"repeated section: first only", "[s]\na=1\n[t]\n[s]\nb=2", "s", "b", std::nullopt},
      {"repeated section keeps the first", "[s]\na=1\n[t]\n[S]\na=2", "s", "a", "1"},
      {"repeated key: first wins", "[s]\nk=1\nk=2", "s", "k", "1"},
      {"missing section", "[s]\nk=v", "t", "k", std::nullopt},
      {"key of another section", "[s]\nk=v\n[t]\nj=w", "t", "k", std::nullopt},
      // Encodings.
      {"UTF-8 file", "[s]\nk=\xD0\xBC\xD0\xB0\xD1\x82", "s", "k", "\xD0\xBC\xD0\xB0\xD1\x82"},
      {"UTF-8 file with mark", "\xEF\xBB\xBF[s]\nk=v", "s", "k", "v"},
      {"Windows-1251 file", "[s]\r\nk=\xEC\xE0\xF2\r\n", "s", "k", "\xD0\xBC\xD0\xB0\xD1\x82"},
      {"UTF-16 LE file", "\xFF\xFE[\0s\0]\0\n\0k\0=\0\x3C\x04"s, "s", "k", "\xD0\xBC"},
      {"UTF-16 BE file", "\xFE\xFF\0[\0s\0]\0\n\0k\0=\x04\x3C"s, "s", "k", "\xD0\xBC"},
      {"UTF-8 mark with bad bytes", "\xEF\xBB\xBF[s]\nk=a\xFF", "s", "k", "a\xEF\xBF\xBD"},
      // Empty file.
      {"empty file", "", "s", "k", std::nullopt},
  };
  for (const auto& c : cases) ExpectReads(c, &c == &cases[0]);
}

TEST(IniFile, IntegerReadSeesTheValueAsReturned) {
  const TempDir dir;
  const TIniFile ini(
      dir.Write("rugo.ini", "[s]\na=\t7\nb=7 \nc=\"\t7\"\nd=\"7 \"\ne=\"  7\"\nf=seven\n"));
  EXPECT_EQ(ini.ReadInteger("s", "a", -1), 7);
  EXPECT_EQ(ini.ReadInteger("s", "b", -1), 7);
  EXPECT_EQ(ini.ReadInteger("s", "c", -1), -1);
  EXPECT_EQ(ini.ReadInteger("s", "d", -1), -1);
  EXPECT_EQ(ini.ReadInteger("s", "e", -1), 7);
  EXPECT_EQ(ini.ReadInteger("s", "f", -1), -1);
  EXPECT_EQ(ini.ReadInteger("s", "none", -1), -1);
}

TEST(IniFile, CutsLongValuesTo2047CharactersInEveryEncoding) {
  const TempDir dir;
  const std::string longAscii(3000, 'a');
  const std::string quoted2047 = "\"" + std::string(2047, 'q') + "\"";
  const TIniFile ini(dir.Write("rugo.ini", "[s]\nlong=" + longAscii + "\nquoted=" + quoted2047 +
                                               "\nexact=" + std::string(2047, 'e') + "\n"));
  EXPECT_EQ(ini.ReadString("s", "long", ""), longAscii.substr(0, 2047));
  EXPECT_EQ(ini.ReadString("s", "quoted", ""), std::string(2047, 'q'));
  EXPECT_EQ(ini.ReadString("s", "exact", ""), std::string(2047, 'e'));

  // The same 2100 letters "м" in UTF-8, Windows-1251 and UTF-16: the first
  // 2047 of them from each, so that every form of a word file gives the same
  // phrases.
  std::string expected;
  for (int i = 0; i < 2047; ++i) expected += "\xD0\xBC";
  std::string utf8 = "[s]\nk=";
  for (int i = 0; i < 2100; ++i) utf8 += "\xD0\xBC";
  std::u16string wideText = u"[s]\nk=";
  wideText.append(2100, u'\u043C');
  std::string utf16 = "\xFF\xFE";
  for (char16_t unit : wideText) {
    utf16 += static_cast<char>(unit & 0xFF);
    utf16 += static_cast<char>(unit >> 8);
  }
  const std::pair<const char*, std::string> forms[] = {
      {"utf8.ini", utf8},
      {"cp1251.ini", "[s]\nk=" + std::string(2100, '\xEC')},
      {"utf16.ini", utf16},
  };
  for (const auto& [name, bytes] : forms) {
    EXPECT_EQ(TIniFile(dir.Write(name, bytes)).ReadString("s", "k", ""), expected) << name;
  }
}

TEST(IniFile, GivesDefaultsWhenThereIsNoReadableFile) {
  const TempDir dir;
  std::filesystem::create_directory(dir.File("rugo.ini"));
  const TIniFile directory(dir.File("rugo.ini"));
  const TIniFile missing(dir.File("missing.ini"));
  for (const TIniFile* ini : {&directory, &missing}) {
    EXPECT_EQ(ini->ReadString("s", "k", kDefault), kDefault);
    EXPECT_EQ(ini->ReadInteger("config", "count", 0), 0);
  }
  EXPECT_FALSE(IsRegularFile(dir.File("rugo.ini")));
  EXPECT_FALSE(IsRegularFile(dir.File("missing.ini")));
}

TEST(IniFile, ReadsAFileThroughALink) {
  const TempDir dir;
  const std::string file = dir.Write("file.ini", "[s]\nk=v");
  const std::string link = dir.File("link.ini");
  if (!test::MakeFileLink(file, link)) GTEST_SKIP() << test::kNoFileLinks;
  EXPECT_TRUE(IsRegularFile(file));
  EXPECT_TRUE(IsRegularFile(link));
  EXPECT_EQ(TIniFile(link).ReadString("s", "k", ""), "v");
}

TEST(IniFile, UnreadableFileGivesDefaults) {
  const TempDir dir;
  const std::string path = dir.Write("rugo.ini", "[s]\nk=v");
#ifdef _WIN32
  // Held open by another program that lets no one else read it.
  const HANDLE lock = CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ, 0, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
#else
  if (geteuid() == 0)
    GTEST_SKIP() << "root reads every file (Unprivileged.UnreadableWordFile runs this as nobody)";
  chmod(path.c_str(), 0);
#endif
  EXPECT_TRUE(IsRegularFile(path));
  EXPECT_EQ(TIniFile(path).ReadString("s", "k", kDefault), kDefault);
#ifdef _WIN32
  EXPECT_EQ(WhyUnreadable(path), "The file is open in another program");
  CloseHandle(lock);
  EXPECT_EQ(TIniFile(path).ReadString("s", "k", kDefault), "v");
#else
  EXPECT_EQ(WhyUnreadable(path), "Permission denied");
#endif
}

// More bytes than a 32-bit build can address. Other builds limit their
// address space for the same, in BadWordFile.FileLargerThanMemoryReadsAsUnreadable.
TEST(IniFile, FileBeyondThe32BitAddressSpaceReadsAsUnreadable) {
  if constexpr (sizeof(void*) > 4) {
    GTEST_SKIP() << "a 64-bit address space holds any file this test can make";
  }
  const TempDir dir;
  const std::string path = dir.Write("rugo.ini", "[s]\nk=v\n");
  ASSERT_TRUE(test::SetFileSize(path, (std::uint64_t{1} << 32) + (1 << 20)));
  std::string why;
  EXPECT_FALSE(ReadWholeFile(path, &why));
  EXPECT_EQ(why, kTooLargeForMemory);
  const TIniFile ini(path);
  EXPECT_EQ(ini.ReadString("s", "k", kDefault), kDefault);
  // Cut back to its first bytes, it reads again.
  ASSERT_TRUE(test::SetFileSize(path, 8));
  EXPECT_EQ(ini.ReadString("s", "k", kDefault), "v");
}

}  // namespace
}  // namespace rugo

/*
 * Feeds whole word files as raw bytes to CheckWordFile and compares the findings, as pairs of line
 * and message, with tables of expected ones. Reports reduces each finding to such a pair; most
 * tests go through it and compare the full list, so an extra, absent or reordered finding fails a
 * case as surely as a wrong text. Small builders make the inputs that are hard to write by hand:
 * UTF-16 and UTF-32 files, lone CR ends, random mixtures and line ends placed at block boundaries.
 * One test instead listens to the values the checker relies on and holds them against the reader
 * itself.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "cli/WordFileCheck.h"
#include "engine/WordFileInMemory.h"
#include "tests/support/TempDir.h"

namespace rugo {
namespace {

using namespace std::string_literals;

using Report = std::pair<std::size_t, std::string>;

// Keeps only the line and the message, in the order the checker gives them. A pair has its own
// equality and can be printed by the test library, so whole vectors can be compared and a mismatch
// is shown in full.
std::vector<Report> Reports(const std::string& bytes) {
  std::vector<Report> reports;
  for (auto& finding : CheckWordFile(bytes)) {
    reports.emplace_back(finding.line, std::move(finding.message));
  }
  return reports;
}

// The numbers are lines of check-problems.ini, so a line added to or removed from that file shifts
// every expectation after it. New mistakes are cheapest to add at its end. The list also pins what
// is left unsaid: a line of the file that is not named here must give no finding.
TEST(WordFileCheck, ReportsEachMistakeAtItsLine) {
  const std::vector<Report> expected = {
      {4, "key 'colour' is never read"},
      {6, "size 1 has no name"},
      {10, "[1.1] fragment count is 3 but fragments 2-3 are missing: some presses add nothing"},
      {11,
       "fragment 1 has a blank at its end that is dropped; put the fragment in quotes to "
       "keep it"},
      {12, "key '01' is never read (fragment keys are 1, 2, ...)"},
      {15, "[1.2] fragment count is 2: fragment 3 is never picked"},
      {19, "key '0' is never read (fragment keys are 1, 2, ...)"},
      {20, "key '1' repeats the one at line 16 and is ignored"},
      {22, "size 2 has no slot count: its phrases are empty"},
      {27, "slot count 'two' is not a number; 0 is used: the phrases of size 3 are empty"},
      {30, "slot count of size 4 is 0: its phrases are empty"},
      {33, "slot count of size 5 is negative: its phrases are empty"},
      {34, "section [1.1] repeats the one at line 9; everything under it is ignored"},
      {36, "section [7] is not reached by any size"},
      {38, "section [1.1.1] is not reached by any size"},
      {40, "value of 'name' is longer than 2047 characters and is cut"},
      {41, "slot 2 of size 6 has no section: nothing is added for it"},
      {43, "fragment count 'lots' is not a number; 1 is used"},
      {44,
       "fragment 1 has a blank at its start that is dropped; put the fragment in quotes to "
       "keep it"},
      {45, "section [2.1] is not reached by any size"},
  };
  EXPECT_EQ(Reports(test::ReadBytes(RUGO_TEST_DATA "/check-problems.ini")), expected);
}

TEST(WordFileCheck, SmallerCases) {
  // One file held in memory with what the check must say of it. An empty list of findings is an
  // expectation too: the file is sound and nothing may be reported.
  struct Case {
    const char* what;
    // Raw bytes, not text: cases put NULs and invalid UTF-8 here.
    std::string file;
    std::vector<Report> expected;
  };
  // A literal with a NUL inside needs the s suffix or an explicit length, as a string made from a
  // plain literal stops at the first NUL. The UTF-16 case gives 34: its 17 characters at two bytes
  // each. It writes the digit 1 as \x31 because \0 followed by 1 would be read as a single octal
  // escape. In the long value case the cut counts characters, not bytes: 39 letters x and one
  // two-byte letter make 40 characters in 41 bytes.
  const Case cases[] = {
      {"sound file", "[config]\ncount=1\n[1]\nname=A\ncount=1\n[1.1]\n1=\" x \"\n", {}},
      {"sound file, spaced style",
       "[config]\ncount = 1\n[1]\nname = A\ncount = 1\n[1.1]\n1 = x\n",
       {}},
      {"no config",
       "[1]\nname=A\n",
       {{1, "no [config] section: the size list is empty"},
        {1, "section [1] is not reached by any size"}}},
      {"config without count",
       "[config]\n",
       {{1, "[config] has no count: the size list is empty"}}},
      {"size count not a number",
       "[config]\ncount=$\n",
       {{2, "size count '$' is not a number; 0 is used: the size list is empty"}}},
      {"size count without '='",
       "[config]\ncount\n",
       {{2, "size count has no '='; 0 is used: the size list is empty"}}},
      {"long value shown by its first 40 characters, whatever their bytes",
       "[config]\ncount=" + std::string(39, 'x') + "\xD0\xB6\xD0\xB6\n",
       {{2, "size count '" + std::string(39, 'x') +
                "\xD0\xB6...' is not a number; 0 is used: the size list is empty"}}},
      {"more sizes than the size list holds",
       "[config]\ncount=70000\n[65537]\nname=A\ncount=1\n",
       {{2,
         "size count 70000 is more than the 65536 sizes the size list holds: sizes "
         "65537-70000 are never offered"},
        {2, "sizes 1-65536 have no section: empty names, empty phrases"},
        {3, "section [65537] is not reached by any size"}}},
      {"blanks dropped around fragments, a NUL ending the value",
       "[config]\ncount=1\n[1]\nname=A\ncount=1\n[1.1]\ncount=5\n1= x \0y\n2=x\0 \n3=  \n"
       "4=x \t\r\n5 = x \n"s,
       {{8, "fragment 1 holds a NUL: the program reads only 'x'"},
        {8,
         "fragment 1 has a blank at its ends that is dropped; put the fragment in quotes to "
         "keep it"},
        {9, "fragment 2 holds a NUL: the program reads only 'x'"},
        {10,
         "fragment 3 has a blank at its start that is dropped; put the fragment in quotes "
         "to keep it"},
        {11,
         "fragment 4 has a blank at its end that is dropped; put the fragment in quotes to "
         "keep it"},
        {12,
         "fragment 5 has a blank at its end that is dropped; put the fragment in quotes to "
         "keep it"}}},
      {"blanks outside a fragment's quotes",
       "[config]\ncount=1\n[1]\nname=A\ncount=1\n[1.1]\ncount=3\n1=  \" x \"  \n2 =\t'y' \n"
       "3=\"z\" \r\n",
       {}},
      {"UTF-8 but for one Windows-1251 byte",
       "[config]\ncount=1\n[1]\nname=\xD0\x90\xD0\x91\ncount=1\n[1.1]\n1=\xD0\xB0 \xE0\n",
       {{7,
         "the file is read as Windows-1251 because of the byte at line 7, which is not "
         "valid UTF-8"}}},
      {"UTF-16 without a byte-order mark",
       std::string("[\0c\0o\0n\0f\0i\0g\0]\0\n\0c\0o\0u\0n\0t\0=\0\x31\0\n\0", 34),
       {{1,
         "the file looks like UTF-16 little-endian without a byte-order mark, and is read as "
         "UTF-8 with a NUL in every other byte; save it with a byte-order mark, or as UTF-8 "
         "(nothing else is checked)"}}},
      {"missing sizes",
       "[config]\ncount=3\n[2]\nname=B\ncount=1\n[2.1]\n1=b\n",
       {{2, "sizes 1, 3 have no section: empty names, empty phrases"}}},
      {"huge counts",
       "[config]\ncount=1\n[1]\nname=A\ncount=2147483647\n[1.1]\ncount=-2147483648\n1=a\n",
       {{5, "slots 2-2147483647 of size 1 have no section: nothing is added for them"},
        {7,
         "[1.1] fragment count is -2147483648 but fragments 2-2147483648 are missing: some "
         "presses add nothing"}}},
      {"numbers past the largest the program writes",
       "[config]\ncount=1\n[1]\nname=A\ncount=1\n[1.1]\n1=a\n2147483649=b\n[1.2147483649]\n1=c\n",
       {{8, "key '2147483649' is never read (fragment keys are 1, 2, ...)"},
        {9, "section [1.2147483649] is not reached by any size"}}},
      {"fragments out of order, some missing",
       "[config]\ncount=1\n[1]\nname=A\ncount=1\n[1.1]\ncount=12\n3=c\n4=d\n1=a\n12=l\n2=b\n"
       "9=i\n7=g\n",
       {{7,
         "[1.1] fragment count is 12 but fragments 5-6, 8, 10-11 are missing: some presses add "
         "nothing"}}},
      {"fragment count 0 reads key 1 only",
       "[config]\ncount=1\n[1]\nname=A\ncount=1\n[1.1]\ncount=0\n1=a\n2=b\n",
       {{7, "[1.1] fragment count is 0: fragment 2 is never picked"}}},
      {"size 0 is read when the list is empty",
       "[config]\ncount=0\n[0]\ncount=1\n[0.1]\n1=z\n",
       {}},
      {"keys before the first section",
       "k=v\n[config]\ncount=0\n",
       {{1, "lines before the first section are never read"}}},
      {"fragment without '='",
       "[config]\ncount=1\n[1]\nname=A\ncount=1\n[1.1]\n1\n",
       {{7, "fragment 1 has no '=': it reads as empty"},
        {6, "[1.1] fragment count is 1 but fragment 1 is missing: some presses add nothing"}}},
      {"a key without '=' as the last line, with no line end",
       "[config]\ncount=1\n[1]\nname=A\ncount=1\n[1.1]\n1=x\ncount",
       {{8, "fragment count has no '='; 1 is used"}}},
      {"a size name and a fragment cut at a NUL",
       "[config]\ncount=1\n[1]\nname=ab\0cd\ncount=1\n[1.1]\n1=x\0y\n"s,
       {{4, "name of size 1 holds a NUL: the program reads only 'ab'"},
        {7, "fragment 1 holds a NUL: the program reads only 'x'"}}},
      {"the value the program reads shown, unquoted or not",
       "[config]\ncount=1\n[1]\nname=\"ab\" \0\ncount=1\n[1.1]\ncount=2\n1=\"x\0y\"\n2=\0\n"s,
       {{4, "name of size 1 holds a NUL: the program reads only 'ab'"},
        {8, "fragment 1 holds a NUL: the program reads only '\"x'"},
        {9, "fragment 2 holds a NUL: the program reads only ''"}}},
      {"a section name and a key name cut at a NUL",
       "[config]\ncount=0\n[x\0y]\nk\0z=1\n"s,
       {{3, "section name holds a NUL: the program reads only 'x'"},
        {3, "section [x] is not reached by any size"},
        {4, "key name holds a NUL: the program reads only 'k'"}}},
      {"a NUL after a header's ']', in a comment and in a value never read",
       "[config]\0x\ncount=0\n; a\0b\nk=\0\n"s,
       {{4, "key 'k' is never read"}}},
      {"Windows-1251 names in messages",
       "[config]\r\ncount=1\r\n[1]\r\nname=\xC0\r\ncount=1\r\n[1.1]\r\n1=a\r\n\xEA\xEB\xFE\xF7="
       "1\r\n",
       {{8, "key '\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87' is never read (fragment keys are 1, 2, ...)"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto reports = Reports(c.file);
    // A copy, since the table is const and the sort below works in place.
    auto expected = c.expected;
    std::stable_sort(expected.begin(), expected.end(),
                     [](const Report& a, const Report& b) { return a.first < b.first; });
    EXPECT_EQ(reports, expected);
  }
}

TEST(WordFileCheck, ShowsFiftyOfAKindAndCountsTheRest) {
  std::string file = "[config]\ncount=0\n[a]\n";
  for (int i = 0; i < 121; ++i) file += "k=1\n";
  const auto reports = Reports(file);
  // One finding for the section, 50 repeats and one closing note make 52. The exact size also
  // shows that keys of an unreached section are not reported as never read on top of that. It is
  // an ASSERT because the indexes below would run past the end of a shorter list.
  ASSERT_EQ(reports.size(), 52U);
  EXPECT_EQ(reports.front(), Report(3, "section [a] is not reached by any size"));
  EXPECT_EQ(reports[1], Report(5, "key 'k' repeats the one at line 4 and is ignored"));
  EXPECT_EQ(reports[50], Report(54, "key 'k' repeats the one at line 4 and is ignored"));
  // The note carries the line of the first repeat left out, 55, not that of the last one shown.
  EXPECT_EQ(reports.back(), Report(55, "... and 70 more like this (repeated keys)"));
}

// Table cases with findings in line order: each file and what the check
// says of it.
struct CheckCase {
  const char* what;
  std::string file;
  std::vector<Report> expected;
};

// Compares without sorting, unlike the table of smaller cases, so each case must list its findings
// exactly in the order reported, including those that share a line.
void ExpectCases(std::span<const CheckCase> cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Reports(c.file), c.expected);
  }
}

// `text` with every CR LF made a lone CR.
std::string LoneCrEnds(std::string text) {
  // Erasing the LF moves the rest of the text down by one, so the search goes on from the same CR:
  // "a\r\nb" becomes "a\rb" and nothing is skipped.
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) {
    text.erase(at + 1, 1);
  }
  return text;
}

// A mixture of encodings is told in two ways. A UTF-8 line among Windows-1251 ones is reported at
// that line, while a file that is UTF-8 but for one bad sequence gets a single finding, at the
// byte that made the whole file read as Windows-1251.
TEST(WordFileCheck, NamesEveryEncodingDamageItSees) {
  // Windows-1251 text of a size and a slot of several words.
  const std::string cp1251 =
      "[config]\r\ncount=1\r\n[1]\r\nname=\xCC\xE0\xEB\xFB\xE9\r\ncount=1\r\n[1.1]\r\ncount=3\r\n"
      "1=\xEA\xEE\xF2 \xEB\xE5\xF1 \xEA\xEE\xF2 \xEB\xE5\xF1\r\n"
      "2=\xEF\xE5\xF1 \xEB\xE8\xF1 \xEF\xE5\xF1 \xEB\xE8\xF1\r\n";
  const std::string utf8Line = "3=\xD1\x91\xD0\xB6\xD0\xB8\xD0\xBA \xD0\xBA\xD0\xBE\xD1\x82\r\n";
  const std::string kUtf8Line =
      "this line is UTF-8 in a file read as Windows-1251: its letters come out garbled";
  // Three lines come first, so the 60 UTF-8 lines are 4 to 63: those at 4 to 53 are shown and the
  // note for the other 10 stands at 54. The 200 lines after them keep Windows-1251 lines well
  // ahead in number. All of these are comments, which raise no findings about keys.
  std::string manyUtf8Lines = "[config]\ncount=0\n; \xEA\xEE\xF2 \xEB\xE5\xF1 \xEF\xE5\xF1\n";
  for (int i = 0; i < 60; ++i) manyUtf8Lines += "; \xD0\xB6\n";
  for (int i = 0; i < 200; ++i) manyUtf8Lines += "; \xEA\xEE\xF2\n";
  std::vector<Report> manyExpected;
  for (std::size_t line = 4; line < 54; ++line) manyExpected.emplace_back(line, kUtf8Line);
  manyExpected.emplace_back(54, "... and 10 more like this (lines in UTF-8)");
  // With every line ended by a lone CR the number stays 10, so in a file without any LF the CRs
  // are what is counted. In the last case the bytes ED A0 80 follow the bit pattern of UTF-8 but
  // encode the surrogate U+D800, which UTF-8 forbids.
  const CheckCase cases[] = {
      {"a UTF-8 line added to a Windows-1251 file", cp1251 + utf8Line, {{10, kUtf8Line}}},
      {"a UTF-8 line among Windows-1251 ones, every line ended by a lone CR",
       LoneCrEnds(cp1251 + utf8Line),
       {{10, kUtf8Line}}},
      {"Windows-1251 text alone", cp1251 + "3=\xEA\r\n", {}},
      {"more UTF-8 lines than are shown", manyUtf8Lines, manyExpected},
      {"UTF-8 read as Windows-1251 for one encoded surrogate",
       "[config]\ncount=1\n[1]\nname=\xD0\x90\xD0\x91\ncount=1\n[1.1]\n1=\xD0\xB0\xED\xA0\x80\n",
       {{7,
         "the file is read as Windows-1251 because of the byte at line 7, which is not "
         "valid UTF-8"}}},
  };
  ExpectCases(cases);
}

TEST(WordFileCheck, TellsOfALoneCrAndNumbersLinesAsGrepDoes) {
  const std::string kLoneCr = "a lone CR here starts a new line for the program";
  const CheckCase cases[] = {
      {"a lone CR in an LF file",
       "[config]\ncount=0\n; a\rb=1\n",
       {{3, kLoneCr}, {3, "key 'b' is never read"}}},
      {"a lone CR in a CRLF file, and the lines after it",
       "[config]\r\ncount=0\r\nk=1\rb=1\r\n[x]\r\n",
       {{3, "key 'k' is never read"},
        {3, kLoneCr},
        {3, "key 'b' is never read"},
        {4, "section [x] is not reached by any size"}}},
      {"a line of several lone CRs told once",
       "[config]\ncount=0\n;\ra\r\rb\rc\n[x]\n",
       {{3, kLoneCr},
        {3, "key 'a' is never read"},
        {3, "key 'b' is never read"},
        {3, "key 'c' is never read"},
        {4, "section [x] is not reached by any size"}}},
      {"CRs that split no line: in CR LF runs, at a line's start, at the end",
       "\r[config]\r\r\ncount=0\n\r\n\rk=1\r",
       {{4, "key 'k' is never read"}}},
      {"a file of lone CR ends numbered by its CRs",
       "[config]\rcount=0\r\rk=1\r",
       {{4, "key 'k' is never read"}}},
  };
  ExpectCases(cases);
}

// A UTF-16 file of `text` with its byte-order mark, little-endian or
// big-endian, and then `tail`.
std::string Utf16File(std::u16string_view text, bool bigEndian, std::string_view tail = "") {
  // Neither mark contains a NUL, so a plain literal is enough here; the text itself must be
  // appended byte by byte.
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  // Units are written as they come, with no check of surrogate pairs, which lets a test put lone
  // surrogates in the file. The letter A, 0x0041, becomes 41 00 in little-endian and 00 41 in
  // big-endian.
  for (const char16_t unit : text) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
  }
  // The tail is added as raw bytes, outside the byte order, so a tail of one byte leaves the file
  // with half a unit at its end.
  return bytes + std::string(tail);
}

// A UTF-32 file of `text`, little-endian or big-endian, with its
// byte-order mark or without.
std::string Utf32File(std::u32string_view text, bool bigEndian, bool mark) {
  std::string bytes;
  // The mark goes through the same loop as the text and so takes the file's byte order: FF FE 00
  // 00 in little-endian, 00 00 FE FF in big-endian.
  for (const char32_t c : std::u32string(mark ? U"\uFEFF" : U"") + std::u32string(text)) {
    for (int i = 0; i < 4; ++i) {
      // Little-endian writes the lowest byte first, with shifts 0, 8, 16, 24, and big-endian the
      // reverse. U+0410 becomes 10 04 00 00 or 00 00 04 10.
      const int shift = 8 * (bigEndian ? 3 - i : i);
      bytes += static_cast<char>((c >> shift) & 0xFF);
    }
  }
  return bytes;
}

TEST(WordFileCheck, NamesAUtf32FileOnce) {
  const std::u32string text = U"[config]\r\ncount=1\r\n[1]\r\nname=\u0410\r\n";
  const std::string kLittle =
      "the file looks like UTF-32 little-endian, which the program cannot read: every name and "
      "value is cut short at a NUL; save it as UTF-8, or as UTF-16 with a byte-order mark "
      "(nothing else is checked)";
  const std::string kBig =
      "the file looks like UTF-32 big-endian, which the program cannot read: every name and "
      "value is cut short at a NUL; save it as UTF-8, or as UTF-16 with a byte-order mark "
      "(nothing else is checked)";
  // A little-endian mark starts with FF FE, the whole mark of UTF-16, so the two bytes after it
  // must be looked at before UTF-16 is chosen. A file of NULs has zero bytes wherever UTF-32
  // would, yet it must get the ordinary findings.
  const CheckCase cases[] = {
      {"little-endian with its mark, which begins like UTF-16's",
       Utf32File(text, false, true),
       {{1, kLittle}}},
      {"little-endian without a mark", Utf32File(text, false, false), {{1, kLittle}}},
      {"big-endian with its mark", Utf32File(text, true, true), {{1, kBig}}},
      {"big-endian without a mark", Utf32File(text, true, false), {{1, kBig}}},
      {"three lines little-endian",
       Utf32File(U"[config]\ncount=0\n[x]\n", false, true),
       {{1, kLittle}}},
      {"a file of NULs is not taken for UTF-32",
       std::string(64, '\0'),
       {{1, "key name holds a NUL: the program reads only ''"},
        {1, "no [config] section: the size list is empty"},
        {1, "lines before the first section are never read"}}},
  };
  ExpectCases(cases);
}

TEST(WordFileCheck, NamesTheDamageOfAUtf16File) {
  const std::u16string head = u"[config]\r\ncount=1\r\n[1]\r\nname=A\r\ncount=1\r\n[1.1]\r\n";
  const std::string kLone = "this line holds a lone UTF-16 surrogate, which reads as U+FFFD";
  const std::string kOdd = "the file ends in half a UTF-16 character, which is dropped";
  std::u16string damaged = head +
                           u"1=a\xD800"
                           u"b\r\n; \xDC00\r\n; \xD83D\xDE00 \xD800\xD800";
  std::u16string many = head + u"1=a\r\n";
  for (int i = 0; i < 55; ++i) many += u"; \xDFFF\n";
  std::vector<Report> manyExpected;
  for (std::size_t line = 8; line < 58; ++line) manyExpected.emplace_back(line, kLone);
  manyExpected.emplace_back(58, "... and 5 more like this (lines with lone surrogates)");
  const CheckCase cases[] = {
      {"lone surrogates, little-endian",
       Utf16File(damaged, false),
       {{7, kLone}, {8, kLone}, {9, kLone}}},
      {"lone surrogates and an odd last byte, big-endian",
       Utf16File(damaged, true, "Z"),
       {{7, kLone}, {8, kLone}, {9, kLone}, {9, kOdd}}},
      {"an odd last byte after a line end", Utf16File(head + u"1=a\r\n", false, "\n"), {{8, kOdd}}},
      {"a sound file with a character beyond U+FFFF",
       Utf16File(head + u"1=\xD83D\xDE00\r\n", false),
       {}},
      {"more lines than are shown", Utf16File(many, false), manyExpected},
  };
  ExpectCases(cases);
}

TEST(WordFileCheck, WarnsOfControlCharactersInWhatTheProgramShows) {
  const std::string head = "[config]\ncount=1\n[1]\nname=A\ncount=1\n[1.1]\ncount=9\n";
  const auto box = [](int n, const char* code) {
    return "fragment " + std::to_string(n) + " holds the control character " + code +
           ": the program shows it as a box";
  };
  // Fragment 2 holds two controls and only the first, U+001B, is named. Literals are split where
  // the next character is a hex digit, as in \x9B before 1m. The quotes of fragment 8 keep its
  // blank, so no finding about blanks appears. The third case has characters close to the
  // forbidden ranges, such as U+2014 and U+2060, that must pass, and a control in the name of an
  // unreached size, which is never shown. In Windows-1251 the bytes 9B and 85 are printed
  // characters, though the same numbers are controls in Unicode.
  const CheckCase cases[] = {
      {"every kind of control",
       head + "1=a\x1b[2Jb\n2=\x1b]0;title\x07\n3=a\x08\n4=\xC2\x9B"
              "1m\n5=x\x7F\n6=a\x0B"
              "b\n"
              "7=\xE2\x80\xAE"
              "abc\n8=\"\xE2\x81\xA6 \"\n9=a\xE2\x80\xA8"
              "b\n",
       {{8, box(1, "U+001B")},
        {9, box(2, "U+001B")},
        {10, box(3, "U+0008")},
        {11, box(4, "U+009B")},
        {12, box(5, "U+007F")},
        {13, box(6, "U+000B")},
        {14,
         "fragment 7 holds the direction control U+202E: the program reorders the text "
         "around it"},
        {15,
         "fragment 8 holds the direction control U+2066: the program reorders the text "
         "around it"},
        {16, "fragment 9 holds the line separator U+2028: the program shows it as a box"}}},
      {"a size name",
       "[config]\ncount=1\n[1]\nname=\"\x07\"\ncount=1\n[1.1]\n1=a\n",
       {{4, "name of size 1 holds the control character U+0007: the program shows it as a box"}}},
      {"tabs, text the program does not show, and letters near the controls",
       head + "1=a\tb\n2=\xC2\xA0\xE2\x80\x94\xE2\x80\xA6\xE2\x81\xA0\n3\n4=\xE2\x80\xA9\n" +
           "[2]\nname=\x1b\n",
       {{7,
         "[1.1] fragment count is 9 but fragments 3, 5-9 are missing: some presses add "
         "nothing"},
        {10, "fragment 3 has no '=': it reads as empty"},
        {11, "fragment 4 holds the paragraph separator U+2029: the program shows it as a box"},
        {12, "section [2] is not reached by any size"}}},
      {"Windows-1251 has no C1 controls",
       "[config]\ncount=1\n[1]\nname=\x9B\x85\ncount=1\n[1.1]\n1=\x98\x7F\n",
       {{7, "fragment 1 holds the control character U+007F: the program shows it as a box"}}},
  };
  ExpectCases(cases);
}

// Slots whose sections come before their size's are checked at the end:
// the findings shown are still the first fifty in line order.
TEST(WordFileCheck, ShowsTheFirstFiftyInLineOrderWhateverTheOrderChecked) {
  std::string file = "[config]\ncount=1\n";
  std::vector<std::size_t> fragmentLines;
  std::size_t line = 2;
  // Adds a header and a fragment with a blank at its end, and notes the fragment's line, which is
  // the second of the two.
  auto slot = [&](int i) {
    file += "[1." + std::to_string(i) + "]\n1=x \n";
    line += 2;
    fragmentLines.push_back(line);
  };
  for (int i = 1; i <= 30; ++i) slot(i);
  file += "[1]\nname=A\ncount=60\n";
  line += 3;
  for (int i = 31; i <= 60; ++i) slot(i);
  std::vector<Report> expected;
  for (std::size_t i = 0; i < 50; ++i) {
    expected.emplace_back(fragmentLines[i],
                          "fragment 1 has a blank at its end that is dropped; put the fragment in "
                          "quotes to keep it");
  }
  expected.emplace_back(fragmentLines[50],
                        "... and 10 more like this (fragments with blanks dropped)");
  EXPECT_EQ(Reports(file), expected);
}

// Word files of a few sizes and slots, in sections in random order, with
// what makes reading them tricky: repeated sections and keys with other
// values, names in other cases or with blanks, keys without '=', counts that
// are not numbers, lines before any header, CR line ends. Seeded, so that a
// failure repeats.
std::string MixedWordFile(std::uint32_t seed) {
  // The numbers this generator gives for a seed are fixed by the C++ standard, but how
  // std::shuffle uses them is left to the library, so a seed repeats its file with the same
  // library and may give another file with a different one. Each chance or number call takes a
  // draw: adding or removing one changes the files of all seeds.
  std::mt19937 random(seed);
  auto chance = [&](unsigned percent) { return random() % 100 < percent; };
  // Both ends are included: number(3) gives 0 to 3.
  auto number = [&](int most) { return static_cast<int>(random() % (most + 1)); };
  std::vector<std::string> sections;
  auto section = [&](const std::string& name, std::vector<std::string> keys) {
    // Repeats a key picked at random with an x added to its end: "2=f1" gains "2=f1x", the same
    // name with another value. The shuffle below decides which of the two comes first and so
    // counts.
    if (chance(20))
      keys.emplace_back(keys.empty() ? "count=2" : keys[random() % keys.size()] + "x");
    if (chance(10)) keys.emplace_back(keys.empty() ? "1" : keys.front().substr(0, 1));
    std::shuffle(keys.begin(), keys.end(), random);
    std::string text = "[" + std::string(chance(10) ? " " : "") + name + "]\n";
    for (const auto& key : keys) text += key + "\n";
    sections.push_back(text);
    // The repeat has values found nowhere else, so reading the wrong copy shows up as a
    // difference. As all sections are shuffled at the end, either copy can come first.
    if (chance(8)) sections.push_back("[" + name + "]\ncount=9\n1=repeat\nname=repeat\n");
  };
  auto count = [&]() -> std::string {
    if (chance(5)) return "count";
    if (chance(5)) return "count=x";
    if (chance(5)) return "COUNT = -1";
    return (chance(20) ? "Count = " : "count=") + std::to_string(number(3));
  };
  const int sizes = number(3);
  section(chance(10) ? "CONFIG" : "config", {"count=" + std::to_string(sizes)});
  // Size 0 gets sections in about one file of ten, as it is read when the size list is empty.
  for (int k = chance(10) ? 0 : 1; k <= sizes; ++k) {
    const std::string size = std::to_string(k);
    if (!chance(10)) section(size, {count(), chance(10) ? "name" : "name=Size " + size});
    // Three slots are written whatever count the size was given, so some sections are beyond the
    // count, while those left out at random are missing within it.
    for (int i = 1; i <= 3; ++i) {
      std::vector<std::string> keys = {count()};
      for (int f = 1; f <= 4; ++f) {
        if (chance(80))
          keys.push_back(std::to_string(f) + (chance(20) ? " = \" f\"" : "=f") + size);
      }
      if (!chance(10)) section(size + "." + std::to_string(i), keys);
    }
  }
  std::shuffle(sections.begin(), sections.end(), random);
  std::string file = chance(10) ? "1=before\ncount=1\n" : "";
  for (const auto& text : sections) file += text;
  if (chance(25)) {
    // The insertion moves the LF to at + 1, so the search goes on at at + 2; from at + 1 it would
    // find the same LF again and never end.
    for (std::size_t at = file.find('\n'); at != std::string::npos; at = file.find('\n', at + 2)) {
      file.insert(at, "\r");
    }
  }
  return file;
}

// The checker's findings are worth only as much as its idea of what the program reads. The second
// callback receives each value it assumed for a section and key, and the reader, given the same
// bytes, must return the same, including no value at all. The findings themselves are ignored
// here.
TEST(WordFileCheck, AssumesWhatTheReaderReturns) {
  std::vector<std::pair<std::string, std::string>> files = {
      {"check-problems.ini", test::ReadBytes(RUGO_TEST_DATA "/check-problems.ini")},
      {"plain-form.ini", test::ReadBytes(RUGO_TEST_DATA "/plain-form.ini")},
      {"sample word file", test::ReadBytes(RUGO_SAMPLE_WORD_FILE)},
  };
  for (std::uint32_t seed = 1; seed <= 400; ++seed) {
    files.emplace_back("mixed file " + std::to_string(seed), MixedWordFile(seed));
  }
  std::size_t assumptions = 0;
  for (const auto& [what, bytes] : files) {
    SCOPED_TRACE(what);
    const WordFileInMemory reader(bytes);
    CheckWordFile(
        FileBytes(bytes), [](const Finding&) {},
        [&](std::string_view section, std::string_view key,
            const std::optional<std::string>& value) {
          ++assumptions;
          EXPECT_EQ(value, reader.Find(section, key)) << "[" << section << "] " << key;
        });
  }
  // Guards against passing with nothing compared: with 3 named files and 400 mixed ones, more than
  // 806 values must have been checked.
  EXPECT_GT(assumptions, 2 * files.size());
}

// A file whose line ends fall on every side of the 4 KB block boundaries,
// each followed by a line with a finding: the lines reported must be those
// counted as the file is made, grep -n's count (LF and CRLF end a line, a
// lone CR ends none and is told).
TEST(WordFileCheck, NumbersLinesAsAnEditorDoesAcrossBlockBoundaries) {
  constexpr std::size_t kBlock = 4096;
  std::string file;
  std::size_t lines = 0;  // complete lines in `file`
  auto add = [&](const std::string& line, const std::string& end) {
    file += line + end;
    // A lone CR leaves the count as it is, so the text after it shares the number of the line
    // before it.
    lines += end == "\r" ? 0 : 1;
  };
  // A comment line whose last line end byte lies at `last`, then `next`;
  // gives the line number of `next`.
  const char* const kEnds[] = {"\n", "\r\n", "\r", "\r\r\n"};
  std::size_t block = 0;
  std::size_t variant = 0;
  std::vector<Report> expected;
  auto afterBoundary = [&](const std::string& next) {
    const std::string end = kEnds[variant % 4];
    // The LF (or lone CR) at a block's last byte, or at the next block's
    // first, by turns.
    const std::size_t last = (++block) * kBlock - (variant / 4 % 2 == 0 ? 1 : 0);
    ++variant;
    // Fills up to the byte at last. On the first call 25 bytes are written and last is 4095, so
    // 4096 - 1 - 25 - 1 = 4069 letters x put the LF at 4095 and the next line at 4096. The text
    // between two boundaries must stay short of a block, or this unsigned subtraction wraps.
    add(";" + std::string(last + 1 - end.size() - file.size() - 1, 'x'), end);
    add(next, "\n");
    // Added before the caller adds its own finding for the next line: both have the same number,
    // and the CR comes first in the file.
    if (end == "\r")
      expected.emplace_back(lines, "a lone CR here starts a new line for the program");
    return lines;
  };
  add("[config]", "\n");
  add("count=0", "\n");
  add("[a]", "\n");
  expected.emplace_back(lines, "section [a] is not reached by any size");
  add("k=1", "\n");
  const std::size_t firstKey = lines;
  std::size_t firstHidden = 0;
  for (int i = 0; i < 60; ++i) {
    const std::size_t line = afterBoundary("k=1");
    if (i < 50) {
      expected.emplace_back(
          line, "key 'k' repeats the one at line " + std::to_string(firstKey) + " and is ignored");
    } else if (i == 50) {
      firstHidden = line;
    }
  }
  const std::size_t header = afterBoundary("[b]");
  expected.emplace_back(header, "section [b] is not reached by any size");
  for (int i = 0; i < 30; ++i) {
    // The arguments are evaluated before emplace_back adds anything, so a lone CR finding that
    // afterBoundary adds lands ahead of this one, as it must. Thirty repeats stay below the limit
    // of 50, so no closing note is due for sections.
    expected.emplace_back(afterBoundary("[b]"), "section [b] repeats the one at line " +
                                                    std::to_string(header) +
                                                    "; everything under it is ignored");
  }
  // The note goes after all other findings, though its line is that of the 51st repeated key, well
  // before section [b].
  expected.emplace_back(firstHidden, "... and 10 more like this (repeated keys)");
  // Every way of ending a line met every place at a boundary.
  ASSERT_GE(variant, 32U);
  EXPECT_EQ(Reports(file), expected);
}

}  // namespace
}  // namespace rugo

// The sample word file that ships beside the programs, in each platform's
// form: UTF-8 with LF line ends as kept and installed on Linux, Windows-1251
// with CRLF line ends as made for Windows. Both are clean for the checker,
// give the same phrases, and are big enough that a player does not soon see
// a phrase again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "cli/WordFileCheck.h"
#include "engine/IniFile.h"
#include "engine/PhraseComposer.h"
#include "engine/TextEncoding.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

namespace rugo {
namespace {

constexpr double kMinPhrasesPerSize = 10000;

struct SampleForm {
  const char* what;
  const char* path;
};
const SampleForm kForms[] = {{"UTF-8 form", RUGO_SAMPLE_WORD_FILE_UTF8},
                             {"Windows form", RUGO_SAMPLE_WORD_FILE_WINDOWS}};

// The 1-based numbers of the lines of `bytes` that do not end in
// `lineEnd`, the last line included.
std::vector<std::size_t> LinesNotEndingIn(const std::string& bytes, const std::string& lineEnd) {
  std::vector<std::size_t> bad;
  std::size_t line = 1;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t lf = bytes.find('\n', start);
    const std::size_t end = lf == std::string::npos ? bytes.size() : lf + 1;
    const std::string_view text(bytes.data() + start, end - start);
    const std::size_t crs = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\r'));
    if (!text.ends_with(lineEnd) || crs != (lineEnd == "\r\n" ? 1 : 0)) bad.push_back(line);
    start = end;
    ++line;
  }
  return bad;
}

TEST(SampleWordFile, IsUtf8WithLfLineEndsAsKept) {
  const std::string bytes = test::ReadBytes(RUGO_SAMPLE_WORD_FILE_UTF8);
  ASSERT_FALSE(bytes.empty());
  EXPECT_FALSE(bytes.starts_with("\xEF\xBB\xBF")) << "a byte-order mark is no help to grep or sed";
  EXPECT_TRUE(FileText{FileBytes(bytes)}.Encoding() == TextEncoding::Utf8);
  EXPECT_TRUE(IsValidUtf8(bytes));
  EXPECT_EQ(LinesNotEndingIn(bytes, "\n"), std::vector<std::size_t>{});
}

TEST(SampleWordFile, IsWindows1251WithCrlfLineEndsForWindows) {
  const std::string bytes = test::ReadBytes(RUGO_SAMPLE_WORD_FILE_WINDOWS);
  ASSERT_FALSE(bytes.empty());
  const FileText text{FileBytes(bytes)};
  EXPECT_TRUE(text.Encoding() == TextEncoding::Cp1251)
      << "read as " << (text.Encoding() == TextEncoding::Utf8 ? "UTF-8" : "UTF-16");
  EXPECT_EQ(bytes.find('\x98'), std::string::npos) << "0x98 is no character in Windows-1251";
  EXPECT_EQ(LinesNotEndingIn(bytes, "\r\n"), std::vector<std::size_t>{});

  // The same text as the UTF-8 form, character for character.
  std::string asUtf8 = Cp1251ToUtf8(bytes);
  std::erase(asUtf8, '\r');
  EXPECT_EQ(asUtf8, test::ReadBytes(RUGO_SAMPLE_WORD_FILE_UTF8));
}

TEST(SampleWordFile, PassesTheChecker) {
  for (const SampleForm& form : kForms) {
    SCOPED_TRACE(form.what);
    for (const Finding& finding : CheckWordFile(test::ReadBytes(form.path))) {
      ADD_FAILURE() << "line " << finding.line << ": " << finding.message;
    }
    const test::Outcome check = test::RunProgram(RUGO_EXECUTABLE, {"--check", "--file", form.path});
    EXPECT_EQ(check.status, 0);
    EXPECT_EQ(check.out, "");
    EXPECT_EQ(check.err, "");
  }
}

// rugo gives the same size list and, seed for seed, the same phrases of
// every size from either form.
TEST(SampleWordFile, BothFormsGiveTheSamePhrases) {
  std::vector<test::Outcome> lists;
  for (const SampleForm& form : kForms) {
    lists.push_back(test::RunProgram(RUGO_EXECUTABLE, {"--list", "--file", form.path}));
    EXPECT_EQ(lists.back().status, 0) << form.what << ": " << lists.back().err;
  }
  ASSERT_FALSE(lists[0].out.empty());
  EXPECT_EQ(lists[0].out, lists[1].out);
  const auto sizes = std::count(lists[0].out.begin(), lists[0].out.end(), '\n');
  for (const char* seed : {"1", "1700000000", "4294967295"}) {
    for (int size = 0; size <= sizes; ++size) {
      SCOPED_TRACE(std::string("seed ") + seed + ", size " + std::to_string(size));
      std::vector<test::Outcome> runs;
      for (const SampleForm& form : kForms) {
        runs.push_back(
            test::RunProgram(RUGO_EXECUTABLE, {"--file", form.path, "--seed", seed, "--size",
                                               std::to_string(size), "--count", "20"}));
        EXPECT_EQ(runs.back().status, 0) << form.what << ": " << runs.back().err;
      }
      EXPECT_FALSE(runs[0].out.empty());
      EXPECT_EQ(runs[0].out, runs[1].out);
    }
  }
}

// Every slot's fragments are present, non-empty and different from each
// other, so the product of the fragment counts is the number of different
// phrases a size can give.
TEST(SampleWordFile, EverySizeOffersTenThousandPhrases) {
  const TIniFile reader(RUGO_SAMPLE_WORD_FILE_UTF8);
  const std::vector<std::string> names = LoadSizeNames(*reader.Current());
  ASSERT_FALSE(names.empty());
  for (std::size_t k = 1; k <= names.size(); ++k) {
    const std::string size = std::to_string(k);
    SCOPED_TRACE("size " + size + " '" + names[k - 1] + "'");
    EXPECT_FALSE(names[k - 1].empty());
    const std::int32_t slots = reader.ReadInteger(size, "count", 0);
    double phrases = slots > 0 ? 1 : 0;
    for (std::int32_t i = 1; i <= slots; ++i) {
      const std::string section = size + "." + std::to_string(i);
      const std::int32_t count = reader.ReadInteger(section, "count", 1);
      ASSERT_GT(count, 0) << "[" << section << "]";
      std::set<std::string> fragments;
      for (std::int32_t j = 1; j <= count; ++j) {
        const std::string fragment = reader.ReadString(section, std::to_string(j), "");
        EXPECT_FALSE(fragment.empty()) << "[" << section << "] " << j;
        EXPECT_TRUE(fragments.insert(fragment).second)
            << "[" << section << "] " << j << " repeats '" << fragment << "'";
      }
      phrases *= count;
    }
    EXPECT_GE(phrases, kMinPhrasesPerSize);
  }
}

}  // namespace
}  // namespace rugo

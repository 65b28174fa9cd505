// The sample word file that ships beside the programs: in the form a
// Windows user's editor keeps, clean for the checker, and big enough that a
// player does not soon see a phrase again.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "cli/WordFileCheck.h"
#include "engine/IniFile.h"
#include "engine/PhraseComposer.h"
#include "engine/TextEncoding.h"
#include "tests/support/TempDir.h"

namespace rugo {
namespace {

constexpr double kMinPhrasesPerSize = 10000;

TEST(SampleWordFile, IsWindows1251WithCrlfLineEnds) {
  const std::string bytes = test::ReadBytes(RUGO_SAMPLE_WORD_FILE);
  ASSERT_FALSE(bytes.empty());
  const FileText text{FileBytes(bytes)};
  EXPECT_TRUE(text.Encoding() == TextEncoding::Cp1251)
      << "read as " << (text.Encoding() == TextEncoding::Utf8 ? "UTF-8" : "UTF-16");
  EXPECT_EQ(bytes.find('\x98'), std::string::npos) << "0x98 is no character in Windows-1251";

  std::vector<std::size_t> badLineEnds;  // 1-based line numbers
  std::size_t line = 1;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const bool loneLf = bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r');
    const bool loneCr = bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n');
    if (loneLf || loneCr) badLineEnds.push_back(line);
    if (bytes[i] == '\n') ++line;
  }
  EXPECT_EQ(badLineEnds, std::vector<std::size_t>{});
  EXPECT_TRUE(bytes.ends_with("\r\n"));
}

TEST(SampleWordFile, PassesTheChecker) {
  for (const Finding& finding : CheckWordFile(test::ReadBytes(RUGO_SAMPLE_WORD_FILE))) {
    ADD_FAILURE() << "line " << finding.line << ": " << finding.message;
  }
}

// Every slot's fragments are present, non-empty and different from each
// other, so the product of the fragment counts is the number of different
// phrases a size can give.
TEST(SampleWordFile, EverySizeOffersTenThousandPhrases) {
  const TIniFile reader(RUGO_SAMPLE_WORD_FILE);
  const std::vector<std::string> names = LoadSizeNames(reader);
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

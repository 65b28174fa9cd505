#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/WordFileLines.h"

namespace rugo {
namespace {

TEST(WordFileLines, ByteAheadFindsWhatASearchFinds) {
  // A text of a few search windows with the byte placed sparsely, densely
  // and not at all in stretches, asked with a forward walk of every kind of
  // step and limit.
  std::string text(300'000, 'a');
  for (std::size_t at = 10; at < 2000; at += 37) text[at] = '\r';
  text[70'000] = '\r';
  text[131'071] = '\r';
  text[131'072] = '\r';
  for (std::size_t at = 200'000; at < 200'100; ++at) text[at] = '\r';
  text.back() = '\r';
  std::uint64_t seed = 3;
  for (int walk = 0; walk < 60; ++walk) {
    ByteAhead ahead(text, '\r');
    std::size_t from = 0;
    while (from < text.size()) {
      seed = seed * 6364136223846793005ull + 1442695040888963407ull;
      const std::size_t step = (seed >> 33) % (walk % 2 == 0 ? 64 : 90'000);
      const std::size_t reach = (seed >> 45) % (walk % 3 == 0 ? 16 : 200'000);
      const std::size_t limit = std::min(text.size() + 5, from + reach);
      const std::size_t expected = std::min(text.find('\r', from), std::min(limit, text.size()));
      ASSERT_EQ(ahead.Find(from, limit), expected) << from << " " << limit;
      from += step + 1;
    }
  }
}

TEST(WordFileLines, CursorTellsLinesWithANulByte) {
  // NUL bytes near the start and past the first 64 KB.
  std::string text;
  std::vector<std::string> lineTexts;
  for (int i = 0; i < 9000; ++i) {
    lineTexts.push_back(i == 3 || i == 8000 ? std::string("k=a\0b", 5)
                        : i == 8999         ? std::string("k=ab\0", 5)
                                            : "key=value");
    text += lineTexts.back();
    text += i % 2 == 0 ? "\r\n" : "\n";
  }
  LineCursor lines(text, 0, text.size());
  std::size_t begin = 0;
  std::size_t end = 0;
  for (int i = 0; i < 9000; ++i) {
    ASSERT_TRUE(lines.Next(begin, end));
    EXPECT_EQ(lines.NulInLine(), lineTexts[i].size() == 5) << i;
    EXPECT_EQ(text.substr(begin, end - begin), lineTexts[i]) << i;
  }
  EXPECT_FALSE(lines.Next(begin, end));
}

}  // namespace
}  // namespace rugo

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/NameMap.h"

namespace rugo {
namespace {

TEST(NameMap, NamesThatCompareEqualHashAlike) {
  // Every byte value at every place of names of 1 to 17 bytes (a part of a
  // word, one word, and more): changing the case of an ASCII letter keeps
  // the hash and the names equal; changing the byte otherwise makes them
  // unequal.
  const std::string base = "Section.Name 12";
  for (std::size_t length = 1; length <= 17; ++length) {
    std::string name;
    while (name.size() < length) name += base[name.size() % base.size()];
    for (std::size_t at = 0; at < length; ++at) {
      for (int b = 0; b < 256; ++b) {
        std::string one = name;
        one[at] = static_cast<char>(b);
        std::string other = one;
        other[at] = LowerAscii(one[at]);
        ASSERT_TRUE(NamesEqual(one, other));
        ASSERT_EQ(NameHash(one), NameHash(other)) << testing::PrintToString(one);
        // And a byte that differs from it otherwise than in case.
        std::string unlike = one;
        unlike[at] = static_cast<char>(b ^ 0x41);
        ASSERT_EQ(NamesEqual(one, unlike), LowerAscii(one[at]) == LowerAscii(unlike[at]))
            << testing::PrintToString(one);
      }
    }
  }
  EXPECT_FALSE(NamesEqual("\xC1", "\xE1"));  // not letters, though their low bits are
  EXPECT_FALSE(NamesEqual("[", "{"));
  EXPECT_FALSE(NamesEqual("a", "ab"));
  EXPECT_TRUE(NamesEqual("", ""));
  EXPECT_TRUE(NamesEqual("Count", "cOUNT"));
}

TEST(NameMap, HashesSpreadOverTheLowBits) {
  // The outline's table takes the low bits of a hash: names that differ only
  // in their last byte, or by a byte far from the start, land apart.
  std::set<std::size_t> low;
  for (int i = 0; i < 1000; ++i) {
    low.insert(NameHash("заметка " + std::to_string(i)) & 0xFFFF);
    low.insert(NameHash(std::to_string(i) + " заметка") & 0xFFFF);
  }
  EXPECT_GT(low.size(), 1900u);
}

}  // namespace
}  // namespace rugo

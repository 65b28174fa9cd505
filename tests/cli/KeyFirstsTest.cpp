#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "cli/KeyFirsts.h"
#include "engine/WordFileRules.h"

namespace rugo {
namespace {

// KeyFirsts against the plain map it stands for, on sections of random keys:
// fragment numbers in and out of order and repeated, numbers past what its
// array takes, numbers written with leading zeros, names in other letter
// cases, more names than it looks through one by one, keys past 4 GB into a
// section, and room made at once for more or fewer numbers than it holds.
TEST(KeyFirsts, TellsTheFirstOccurrencesAsAMapDoes) {
  std::mt19937 random(7);
  std::vector<std::string> names = {"count", "Count", "COUNT", "name", "a", "A", "01", "0", "x1"};
  for (int n = 1; n <= 12; ++n) names.push_back("k" + std::to_string(n));
  for (int n = 1; n <= 400; ++n) names.push_back(std::to_string(n));
  for (const char* big : {"5000", "100000", "2147483647", "2147483648", "2147483649"}) {
    names.emplace_back(big);
  }
  KeyFirsts firsts;
  for (int section = 0; section < 300; ++section) {
    const std::size_t base = random() % 1000;
    const std::size_t bytes = 1 + random() % 4000;
    const bool huge = section % 10 == 9;  // a section past 4 GB
    // Room for a count of fragments made at once, now and then.
    const std::size_t expected = section % 3 == 0 ? random() % 500 : 0;
    firsts.Reset(base, huge ? std::size_t{6} << 30 : bytes, expected);
    NameMap<std::size_t> plain;
    std::size_t at = base;
    const int keys = static_cast<int>(random() % 300);
    for (int k = 0; k < keys; ++k) {
      at += 1 + random() % (huge ? std::size_t{1} << 28 : 20);
      const std::string& name = names[random() % names.size()];
      SCOPED_TRACE("section " + std::to_string(section) + ", key " + name);
      ASSERT_EQ(FirstOccurrence(firsts, name, at), FirstOccurrence(plain, name, at));
    }
  }
}

}  // namespace
}  // namespace rugo

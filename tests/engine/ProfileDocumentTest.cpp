// Sections are indexed only as far as look-ups need: whatever the order of
// the look-ups, each must see the first section of its name, whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/ProfileDocument.h"

namespace rugo {
namespace {

TEST(ProfileDocument, LookUpsInAnyOrderSeeFirstSectionsWhole) {
  // A headerless key line, 200 sections (several batches of headers) each
  // with a key of its own, repeats of some names, and a '[' that starts no
  // header.
  constexpr int kSections = 200;
  std::string text = "top=0\r\n";
  for (int i = 0; i < kSections; ++i) {
    const std::string n = std::to_string(i);
    text.append("[s").append(n).append("]\r\nk=").append(n);
    text.append("\r\nown").append(n).append("=").append(n).append("\r\n x = [not a header]\r\n");
    if (i % 37 == 5) {
      text.append("[s").append(std::to_string(i / 2)).append("]\r\nk=repeat\r\nextra=1\r\n");
    }
  }
  text += "[s7]\nk=last\n";

  std::vector<int> order(kSections);
  for (int i = 0; i < kSections; ++i) order[i] = i;
  std::vector<std::vector<int>> orders = {order, {order.rbegin(), order.rend()}};
  std::mt19937 shuffle(3);
  std::shuffle(order.begin(), order.end(), shuffle);
  orders.push_back(order);

  for (const auto& asked : orders) {
    SCOPED_TRACE(testing::PrintToString(std::vector<int>(asked.begin(), asked.begin() + 3)));
    const ProfileDocument document{std::string_view(text)};
    for (const int i : asked) {
      const std::string name = "s" + std::to_string(i);
      EXPECT_EQ(document.Find(name, "k"), std::to_string(i));
      EXPECT_EQ(document.Find(name, "own" + std::to_string(i)), std::to_string(i));
      // Nothing of the next section, nor of a later one of the same name.
      EXPECT_EQ(document.Find(name, "own" + std::to_string(i + 1)), std::nullopt);
      EXPECT_EQ(document.Find(name, "extra"), std::nullopt);
      EXPECT_EQ(document.Find(name, "x"), "[not a header]");
    }
    EXPECT_EQ(document.Find("", "top"), "0");
    EXPECT_EQ(document.Find("s" + std::to_string(kSections), "k"), std::nullopt);
  }
}

}  // namespace
}  // namespace rugo

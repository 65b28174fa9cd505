// Sections are indexed only as far as look-ups need: whatever the order of
// the look-ups, each must see the first section of its name, whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/WordFileDocument.h"

namespace rugo {
namespace {

TEST(WordFileDocument, LookUpsInAnyOrderSeeFirstSectionsWhole) {
  // A headerless key line, 200 sections (several batches of headers) each
  // with a key of its own, repeats of some names (some straight after the
  // first), and a '[' that starts no header.
  constexpr int kSections = 200;
  std::string text = "top=0\r\n";
  for (int i = 0; i < kSections; ++i) {
    const std::string n = std::to_string(i);
    text.append("[s").append(n).append("]\r\nk=").append(n);
    text.append("\r\nown").append(n).append("=").append(n).append("\r\n x = [not a header]\r\n");
    if (i % 37 == 5) {
      text.append("[s").append(std::to_string(i / 2)).append("]\r\nk=repeat\r\nextra=1\r\n");
    }
    // A repeat of the header just before, spelt in other case or alike.
    if (i % 29 == 2) text.append("[S").append(n).append("]\r\nk=again\r\nextra=2\r\n");
    if (i % 31 == 7) text.append("[s").append(n).append("]\r\nk=again\r\nextra=3\r\n");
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
    const WordFileDocument document{std::string_view(text)};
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

TEST(WordFileDocument, KeyLookUpsInAnyOrderSeeFirstKeys) {
  // Fragment keys in every spelling the reader accepts, some without '=',
  // repeated with other values, inside other names and values, and cut at a
  // NUL, so that a key's bytes occur well before its line.
  std::mt19937 random(5);
  std::string text = "[1.1]\n";
  for (int i = 0; i < 3000; ++i) {
    const std::string n = std::to_string(1 + random() % 400);
    const std::string v = std::to_string(-i);
    using namespace std::string_literals;
    switch (random() % 8) {
      case 0:
        text.append(n).append("=").append(v).append("\n");
        break;
      case 1:
        text.append(" \t").append(n).append(" = \"").append(v).append("\"\r\n");
        break;
      case 2:
        text.append(n).append("\n");
        break;
      case 3:
        text.append(n).append("\0x="s).append(v).append("\n");
        break;
      case 4:
        text.append("[").append(n).append("=").append(v).append("\n");
        break;
      case 5:
        text.append(n).append("0=").append(v).append("\r");
        break;
      case 6:
        text.append("k").append(n).append("=").append(n).append("\n");
        break;
      default:
        text.append(";").append(n).append("=").append(v).append("\n");
        break;
    }
  }
  text += "[2]\n1=next section\n";

  // The first key line of each name, found line by line.
  std::map<std::string, std::optional<std::string>> first;
  ForEachLine(text, 0, text.find("[2]"), [&](const WordFileLine& line) {
    if (line.kind != WordFileLine::Kind::Key) return true;
    const std::string name(line.name);
    if (first.contains(name)) return true;
    first[name] =
        line.hasValue ? std::optional(std::string(StripQuotes(line.value))) : std::nullopt;
    return true;
  });
  auto expected = [&](const std::string& key) {
    const auto found = first.find(key);
    return found == first.end() ? std::nullopt : found->second;
  };
  std::vector<std::string> keys = {"count", "1"};
  for (int n = 1; n <= 420; ++n) keys.push_back(std::to_string(n));
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    if (round == 1) std::reverse(keys.begin(), keys.end());
    if (round >= 2) std::shuffle(keys.begin(), keys.end(), random);
    const WordFileDocument document{std::string_view(text)};
    for (const auto& key : keys) EXPECT_EQ(document.Find("1.1", key), expected(key)) << key;
  }
}

// The slot sections of a size, as the composer skips to them, must be those
// a look-up of each "size.j" finds, and a look-up after it finds the same
// section: whatever the order of the sections, the
// case of the size's name, dots in it, numbers not written as the composer
// writes them (slot 0 is none), and names alike in their first eight
// bytes.
TEST(WordFileDocument, NextSlotSectionIsTheNextThatALookUpFinds) {
  const std::vector<std::string> sizes = {
      "1", "2", "Size", "sIZE", "a.b", "longer name 1", "longer name 2", "7"};
  std::mt19937 random(7);
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    std::string text;
    // Many sizes of one slot each make the table of sizes grow.
    for (int k = 100; k < 100 + 40 * round; ++k) text += "[" + std::to_string(k) + ".1]\n";
    for (int i = 0; i < 60; ++i) {
      const std::string& size = sizes[random() % sizes.size()];
      const unsigned j = random() % 12;
      const char* spellings[] = {"", "0", "+"};
      const auto spelling = random() % 8 % 3;
      text += "[" + size + "." + spellings[j == 0 ? 0 : spelling] + std::to_string(j) +
              "]\nx=" + std::to_string(i) + "\n";
    }
    const WordFileDocument document{std::string_view(text)};
    const WordFileDocument lookUps{std::string_view(text)};
    for (const auto& size : sizes) {
      for (std::int64_t from = 1; from <= 12; ++from) {
        std::int64_t expected = 13;
        for (std::int64_t j = from; j <= 12 && expected == 13; ++j) {
          if (lookUps.Sections().FindSection(size + "." + std::to_string(j))) {
            expected = j;
          }
        }
        EXPECT_EQ(document.NextSlotSection(size, from, 12), expected) << size << " " << from;
        // Then the slots of that size are looked up among those it found:
        // the same sections as by their names.
        const std::string slot = size + "." + std::to_string(from);
        const std::string spelledOtherwise = size + ".0" + std::to_string(from);
        EXPECT_EQ(document.Find(slot, "x"), lookUps.Find(slot, "x")) << slot;
        EXPECT_EQ(document.Find(spelledOtherwise, "x"), lookUps.Find(spelledOtherwise, "x"));
      }
    }
    EXPECT_EQ(document.NextSlotSection("100", 1, 5), round > 0 ? 1 : 6);
  }
}

}  // namespace
}  // namespace rugo

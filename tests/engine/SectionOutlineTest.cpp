// The outline's sections against a plain reading of its own headers: the
// first of each name counts, whatever the order and number of look-ups.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/NameMap.h"
#include "engine/SectionOutline.h"
#include "engine/WordFileRules.h"

namespace rugo {
namespace {

// The number of the first section of each name, by going through them all
// in file order.
class PlainFirsts {
 public:
  explicit PlainFirsts(const SectionOutline& outline) {
    for (std::size_t i = 0; i < outline.SectionCount(); ++i) {
      names_.emplace_back(outline.SectionAt(i).name);
    }
    for (std::size_t i = 0; i < names_.size(); ++i) FirstOccurrence(firsts_, names_[i], i);
  }
  std::size_t operator()(std::string_view name) const {
    const auto found = firsts_.find(name);
    return found == firsts_.end() ? SectionOutline::kNone : found->second;
  }

 private:
  std::vector<std::string> names_;
  NameMap<std::size_t> firsts_;
};

TEST(SectionOutline, TheFirstOfANameCountsThroughManyLookUpsInAnyOrder) {
  std::mt19937 random(23);
  std::string text = "k=headerless\n";
  std::vector<std::string> names;
  for (int i = 0; i < 20000; ++i) {
    std::string name = "s" + std::to_string(random() % 12000);
    if (random() % 3 == 0) name[0] = 'S';
    names.push_back(name);
    text += (random() % 4 == 0 ? "  [ " : "[") + name + "]\nk=" + std::to_string(i) + "\n";
  }
  text += "[]\n";
  names.push_back("");
  names.push_back("absent");
  // Look-ups first in file order, as far as the walk has gone, then in any
  // order: far more than the headers' number, so that the outline puts them
  // in hash order while it is still walking, and again later.
  const SectionOutline outline(text);
  const PlainFirsts plainFirst{SectionOutline(text)};
  for (int round = 0; round < 3; ++round) {
    if (round > 0) std::shuffle(names.begin(), names.end(), random);
    for (std::size_t i = 0; i < names.size(); i += round == 0 ? 97 : 1) {
      const auto found = outline.FindSection(names[i]);
      const std::size_t expected = plainFirst(names[i]);
      ASSERT_EQ(found ? found->number : SectionOutline::kNone, expected) << names[i];
    }
  }
  for (std::size_t i = 0; i < outline.SectionCount(); ++i) {
    ASSERT_EQ(outline.FirstOccurrenceOf(i), plainFirst(outline.SectionAt(i).name)) << i;
  }
}

TEST(SectionOutline, SectionsInFileOrderAndTheirExtents) {
  const std::string text = "a=1\n[x]\nb=2\n[ y ]k=lost\n\n[x]\r\nc=3";
  const SectionOutline outline(text);
  ASSERT_EQ(outline.SectionCount(), 4u);
  const auto headerless = outline.SectionAt(0);
  EXPECT_TRUE(headerless.Headerless());
  EXPECT_EQ(headerless.name, "");
  EXPECT_EQ(text.substr(headerless.header, headerless.end - headerless.header), "a=1\n");
  const auto y = outline.SectionAt(2);
  EXPECT_EQ(y.name, "y");
  EXPECT_EQ(text.substr(y.header, y.begin - y.header), "[ y ]k=lost");
  EXPECT_EQ(text.substr(y.begin, y.end - y.begin), "\n\n");
  EXPECT_EQ(outline.FirstOccurrenceOf(3), 1u);
  EXPECT_EQ(outline.FirstOccurrenceOf(2), 2u);
  const auto key = outline.FindKey(outline.SectionAt(3), "c");
  ASSERT_TRUE(key);
  EXPECT_EQ(key->value, "3");
  EXPECT_FALSE(outline.FindKey(outline.SectionAt(1), "c"));
}

TEST(SectionOutline, SlotSectionsAreTheFirstOfEachSlotInSlotOrder) {
  const std::string text =
      "[1.3]\n[2.1]\n[1.1]\n[1.01]\n[1.x]\n[1.1]\n[ 1.2 ]\n[1.]\n[11.1]\n[1.0]\n[1.2147483648]\n";
  const SectionOutline outline(text);
  const auto slots = outline.SlotSections("1");
  std::vector<std::pair<std::int64_t, std::size_t>> got;
  got.reserve(slots.size());
  for (const auto& slot : slots) got.emplace_back(slot.slot, slot.number);
  const std::vector<std::pair<std::int64_t, std::size_t>> expected = {
      {1, 2}, {2, 6}, {3, 0}, {2147483648, 10}};
  EXPECT_EQ(got, expected);
  // Later sizes come from the same index of slot headers.
  ASSERT_EQ(outline.SlotSections("2").size(), 1u);
  EXPECT_EQ(outline.SlotSections("2")[0].number, 1u);
  ASSERT_EQ(outline.SlotSections("11").size(), 1u);
  EXPECT_EQ(outline.SlotSections("11")[0].number, 8u);
  EXPECT_TRUE(outline.SlotSections("3").empty());
  EXPECT_EQ(outline.SlotSections("1").size(), 4u);
}

// The first key line named `key` in text[from, to), walked line by line.
std::optional<std::size_t> PlainKey(std::string_view text, std::size_t from, std::size_t to,
                                    std::string_view key) {
  std::optional<std::size_t> found;
  ForEachLine(text, from, to, [&](const WordFileLine& line) {
    if (line.kind == WordFileLine::Kind::Key && NamesEqual(line.name, key)) found = line.begin;
    return !found;
  });
  return found;
}

TEST(SectionOutline, KeysOfALargeSectionAskedOftenAreTheFirstOfTheirNames) {
  // A slot of thousands of fragments in any order, some repeated, some
  // written otherwise ("07", "+7", " 7 "), some without '=', and numbers far
  // past the section's length: asked many times over, as presses ask.
  std::mt19937 random(7);
  std::string text = "[1.1]\ncount=6000\n";
  for (int i = 0; i < 9000; ++i) {
    const auto n = std::to_string(1 + random() % 6000);
    switch (random() % 8) {
      case 0:
        text += "0" + n + "=zero " + std::to_string(i) + "\n";
        break;
      case 1:
        text += "  " + n + " = blanks " + std::to_string(i) + "\r\n";
        break;
      case 2:
        text += n + "\n";
        break;
      case 3:
        text += "+" + n + "=plus\n";
        break;
      default:
        text += n + "=v" + std::to_string(i) + "\n";
    }
  }
  text += "99999999=far\n[2]\n5=other\n";
  const SectionOutline outline(text);
  const auto slot = outline.FindSection("1.1");
  ASSERT_TRUE(slot);
  std::vector<std::string> keys = {"99999999", "count", "0", "6001", "07", "+7"};
  for (int n = 1; n <= 6000; ++n) keys.push_back(std::to_string(n));
  for (int round = 0; round < 2; ++round) {
    std::shuffle(keys.begin(), keys.end(), random);
    for (const auto& key : keys) {
      const auto found = outline.FindKey(*slot, key);
      const auto expected = PlainKey(text, slot->begin, slot->end, key);
      ASSERT_EQ(found.has_value(), expected.has_value()) << key;
      if (found) {
        ASSERT_EQ(found->begin, *expected) << key;
      }
    }
  }
}

}  // namespace
}  // namespace rugo

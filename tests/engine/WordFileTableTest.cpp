// The table of a word file's text: its sections and key lines in file
// order, and look-ups that, whatever their order, see the first section of a
// name whole and the first key of a name in it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/WordFileInMemory.h"
#include "engine/WordFileRules.h"
#include "engine/WordFileTable.h"

namespace rugo {
namespace {

TEST(WordFileTable, LookUpsInAnyOrderSeeFirstSectionsWhole) {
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
    const WordFileInMemory document{std::string_view(text)};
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

TEST(WordFileTable, KeyLookUpsInAnyOrderSeeFirstKeys) {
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
  ForEachLine(
      std::string_view(text).substr(0, text.find("[2]")), [&](std::string_view bytes, std::size_t) {
        const WordFileLine line = ClassifyLine(bytes);
        if (line.kind != WordFileLine::Kind::Key) return;
        const std::string name(line.name);
        if (first.contains(name)) return;
        first[name] =
            line.hasValue ? std::optional(std::string(StripQuotes(line.value))) : std::nullopt;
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
    const WordFileInMemory document{std::string_view(text)};
    for (const auto& key : keys) EXPECT_EQ(document.Find("1.1", key), expected(key)) << key;
  }
}

// The slot sections of a size, as the composer skips to them, must be those
// a look-up of each "size.j" finds, and a look-up after it finds the same
// section: whatever the order of the sections, the
// case of the size's name, dots in it, numbers not written as the composer
// writes them (slot 0 is none), and names alike in their first eight
// bytes.
TEST(WordFileTable, NextSlotSectionIsTheNextThatALookUpFinds) {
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
    const WordFileInMemory document{std::string_view(text)};
    const WordFileInMemory lookUps{std::string_view(text)};
    for (const auto& size : sizes) {
      for (std::int64_t from = 1; from <= 12; ++from) {
        std::int64_t expected = 13;
        for (std::int64_t j = from; j <= 12 && expected == 13; ++j) {
          if (lookUps.Table().FindSection(size + "." + std::to_string(j))) {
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

TEST(WordFileTable, SectionsAndKeyLinesInFileOrder) {
  const std::string text = "a=1\n[x]\nb=2\n[ y ]k=lost\n\n[x]\r\nc=3\n; note\n  d\n[]";
  const WordFileTable table(text);
  ASSERT_EQ(table.SectionCount(), 5u);
  const auto headerless = table.SectionAt(0);
  EXPECT_TRUE(headerless.headerless);
  EXPECT_EQ(headerless.name, "");
  EXPECT_EQ(headerless.header, 0u);
  EXPECT_EQ(headerless.endKey - headerless.firstKey, 1u);
  const auto y = table.SectionAt(2);
  EXPECT_FALSE(y.headerless);
  EXPECT_EQ(y.name, "y");
  EXPECT_EQ(y.header, text.find("[ y ]"));
  EXPECT_EQ(y.firstKey, y.endKey);  // "k=lost" is no key line
  const auto x = table.SectionAt(3);
  ASSERT_EQ(x.endKey - x.firstKey, 2u);
  const auto c = table.KeyAt(x.firstKey);
  EXPECT_EQ(c.name, "c");
  EXPECT_EQ(c.value, "3");
  EXPECT_TRUE(c.hasValue);
  EXPECT_EQ(c.begin, text.find("c=3"));
  const auto d = table.KeyAt(x.firstKey + 1);
  EXPECT_EQ(d.name, "d");
  EXPECT_FALSE(d.hasValue);
  EXPECT_EQ(d.begin, text.find("  d"));
  // The first of a name counts; the headerless section comes before "[]".
  EXPECT_EQ(table.FindSection("x"), 1u);
  EXPECT_EQ(table.FindSection(" X "), 1u);
  EXPECT_EQ(table.FindSection(""), 0u);
  EXPECT_EQ(table.FindSection("z"), std::nullopt);
  EXPECT_EQ(table.FindKey(3, "c"), x.firstKey);
  EXPECT_EQ(table.FindKey(1, "c"), std::nullopt);
}

TEST(WordFileTable, TheFirstOccurrenceWinsForSectionsAndKeysAlike) {
  const WordFileTable table("[a]\n[B]\n[A]\n[b]\n[c]\n[a]\na=1\nB=2\nA=3\nb=4\nc=5\na=6\n");
  std::vector<std::size_t> sections;
  for (std::size_t i = 0; i < table.SectionCount(); ++i) {
    sections.push_back(*table.FindSection(table.SectionAt(i).name));
  }
  EXPECT_EQ(sections, (std::vector<std::size_t>{0, 1, 0, 1, 4, 0}));
  const auto last = table.SectionAt(5);
  std::vector<std::size_t> keys;
  for (std::size_t k = last.firstKey; k < last.endKey; ++k) {
    keys.push_back(*table.FindKey(5, table.KeyAt(k).name) - last.firstKey);
  }
  EXPECT_EQ(keys, (std::vector<std::size_t>{0, 1, 0, 1, 4, 0}));
}

TEST(WordFileTable, CommentsAndBlanksBeforeTheFirstHeaderMakeNoSection) {
  const WordFileTable table("; a=1\n\n  \t\n[s]\nk=v\n");
  ASSERT_EQ(table.SectionCount(), 1u);
  EXPECT_FALSE(table.SectionAt(0).headerless);
  EXPECT_EQ(table.FindSection(""), std::nullopt);
  EXPECT_EQ(WordFileTable("").SectionCount(), 0u);
}

TEST(WordFileTable, TheFirstOfANameCountsThroughManyLookUpsInAnyOrder) {
  std::mt19937 random(23);
  std::string text = "k=headerless\n";
  std::vector<std::string> names;
  // The first section of each name, lowered, as the file gives them: one
  // pass, in file order; section 0 is the headerless one.
  std::map<std::string, std::size_t> first = {{"", 0}};
  const auto lowered = [](std::string name) {
    for (char& c : name) c = LowerAscii(c);
    return name;
  };
  for (int i = 0; i < 20000; ++i) {
    std::string name = "s" + std::to_string(random() % 12000);
    if (random() % 3 == 0) name[0] = 'S';
    names.push_back(name);
    first.try_emplace(lowered(name), static_cast<std::size_t>(i) + 1);
    text += (random() % 4 == 0 ? "  [ " : "[") + name + "]\nk=" + std::to_string(i) + "\n";
  }
  text += "[]\n";
  names.push_back("");
  names.push_back("absent");
  const auto expected = [&](const std::string& name) -> std::optional<std::size_t> {
    const auto found = first.find(lowered(name));
    if (found == first.end()) return std::nullopt;
    return found->second;
  };
  const WordFileTable table(text);
  for (int round = 0; round < 2; ++round) {
    std::shuffle(names.begin(), names.end(), random);
    for (const auto& name : names) ASSERT_EQ(table.FindSection(name), expected(name)) << name;
  }
  ASSERT_EQ(table.SectionCount(), 20002u);
  for (std::size_t i = 0; i < table.SectionCount(); ++i) {
    ASSERT_EQ(table.FindSection(table.SectionAt(i).name),
              expected(std::string(table.SectionAt(i).name)))
        << i;
  }
}

TEST(WordFileTable, SlotSectionsAreTheFirstOfEachSlotInSlotOrder) {
  const std::string text =
      "[1.3]\n[2.1]\n[1.1]\n[1.01]\n[1.x]\n[1.1]\n[ 1.2 ]\n[1.]\n[11.1]\n[1.0]\n[1.2147483648]\n";
  const WordFileTable table(text);
  std::vector<std::int64_t> slots;
  for (std::int64_t j = table.NextSlotSection("1", 1, kMostWrittenNumber); j <= kMostWrittenNumber;
       j = table.NextSlotSection("1", j + 1, kMostWrittenNumber)) {
    slots.push_back(j);
  }
  EXPECT_EQ(slots, (std::vector<std::int64_t>{1, 2, 3, 2147483648}));
  EXPECT_EQ(table.NextSlotSection("1", 4, 100), 101);
  EXPECT_EQ(table.NextSlotSection(" 1 ", 2, 2), 2);
  EXPECT_EQ(table.NextSlotSection("2", 1, 5), 1);
  EXPECT_EQ(table.NextSlotSection("2", 2, 5), 6);
  EXPECT_EQ(table.NextSlotSection("11", 1, 1), 1);
  EXPECT_EQ(table.NextSlotSection("3", 1, 9), 10);
  // The section that counts for each slot is the first of its name.
  EXPECT_EQ(table.FindSection("1.1"), 2u);
  EXPECT_EQ(table.FindSection("1.2"), 6u);
}

TEST(WordFileTable, KeysOfALargeSectionAreTheFirstOfTheirNames) {
  // A slot of thousands of fragments in any order, some repeated, some
  // written otherwise ("07", "+7", " 7 "), some without '=', and numbers far
  // past the section's length.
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
  // The offset of the first key line of each name in [1.1], in one pass.
  std::map<std::string, std::size_t> first;
  ForEachLine(std::string_view(text).substr(0, text.find("[2]")),
              [&](std::string_view bytes, std::size_t begin) {
                const WordFileLine line = ClassifyLine(bytes);
                if (line.kind == WordFileLine::Kind::Key)
                  first.try_emplace(std::string(line.name), begin);
              });
  const WordFileTable table(text);
  const auto slot = table.FindSection("1.1");
  ASSERT_EQ(slot, 0u);
  std::vector<std::string> keys = {"99999999", "count", "0", "6001", "07", "+7"};
  for (int n = 1; n <= 6000; ++n) keys.push_back(std::to_string(n));
  std::shuffle(keys.begin(), keys.end(), random);
  for (const auto& key : keys) {
    const auto found = table.FindKey(*slot, key);
    const auto expected = first.find(key);
    ASSERT_EQ(found.has_value(), expected != first.end()) << key;
    if (found) {
      ASSERT_EQ(table.KeyAt(*found).begin, expected->second) << key;
    }
  }
}

// Offsets past 4 GB, as a text that large has them, are held by their low
// 32 bits and the places where the high bits step up, one step or several.
TEST(WordFileTable, OffsetsPastFourGigabytesAreHeldWhole) {
  if (sizeof(std::size_t) < 8) GTEST_SKIP() << "a 32-bit address space holds no text past 4 GB";
  const std::vector<std::uint64_t> offsets = {0,
                                              7,
                                              0xFFFFFFFF,
                                              1ull << 32,
                                              (1ull << 32) + 5,
                                              (1ull << 32) + 5,
                                              (3ull << 32) + 1,
                                              (40ull << 32) + 0xFFFFFFFF};
  RisingOffsets held;
  for (const std::uint64_t offset : offsets) held.Add(static_cast<std::size_t>(offset));
  ASSERT_EQ(held.Size(), offsets.size());
  for (std::size_t i = 0; i < offsets.size(); ++i) {
    EXPECT_EQ(static_cast<std::uint64_t>(held[i]), offsets[i]) << i;
  }
}

}  // namespace
}  // namespace rugo

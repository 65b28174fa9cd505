// The reader held against a plain second reading of the same text, line by
// line, on generated word files and look-ups in random orders: the first
// look-up of each name and the later ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/WordFileInMemory.h"
#include "fuzz/ReferenceReader.h"

namespace rugo {
namespace {

const std::vector<std::string> kSections = {"config", "1", "2", "1.1", "1.2", "1.10", "A", "a", ""};
const std::vector<std::string> kKeys = {"count", "name", "1", "2", "3", "10", "11", "x", ""};

std::string Pick(std::mt19937& random, const std::vector<std::string>& from) {
  return from[random() % from.size()];
}

// A name as the file may spell it: another case, blanks around it.
std::string Spelt(std::mt19937& random, std::string name) {
  if (random() % 4 == 0) {
    std::transform(name.begin(), name.end(), name.begin(),
                   [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; });
  }
  if (random() % 5 == 0) name = " \t" + name;
  if (random() % 5 == 0) name += " ";
  return name;
}

std::string LineEnd(std::mt19937& random) {
  static const char* ends[] = {"\n", "\n", "\n", "\r\n", "\r", "\r\r\n", "\n\n"};
  return ends[random() % std::size(ends)];
}

// One line of a word file: mostly headers and key lines, with the odd forms
// the rules name.
std::string Line(std::mt19937& random) {
  std::string key = Spelt(random, Pick(random, kKeys));
  const std::string value = "v" + std::to_string(random() % 100);
  switch (random() % 16) {
    case 0:
    case 1:
      return "[" + Spelt(random, Pick(random, kSections)) + "]";
    case 2:
      return "[" + Pick(random, kSections) + "]k=lost";
    case 3:
      return "[" + Pick(random, kSections);  // no ']': a key line
    case 4:
      return key;  // a key without '='
    case 5:
      return key + "=\"" + value + " \"";
    case 6:
      return key + " = '" + value + "'";
    case 7:
      return ";" + key + "=" + value;
    case 8:
      return key + "=" + value + std::string(1, '\0') + "after";
    case 9:
      return key + "=" + std::string(random() % 2 == 0 ? 2100 : 20, 'w');
    case 10:
      return "  ";
    default:
      return key + "=" + value;
  }
}

// A slot of numbered fragments long enough that look-ups in it search, with
// some numbers given twice: the first must win, in any order of look-ups.
std::string LargeSlot(std::mt19937& random, const std::string& name) {
  std::string text = "[" + name + "]\n";
  for (int n = 1; text.size() < 80'000; ++n) {
    text += std::to_string(n) + "=first " + std::to_string(n) + "\n";
    if (random() % 50 == 0) text += std::to_string(random() % (n + 1)) + "=later\n";
    if (random() % 200 == 0) text += "count=" + std::to_string(random() % 9) + "\n";
  }
  return text;
}

// `large`: with one or two large slots among the lines.
std::string WordFile(std::mt19937& random, bool large) {
  std::string text;
  const int lines = static_cast<int>(random() % 60);
  for (int i = 0; i < lines; ++i) {
    if (large && random() % 30 == 0) text += LargeSlot(random, Pick(random, kSections));
    text += Line(random) + LineEnd(random);
  }
  if (random() % 2 == 0 && !text.empty()) text.pop_back();  // no line end at the end
  if (random() % 8 == 0) text += "\xE0";                    // not UTF-8: Windows-1251
  if (random() % 10 == 0) text = "\xEF\xBB\xBF" + text;     // a UTF-8 mark
  return text;
}

TEST(ReferenceReader, EngineAgreesOnFirstAndLaterLookUpsInAnyOrder) {
  std::mt19937 random(2024);
  std::vector<std::pair<std::string, std::string>> asked;
  for (const auto& section : kSections) {
    for (const auto& key : kKeys) asked.emplace_back(section, key);
  }
  for (int k = 1; k <= 400; k += 7) asked.emplace_back("1.1", std::to_string(k));
  for (int file = 0; file < 300; ++file) {
    SCOPED_TRACE(file);
    const std::string text = WordFile(random, file % 25 == 0);
    const WordFileInMemory document{std::string_view(text)};
    std::shuffle(asked.begin(), asked.end(), random);
    std::vector<std::optional<std::string>> expected;
    expected.reserve(asked.size());
    for (const auto& [section, key] : asked) {
      expected.push_back(fuzz::ReferenceFind(document.Text(), document.Encoding(), section, key));
    }
    for (int round = 0; round < 2; ++round) {
      for (std::size_t i = 0; i < asked.size(); ++i) {
        const auto& [section, key] = asked[i];
        ASSERT_EQ(document.Find(section, key), expected[i])
            << "[" << section << "] " << key << " round " << round << "\n"
            << testing::PrintToString(text);
      }
    }
  }
}

}  // namespace
}  // namespace rugo

// The rules of a word file's lines, names and values, case by case.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/WordFileRules.h"

namespace rugo {
namespace {

using Kind = WordFileLine::Kind;

// Each case gives a raw line and the four results expected from ClassifyLine. A section's name
// runs to the last ']' and is trimmed, so "[T]x]" yields "T]x" and "[ Sec ]" yields "Sec". A '['
// with no ']' after it leaves an ordinary key line, as "[k=v" shows with its key "[k".
TEST(WordFileRules, ClassifiesALine) {
  struct Case {
    std::string line;
    Kind kind;
    std::string name;
    std::string value;
    bool hasValue;
  };
  // Lines holding a NUL are built with an explicit length, since a plain literal would end at the
  // NUL. The NUL cuts a name or value short, yet the '=' or ']' beyond it still counts: "k\0x=V"
  // gives the key "k" with the value "V".
  const std::vector<Case> cases = {
      {"", Kind::Blank, "", "", false},
      {" \t\x0B\x0C\x1A ", Kind::Blank, "", "", false},
      {"[ Sec ]", Kind::Section, "Sec", "", false},
      {"[T]x]", Kind::Section, "T]x", "", false},
      {"[a[b]", Kind::Section, "a[b", "", false},
      {"[[c]]", Kind::Section, "[c]", "", false},
      {"[]", Kind::Section, "", "", false},
      {"  [S]k=v", Kind::Section, "S", "", false},
      {std::string("[a\0b]", 5), Kind::Section, "a", "", false},
      {"[open", Kind::Key, "[open", "", false},
      {"[k=v", Kind::Key, "[k", "v", true},
      {"; c=1", Kind::Comment, "", "", false},
      {"#b=2", Kind::Key, "#b", "2", true},
      {"a=b=c", Kind::Key, "a", "b=c", true},
      {"=V", Kind::Key, "", "V", true},
      {"  key  =  \" V \"  ", Kind::Key, "key", "\" V \"", true},
      {"a=V ; x", Kind::Key, "a", "V ; x", true},
      {"alone", Kind::Key, "alone", "", false},
      {std::string("a=V\0W", 5), Kind::Key, "a", "V", true},
      {std::string("k\0x=V", 5), Kind::Key, "k", "V", true},
      {"\xA0k=v", Kind::Key, "\xA0k", "v", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.line));
    const WordFileLine line = ClassifyLine(c.line);
    EXPECT_EQ(line.kind, c.kind);
    EXPECT_EQ(line.name, c.name);
    EXPECT_EQ(line.value, c.value);
    EXPECT_EQ(line.hasValue, c.hasValue);
  }
}

TEST(WordFileRules, UnquotesAndCutsAValue) {
  const std::vector<std::pair<std::string, std::string>> quotes = {
      {"\"V\"", "V"},         {"\" V \"", " V "}, {"'V'", "V"},   {"\"A\"B\"", "A\"B"},
      {"\"\"v\"\"", "\"v\""}, {"\"\"", ""},       {"\"V", "\"V"}, {"V\"", "V\""},
      {"'V\"", "'V\""},       {"\"", "\""},
  };
  for (const auto& [value, unquoted] : quotes) EXPECT_EQ(StripQuotes(value), unquoted) << value;
  const std::string inner(2047, 'x');
  EXPECT_EQ(ReturnedValue("\"" + inner + "\"", TextEncoding::Utf8), inner);
  EXPECT_EQ(ReturnedValue(inner + "yz", TextEncoding::Cp1251), inner);
  // Characters are counted, whatever their bytes: a two-byte one as the
  // 2047th is kept, as the 2048th it is left out whole.
  const std::string whole = std::string(2046, 'x') + "\xD0\xB1";
  EXPECT_EQ(ReturnedValue(whole, TextEncoding::Utf8), whole);
  EXPECT_EQ(ReturnedValue(whole, TextEncoding::Utf16), whole);
  EXPECT_EQ(ReturnedValue(whole + "\xD0\xB1", TextEncoding::Utf8), whole);
  // A character above U+FFFF is one character of a UTF-8 file and two units
  // of a UTF-16 one.
  const std::string astral = std::string(2046, 'x') + "\xF0\x9F\x98\x80";
  EXPECT_EQ(ReturnedValue(astral, TextEncoding::Utf8), astral);
  EXPECT_EQ(ReturnedValue(astral, TextEncoding::Utf16), std::string(2046, 'x'));
}

TEST(WordFileRules, WalksTheLinesOfAnyStretchOfText) {
  // Texts of short and long lines ended by LF, CRLF, lone CRs and runs of
  // them, walked from a line start or end to anywhere: the lines found are
  // those that a look at every byte finds, cut at the stretch's end.
  std::mt19937 random(11);
  const std::string ends[] = {"\n", "\r\n", "\r", "\r\r\n", "\n\n"};
  for (int i = 0; i < 3000; ++i) {
    std::string text;
    const int lines = static_cast<int>(random() % 8);
    for (int line = 0; line < lines; ++line) {
      text += std::string(random() % 3 == 0 ? 40 + random() % 600 : random() % 6, 'k');
      if (random() % 4 == 0) text += "=v";
      text += ends[random() % std::size(ends)];
    }
    if (random() % 2 == 0) text += "tail";
    std::vector<std::size_t> starts = {0};  // where a walk may start
    for (std::size_t at = 0; at < text.size(); ++at) {
      if (IsLineEnd(text[at])) starts.push_back(at);
    }
    const std::size_t from = starts[random() % starts.size()];
    const std::size_t to = from + random() % (text.size() - from + 1);
    std::vector<std::pair<std::size_t, std::size_t>> expected;
    for (std::size_t at = from; at < to;) {
      if (IsLineEnd(text[at])) {
        ++at;
        continue;
      }
      std::size_t end = at;
      while (end < to && !IsLineEnd(text[end])) ++end;
      expected.emplace_back(at, end);
      at = end;
    }
    std::vector<std::pair<std::size_t, std::size_t>> walked;
    ForEachLine(std::string_view(text).substr(from, to - from),
                [&](std::string_view line, std::size_t begin) {
                  walked.emplace_back(from + begin, from + begin + line.size());
                });
    ASSERT_EQ(walked, expected) << testing::PrintToString(text) << " " << from << " " << to;
  }
}

TEST(WordFileRules, TellsASlotsSectionName) {
  struct Case {
    std::string name;
    std::optional<std::pair<std::string, std::int64_t>> slot;
  };
  // The last dot splits the name, so "a.b.3" is slot 3 of "a.b". The number must be 1 to
  // 2147483648, written without sign or leading zero; the upper bound does not fit a signed 32-bit
  // integer, hence std::int64_t.
  const std::vector<Case> cases = {
      {"1.2", std::pair<std::string, std::int64_t>{"1", 2}},
      {"a.b.3", std::pair<std::string, std::int64_t>{"a.b", 3}},
      {".7", std::pair<std::string, std::int64_t>{"", 7}},
      {"1.2147483648", std::pair<std::string, std::int64_t>{"1", 2147483648}},
      {"1.0", std::nullopt},
      {"1.02", std::nullopt},
      {"1.+2", std::nullopt},
      {"1.", std::nullopt},
      {"12", std::nullopt},
      {"1.2147483649", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto slot = SlotOfName(c.name);
    // Stopping here on a mismatch ensures that c.slot holds a value when it is dereferenced below.
    ASSERT_EQ(slot.has_value(), c.slot.has_value()) << c.name;
    if (slot) {
      EXPECT_EQ(std::pair(std::string(slot->size), slot->slot), *c.slot) << c.name;
    }
  }
}

TEST(WordFileRules, NamesMatchWithoutRegardToAsciiCase) {
  EXPECT_TRUE(NamesEqual("Config", "cONFIG"));
  EXPECT_FALSE(NamesEqual("\xD0\x90", "\xD0\xB0"));  // Cyrillic А and а: byte for byte
  EXPECT_FALSE(NamesEqual("a@", "a`"));
  EXPECT_LT(CompareNames("a", "B"), 0);
  EXPECT_LT(CompareNames("AB", "ac"), 0);
  EXPECT_LT(CompareNames("z", "\x80"), 0);  // bytes beyond ASCII after it
  EXPECT_GT(CompareNames("a@", "a"), 0);
  // Names that match compare equal, whatever bytes the others hold, and the
  // order agrees with NamesEqual.
  std::mt19937 random(5);
  const std::string alphabet = "aAzZ@`[{.1 \x80\xC0";
  for (int i = 0; i < 20000; ++i) {
    std::string one;
    const std::size_t length = random() % 20;
    for (std::size_t at = 0; at < length; ++at) one += alphabet[random() % alphabet.size()];
    std::string other = one;
    for (char& c : other) {
      if (random() % 2 == 0 && c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    }
    ASSERT_TRUE(NamesEqual(one, other));
    ASSERT_EQ(CompareNames(one, other), 0) << one << " " << other;
    std::string third;
    const std::size_t thirdLength = random() % 20;
    for (std::size_t at = 0; at < thirdLength; ++at) third += alphabet[random() % alphabet.size()];
    ASSERT_EQ(CompareNames(one, third) == 0, NamesEqual(one, third)) << one << " " << third;
    ASSERT_EQ(CompareNames(one, third), -CompareNames(third, one)) << one << " " << third;
  }
}

}  // namespace
}  // namespace rugo

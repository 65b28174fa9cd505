// The sample word file that ships beside the programs, in each platform's
// form: UTF-8 with LF line ends as kept and installed on Linux, Windows-1251
// with CRLF line ends as made for Windows. Both are clean for the checker,
// give the same phrases, are big enough that a player does not soon see a
// phrase again, and no phrase says a word of its own twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "cli/WordFileCheck.h"
#include "engine/IniFile.h"
#include "engine/PhraseComposer.h"
#include "engine/TextEncoding.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

namespace rugo {
namespace {

constexpr double kMinPhrasesPerSize = 10000;

struct SampleForm {
  const char* what;
  const char* path;
};
const SampleForm kForms[] = {{"UTF-8 form", RUGO_SAMPLE_WORD_FILE_UTF8},
                             {"Windows form", RUGO_SAMPLE_WORD_FILE_WINDOWS}};

// The 1-based numbers of the lines of `bytes` that do not end in
// `lineEnd`, the last line included.
std::vector<std::size_t> LinesNotEndingIn(const std::string& bytes, const std::string& lineEnd) {
  std::vector<std::size_t> bad;
  std::size_t line = 1;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t lf = bytes.find('\n', start);
    const std::size_t end = lf == std::string::npos ? bytes.size() : lf + 1;
    const std::string_view text(bytes.data() + start, end - start);
    const std::size_t crs = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\r'));
    if (!text.ends_with(lineEnd) || crs != (lineEnd == "\r\n" ? 1 : 0)) bad.push_back(line);
    start = end;
    ++line;
  }
  return bad;
}

TEST(SampleWordFile, IsUtf8WithLfLineEndsAsKept) {
  const std::string bytes = test::ReadBytes(RUGO_SAMPLE_WORD_FILE_UTF8);
  ASSERT_FALSE(bytes.empty());
  EXPECT_FALSE(bytes.starts_with("\xEF\xBB\xBF")) << "a byte-order mark is no help to grep or sed";
  EXPECT_TRUE(FileText{FileBytes(bytes)}.Encoding() == TextEncoding::Utf8);
  EXPECT_TRUE(IsValidUtf8(bytes));
  EXPECT_EQ(LinesNotEndingIn(bytes, "\n"), std::vector<std::size_t>{});
}

TEST(SampleWordFile, IsWindows1251WithCrlfLineEndsForWindows) {
  const std::string bytes = test::ReadBytes(RUGO_SAMPLE_WORD_FILE_WINDOWS);
  ASSERT_FALSE(bytes.empty());
  const FileText text{FileBytes(bytes)};
  EXPECT_TRUE(text.Encoding() == TextEncoding::Cp1251)
      << "read as " << (text.Encoding() == TextEncoding::Utf8 ? "UTF-8" : "UTF-16");
  EXPECT_EQ(bytes.find('\x98'), std::string::npos) << "0x98 is no character in Windows-1251";
  EXPECT_EQ(LinesNotEndingIn(bytes, "\r\n"), std::vector<std::size_t>{});

  // The same text as the UTF-8 form, character for character.
  std::string asUtf8 = Cp1251ToUtf8(bytes);
  std::erase(asUtf8, '\r');
  EXPECT_EQ(asUtf8, test::ReadBytes(RUGO_SAMPLE_WORD_FILE_UTF8));
}

TEST(SampleWordFile, PassesTheChecker) {
  for (const SampleForm& form : kForms) {
    SCOPED_TRACE(form.what);
    for (const Finding& finding : CheckWordFile(test::ReadBytes(form.path))) {
      ADD_FAILURE() << "line " << finding.line << ": " << finding.message;
    }
    const test::Outcome check = test::RunProgram(RUGO_EXECUTABLE, {"--check", "--file", form.path});
    EXPECT_EQ(check.status, 0);
    EXPECT_EQ(check.out, "");
    EXPECT_EQ(check.err, "");
  }
}

// rugo gives the same size list and, seed for seed, the same phrases of
// every size from either form.
TEST(SampleWordFile, BothFormsGiveTheSamePhrases) {
  std::vector<test::Outcome> lists;
  for (const SampleForm& form : kForms) {
    lists.push_back(test::RunProgram(RUGO_EXECUTABLE, {"--list", "--file", form.path}));
    EXPECT_EQ(lists.back().status, 0) << form.what << ": " << lists.back().err;
  }
  ASSERT_FALSE(lists[0].out.empty());
  EXPECT_EQ(lists[0].out, lists[1].out);
  const auto sizes = std::count(lists[0].out.begin(), lists[0].out.end(), '\n');
  for (const char* seed : {"1", "1700000000", "4294967295"}) {
    for (int size = 0; size <= sizes; ++size) {
      SCOPED_TRACE(std::string("seed ") + seed + ", size " + std::to_string(size));
      std::vector<test::Outcome> runs;
      for (const SampleForm& form : kForms) {
        runs.push_back(
            test::RunProgram(RUGO_EXECUTABLE, {"--file", form.path, "--seed", seed, "--size",
                                               std::to_string(size), "--count", "20"}));
        EXPECT_EQ(runs.back().status, 0) << form.what << ": " << runs.back().err;
      }
      EXPECT_FALSE(runs[0].out.empty());
      EXPECT_EQ(runs[0].out, runs[1].out);
    }
  }
}

// Every slot's fragments are present, non-empty and different from each
// other, so the product of the fragment counts is the number of different
// phrases a size can give.
TEST(SampleWordFile, EverySizeOffersTenThousandPhrases) {
  const TIniFile reader(RUGO_SAMPLE_WORD_FILE_UTF8);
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

// Words that carry no idea of their own, left out when the words of two
// fragments are compared: every word of one or two letters (ты, на, ну, а,
// б, ...), and these longer pronouns, prepositions, particles and
// conjunctions. Written with е for ё, as the words are compared.
const std::set<std::string, std::less<>> kFunctionWords = {
    // pronouns
    "тебя", "тебе", "тобой", "твой", "твоя", "твое", "твои", "твоей", "твоих", "твоим", "твою",
    "меня", "мне", "мной", "мой", "моя", "мое", "мои", "моей", "моих", "моим", "мою", "кто", "что",
    "все", "весь", "вся", "всю", "всем", "всему", "всех", "сам", "сама", "себя", "себе",
    // prepositions
    "без", "для", "над", "под", "при", "про", "через", "вместо", "перед", "после",
    // particles
    "вот", "ведь", "уже", "просто", "пусть", "даже", "так",
    // conjunctions
    "чтоб", "чтобы", "или", "если", "когда"};

constexpr std::size_t kStemLetters = 5;

// The code points of UTF-8 `text`, which must be valid.
std::u32string CodePoints(std::string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length && i + k < text.size(); ++k) {
      c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    out.push_back(c);
    i += length;
  }
  return out;
}

std::string Utf8(std::u32string_view text) {
  std::string out;
  for (const char32_t c : text) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// `c` in lower case, with ё as е, or 0 when it is no Latin or Russian letter.
char32_t LowerLetter(char32_t c) {
  if (c >= U'a' && c <= U'z') return c;
  if (c >= U'A' && c <= U'Z') return c - U'A' + U'a';
  if (c >= U'а' && c <= U'я') return c;
  if (c >= U'А' && c <= U'Я') return c - U'А' + U'а';
  if (c == U'ё' || c == U'Ё') return U'е';
  return 0;
}

// The stems (first five letters, lower case) of the words of `fragment`
// that are not function words. A word is a run of letters: "Иди-ка" is two.
std::set<std::string> ContentStems(std::string_view fragment) {
  std::set<std::string> stems;
  std::u32string word;
  const auto take = [&] {
    if (word.size() > 2 && !kFunctionWords.contains(Utf8(word))) {
      stems.insert(Utf8(std::u32string_view(word).substr(0, kStemLetters)));
    }
    word.clear();
  };
  for (const char32_t c : CodePoints(fragment)) {
    const char32_t letter = LowerLetter(c);
    if (letter != 0) {
      word.push_back(letter);
    } else {
      take();
    }
  }
  take();
  return stems;
}

TEST(SampleWordFile, ContentStemsOfAFragment) {
  struct Case {
    std::string_view fragment;
    std::set<std::string> stems;
  };
  const Case cases[] = {
      {"Ах ты, ", {}},
      {"Глаза б мои тебя не видели, ", {"глаза", "видел"}},
      {" с тухлой капустой вместо мозгов!", {"тухло", "капус", "мозго"}},
      {"ПЕЛЬМЕНИ", {"пельм"}},
      {"Ёжик-то", {"ежик"}},
      {"Иди-ка сюда, ", {"иди", "сюда"}},
      {" из-под лавки", {"лавки"}},
      {", чтоб у тебя, злыдня, ", {"злыдн"}},
      {"хрен моржовый!", {"хрен", "моржо"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ContentStems(c.fragment), c.stems) << c.fragment;
  }
}

// Every phrase takes one fragment of each slot, and any fragment of a slot
// meets any of another slot in some phrase: so no two fragments of
// different slots of one size may share a content word's stem, or some
// phrase repeats a word ("валенок, ... чтоб у тебя валенки").
TEST(SampleWordFile, NoPhraseRepeatsAWord) {
  const TIniFile reader(RUGO_SAMPLE_WORD_FILE_UTF8);
  const std::int32_t sizes = reader.ReadInteger("config", "count", 0);
  ASSERT_GT(sizes, 0);
  for (std::int32_t k = 1; k <= sizes; ++k) {
    const std::string size = std::to_string(k);
    SCOPED_TRACE("size " + size);
    // For each stem, the fragments that hold it, as "[slot] key: fragment",
    // by slot.
    std::map<std::string, std::map<std::int32_t, std::vector<std::string>>> where;
    const std::int32_t slots = reader.ReadInteger(size, "count", 0);
    ASSERT_GT(slots, 0);
    for (std::int32_t i = 1; i <= slots; ++i) {
      const std::string section = size + "." + std::to_string(i);
      const std::int32_t count = reader.ReadInteger(section, "count", 1);
      for (std::int32_t j = 1; j <= count; ++j) {
        const std::string key = std::to_string(j);
        const std::string fragment = reader.ReadString(section, key, "");
        std::string place = "[";
        place.append(section).append("] ").append(key).append(": '").append(fragment) += '\'';
        for (const std::string& stem : ContentStems(fragment)) where[stem][i].push_back(place);
      }
    }
    for (const auto& [stem, bySlot] : where) {
      if (bySlot.size() < 2) continue;
      std::string holders;
      for (const auto& [slot, fragments] : bySlot) {
        for (const std::string& fragment : fragments) holders += "\n  " + fragment;
      }
      ADD_FAILURE() << "'" << stem << "' is in fragments of " << bySlot.size()
                    << " slots:" << holders;
    }
  }
}

}  // namespace
}  // namespace rugo

/*
 * Checks how phrases and size names are put together from a word file, and what each phrase costs
 * in random draws. Several tests seed a RandomSource, copy it, and advance the copy by the draws
 * the tested call must make; comparing the two afterwards exposes a lost or extra draw even where
 * the phrase is the same. The copy has to be taken after seeding and before the call, or the two
 * sequences part. One helper reader logs its reads so that their order can be asserted, and
 * another forwards single reads to serve as the slow reference.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/IniFile.h"
#include "engine/IntConvert.h"
#include "engine/PhraseComposer.h"
#include "engine/WordFileInMemory.h"
#include "tests/support/TempDir.h"

namespace rugo {
namespace {

// A word file held in memory that records every read made of it.
class RecordingReader final : public WordFileReader {
 public:
  using Values = std::map<std::pair<std::string, std::string>, std::string>;
  explicit RecordingReader(Values values) : values_(std::move(values)) {}

  // Logs the read before looking it up, so misses show in the log too. An entry is
  // section/key|default: asking for count in section 2 with an empty default gives "2/count|".
  // Names must match exactly here, with no trimming or case folding.
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view defaultValue) const override {
    reads.push_back(std::string(section) + "/" + std::string(key) + "|" +
                    std::string(defaultValue));
    const auto found = values_.find({std::string(section), std::string(key)});
    return found == values_.end() ? std::string(defaultValue) : found->second;
  }

  // Mutable because ReadString is const in the interface and still has to append here.
  mutable std::vector<std::string> reads;

 private:
  Values values_;
};

TEST(RandomSource, FirstDrawsFollowTheFormula) {
  // Worked out by hand from s <- s * 0x0000015A00004E35 + 1 (mod 2^64), the
  // draw being bits 32 to 62 of the new state.
  struct Case {
    const char* what;
    std::uint32_t seed;
    std::int32_t draws[2];  // the first two
  };
  const Case cases[] = {
      {"seed 0", 0, {0, 346}},
      // A seed sign-extended into the high half would draw 2147483301 first.
      {"seed 0xFFFFFFFF fills the low half only", 0xFFFFFFFFu, {19674, 386986254}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RandomSource random;
    random.SeedRandom(c.seed);
    for (const std::int32_t draw : c.draws) EXPECT_EQ(random.Draw(), draw);
  }
}

// A twin copied after seeding predicts the picks: a pick from n is one draw modulo n, a negative n
// picks by its magnitude, and n = 0 gives 0 without touching the state.
TEST(RandomSource, PicksStayInRangeAndZeroCostsNoDraw) {
  RandomSource random;
  random.SeedRandom(12345);
  RandomSource twin = random;
  EXPECT_EQ(random.RandomIndex(0), 0);
  EXPECT_EQ(random.Draw(), twin.Draw());  // no draw was made for n = 0
  for (int i = 0; i < 1000; ++i) {
    const std::int32_t expected = twin.Draw() % 7;
    EXPECT_EQ(random.RandomIndex(7), expected);
    const std::int32_t negative = random.RandomIndex(-3);
    // The pick from -3 used one draw, so the twin drops one as well; otherwise the next round's
    // expected value would be one draw behind.
    twin.Draw();
    EXPECT_GE(negative, 0);
    EXPECT_LE(negative, 2);
  }
}

TEST(RandomSource, SkipEqualsThatManyDraws) {
  for (std::uint64_t n : {0ull, 1ull, 2ull, 3ull, 1000ull, 123457ull}) {
    RandomSource drawn;
    drawn.SeedRandom(42);
    RandomSource skipped = drawn;
    for (std::uint64_t i = 0; i < n; ++i) drawn.Draw();
    skipped.Skip(n);
    EXPECT_EQ(skipped, drawn) << n;
    // The next draw is compared too, so the check does not rest on operator== alone.
    EXPECT_EQ(skipped.Draw(), drawn.Draw()) << n;
  }
}

// A word file read without passing over slots: every read is made.
class EveryRead final : public WordFileReader {
 public:
  // Holds a reference, so the inner reader must outlive this one.
  explicit EveryRead(const WordFileReader& inner) : inner_(inner) {}
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view defaultValue) const override {
    return inner_.ReadString(section, key, defaultValue);
  }

 private:
  const WordFileReader& inner_;
};

TEST(ComposePhrase, PassingOverSlotsWithoutSectionsChangesNothing) {
  // Runs of 64 slots and more without sections are passed over: size 1 from
  // slot 41 to 105 and from 151 to 236 (64 slots before its last), then slot
  // by slot; size 4 from its first slot to its last.
  const WordFileInMemory file(FileBytes(
      "[1]\ncount=300\n[1.1]\ncount=3\n1=a\n2=b\n3=c\n[1.7]\ncount=-2\n1=d\n2=e\n"
      "[1.8]\ncount=0\n1=f\n[1.40]\ncount=5\n1=g\n3=h\n[1.105]\n1=i\n[ 1.150 ]\ncount=2\n1=j\n"
      "[1.0200]\n1=no\n[1.236]\n1=k\n[1.240]\n1=l\n[1.300]\n1=m\n[1.301]\n1=never\n[1.x]\n1=no\n"
      "[2]\ncount=3\n[4]\ncount=130\n[4.130]\n1=z\n[4.131]\n1=never\n"));
  const EveryRead slow(file);
  for (std::uint32_t seed : {0u, 1u, 77u, 4000000000u}) {
    for (std::int32_t size : {1, 2, 3, 4}) {
      RandomSource fast;
      fast.SeedRandom(seed);
      RandomSource reference = fast;
      for (int press = 0; press < 10; ++press) {
        EXPECT_EQ(ComposePhrase(file, size, fast), ComposePhrase(slow, size, reference));
      }
      // Sizes 2 and 3 have no slot sections and yield empty phrases, so for them only this
      // comparison of states can show a difference: each slot passed over must still cost its
      // draw.
      EXPECT_EQ(fast, reference);
    }
  }
}

TEST(ComposePhrase, LargestSlotCountEndsAtOnce) {
  // Declared before the TIniFile so that it is destroyed after it.
  const test::TempDir dir;
  const TIniFile file(dir.Write(
      "rugo.ini", "[1]\ncount=2147483647\n[1.1]\n1=a\n[1.2147483647]\n1=z\n[1.2147483648]\n1=no"));
  RandomSource random;
  random.SeedRandom(5);
  RandomSource expected = random;
  // Slots 1 and 2147483647 hold the two letters. The latter is the largest 32-bit signed number,
  // so a counter of that type could not step past it, and section 1.2147483648 lies one beyond the
  // count.
  EXPECT_EQ(ComposePhrase(*file.Current(), 1, random), "az");
  expected.Skip(2147483647);  // one draw a slot
  EXPECT_EQ(random, expected);
}

TEST(ComposePhrase, ReadsAndDrawsInTheDocumentedOrder) {
  const RecordingReader reader({{{"2", "count"}, "2"},
                                {{"2.1", "count"}, "3"},
                                {{"2.1", "1"}, "A"},
                                {{"2.1", "2"}, "B"},
                                {{"2.1", "3"}, "C"},
                                {{"2.2", "1"}, "z"}});
  RandomSource random;
  random.SeedRandom(7);
  RandomSource expected = random;
  // Predicts the pick for slot 2.1 on the copy. Keys count from 1, so a pick of 2 means key 3 and
  // the letter C.
  const std::int32_t pick = expected.RandomIndex(3);

  const std::string phrase = ComposePhrase(reader, 2, random);

  // The slot count is read again before each slot and once more to end the loop, hence three
  // "2/count|" entries for two slots. Within a slot the fragment count comes before the fragment.
  const std::vector<std::string> reads = {
      "2/count|", "2.1/count|", "2.1/" + IntToStr(pick + 1) + "|", "2/count|", "2.2/count|",
      "2.2/1|",   "2/count|",
  };
  EXPECT_EQ(reader.reads, reads);
  EXPECT_EQ(phrase, std::string(1, static_cast<char>('A' + pick)) + "z");
  // Slot 2 (no count: one fragment) cost one draw too.
  expected.Draw();
  EXPECT_EQ(random.Draw(), expected.Draw());
}

// An unusable slot count means no slots and an empty phrase, while an unusable fragment count
// still reads key 1. No case leaves a real choice of fragment, so one fixed seed is enough to
// assert exact phrases.
TEST(ComposePhrase, FallsBackToDefaults) {
  struct Case {
    const char* what;
    RecordingReader::Values values;
    std::int32_t size;
    std::string phrase;
  };
  const Case cases[] = {
      {"no slot count", {{{"1.1", "1"}, "x"}}, 1, ""},
      {"slot count 0", {{{"1", "count"}, "0"}, {{"1.1", "1"}, "x"}}, 1, ""},
      {"negative slot count", {{{"1", "count"}, "-2"}, {{"1.1", "1"}, "x"}}, 1, ""},
      {"slot count not a number", {{{"1", "count"}, "two"}, {{"1.1", "1"}, "x"}}, 1, ""},
      {"no fragment count: key 1", {{{"1", "count"}, "1"}, {{"1.1", "1"}, "x"}}, 1, "x"},
      {"bad fragment count: key 1",
       {{{"1", "count"}, "1"}, {{"1.1", "count"}, "many"}, {{"1.1", "1"}, "x"}},
       1,
       "x"},
      {"fragment count 0: key 1",
       {{{"1", "count"}, "1"}, {{"1.1", "count"}, "0"}, {{"1.1", "1"}, "x"}},
       1,
       "x"},
      {"single letters join",
       {{{"1", "count"}, "2"}, {{"1.1", "1"}, "a"}, {{"1.2", "1"}, "b"}},
       1,
       "ab"},
      {"size 0 reads section 0", {{{"0", "count"}, "1"}, {{"0.1", "1"}, "zero"}}, 0, "zero"},
      {"size 0 without section 0", {{{"1", "count"}, "1"}, {{"1.1", "1"}, "x"}}, 0, ""},
      {"missing fragment adds nothing",
       {{{"1", "count"}, "2"},
        {{"1.1", "1"}, "a"},
        {{"1.2", "1"}, "b"},
        {{"1.2", "count"}, "0"},
        {{"1.1", "count"}, "$0"}},
       1,
       "ab"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const RecordingReader reader(c.values);
    RandomSource random;
    random.SeedRandom(99);
    EXPECT_EQ(ComposePhrase(reader, c.size, random), c.phrase);
  }
}

TEST(ComposePhrase, FragmentCountBoundsThePick) {
  struct Case {
    const char* what;
    RecordingReader::Values values;
    std::uint32_t seed;
    std::set<std::string> phrases;  // the distinct phrases of 200 presses
  };
  const Case cases[] = {
      {"negative count picks among its keys",
       {{{"1", "count"}, "1"},
        {{"1.1", "count"}, "-3"},
        {{"1.1", "1"}, "1"},
        {{"1.1", "2"}, "2"},
        {{"1.1", "3"}, "3"},
        {{"1.1", "4"}, "4"}},
       1,
       {"1", "2", "3"}},
      {"larger count sometimes adds nothing",
       {{{"1", "count"}, "1"}, {{"1.1", "count"}, "4"}, {{"1.1", "1"}, "a"}, {{"1.1", "2"}, "b"}},
       3,
       {"", "a", "b"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const RecordingReader reader(c.values);
    RandomSource random;
    random.SeedRandom(c.seed);
    std::set<std::string> seen;
    // All presses share one source, so the draws move on from press to press. Comparing whole sets
    // then checks both that no other phrase appears and that each expected one does.
    for (int i = 0; i < 200; ++i) seen.insert(ComposePhrase(reader, 1, random));
    EXPECT_EQ(seen, c.phrases);
  }
}

// The magnitude of -2147483648 is 2147483648, which does not fit in 32 signed bits. The largest
// draw, 2147483647, modulo that stays 2147483647, and adding 1 for the key gives 2147483648, so
// both steps need a wider type.
TEST(ComposePhrase, MostNegativeFragmentCountReadsKeyPast32Bits) {
  RandomSource probe;
  probe.SeedRandom(3829472234u);  // its first draw is the largest one
  // Asserted first because the rest of the test depends on this seed giving the largest draw.
  ASSERT_EQ(probe.Draw(), 2147483647);

  const RecordingReader reader(
      {{{"1", "count"}, "1"}, {{"1.1", "count"}, "-2147483648"}, {{"1.1", "2147483648"}, "far"}});
  RandomSource random;
  random.SeedRandom(3829472234u);
  EXPECT_EQ(ComposePhrase(reader, 1, random), "far");
  // The third read, after the slot count and the fragment count.
  EXPECT_EQ(reader.reads[2], "1.1/2147483648|");
}

TEST(LoadSizeNames, ListsSizesInOrderReadingTheCountEachTime) {
  const RecordingReader reader(
      {{{"config", "count"}, "3"}, {{"1", "name"}, "One"}, {{"3", "name"}, "Three"}});
  // A size without a name keeps an empty entry, so that position i still stands for size i + 1.
  EXPECT_EQ(LoadSizeNames(reader), (std::vector<std::string>{"One", "", "Three"}));
  const std::vector<std::string> reads = {"config/count|", "1/name|", "config/count|", "2/name|",
                                          "config/count|", "3/name|", "config/count|"};
  EXPECT_EQ(reader.reads, reads);
  EXPECT_TRUE(LoadSizeNames(RecordingReader({})).empty());
}

TEST(LoadSizeNames, StopsAtTheLongestList) {
  const RecordingReader reader({{{"config", "count"}, "2147483647"}, {{"2", "name"}, "Two"}});
  const auto names = LoadSizeNames(reader);
  // Must stop the test on failure, since names[1] below would be out of bounds in a shorter list.
  ASSERT_EQ(names.size(), static_cast<std::size_t>(kMaxSizeNames));
  EXPECT_EQ(names[1], "Two");
}

}  // namespace
}  // namespace rugo

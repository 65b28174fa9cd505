// Every read must see the word file as it is at that moment.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/IniFile.h"
#include "engine/PhraseComposer.h"
#include "tests/support/FileTimes.h"
#include "tests/support/TempDir.h"

namespace rugo {
namespace {

using test::ModificationTime;
using test::SetModificationTime;
using test::TempDir;

constexpr std::int64_t kSecondNs = 1'000'000'000;

// A clock that runs `offsetNs` ahead of the real one: the files a test has
// just written look that much older.
TIniFile::Clock Ahead(std::int64_t offsetNs) {
  return [offsetNs] { return NowNs() + offsetNs; };
}

TEST(Freshness, SettledFileIsParsedOnceAndStillSeesChanges) {
  const TempDir dir;
  const std::string path = dir.Write("rugo.ini", "[s]\nk=1\n");
  const TIniFile ini(path, Ahead(10 * kSecondNs));
  EXPECT_EQ(ini.ReadString("s", "k", ""), "1");
  EXPECT_EQ(ini.ReadString("s", "k", ""), "1");
  EXPECT_EQ(ini.ReadInteger("s", "k", 0), 1);
  EXPECT_EQ(ini.LoadCount(), 1u);

  // Same size, modification time put back as it was: only the inode change
  // time tells.
  const std::int64_t before = ModificationTime(path);
  dir.Write("rugo.ini", "[s]\nk=2\n");
  SetModificationTime(path, before);
  EXPECT_EQ(ini.ReadString("s", "k", ""), "2");
  EXPECT_EQ(ini.LoadCount(), 2u);
}

TEST(Freshness, HandSetModificationTimeNeitherDefeatsNorFoolsTheSavedParse) {
  constexpr std::int64_t kDayNs = 86'400 * kSecondNs;
  struct Case {
    const char* what;
    std::int64_t offsetNs;  // of the modification time, from now
  };
  const Case cases[] = {
      {"a day in the future", kDayNs},
      {"a century in the future", 36'525 * kDayNs},
      {"thirty years in the past", -10'958 * kDayNs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TempDir dir;
    const std::string path = dir.Write("rugo.ini", "[s]\nk=1\n");
    // In whole seconds.
    const std::int64_t whenNs = (NowNs() + c.offsetNs) / kSecondNs * kSecondNs;
    test::SetModificationTimeSince1970(path, whenNs);
    const TIniFile ini(path, Ahead(10 * kSecondNs));
    EXPECT_EQ(ini.ReadString("s", "k", ""), "1");
    EXPECT_EQ(ini.ReadString("s", "k", ""), "1");
    EXPECT_EQ(ini.LoadCount(), 1u);

    // An edit of the same size under the same hand-set time is still seen.
    dir.Write("rugo.ini", "[s]\nk=2\n");
    test::SetModificationTimeSince1970(path, whenNs);
    EXPECT_EQ(ini.ReadString("s", "k", ""), "2");
    EXPECT_EQ(ini.LoadCount(), 2u);
  }
}

TEST(Freshness, RecentlyChangedFileIsReadAgainEachTime) {
  const TempDir dir;
  const std::string path = dir.Write("rugo.ini", "[s]\nk=1\n");
  // One second old is too recent for its timestamps to be trusted.
  const TIniFile ini(path, Ahead(kSecondNs));
  EXPECT_EQ(ini.ReadString("s", "k", ""), "1");
  EXPECT_EQ(ini.ReadString("s", "k", ""), "1");
  EXPECT_EQ(ini.LoadCount(), 2u);
}

TEST(Freshness, RereadFileKeepsItsEncodingDecision) {
  const TempDir dir;
  // Not valid UTF-8: the mark alone makes it UTF-8; without it, Windows-1251.
  const std::string path = dir.Write("rugo.ini", "\xEF\xBB\xBF[s]\nk=\xEC");
  const TIniFile ini(path, Ahead(kSecondNs));
  EXPECT_EQ(ini.ReadString("s", "k", ""), "\xEF\xBF\xBD");
  dir.Write("rugo.ini", "[s]\nk=\xEC");
  EXPECT_EQ(ini.ReadString("s", "k", ""), "\xD0\xBC");
  dir.Write("rugo.ini", "[s]\nk=\xEC");
  EXPECT_EQ(ini.ReadString("s", "k", ""), "\xD0\xBC");
}

TEST(Freshness, SameSizeEditWithinTheSameSecondIsSeen) {
  const TempDir dir;
  const std::string path = dir.Write("rugo.ini", "[s]\nk=1\n");
  const TIniFile ini(path);
  EXPECT_EQ(ini.ReadString("s", "k", ""), "1");
  dir.Write("rugo.ini", "[s]\nk=2\n");
  EXPECT_EQ(ini.ReadString("s", "k", ""), "2");
  dir.Write("rugo.ini", "[s]\nk=3\n");
  EXPECT_EQ(ini.ReadString("s", "k", ""), "3");
}

TEST(Freshness, ReplacedTruncatedAndDeletedFilesAreSeen) {
  const TempDir dir;
  const std::string path = dir.Write("rugo.ini", "[s]\nk=1\n");
  const TIniFile ini(path, Ahead(10 * kSecondNs));
  EXPECT_EQ(ini.ReadString("s", "k", ""), "1");

  // Another file of the same size and time renamed over it.
  const std::string other = dir.Write("other.ini", "[s]\nk=2\n");
  SetModificationTime(other, ModificationTime(path));
  std::filesystem::rename(test::PathOf(other), test::PathOf(path));
  EXPECT_EQ(ini.ReadString("s", "k", ""), "2");

  dir.Write("rugo.ini", "[s]\nk=");
  EXPECT_EQ(ini.ReadString("s", "k", "none"), "");
  dir.Write("rugo.ini", "");
  EXPECT_EQ(ini.ReadString("s", "k", "none"), "none");

  dir.Write("rugo.ini", "[s]\nk=4\n");
  EXPECT_EQ(ini.ReadString("s", "k", ""), "4");
  std::filesystem::remove(path);
  EXPECT_EQ(ini.ReadString("s", "k", "none"), "none");
  std::filesystem::create_directory(path);
  EXPECT_EQ(ini.ReadString("s", "k", "none"), "none");
  std::filesystem::remove(path);
  dir.Write("rugo.ini", "[s]\nk=5\n");
  EXPECT_EQ(ini.ReadString("s", "k", ""), "5");
}

TEST(Freshness, LinkRetargetedToAnotherFileIsSeen) {
  const TempDir dir;
  const std::string first = dir.Write("first.ini", "[s]\nk=1\n");
  const std::string second = dir.Write("second.ini", "[s]\nk=2\n");
  SetModificationTime(second, ModificationTime(first));
  const std::string link = dir.File("rugo.ini");
  if (!test::MakeFileLink(first, link)) GTEST_SKIP() << test::kNoFileLinks;
  const TIniFile ini(link, Ahead(10 * kSecondNs));
  EXPECT_EQ(ini.ReadString("s", "k", ""), "1");
  std::filesystem::remove(test::PathOf(link));
  ASSERT_TRUE(test::MakeFileLink(second, link));
  EXPECT_EQ(ini.ReadString("s", "k", ""), "2");
}

// A word file rewritten in place during every read, by a writer that races
// each read where it looks at the stamp again: every value is its default,
// as for a file that cannot be read, and never one of a mix of the two
// texts. Once the writer stops, the file reads as it is.
TEST(Freshness, FileThatKeepsChangingWhileItIsReadGivesDefaults) {
  const TempDir dir;
  const std::string first = "[s]\nk=first\n[t]\nk=1\n";
  const std::string second = "[s]\nk=other\n[t]\nk=2\n";
  const std::string path = dir.Write("rugo.ini", first);
  bool writing = true;
  bool wroteSecond = false;
  const TIniFile ini(path, NowNs, [&] {
    if (!writing) return;
    wroteSecond = !wroteSecond;
    dir.Write("rugo.ini", wroteSecond ? second : first);
  });
  EXPECT_EQ(ini.ReadString("s", "k", "default"), "default");
  EXPECT_EQ(ini.ReadInteger("t", "k", -1), -1);
  writing = false;
  EXPECT_EQ(ini.ReadString("s", "k", "default"), wroteSecond ? "other" : "first");
}

// A file rewritten while it is read, its stamp then moved: with the clock
// far ahead of the file's times, only the stamp tells that the bytes read
// may be the old ones, and the read is made again.
TEST(Freshness, FileRewrittenWhileItIsReadIsReadAgainWithTheClockAhead) {
  const TempDir dir;
  const std::string path = dir.Write("rugo.ini", "[s]\nk=old\n");
  bool rewrite = true;
  const TIniFile ini(path, Ahead(10 * kSecondNs), [&] {
    if (!rewrite) return;
    rewrite = false;
    dir.Write("rugo.ini", "[s]\nk=new\n");
  });
  EXPECT_EQ(ini.ReadString("s", "k", ""), "new");
  EXPECT_EQ(ini.ReadString("s", "k", ""), "new");
}

// A press takes its whole phrase from the version of the file it took at its
// start, whatever happens to the file meanwhile, and reads the file once for
// it; a version still held keeps its answers when the file is read again.
TEST(Freshness, APressTakesItsWholePhraseFromOneVersion) {
  const TempDir dir;
  const std::string path = dir.Write("rugo.ini", "[1]\ncount=2\n[1.1]\n1=a\n[1.2]\n1=b\n");
  // Just written: too recent to trust its stamp, so each look reads it again.
  const TIniFile ini(path);
  RandomSource random;
  random.SeedRandom(1);
  const auto version = ini.Current();
  EXPECT_EQ(ini.LoadCount(), 1u);
  // Of the same size, so that a read could take the held bytes' place.
  dir.Write("rugo.ini", "[1]\ncount=2\n[1.1]\n1=A\n[1.2]\n1=B\n");
  EXPECT_EQ(ComposePhrase(*version, 1, random), "ab");
  EXPECT_EQ(ini.LoadCount(), 1u);
  EXPECT_EQ(ini.ReadString("1.1", "1", ""), "A");
  EXPECT_EQ(ComposePhrase(*version, 1, random), "ab");
  EXPECT_EQ(ComposePhrase(*ini.Current(), 1, random), "AB");
  EXPECT_EQ(ini.LoadCount(), 3u);
}

}  // namespace
}  // namespace rugo

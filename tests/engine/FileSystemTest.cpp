// Reading a whole file, alone and against what an earlier read gave.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/FileSystem.h"
#include "tests/support/TempDir.h"

namespace rugo {
namespace {

using test::TempDir;

// `length` bytes of a pattern that repeats only every 251 bytes.
std::string Pattern(std::size_t length) {
  std::string unit(251, '\0');
  for (std::size_t i = 0; i < unit.size(); ++i) unit[i] = static_cast<char>('!' + i % 90);
  std::string bytes;
  bytes.reserve(length + unit.size());
  while (bytes.size() < length) bytes += unit;
  bytes.resize(length);
  return bytes;
}

std::string WithByte(std::string bytes, std::size_t at) {
  bytes[at] = '~';
  return bytes;
}

TEST(FileSystem, ReadAgainGivesTheFileAsItIsNow) {
  // Sizes around the 64 KiB compare piece, and past the 1 MiB from which
  // storage is mapped rather than allocated, growing and shrinking.
  const std::size_t piece = std::size_t{64} << 10;
  const std::size_t large = (std::size_t{5} << 20) + 7;
  const std::size_t parted = (std::size_t{20} << 20) + 5;
  struct Case {
    const char* name;
    std::string before;
    std::string now;
  };
  const Case cases[] = {
      {"same small", Pattern(10), Pattern(10)},
      {"same, whole pieces", Pattern(2 * piece), Pattern(2 * piece)},
      {"same large", Pattern(large), Pattern(large)},
      {"first byte differs", Pattern(3 * piece + 1), WithByte(Pattern(3 * piece + 1), 0)},
      {"last byte differs", Pattern(3 * piece + 1), WithByte(Pattern(3 * piece + 1), 3 * piece)},
      {"differs after a piece", Pattern(large), WithByte(Pattern(large), piece)},
      {"differs in the last piece", Pattern(large), WithByte(Pattern(large), large - 2)},
      {"grown", Pattern(piece), Pattern(piece + 5)},
      {"grown past twice", Pattern(100), Pattern(1000)},
      {"shrunk", Pattern(large), Pattern(large - piece)},
      {"shrunk to little", Pattern(large), Pattern(3)},
      {"emptied", Pattern(100), ""},
      {"was empty", "", Pattern(100)},
      {"same, read in parts", Pattern(parted), Pattern(parted)},
      {"grown, read in parts", Pattern(parted), WithByte(Pattern(parted + piece), parted)},
      {"shrunk, read in parts into the same storage", Pattern(parted + large),
       WithByte(Pattern(parted + 3), parted - 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TempDir dir;
    const std::string path = dir.Write("f", c.before);
    auto first = ReadWholeFile(path);
    ASSERT_TRUE(first);
    ASSERT_EQ(first->bytes.View(), c.before);
    EXPECT_FALSE(first->matchesPrevious);

    dir.Write("f", c.now);
    auto again = ReadWholeFile(path, nullptr, &first->bytes);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->matchesPrevious, c.before == c.now && !c.now.empty());
    if (again->matchesPrevious) {
      EXPECT_EQ(first->bytes.View(), c.now);  // left as it was
      EXPECT_EQ(again->bytes.size(), 0u);
    } else {
      EXPECT_EQ(again->bytes.View(), c.now);
    }
    EXPECT_EQ(again->stamp.size, c.now.size());
  }
}

// A writer that rewrites the file in place, turn by turn with two texts of
// one size, while it is read: called where the read has its bytes and looks
// at the stamp again, it makes every read race it. A read gives the bytes of
// one text whole, or says the file kept changing; never a mix.
TEST(FileSystem, ReadSteadilyNeverGivesBytesOfAFileRewrittenWhileItIsRead) {
  const std::string a = Pattern(300'000);
  std::string b = a;
  for (std::size_t i = 0; i < b.size(); i += 1000) b[i] = '#';
  struct Case {
    const char* name;
    int rewrites;  // how many reads the writer races, from the first
    bool steady;   // a read holds still in the end
  };
  const Case cases[] = {
      {"never", 0, true},
      {"the first read", 1, true},
      {"the first three reads", 3, true},
      {"every read", 1000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TempDir dir;
    const std::string path = dir.Write("f", a);
    int races = 0;
    bool wroteB = false;
    const auto writer = [&] {
      if (races++ >= c.rewrites) return;
      wroteB = !wroteB;
      dir.Write("f", wroteB ? b : a);
    };
    // The file was just written: one more read must confirm its bytes, as
    // the file system's clock may not have moved.
    std::string why;
    const auto contents = ReadSteadily(path, &why, nullptr, {NowNs, writer});
    if (!c.steady) {
      EXPECT_FALSE(contents);
      EXPECT_EQ(why, kKeptChanging);
      continue;
    }
    ASSERT_TRUE(contents) << why;
    EXPECT_TRUE(contents->stampKept);
    EXPECT_EQ(contents->bytes.View(), wroteB ? b : a);
  }
}

#ifdef __linux__
TEST(FileSystem, ReadsAFileLargerThanItsStatedSize) {
  // The kernel's files state a size of 0 and hold more: the storage grows
  // many times over while they are read, and must keep what it holds.
  const std::string path = "/proc/self/cmdline";
  std::ifstream in(path, std::ios::binary);
  const std::string expected{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_GT(expected.size(), 1u);
  const auto contents = ReadWholeFile(path);
  ASSERT_TRUE(contents);
  EXPECT_EQ(contents->bytes.View(), expected);
  EXPECT_FALSE(contents->stampKept);
}
#endif

}  // namespace
}  // namespace rugo

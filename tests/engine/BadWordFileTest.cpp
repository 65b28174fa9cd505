// Word files that no author means to write: the reader never fails, every
// read gives its default or a value in valid UTF-8, and phrases still come.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>

#include "engine/FileSystem.h"
#include "engine/IniFile.h"
#include "engine/PhraseComposer.h"
#include "engine/TextEncoding.h"
#include "engine/WordFileInMemory.h"
#include "tests/support/TempDir.h"

#ifdef __SANITIZE_ADDRESS__
// Under AddressSanitizer, malloc gives null for what it cannot allocate, as
// the C library's does, instead of ending the run: the reader's answer to a
// file larger than memory is tested here.
extern "C" const char* __asan_default_options() {  // NOLINT(bugprone-reserved-identifier)
  return "allocator_may_return_null=1";
}
#endif

namespace rugo {
namespace {

using test::TempDir;

// Files written by a test look old to a reader with this clock, so they are
// parsed once.
TIniFile::Clock Settled() {
  return [] { return NowNs() + 60'000'000'000; };
}

// Reads everything the program would read: the size list and a few phrases
// of each size, all valid UTF-8.
void ExpectUsable(const TIniFile& ini) {
  const auto names = LoadSizeNames(*ini.Current());
  RandomSource random;
  random.SeedRandom(1);
  for (std::size_t size = 0; size <= names.size() && size < 8; ++size) {
    EXPECT_TRUE(IsValidUtf8(size == 0 ? "" : names[size - 1]));
    for (int press = 0; press < 3; ++press) {
      EXPECT_TRUE(
          IsValidUtf8(ComposePhrase(*ini.Current(), static_cast<std::int32_t>(size), random)));
    }
  }
}

std::string Garbage(std::size_t size, std::uint64_t seed) {
  std::string bytes(size, '\0');
  for (char& c : bytes) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    c = static_cast<char>(seed >> 56);
  }
  return bytes;
}

TEST(BadWordFile, AnyBytesGiveDefaultsOrValidText) {
  using namespace std::string_literals;
  struct Case {
    const char* what;
    std::string bytes;
  };
  const std::string header = "[config]\ncount=2\n[1]\nname=A\ncount=2\n[1.1]\n1=a\n[1.2]\n1=b\n";
  const Case cases[] = {
      {"binary garbage", Garbage(1 << 16, 1)},
      {"garbage after a good start", header + Garbage(1 << 16, 2)},
      {"garbage with line ends",
       [] {
         std::string g = Garbage(1 << 16, 3);
         for (std::size_t i = 0; i < g.size(); i += 17) g[i] = '\n';
         return g;
       }()},
      {"nothing but NUL bytes", std::string(4096, '\0')},
      {"NUL bytes between lines",
       "[config]\0\ncount=1\0\n[1]\n\0name=A\ncount=\0"
       "1\n"s},
      {"no line ends at all", "[config]count=1[1]name=A count=1 [1.1]1=a"},
      {"lone CR line ends", "[config]\rcount=1\r[1]\rname=A\rcount=1\r[1.1]\r1=a"},
      {"UTF-16 mark and an odd byte", "\xFF\xFE[\0c\0]\0x"s},
      {"UTF-16 mark, garbage after", "\xFE\xFF" + Garbage(4097, 4)},
      {"UTF-8 mark, garbage after", "\xEF\xBB\xBF" + header + Garbage(4096, 5)},
  };
  const TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TIniFile ini(dir.Write("rugo.ini", c.bytes), Settled());
    ExpectUsable(ini);
  }
}

TEST(BadWordFile, LoneCarriageReturnsStillMakePhrases) {
  const TempDir dir;
  const TIniFile ini(
      dir.Write("rugo.ini", "[config]\rcount=1\r[1]\rname=A\rcount=2\r[1.1]\r1=a\r[1.2]\r1=b"));
  RandomSource random;
  EXPECT_EQ(LoadSizeNames(*ini.Current()), std::vector<std::string>{"A"});
  EXPECT_EQ(ComposePhrase(*ini.Current(), 1, random), "ab");
}

TEST(BadWordFile, MegabyteValueIsCut) {
  const TempDir dir;
  const TIniFile ini(dir.Write("rugo.ini", "[1.1]\n1=" + std::string(1 << 20, 'v') + "\n2=after\n"),
                     Settled());
  EXPECT_EQ(ini.ReadString("1.1", "1", ""), std::string(2047, 'v'));
  EXPECT_EQ(ini.ReadString("1.1", "2", ""), "after");
}

TEST(BadWordFile, CountsAtTheirExtremes) {
  struct Case {
    const char* what;
    std::string file;
    std::size_t sizes;
    std::string phrase;
  };
  const std::string slot = "[1.1]\n1=a\n2=b\n[1.2]\n1=c\n";
  const Case cases[] = {
      {"largest size count", "[config]\ncount=2147483647\n[1]\ncount=1\n" + slot,
       static_cast<std::size_t>(kMaxSizeNames), "a"},
      {"smallest size count", "[config]\ncount=-2147483648\n[1]\ncount=1\n" + slot, 0, "a"},
      {"largest slot count", "[config]\ncount=1\n[1]\ncount=2147483647\n" + slot, 1, "ac"},
      {"hexadecimal largest slot count", "[config]\ncount=1\n[1]\ncount=$7FFFFFFF\n" + slot, 1,
       "ac"},
      {"hexadecimal -1 slot count", "[config]\ncount=$FFFFFFFF\n[1]\ncount=$FFFFFFFF\n" + slot, 0,
       ""},
      {"smallest slot count", "[config]\ncount=1\n[1]\ncount=$80000000\n" + slot, 1, ""},
      {"one past the hexadecimal range", "[config]\ncount=1\n[1]\ncount=$100000000\n" + slot, 1,
       ""},
      {"largest fragment count", "[config]\ncount=1\n[1]\ncount=1\n[1.1]\ncount=2147483647\n1=a\n",
       1, "a"},
      {"smallest fragment count",
       "[config]\ncount=1\n[1]\ncount=1\n[1.1]\ncount=-2147483648\n1=a\n", 1, "a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The largest size count asks for 65,536 names: read in memory.
    const WordFileInMemory ini{FileBytes(c.file)};
    EXPECT_EQ(LoadSizeNames(ini).size(), c.sizes);
    // After seed 0 the first draw is 0: slot 1 picks its fragment 1.
    RandomSource random;
    random.SeedRandom(0);
    EXPECT_EQ(ComposePhrase(ini, 1, random), c.phrase);
  }
}

TEST(BadWordFile, GigabyteFileIsReadLikeAnyOther) {
  const TempDir dir;
  const std::string path =
      dir.Write("rugo.ini", "[config]\ncount=1\n[1]\nname=Big\ncount=1\n[1.1]\n1=x\n[1.2]\n");
  // The rest is a gigabyte of NUL bytes, held sparse on disk.
  std::filesystem::resize_file(path, 1ull << 30);
  const TIniFile ini(path, Settled());
  EXPECT_EQ(LoadSizeNames(*ini.Current()), std::vector<std::string>{"Big"});
  RandomSource random;
  EXPECT_EQ(ComposePhrase(*ini.Current(), 1, random), "x");
  EXPECT_EQ(ini.LoadCount(), 1u);
}

#ifndef _WIN32
// Limits the process's address space to what it takes now and `roomBytes`
// more, so that a larger request fails as it would on a machine without the
// memory.
void LeaveRoom(std::size_t roomBytes) {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0;
  statm >> pages;
  const auto used = pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const rlimit limit{used + roomBytes, used + roomBytes};
  if (pages == 0 || setrlimit(RLIMIT_AS, &limit) != 0) {
    std::fputs("cannot limit the address space\n", stderr);
    std::_Exit(2);
  }
}

#endif

#ifdef __SANITIZE_ADDRESS__
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif

TEST(BadWordFile, FileLargerThanMemoryReadsAsUnreadable) {
#ifdef _WIN32
  GTEST_SKIP() << "the address space is limited through setrlimit and /proc, which Windows has "
                  "not; IniFile.FileBeyondThe32BitAddressSpaceReadsAsUnreadable is the 32-bit "
                  "build's case";
#else
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  const std::string header = "[config]\ncount=1\n[1]\nname=Big\ncount=1\n[1.1]\n1=x\n";
  struct Case {
    const char* what;
    std::function<void(const std::string& path)> grow;  // after the header
    std::size_t roomBytes;
    bool bytesFit;
    bool throughNew;  // the failing request is made by operator new
  };
  const Case cases[] = {
      {"its bytes do not fit",
       [](const std::string& path) { std::filesystem::resize_file(path, 1ull << 30); }, 256 * kMiB,
       false, false},
      {"its bytes fit, their UTF-8 form does not",
       [&header](const std::string& path) {
         std::string utf16 = "\xFF\xFE";
         for (char c : header) utf16 += {c, '\0'};
         utf16.resize(96 * kMiB, ' ');
         std::ofstream(path, std::ios::binary) << utf16;
       },
       120 * kMiB, true, true},
  };
  const TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.throughNew && kAddressSanitizer) {
      // Its operator new ends the run when it cannot allocate.
      std::cout << "not under AddressSanitizer: " << c.what << '\n';
      continue;
    }
    const std::string path = dir.Write("rugo.ini", header);
    c.grow(path);
    EXPECT_EXIT(
        {
          LeaveRoom(c.roomBytes);
          std::string wrong;
          std::string why;
          const auto contents = ReadWholeFile(path, &why);
          if (contents.has_value() != c.bytesFit) wrong += "read or not as expected; ";
          if (!c.bytesFit && why != kTooLargeForMemory) wrong += "reason: " + why + "; ";
          const TIniFile ini(path, Settled());
          if (ini.ReadString("1", "name", "none") != "none") wrong += "a value was read; ";
          if (!LoadSizeNames(*ini.Current()).empty()) wrong += "sizes were read; ";
          RandomSource random;
          if (!ComposePhrase(*ini.Current(), 1, random).empty()) wrong += "a phrase was made; ";
          std::fputs(wrong.c_str(), stderr);
          std::_Exit(wrong.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
  }
#endif
}

}  // namespace
}  // namespace rugo

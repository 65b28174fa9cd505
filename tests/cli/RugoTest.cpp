// The terminal tool as a user runs it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/IniFile.h"
#include "engine/PhraseComposer.h"
#include "tests/support/AddressSpace.h"
#include "tests/support/FileTimes.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

namespace rugo {
namespace {

using test::TempDir;

using test::Outcome;

Outcome RunRugo(const std::vector<std::string>& args,
                const std::string& executable = RUGO_EXECUTABLE) {
  return test::RunProgram(executable, args);
}

const char* const kFixture =
    "[config]\ncount=2\n[1]\nname=First\ncount=2\n[1.1]\ncount=3\n1=\"a \"\n2=\"b \"\n3=\"c \"\n"
    "[1.2]\ncount=2\n1=x\n2=y\n[2]\nname=\xD0\x92\xD1\x82\xD0\xBE\xD1\x80\xD0\xBE\xD0\xB9\n";

TEST(Rugo, SeededPhrasesMatchTheProgramsPresses) {
  const TempDir dir;
  const std::string file = dir.Write("words.ini", kFixture);
  for (const char* seed : {"0", "12345", "4294967295"}) {
    SCOPED_TRACE(seed);
    const Outcome run = RunRugo({"--file", file, "--seed", seed, "--size", "1", "--count", "5"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    const TIniFile reader(file);
    RandomSource random;
    random.SeedRandom(static_cast<std::uint32_t>(std::stoul(seed)));
    std::string expected;
    for (int press = 0; press < 5; ++press) expected += ComposePhrase(reader, 1, random) + "\n";
    EXPECT_EQ(run.out, expected);
  }
  // Same seed, same lines; an empty phrase is an empty line.
  EXPECT_EQ(RunRugo({"--file", file, "--seed", "7", "--count", "3"}).out,
            RunRugo({"--file", file, "--seed", "7", "--count", "3"}).out);
  EXPECT_EQ(RunRugo({"--file", file, "--size", "2", "--count", "2"}).out, "\n\n");
  EXPECT_EQ(RunRugo({"--file", file, "--count", "0"}).out, "");
  const Outcome unseeded = RunRugo({"--file", file});
  EXPECT_EQ(unseeded.status, 0);
  EXPECT_EQ(std::count(unseeded.out.begin(), unseeded.out.end(), '\n'), 1);
}

TEST(Rugo, ListsTheSizes) {
  const TempDir dir;
  const Outcome run = RunRugo({"--list", "--file", dir.Write("words.ini", kFixture)});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "1\tFirst\n2\t\xD0\x92\xD1\x82\xD0\xBE\xD1\x80\xD0\xBE\xD0\xB9\n");
}

// rugo's own file name: rugo, or rugo.exe on Windows.
std::string ExecutableName() { return test::Utf8Of(test::PathOf(RUGO_EXECUTABLE).filename()); }

TEST(Rugo, FindsTheWordFileBesideItsExecutable) {
  const TempDir dir;
  std::filesystem::create_directory(dir.Path() / "app");
  const std::string copy = dir.File("app/" + ExecutableName());
  std::filesystem::copy_file(test::PathOf(RUGO_EXECUTABLE), test::PathOf(copy));
  dir.Write("app/rugo.ini", kFixture);
  EXPECT_EQ(RunRugo({"--list"}, copy).out,
            RunRugo({"--list", "--file", dir.File("app/rugo.ini")}).out);
  std::filesystem::remove(test::PathOf(dir.File("app/rugo.ini")));
  const Outcome missing = RunRugo({}, copy);
  EXPECT_EQ(missing.status, 2);
  const std::string expected =
      test::Utf8Of(test::PathOf(dir.File("app/rugo.ini")).make_preferred());
  EXPECT_EQ(missing.err,
            "rugo: cannot read word file '" + expected + "': No such file or directory\n");
}

TEST(Rugo, FindsTheWordFileBesideItsRealExecutableThroughALink) {
#ifdef _WIN32
  GTEST_SKIP() << "GetModuleFileNameW names a program by the path it was started by, a link's "
                  "own, and Windows users start programs by shortcuts, not links";
#endif
  const TempDir dir;
  std::filesystem::create_directory(dir.File("app"));
  std::filesystem::create_directory(dir.File("bin"));
  const std::string copy = dir.File("app/rugo");
  std::filesystem::copy_file(RUGO_EXECUTABLE, copy);
  dir.Write("app/rugo.ini", kFixture);
  std::filesystem::create_symlink(copy, dir.File("bin/rugo"));
  dir.Write("bin/rugo.ini", "[config]\ncount=1\n[1]\nname=Wrong\n");
  EXPECT_EQ(RunRugo({"--list"}, dir.File("bin/rugo")).out,
            RunRugo({"--list", "--file", dir.File("app/rugo.ini")}).out);
}

// A word file in a folder named in Cyrillic, found beside rugo and by --file.
TEST(Rugo, FindsAWordFileInAFolderOfAnyName) {
  const TempDir dir;
  const std::string name = "\xD0\xA1\xD0\xBB\xD0\xBE\xD0\xB2\xD0\xB0 \xCE\xBB";  // "Слова λ"
  const std::string folder = dir.File(name);
  std::filesystem::create_directory(test::PathOf(folder));
  const std::string copy = folder + "/" + ExecutableName();
  std::filesystem::copy_file(test::PathOf(RUGO_EXECUTABLE), test::PathOf(copy));
  const std::string file = dir.Write(name + "/rugo.ini", kFixture);
  const std::string sizes = "1\tFirst\n2\t\xD0\x92\xD1\x82\xD0\xBE\xD1\x80\xD0\xBE\xD0\xB9\n";
  EXPECT_EQ(RunRugo({"--list"}, copy).out, sizes);
  EXPECT_EQ(RunRugo({"--list", "--file", file}).out, sizes);
  const Outcome missing =
      RunRugo({"--file", folder + "/\xD0\xBD\xD0\xB5\xD1\x82.ini"});  // "нет.ini"
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err, "rugo: cannot read word file '" + folder +
                             "/\xD0\xBD\xD0\xB5\xD1\x82.ini': No such file or directory\n");
}

TEST(Rugo, ChecksAWordFile) {
  const Outcome sample = RunRugo({"--check", "--file", RUGO_SAMPLE_WORD_FILE});
  EXPECT_EQ(sample.status, 0);
  EXPECT_EQ(sample.out, "");

  const std::string problems = RUGO_TEST_DATA "/check-problems.ini";
  const Outcome run = RunRugo({"--check", "--file", problems});
  EXPECT_EQ(run.status, 1);
  std::istringstream lines(run.out);
  std::string first;
  std::getline(lines, first);
  EXPECT_EQ(first, problems + ":4: warning: key 'colour' is never read");
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 20);
}

TEST(Rugo, WrongUseSaysWhatIsWrongOnOneLine) {
  const TempDir dir;
  std::filesystem::create_directory(dir.File("folder.ini"));
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const Case cases[] = {
      {{"--file", "/nonexistent"},
       "rugo: cannot read word file '/nonexistent': No such file or directory\n"},
      {{"--check", "--file", "/nonexistent"},
       "rugo: cannot read word file '/nonexistent': No such file or directory\n"},
      {{"--list", "--file", dir.File("folder.ini")},
       "rugo: cannot read word file '" + dir.File("folder.ini") + "': Is a directory\n"},
      {{"--size", "2147483648"}, "rugo: Could not convert: --size = 2147483648\n"},
      {{"--seed", "4294967296"}, "rugo: Could not convert: --seed = 4294967296\n"},
      {{"--seed", "-1"}, "rugo: Could not convert: --seed = -1\n"},
      {{"--count", "-1"}, "rugo: --count must be 0 or more, not -1\n"},
      {{"--bogus"}, "rugo: The following argument was not expected: --bogus\n"},
      {{"--list", "--check"}, "rugo: --list and --check cannot be used together\n"},
      {{"--check", "--seed", "1"}, "rugo: --seed cannot be used with --check\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err);
    const Outcome run = RunRugo(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
  }
}

// More bytes than rugo can address: one error, never a crash or phrases
// made of nothing.
TEST(Rugo, WordFileTooLargeForMemoryIsOneError) {
  const auto limit = test::AddressSpaceLimit();
  if (!limit) GTEST_SKIP() << test::kNoAddressSpaceLimit;
  const TempDir dir;
  const std::string file = dir.Write("rugo.ini", kFixture);
  test::SetFileSize(file, *limit + (1 << 20));
  for (const auto& args : {std::vector<std::string>{"--file", file},
                           std::vector<std::string>{"--list", "--file", file},
                           std::vector<std::string>{"--check", "--file", file}}) {
    SCOPED_TRACE(args.front());
    const Outcome run = RunRugo(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "rugo: cannot read word file '" + file + "': File too large\n");
  }
}

TEST(Rugo, HelpAndVersion) {
  const Outcome version = RunRugo({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "1.1.0.0\n");
  const Outcome help = RunRugo({"--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* option : {"--file PATH", "--size K", "--count N", "--seed S", "--list",
                             "--check", "--help", "--version"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
}

}  // namespace
}  // namespace rugo

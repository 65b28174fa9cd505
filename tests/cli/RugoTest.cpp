// The terminal tool as a user runs it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/IniFile.h"
#include "engine/PhraseComposer.h"
#include "tests/support/TempDir.h"

namespace rugo {
namespace {

using test::TempDir;

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

std::string ShellQuoted(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) quoted += (c == '\'') ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs rugo with `args`; with `addressSpaceKiB`, in no more address space
// than that, as on a machine without more memory.
Outcome RunRugo(const std::vector<std::string>& args,
                const std::string& executable = RUGO_EXECUTABLE, std::size_t addressSpaceKiB = 0) {
  const TempDir scratch;
  std::string command;
  if (addressSpaceKiB != 0) command = "ulimit -v " + std::to_string(addressSpaceKiB) + " && ";
  command += ShellQuoted(executable);
  for (const auto& arg : args) command += " " + ShellQuoted(arg);
  command += " >" + scratch.File("out") + " 2>" + scratch.File("err") + " </dev/null";
  const int raw = std::system(command.c_str());
  Outcome outcome;
  outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  outcome.out = test::ReadBytes(scratch.File("out"));
  outcome.err = test::ReadBytes(scratch.File("err"));
  return outcome;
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

TEST(Rugo, FindsTheWordFileBesideItsRealExecutable) {
  const TempDir dir;
  std::filesystem::create_directory(dir.File("app"));
  std::filesystem::create_directory(dir.File("bin"));
  const std::string copy = dir.File("app/rugo");
  std::filesystem::copy_file(RUGO_EXECUTABLE, copy);
  dir.Write("app/rugo.ini", kFixture);
  std::filesystem::create_symlink(copy, dir.File("bin/rugo"));
  dir.Write("bin/rugo.ini", "[config]\ncount=1\n[1]\nname=Wrong\n");
  for (const std::string& executable : {copy, dir.File("bin/rugo")}) {
    SCOPED_TRACE(executable);
    EXPECT_EQ(RunRugo({"--list"}, executable).out,
              RunRugo({"--list", "--file", dir.File("app/rugo.ini")}).out);
  }
  std::filesystem::remove(dir.File("app/rugo.ini"));
  const Outcome missing = RunRugo({}, copy);
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err, "rugo: cannot read word file '" + dir.File("app/rugo.ini") +
                             "': No such file or directory\n");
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

TEST(Rugo, ChecksAWordFileLargerThanMemoryAsOneThatCannotBeRead) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the sanitizers need more address space than any such limit leaves";
#endif
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  constexpr std::size_t kLimitKiB = std::size_t{120} * 1024;  // rugo itself takes under 8 MiB
  const std::string header = "[config]\ncount=1\n[1]\nname=Big\ncount=1\n[1.1]\n1=x\n;";
  struct Case {
    const char* what;
    std::string bytes;  // the file's, or its first bytes before a sparse tail
    std::size_t size;
    bool fits;
  };
  std::string utf16 = "\xFF\xFE";
  for (char c : header) utf16 += {c, '\0'};
  // U+4E00, two bytes in UTF-16 and three in UTF-8, for the rest.
  std::string tail("\x00\x4E", 2);
  while (utf16.size() + tail.size() < 64 * kMiB) tail += tail;
  utf16 += tail;
  std::string utf8 = header;
  utf8.resize(64 * kMiB, 'x');
  const Case cases[] = {
      {"its bytes do not fit", header, 1024 * kMiB, false},
      {"its bytes fit, their UTF-8 form does not", utf16, utf16.size(), false},
      {"as many bytes of UTF-8 fit", utf8, utf8.size(), true},
  };
  const TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = dir.Write("big.ini", c.bytes);
    std::filesystem::resize_file(file, c.size);
    const Outcome run = RunRugo({"--check", "--file", file}, RUGO_EXECUTABLE, kLimitKiB);
    EXPECT_EQ(run.out, "");
    if (c.fits) {
      EXPECT_EQ(run.status, 0);
      EXPECT_EQ(run.err, "");
    } else {
      EXPECT_EQ(run.status, 2);
      EXPECT_EQ(run.err, "rugo: cannot read word file '" + file + "': File too large for memory\n");
    }
  }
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

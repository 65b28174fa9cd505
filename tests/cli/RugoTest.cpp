// The terminal tool as a user runs it.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/IniFile.h"
#include "engine/PhraseComposer.h"
#include "tests/support/FileTimes.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

namespace rugo {
namespace {

using test::Outcome;
using test::TempDir;

// Why a case does not run on Windows: it needs a POSIX shell and its files.
constexpr const char* kNeedsPosixShell =
    "the case needs a POSIX shell's redirections and /dev, /proc or bash";

// Wraps the word in single quotes, in which a POSIX shell takes all characters as they are. A
// quote inside closes the string, adds an escaped quote and opens it again: it's becomes
// 'it'\''s'. An empty word becomes '' and so stays an argument.
std::string ShellQuoted(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) quoted += (c == '\'') ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs `executable` with `args` and no standard input; `redirections` come
// after the ones that capture its output, so that they can replace them
// (">&-" closes standard output), and `wrapper` is a shell command that runs
// the program as its last argument does ("ulimit -v 100000; exec"). On
// Windows there is no shell to give them to: the program is started directly.
Outcome RunRugo(const std::vector<std::string>& args,
                const std::string& executable = RUGO_EXECUTABLE,
                const std::string& redirections = "", const std::string& wrapper = "") {
#ifdef _WIN32
  // A failure that does not stop the run: a case that forgot to skip itself on Windows is reported
  // instead of quietly running without its redirections.
  if (!redirections.empty() || !wrapper.empty()) ADD_FAILURE() << kNeedsPosixShell;
  return test::RunProgram(executable, args);
#else
  // Holds the captured output and is removed on return, so both files have to be read into the
  // outcome before that.
  const TempDir scratch;
  std::string command = ShellQuoted(executable);
  for (const auto& arg : args) command += " " + ShellQuoted(arg);
  command +=
      " >" + scratch.File("out") + " 2>" + scratch.File("err") + " </dev/null " + redirections;
  // The wrapper goes before the finished command, so words at its end become the first arguments
  // of what it starts, ahead of the program's name. The case without /proc passes its PATH that
  // way.
  if (!wrapper.empty()) command = wrapper + " " + command;
  const int raw = std::system(command.c_str());
  Outcome outcome;
  // -1 stands for a shell that did not exit by itself or could not be started. An exit status is 0
  // ... 255, so no expected status can be mistaken for it.
  outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  outcome.out = test::ReadBytes(scratch.File("out"));
  outcome.err = test::ReadBytes(scratch.File("err"));
  return outcome;
#endif
}

// Size 1 has a slot of three fragments and one of two, so 3 * 2 = 6 phrases. The quotes keep the
// blank at the end of "a ", which makes "a x" of the first picks. Size 2 has a name in Cyrillic
// and no slots, so its one phrase is empty. Many expected texts below rest on these numbers.
const char* const kFixture =
    "[config]\ncount=2\n[1]\nname=First\ncount=2\n[1.1]\ncount=3\n1=\"a \"\n2=\"b \"\n3=\"c \"\n"
    "[1.2]\ncount=2\n1=x\n2=y\n[2]\nname=\xD0\x92\xD1\x82\xD0\xBE\xD1\x80\xD0\xBE\xD0\xB9\n";

// Runs the tool and composes the same phrases in this process with the engine's own ComposePhrase,
// then compares the two texts. What the tool prints for a seed is thereby tied to the engine and
// not to a list of phrases kept here.
TEST(Rugo, SeededPhrasesMatchTheProgramsPresses) {
  const TempDir dir;
  const std::string file = dir.Write("words.ini", kFixture);
  struct Case {
    const char* seed;
    const char* size;
    const char* count;
  };
  // Numbers are decimal whatever they start with: 010 is ten, not eight.
  for (const auto& [seed, size, count] :
       {Case{"0", "1", "5"}, Case{"12345", "1", "5"}, Case{"4294967295", "1", "5"},
        Case{"010", "01", "05"}, Case{"0099", "+1", "007"}}) {
    SCOPED_TRACE(seed);
    const Outcome run = RunRugo({"--file", file, "--seed", seed, "--size", size, "--count", count});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    const TIniFile reader(file);
    // One source serves all presses of a case: each press goes on from the state the one before
    // left. Seeding again inside the loop would repeat the first phrase.
    RandomSource random;
    // Base 10 is given outright, since base 0 would read 010 as octal. The largest seed,
    // 4294967295, just fits 32 bits.
    random.SeedRandom(static_cast<std::uint32_t>(std::stoul(seed, nullptr, 10)));
    std::string expected;
    for (int press = 0; press < std::stoi(count, nullptr, 10); ++press) {
      // Size 1 is fixed here because all the sizes in the table, "01" and "+1" included, mean 1.
      expected += ComposePhrase(reader, 1, random) + "\n";
    }
    EXPECT_EQ(run.out, expected);
#ifndef _WIN32
    // The same file on standard input makes the same phrases.
    EXPECT_EQ(RunRugo({"--file", "-", "--seed", seed, "--size", size, "--count", count},
                      RUGO_EXECUTABLE, "<" + ShellQuoted(file))
                  .out,
              expected);
#endif
  }
  // Same seed, same lines, whether values follow their options or an '='
  // (a value that starts with '-' included); an empty phrase is an empty line.
  const std::string seven = RunRugo({"--file", file, "--seed", "7", "--count", "3"}).out;
  EXPECT_EQ(RunRugo({"--file", file, "--seed", "7", "--count", "3"}).out, seven);
  EXPECT_EQ(RunRugo({"--file=" + file, "--seed=7", "--count=3", "--size=1"}).out, seven);
  // Both sides are phrases of size 0. The point is that "-0", given as an argument of its own, is
  // taken as the value of --size and not as an unknown option.
  EXPECT_EQ(RunRugo({"--size", "-0", "--file", file, "--seed", "7", "--count", "3"}).out,
            RunRugo({"--size", "0", "--file", file, "--seed", "7", "--count", "3"}).out);
  EXPECT_EQ(RunRugo({"--file", file, "--size", "2", "--count", "2"}).out, "\n\n");
  EXPECT_EQ(RunRugo({"--file", file, "--count", "0"}).out, "");
  const Outcome unseeded = RunRugo({"--file", file});
  EXPECT_EQ(unseeded.status, 0);
  // Without a seed the phrase cannot be foretold, so just its line end is counted: the default
  // count is one phrase.
  EXPECT_EQ(std::count(unseeded.out.begin(), unseeded.out.end(), '\n'), 1);
}

// `count` slots of size 1, each with `fragments` fragments.
std::string SlotsOfFragments(int slots, const std::string& fragments) {
  // `fragments` is written into the file as it stands. No fragment lines follow, as the number of
  // picks comes from the counts: two slots of "3" make 3 * 3 = 9 picks.
  std::string text = "[config]\ncount=1\n[1]\nname=n\ncount=" + std::to_string(slots) + "\n";
  for (int slot = 1; slot <= slots; ++slot) {
    text += "[1." + std::to_string(slot) + "]\ncount=" + fragments + "\n";
  }
  return text;
}

// Checks the three columns of --list, parted by tabs: the size's number, its name and how many
// picks it offers. The count is the product over the size's slots, and most of the cases are about
// how that product is formed and written.
TEST(Rugo, ListsTheSizes) {
  const TempDir dir;
  const Outcome run = RunRugo({"--list", "--file", dir.Write("words.ini", kFixture)});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  // 3 * 2 = 6 for the first size. A size without slots still offers one pick, the empty phrase, so
  // its count is 1 and not 0.
  EXPECT_EQ(run.out, "1\tFirst\t6\n2\t\xD0\x92\xD1\x82\xD0\xBE\xD1\x80\xD0\xBE\xD0\xB9\t1\n");

  // The third column: how many different picks the size offers, as the
  // composer picks (from |n| fragments; key 1 alone for a count of 0).
  struct Case {
    const char* what;
    std::string file;
    std::string line;
  };
  // The counts traced: -4, 0 and x give 4 * 1 * 1 = 4. Slots 7 and 2147483647 give 5 * 2147483648
  // = 10737418240, and the absent slots between them leave the product alone. 63 slots of 2 give
  // 2^63 = 9223372036854775808, while section [1.64] lies past the size's count of 63 and adds
  // nothing. 64 slots of 2 give 2^64, about 1.8e19, and 500 slots of 1000 give 10^1500.
  const Case cases[] = {
      {"no slots, one empty pick", "[config]\ncount=1\n[1]\nname=n\n", "1\tn\t1\n"},
      {"negative and zero counts",
       "[config]\ncount=1\n[1]\nname=n\ncount=3\n[1.1]\ncount=-4\n[1.2]\ncount=0\n[1.3]\n"
       "count=x\n",
       "1\tn\t4\n"},
      {"slots without sections, passed over",
       "[config]\ncount=1\n[1]\nname=n\ncount=2147483647\n[1.7]\ncount=5\n[1.2147483647]\n"
       "count=-2147483648\n",
       "1\tn\t10737418240\n"},
      {"the largest exact count", SlotsOfFragments(63, "2") + "[1.64]\ncount=$7FFFFFFF\n",
       "1\tn\t9223372036854775808\n"},
      {"beyond 64 bits, a power of ten", SlotsOfFragments(64, "2"), "1\tn\t1.8e19\n"},
      {"far beyond", SlotsOfFragments(500, "1000"), "1\tn\t1.0e1500\n"},
      {"a name with control characters", "[config]\ncount=1\n[1]\nname=a\tb\x1b]0;x\x07\x7f\n",
       "1\ta\\tb\\033]0;x\\a\\177\t1\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome listed = RunRugo({"--list", "--file", dir.Write("case.ini", c.file)});
    EXPECT_EQ(listed.status, 0);
    EXPECT_EQ(listed.out, c.line);
  }
}

// With --all, --count is a limit and not a number of phrases to make. Six phrases pass a limit of
// 6; a limit of 5 prints none of them and ends with status 2, instead of cutting the list short.
TEST(Rugo, PrintsEveryPhraseOfASize) {
  const TempDir dir;
  const std::string file = dir.Write("words.ini", kFixture);
  struct Case {
    std::vector<std::string> args;
    std::string out;
    std::string err;
    int status = 0;
  };
  // The last slot changes fastest: all of the second slot's fragments come after "a " before "b "
  // begins.
  const Case cases[] = {
      {{"--all"}, "a x\na y\nb x\nb y\nc x\nc y\n", ""},
      {{"--all", "--size", "1", "--count", "6"}, "a x\na y\nb x\nb y\nc x\nc y\n", ""},
      {{"--all", "--count", "5"},
       "",
       "rugo: size 1 has 6 phrases, more than 5: --count 6 prints them all\n",
       2},
      {{"--all", "--size", "2"},
       "\n",
       "rugo: warning: size 2 has no slots: its phrases are empty\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    std::vector<std::string> args = c.args;
    // The file goes last, after the trace above has named the case by the last of its own
    // arguments.
    args.insert(args.end(), {"--file", file});
    const Outcome run = RunRugo(args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
  }

  // Pick order across slots of every kind: a slot of one fragment, a
  // negative count, slots without sections, a count of 0 (key 1 only).
  const std::string kinds = dir.Write(
      "kinds.ini",
      "[config]\ncount=1\n[1]\ncount=7\n[1.1]\n1=<\n[1.2]\ncount=-2\n1=a\n2=b\n[1.5]\ncount=0\n"
      "1=-\n2=never\n[1.6]\ncount=3\n1=x\n3=z\n[1.7]\n1=>\n");
  // The slots offer 1 * 2 * 1 * 3 * 1 = 6 phrases. Slot 6 counts three fragments but has no key 2,
  // so its second pick is empty and gives "<a->". Slots 3 and 4 have no sections and add nothing.
  const std::string every = "<a-x>\n<a->\n<a-z>\n<b-x>\n<b->\n<b-z>\n";
  EXPECT_EQ(RunRugo({"--all", "--file", kinds}).out, every);
  // The composer makes those phrases and no others.
  std::istringstream made(RunRugo({"--count", "300", "--seed", "1", "--file", kinds}).out);
  // The set drops repeats but sorts by bytes, which puts "<a->" before "<a-x>". That is why pick
  // order is restored below by walking the phrases in the order expected.
  std::set<std::string> seen;
  for (std::string phrase; std::getline(made, phrase);) seen.insert(phrase + "\n");
  std::string seenInOrder;
  for (const char* phrase : {"<a-x>\n", "<a->\n", "<a-z>\n", "<b-x>\n", "<b->\n", "<b-z>\n"}) {
    if (seen.contains(phrase)) seenInOrder += phrase;
  }
  // The two checks need each other: six different phrases were seen, and the six expected ones are
  // among them, so there was no other. The fixed seed gives the same 300 phrases in each run.
  EXPECT_EQ(seen.size(), 6u);
  EXPECT_EQ(seenInOrder, every);

  // Too many for any limit.
  const Outcome huge = RunRugo({"--all", "--count", "9223372036854775807", "--file",
                                dir.Write("huge.ini", SlotsOfFragments(64, "2"))});
  // The limit given is the largest that --count takes, 2^63 - 1, and 2^64 phrases are still more.
  // The message therefore names no --count that would print them, as the one for a limit of 5
  // does.
  EXPECT_EQ(huge.status, 2);
  EXPECT_EQ(huge.err, "rugo: size 1 has 1.8e19 phrases, more than --all can print\n");
}

// A size that gives empty phrases, or that the size list does not have, is still composed and ends
// with status 0. The tool just says on standard error what is odd about it, so the phrases on
// standard output stay clear of warnings.
TEST(Rugo, WarnsAboutASizeWithoutPhrases) {
  const TempDir dir;
  const std::string file =
      dir.Write("words.ini", kFixture + std::string("[7]\ncount=1\n[7.1]\n1=q\n"));
  struct Case {
    const char* size;
    std::string out;
    std::string err;
  };
  // The file's size list is 1 ... 2. Size 7 lies outside it but has a slot, so it gets the first
  // half of the warning and still makes its phrase. Size 0 is warned about for its lack of slots
  // alone, not as missing from the list.
  const Case cases[] = {
      {"1", "a x\n", ""},
      {"2", "\n", "rugo: warning: size 2 has no slots: its phrases are empty\n"},
      {"3", "\n",
       "rugo: warning: size 3 is not in the size list (1 ... 2) and has no slots: its phrases are "
       "empty\n"},
      {"-1", "\n",
       "rugo: warning: size -1 is not in the size list (1 ... 2) and has no slots: its phrases are "
       "empty\n"},
      {"7", "q\n", "rugo: warning: size 7 is not in the size list (1 ... 2)\n"},
      {"0", "\n", "rugo: warning: size 0 has no slots: its phrases are empty\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    const Outcome run = RunRugo({"--file", file, "--seed", "0", "--size", c.size});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
  }
  const Outcome empty =
      RunRugo({"--file", dir.Write("empty.ini", ""), "--size", "1", "--count", "2"});
  // Two phrases were asked for and two empty lines come, but the warning is given once for the
  // run.
  EXPECT_EQ(empty.out, "\n\n");
  EXPECT_EQ(empty.err,
            "rugo: warning: size 1 is not in the size list (it is empty) and has no slots: its "
            "phrases are empty\n");
}

// rugo's own file name: rugo, or rugo.exe on Windows.
std::string ExecutableName() { return test::Utf8Of(test::PathOf(RUGO_EXECUTABLE).filename()); }

// Copies the tool into a folder of its own, so that the word file beside it is one the test
// controls. The runs go from those that find rugo.ini to those that must fail, and the file is
// removed near the end, once nothing needs it any more.
TEST(Rugo, FindsTheWordFileBesideItsRealExecutable) {
  const TempDir dir;
  std::filesystem::create_directory(dir.File("app"));
  std::filesystem::create_directory(dir.File("bin"));
  const std::string copy = dir.File("app/" + ExecutableName());
  std::filesystem::copy_file(test::PathOf(RUGO_EXECUTABLE), test::PathOf(copy));
  dir.Write("app/rugo.ini", kFixture);
  std::vector<std::string> started = {copy};
#ifdef _WIN32
  // GetModuleFileNameW names a program by the path it was started by, a
  // link's own, and Windows users start programs by shortcuts, not links.
#else
  std::filesystem::create_symlink(copy, dir.File("bin/rugo"));
  // A decoy beside the link: a tool that looked where the link is, and not where the link leads,
  // would list the size named Wrong.
  dir.Write("bin/rugo.ini", "[config]\ncount=1\n[1]\nname=Wrong\n");
  started.push_back(dir.File("bin/rugo"));
#endif
  for (const std::string& executable : started) {
    SCOPED_TRACE(executable);
    // What --file gives for the right word file is the measure, so the check does not depend on
    // how a list is laid out.
    EXPECT_EQ(RunRugo({"--list"}, executable).out,
              RunRugo({"--list", "--file", dir.File("app/rugo.ini")}).out);
  }

  // Without /proc the system does not say where rugo is: it is found as the
  // shell found it, through PATH or the path it was started by, and never
  // in the current folder.
#if defined(_WIN32)
  std::cout << "[ SKIPPED  ] without /proc: Windows always says where a program is\n";
#elif defined(__SANITIZE_ADDRESS__)
  std::cout << "[ SKIPPED  ] without /proc: the address sanitizer cannot run there\n";
#else
  std::filesystem::create_directory(dir.File("cwd"));
  // Another decoy, in the folder the runs below are started from.
  dir.Write("cwd/rugo.ini", "[config]\ncount=1\n[1]\nname=Wrong\n");
  // A shell in a mount namespace of its own covers /proc with an empty tmpfs, so the rest of the
  // system keeps its /proc. The last sh is that shell's $0. The first word after it becomes PATH,
  // shift drops it, and exec starts what is left: the program and its arguments.
  const std::string withoutProc =
      "unshare --mount --map-root-user sh -c 'mount -t tmpfs none /proc && cd " + dir.File("cwd") +
      " && export PATH=\"$1\" && shift && exec \"$@\"' sh";
  // A trial with a program that just succeeds tells whether the namespace can be made here at all.
  // If not, a printed line stands in for GTEST_SKIP, which would also skip the checks of a missing
  // file further down.
  if (RunRugo({}, "/bin/true", "", withoutProc + " " + dir.File("bin")).status != 0) {
    std::cout << "[ SKIPPED  ] without /proc: no mount namespace to be had here\n";
  } else {
    struct Case {
      std::string path;     // PATH
      std::string started;  // what rugo is started as
    };
    // In turn: a link found through PATH, a second PATH entry after one that does not exist, a
    // full path to the link, and a path relative to the current folder. All four must end at
    // app/rugo.ini.
    for (const auto& [path, started] :
         {Case{dir.File("bin"), "rugo"}, Case{"/nonexistent:" + dir.File("app"), "rugo"},
          Case{"/nonexistent", dir.File("bin/rugo")}, Case{"/nonexistent", "../app/rugo"}}) {
      SCOPED_TRACE(testing::Message() << "PATH=" << path << ", started as " << started);
      const Outcome run = RunRugo({"--list"}, started, "", withoutProc + " " + ShellQuoted(path));
      EXPECT_EQ(run.err, "");
      EXPECT_EQ(run.out, RunRugo({"--list", "--file", dir.File("app/rugo.ini")}).out);
    }
    // Started as "rugo" but not through PATH.
    const Outcome lost =
        RunRugo({"--list"}, copy, "",
                withoutProc + " /nonexistent /bin/bash -c 'exec -a rugo \"$0\" \"$@\"'");
    // bash starts the copy by its full path, its own $0, but hands it the bare name rugo. With
    // /nonexistent as PATH that name leads nowhere, and rugo must say so and not take the rugo.ini
    // of the current folder.
    EXPECT_EQ(lost.status, 2);
    EXPECT_EQ(lost.out, "");
    EXPECT_EQ(lost.err,
              "rugo: cannot find rugo.ini beside rugo: the system does not say where rugo is, and "
              "it is not in PATH; name a word file with --file\n");
  }
#endif

  std::filesystem::remove(test::PathOf(dir.File("app/rugo.ini")));
  const Outcome missing = RunRugo({}, copy);
  EXPECT_EQ(missing.status, 2);
  // The path was put together with a forward slash after app; make_preferred gives it the
  // separators of the system, as the message has them.
  const std::string expected =
      test::Utf8Of(test::PathOf(dir.File("app/rugo.ini")).make_preferred());
  EXPECT_EQ(missing.err,
            "rugo: cannot read word file '" + expected + "': No such file or directory\n");
}

// The word file beside rugo as a link, as the package has it: messages name
// the file it links to, the one the user edits.
TEST(Rugo, NamesALinkedWordFileByTheFileItLinksTo) {
  const TempDir dir;
  std::filesystem::create_directory(dir.File("app"));
  std::filesystem::create_directory(dir.File("etc"));
  const std::string copy = dir.File("app/" + ExecutableName());
  std::filesystem::copy_file(test::PathOf(RUGO_EXECUTABLE), test::PathOf(copy));
  // A file with known problems, because a clean one would give --check nothing to print and so no
  // file name to look at.
  const std::string file =
      dir.Write("etc/rugo.ini", test::ReadBytes(RUGO_TEST_DATA "/check-problems.ini"));
  // The target counts from the link's folder: ../etc/rugo.ini seen from app is etc/rugo.ini in
  // dir. Where links cannot be made the case is skipped.
  if (!test::MakeFileLink("../etc/rugo.ini", dir.File("app/rugo.ini"))) {
    GTEST_SKIP() << test::kNoFileLinks;
  }
  const std::string named = test::Utf8Of(test::PathOf(file).make_preferred());
  const Outcome checked = RunRugo({"--check"}, copy);
  EXPECT_EQ(checked.status, 1);
  // The first line is enough here, as it begins with the file's name. The number of problems is
  // checked in ChecksAWordFile.
  EXPECT_EQ(checked.out.substr(0, checked.out.find('\n')),
            named + ":4: warning: key 'colour' is never read");

  // Now the link leads nowhere. The message must still name the file it links to, though that file
  // cannot be opened.
  std::filesystem::remove(test::PathOf(file));
  const Outcome missing = RunRugo({}, copy);
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err,
            "rugo: cannot read word file '" + named + "': No such file or directory\n");
}

// A word file in a folder named in Cyrillic, found beside rugo and by --file.
TEST(Rugo, FindsAWordFileInAFolderOfAnyName) {
  const TempDir dir;
  // Windows-1251 has the Cyrillic letters but no λ, so a tool that passed the name through that
  // code page would lose it.
  const std::string name = "\xD0\xA1\xD0\xBB\xD0\xBE\xD0\xB2\xD0\xB0 \xCE\xBB";  // "Слова λ"
  const std::string folder = dir.File(name);
  // On Windows a path made straight from a std::string takes its bytes in the system's code page
  // and not as UTF-8; hence PathOf for names that are not plain ASCII.
  std::filesystem::create_directory(test::PathOf(folder));
  const std::string copy = folder + "/" + ExecutableName();
  std::filesystem::copy_file(test::PathOf(RUGO_EXECUTABLE), test::PathOf(copy));
  const std::string file = dir.Write(name + "/rugo.ini", kFixture);
  const std::string sizes = RunRugo({"--list", "--file", file}).out;
  // Makes sure that the measure is a real list: if both runs failed alike, comparing two empty
  // outputs below would prove nothing.
  EXPECT_NE(sizes.find("\xD0\x92\xD1\x82\xD0\xBE\xD1\x80\xD0\xBE\xD0\xB9"),
            std::string::npos);  // "Второй"
  EXPECT_EQ(RunRugo({"--list"}, copy).out, sizes);
  const Outcome missing =
      RunRugo({"--file", folder + "/\xD0\xBD\xD0\xB5\xD1\x82.ini"});  // "нет.ini"
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err, "rugo: cannot read word file '" + folder +
                             "/\xD0\xBD\xD0\xB5\xD1\x82.ini': No such file or directory\n");
}

#ifndef _WIN32
// `lines` with `from` at the start of each replaced by `to`.
std::string Reprefixed(const std::string& lines, const std::string& from, const std::string& to) {
  // Lines that do not start with `from` are kept as they are. All lines come out with a line end,
  // the last one too, even if it had none.
  std::istringstream in(lines);
  std::string out;
  for (std::string line; std::getline(in, line);) {
    out += (line.starts_with(from) ? to + line.substr(from.size()) : line) + "\n";
  }
  return out;
}
#endif

// --check has its own meaning of the exit status: 0 without a word for a file with nothing to
// report, 1 when it printed problems. Status 2 is left for a run that failed.
TEST(Rugo, ChecksAWordFile) {
  // The sample word file has to stay free of warnings: any change to it that --check has something
  // to say about fails here.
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
  // One line per problem. The number belongs to check-problems.ini and has to change along with
  // that file.
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 20);

  // From standard input, and with names that must not reach the terminal
  // as they are: a file name with a blank, a key with control characters.
  const TempDir dir;
  const std::string named =
      dir.Write("my words.ini", "[config]\ncount=0\nx\x1b]0;t\x07\x1b[2J=1\n");
  // ESC is written as \033 and BEL as \a, while the printable characters between them stay.
  const std::string said = ":3: warning: key 'x\\033]0;t\\a\\033[2J' is never read\n";
  struct Case {
    std::vector<std::string> args;
    std::string redirections;
    std::string out;
  };
  // Standard input has no file name, so "(standard input)" takes its place, without quotes. Apart
  // from that the lines must be those of the run on the named file.
  const Case cases[] = {
#ifndef _WIN32
      {{"--check", "--file", "-"},
       "<" + ShellQuoted(problems),
       Reprefixed(run.out, problems, "(standard input)")},
      {{"--check", "--file", "-"}, "<" + ShellQuoted(named), "(standard input)" + said},
#endif
      {{"--check", "--file", named}, "", "'" + named + "'" + said},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    const Outcome checked = RunRugo(c.args, RUGO_EXECUTABLE, c.redirections);
    EXPECT_EQ(checked.status, 1);
    EXPECT_EQ(checked.err, "");
    EXPECT_EQ(checked.out, c.out);
  }
}

// All these runs end with status 2 and print nothing on standard output, so a script that reads
// the output cannot take an error for a phrase. Mistakes in the arguments are followed by the hint
// to --help; a word file that cannot be read is not, since the arguments were fine.
TEST(Rugo, WrongUseSaysWhatIsWrongOnOneLine) {
  const TempDir dir;
  std::filesystem::create_directory(dir.File("folder.ini"));
  const std::string strange = dir.File("a\nb\x1b[2J'c.ini");
  // The name as Quoted writes it: the line end and ESC stand in $'...' pieces between the plain
  // ones, and the quote becomes '\''. The opening quote stands before the whole path, not just
  // before the last part.
  const std::string strangeQuoted = "'" + dir.File("a'$'\\n''b'$'\\033''[2J'\\''c.ini'");
  const std::string try_ = "Try 'rugo --help'.\n";
  struct Case {
    std::vector<std::string> args;
    std::string err;
    std::string redirections = "";
  };
  // The numbers out of range are mostly one past a limit: --size is a signed 32-bit number, --seed
  // an unsigned one and --count runs from 0 to 2^63 - 1. Of the redirections, "<&-" closes
  // standard input, so reading it is a bad descriptor, and "</" makes the root folder standard
  // input, which opens but cannot be read. /proc/self/mem opens too, but its first bytes, at
  // address 0, are not mapped.
  const Case cases[] = {
      {{"--file", "/nonexistent"},
       "rugo: cannot read word file '/nonexistent': No such file or directory\n"},
      {{"--check", "--file", "/nonexistent"},
       "rugo: cannot read word file '/nonexistent': No such file or directory\n"},
      {{"--list", "--file", dir.File("folder.ini")},
       "rugo: cannot read word file '" + dir.File("folder.ini") + "': Is a directory\n"},
#ifndef _WIN32
      // Opens, but cannot be read: the same everywhere.
      {{"--file", "/proc/self/mem"},
       "rugo: cannot read word file '/proc/self/mem': Input/output error\n"},
      {{"--list", "--file", "/proc/self/mem"},
       "rugo: cannot read word file '/proc/self/mem': Input/output error\n"},
      {{"--check", "--file", "/proc/self/mem"},
       "rugo: cannot read word file '/proc/self/mem': Input/output error\n"},
      {{"--all", "--file", "/proc/self/mem"},
       "rugo: cannot read word file '/proc/self/mem': Input/output error\n"},
      {{"--file", "-"},
       "rugo: cannot read the word file on standard input: Bad file descriptor\n",
       "<&-"},
      {{"--check", "--file", "-"},
       "rugo: cannot read the word file on standard input: Is a directory\n",
       "</"},
#endif
      // Names are quoted as a shell would take them back.
      {{"--list", "--file", strange},
       "rugo: cannot read word file " + strangeQuoted + ": No such file or directory\n"},
      {{"--check", "--file", strange},
       "rugo: cannot read word file " + strangeQuoted + ": No such file or directory\n"},
      // Numbers: decimal only, in range, quoted as typed.
      {{"--size", "2147483648"},
       "rugo: --size '2147483648' is out of range: -2147483648 ... 2147483647\n" + try_},
      {{"--size", "-2147483649"},
       "rugo: --size '-2147483649' is out of range: -2147483648 ... 2147483647\n" + try_},
      {{"--seed", "4294967296"},
       "rugo: --seed '4294967296' is out of range: 0 ... 4294967295\n" + try_},
      {{"--seed", "-1"}, "rugo: --seed '-1' is out of range: 0 ... 4294967295\n" + try_},
      {{"--count", "-1"}, "rugo: --count '-1' is out of range: 0 ... 9223372036854775807\n" + try_},
      {{"--count", "99999999999999999999999"},
       "rugo: --count '99999999999999999999999' is out of range: 0 ... 9223372036854775807\n" +
           try_},
      {{"--count", "9223372036854775808"},
       "rugo: --count '9223372036854775808' is out of range: 0 ... 9223372036854775807\n" + try_},
      {{"--size", "0x10"}, "rugo: --size '0x10' is not a decimal number\n" + try_},
      {{"--seed", "$10"}, "rugo: --seed '$10' is not a decimal number\n" + try_},
      {{"--count", "1e3"}, "rugo: --count '1e3' is not a decimal number\n" + try_},
      {{"--count", " 5"}, "rugo: --count ' 5' is not a decimal number\n" + try_},
      {{"--size", "-"}, "rugo: --size '-' is not a decimal number\n" + try_},
      {{"--size", "1\n\x1b]0;x\x07"},
       "rugo: --size '1'$'\\n\\033'']0;x'$'\\a' is not a decimal number\n" + try_},
      {{"--size", ""}, "rugo: --size '' is empty: give a decimal number\n" + try_},
      {{"--count", ""}, "rugo: --count '' is empty: give a decimal number\n" + try_},
      {{"--seed", ""}, "rugo: --seed '' is empty: give a decimal number\n" + try_},
      {{"--file", ""}, "rugo: --file '' is empty: give a path, or - for standard input\n" + try_},
      // An empty value after '=' is a value too, not a reason to take the next argument.
      {{"--size="}, "rugo: --size '' is empty: give a decimal number\n" + try_},
      {{"--size=", "2"}, "rugo: --size '' is empty: give a decimal number\n" + try_},
      {{"--file=", "--list"},
       "rugo: --file '' is empty: give a path, or - for standard input\n" + try_},
      {{"--count"}, "rugo: --count needs a value\n" + try_},
      {{"--size", "1", "--size=2"}, "rugo: --size is given more than once\n" + try_},
      {{"--list=0"}, "rugo: --list takes no value: '--list=0'\n" + try_},
      {{"--version=1"}, "rugo: --version takes no value: '--version=1'\n" + try_},
      {{"--bogus"}, "rugo: The following argument was not expected: --bogus\n" + try_},
      // Named in the order typed.
      {{"--siz", "2"}, "rugo: The following arguments were not expected: --siz 2\n" + try_},
      {{"--list", "--bogus", "-x", "three"},
       "rugo: The following arguments were not expected: --bogus -x three\n" + try_},
      {{"one", "two", "three"},
       "rugo: more than one word file named: 'one' 'two' 'three'\n" + try_},
      {{"--bo\x1b[2Jgus"},
       "rugo: The following argument was not expected: --bo\\033[2Jgus\n" + try_},
      {{"--list", "--check"}, "rugo: --list and --check cannot be used together\n" + try_},
      {{"--all", "--list"}, "rugo: --list and --all cannot be used together\n" + try_},
      {{"--check", "--seed", "1"}, "rugo: --seed cannot be used with --check\n" + try_},
      {{"--all", "--seed", "1"}, "rugo: --seed cannot be used with --all\n" + try_},
      {{"--list", "--count", "1"}, "rugo: --count cannot be used with --list\n" + try_},
  };
  for (const auto& c : cases) {
    // The expected message names the case, as several cases share their first argument.
    SCOPED_TRACE(c.err);
    const Outcome run = RunRugo(c.args, RUGO_EXECUTABLE, c.redirections);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
  }
}

// A file that no memory could hold must end in a message that names it, whatever the tool was
// asked to do with it, and not in an uncaught exception or a crash.
TEST(Rugo, AWordFileTooLargeForMemoryIsNamed) {
#ifdef _WIN32
  // There is no shell to limit the address space with: only a 32-bit build
  // addresses less than the file.
  if constexpr (sizeof(void*) > 4) {
    GTEST_SKIP() << "a 64-bit address space cannot be limited here without a POSIX shell";
  }
#endif
  const TempDir dir;
  // Sparse: it takes no room on the disk.
  const std::string huge = dir.Write("huge.ini", "");
  // 4 * 2^40 bytes are 4 TiB. File systems that cannot hold a file of that length make the case
  // skip.
  if (!test::SetFileSize(huge, std::uint64_t{4} << 40)) {
    GTEST_SKIP() << "no sparse file of 4 TiB here";
  }
#if defined(_WIN32)
  // 4 TiB is more than a 32-bit program can address.
  const std::string lowMemory;
#elif defined(__SANITIZE_ADDRESS__)
  // The sanitizer's allocator refuses a request that large.
  const std::string lowMemory = "ASAN_OPTIONS=$ASAN_OPTIONS:allocator_may_return_null=1";
#else
  // ulimit -v counts in KiB, so this is a little under 2 GiB: plenty for the program itself and
  // far too little for the file.
  const std::string lowMemory = "ulimit -v 2000000; exec";
#endif
  for (const char* action : {"--size", "--list", "--check", "--all"}) {
    SCOPED_TRACE(action);
    std::vector<std::string> args = {action, "--file", huge};
    // --size stands for plain composing and is the one action here that needs a value: the
    // arguments become --size 1 --file and the name.
    if (args[0] == "--size") args.insert(args.begin() + 1, "1");
    const Outcome run = RunRugo(args, RUGO_EXECUTABLE, "", lowMemory);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    // Less the sanitizer's own note of the failed request ("==PID==WARNING...").
    std::istringstream lines(run.err);
    std::string said;
    for (std::string line; std::getline(lines, line);) {
      // Dropping these lines keeps the comparison below exact for all that rugo itself wrote.
      if (!line.starts_with("==")) said += line + "\n";
    }
    EXPECT_EQ(said, "rugo: word file '" + huge + "' is too large for memory\n");
  }
}

// The memory can run out later than in the test before: the bytes are read, but turning UTF-16
// into UTF-8 needs more room than is left. The second file has the same length and needs no such
// turning, which shows that the limit is not simply too low for any file of this size.
TEST(Rugo, AWordFileWhoseBytesFitButNotTheirReadingIsNamed) {
#if defined(_WIN32)
  GTEST_SKIP() << kNeedsPosixShell;
#elif defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers need more address space than any such limit leaves";
#endif
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  // rugo itself takes under 10 MiB of it, the file's bytes 64 MiB.
  const std::string lowMemory = "ulimit -v " + std::to_string(120 * 1024) + "; exec";
  // A small but complete word file, so that all four actions have something to do. The filler
  // comes after it, on a last line that starts with a semicolon.
  const std::string header = "[config]\ncount=1\n[1]\nname=Big\ncount=1\n[1.1]\n1=x\n;";
  // FF FE is the byte order mark of little-endian UTF-16. In that order an ASCII character is its
  // own byte followed by a zero byte.
  std::string utf16 = "\xFF\xFE";
  for (char c : header) utf16 += {c, '\0'};
  // U+4E00, two bytes in UTF-16 and three in UTF-8, for the rest.
  std::string tail("\x00\x4E", 2);
  while (utf16.size() + tail.size() < 64 * kMiB) tail += tail;
  // The filler doubles from 2 bytes and the loop ends when it reaches 64 MiB, so the file is that
  // and the short header. Those are 32 Mi characters of three bytes each in UTF-8, 96 MiB: with
  // the 64 MiB of the file 160 MiB, over the limit of 120.
  utf16 += tail;
  std::string utf8 = header;
  // As long as the UTF-16 file to the byte, so that the encoding alone makes the difference
  // between the two cases.
  utf8.resize(utf16.size(), 'x');
  struct Case {
    const char* what;
    // A reference, so that the table does not hold another 64 MiB copy of each text. Both strings
    // live until the end of the test.
    const std::string& bytes;
    bool fits;
  };
  const Case cases[] = {
      {"UTF-16 whose UTF-8 form does not fit", utf16, false},
      {"as many bytes of UTF-8", utf8, true},
  };
  const TempDir dir;
  for (const Case& c : cases) {
    const std::string file = dir.Write("big.ini", c.bytes);
    for (const char* action : {"--size", "--list", "--check", "--all"}) {
      SCOPED_TRACE(std::string(c.what) + " " + action);
      std::vector<std::string> args = {action, "--file", file};
      if (args[0] == "--size") args.insert(args.begin() + 1, "1");
      const Outcome run = RunRugo(args, RUGO_EXECUTABLE, "", lowMemory);
      if (c.fits) {
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
      } else {
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "rugo: word file '" + file + "' is too large for memory\n");
      }
    }
  }
}

// The seed of a run without --seed has to come from something finer than the time in seconds, as
// the runs here follow each other closely.
TEST(Rugo, RunsWithoutASeedDiffer) {
  // Two slots of 1000 fragments: a million phrases, so that runs with
  // different seeds all but never meet.
  std::string text = "[config]\ncount=1\n[1]\nname=n\ncount=2\n";
  for (int slot = 1; slot <= 2; ++slot) {
    text += "[1." + std::to_string(slot) + "]\ncount=1000\n";
    for (int fragment = 1; fragment <= 1000; ++fragment) {
      text +=
          std::to_string(fragment) + "=" + std::to_string(fragment) + (slot == 1 ? " " : "") + "\n";
    }
  }
  const TempDir dir;
  const std::string file = dir.Write("many.ini", text);
  // Runs within one second: the clock's second alone would give one phrase.
  std::set<std::string> phrases;
  for (int run = 0; run < 5; ++run) {
    const Outcome unseeded = RunRugo({"--file", file});
    EXPECT_EQ(unseeded.status, 0);
    EXPECT_EQ(unseeded.err, "");
    phrases.insert(unseeded.out);
  }
  // Two different phrases out of five runs are enough. Asking for five would fail now and then,
  // when two runs happen to meet on one phrase.
  EXPECT_GE(phrases.size(), 2u);
  // --seed still gives the program's phrases, as before.
  EXPECT_EQ(RunRugo({file, "--seed", "5"}).out, RunRugo({"--seed", "5", "--file", file}).out);
}

// The word file may be named without --file, before the options or after them. Each command line
// is run against its long form, which also covers the short options.
TEST(Rugo, TheWordFileMayBeAnOperand) {
  const TempDir dir;
  const std::string file = dir.Write("my words.ini", kFixture);
  struct Case {
    std::vector<std::string> operand;
    std::vector<std::string> option;
  };
  // "-s1" has its value joined to the option, and "-n" takes the next argument. The blank in the
  // file name shows that an operand is taken whole.
  const Case cases[] = {
      {{file, "--seed", "3", "-n", "4"}, {"--file", file, "--seed", "3", "--count", "4"}},
      {{"-l", file}, {"--list", "--file", file}},
      {{"-a", "-s1", file}, {"--all", "--size", "1", "--file", file}},
      {{"-c", RUGO_TEST_DATA "/check-problems.ini"},
       {"--check", "--file", RUGO_TEST_DATA "/check-problems.ini"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operand.front());
    const Outcome byOperand = RunRugo(c.operand);
    const Outcome byOption = RunRugo(c.option);
    // Without this check two runs that both failed with no output would count as equal.
    EXPECT_NE(byOperand.out, "");
    EXPECT_EQ(byOperand.out, byOption.out);
    EXPECT_EQ(byOperand.status, byOption.status);
  }
}

#ifndef _WIN32
// A fragment with every kind of character that acts on a terminal, and a tab.
const char* const kControlsFixture =
    "[config]\ncount=1\n[1]\nname=Cl\x1b[2Jear\xE2\x80\xAE\ncount=1\n[1.1]\n"
    "1=a\x1b[2Jb\x1b]0;title\x07\tc\x08\xC2\x9B"
    "31m\x7f\xE2\x80\xAE"
    "d\xE2\x81\xA6\xE2\x80\xA8\n";

// The escaping depends on where standard output goes. A file or a pipe must get the phrase's bytes
// unchanged, so that other programs can use them; a terminal must not act on them.
TEST(Rugo, PhrasesOnATerminalHaveTheirControlsEscaped) {
  const TempDir dir;
  const std::string file = dir.Write("controls.ini", kControlsFixture);
  // The literal is split after \x9B and \xAE because a hexadecimal escape takes all the hex digits
  // that follow: "31m" and "d" would otherwise run into it.
  const std::string raw =
      "a\x1b[2Jb\x1b]0;title\x07\tc\x08\xC2\x9B"
      "31m\x7f\xE2\x80\xAE"
      "d\xE2\x81\xA6\xE2\x80\xA8";
  // The tab is a real one, which a terminal may have. The other controls are written out byte by
  // byte: C2 9B becomes \302\233.
  const std::string shown =
      "a\\033[2Jb\\033]0;title\\a\tc\\b\\302\\23331m\\177\\342\\200\\256d\\342\\201\\246"
      "\\342\\200\\250";
  for (const char* action : {"--count=1", "--all"}) {
    SCOPED_TRACE(action);
    std::vector<std::string> args = {action, "--file", file};
    // To a file or a pipe: the phrase's bytes.
    EXPECT_EQ(RunRugo(args).out, raw + "\n");
    // On a terminal (script's pty, which ends lines with CR LF): escaped.
    std::string command = ShellQuoted(RUGO_EXECUTABLE);
    for (const auto& arg : args) command += " " + ShellQuoted(arg);
    // script is found through PATH. It runs the command on a new pty, -q leaves out its own
    // messages, -e makes the command's exit status its own, and the record it keeps goes to
    // /dev/null.
    const Outcome onTerminal = RunRugo({"-qec", command, "/dev/null"}, "script");
    EXPECT_EQ(onTerminal.status, 0);
    EXPECT_EQ(onTerminal.out, shown + "\r\n");
  }
  // Size names, which --list shows escaped wherever it writes.
  EXPECT_EQ(RunRugo({"--list", "--file", file}).out, "1\tCl\\033[2Jear\\342\\200\\256\t1\n");
}

// head leaves after one line while rugo still has phrases to write. All phrases of size 1 are four
// bytes with their line end, so 100000 of them are 400000 bytes, far more than the 64 KiB that a
// pipe usually holds on Linux.
TEST(Rugo, AClosedPipeEndsRugoQuietly) {
  const TempDir dir;
  const std::string file = dir.Write("words.ini", kFixture);
  // As a shell runs it, with SIGPIPE as the system sets it whatever this
  // test's own runner does with it.
  const std::string script = "env --default-signal=PIPE " + ShellQuoted(RUGO_EXECUTABLE) +
                             " --seed 0 --count 100000 --file " + ShellQuoted(file) + " 2>" +
                             ShellQuoted(dir.File("err")) + " | head -1; echo \"${PIPESTATUS[0]}\"";
  // bash and not sh, since PIPESTATUS is bash's own: its first entry is the status of rugo, where
  // $? would be that of head.
  const Outcome run = RunRugo({"-c", script}, "bash");
  std::istringstream lines(run.out);
  std::string phrase;
  std::string status;
  std::getline(lines, phrase);
  std::getline(lines, status);
  // The first phrase of seed 0, the same that WarnsAboutASizeWithoutPhrases expects. The status
  // comes on the second line, from echo.
  EXPECT_EQ(phrase, "a x");
  // Ended by SIGPIPE (128 + 13), as cat and seq are, or done in time: never
  // status 2 with a message.
  EXPECT_TRUE(status == "141" || status == "0") << status;
  EXPECT_EQ(test::ReadBytes(dir.File("err")), "");
}
#endif

// Both print on standard output and succeed, as they were asked for; usage text is no error
// message here. The version text is compared whole, so a new version number or year has to be
// changed here as well.
TEST(Rugo, HelpAndVersion) {
  const Outcome version = RunRugo({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.err, "");
  EXPECT_EQ(version.out,
            "rugo 1.1.0.0\n"
            "Copyright (C) 2026 Rugoplet Author\n"
            "License MIT: <https://opensource.org/licenses/MIT>.\n"
            "This is free software: you are free to change and redistribute it.\n"
            "There is NO WARRANTY, to the extent permitted by law.\n");
  for (const char* asked : {"--help", "-h"}) {
    const Outcome help = RunRugo({asked});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_TRUE(help.out.starts_with("Usage: rugo [OPTION]... [FILE]\n")) << help.out;
    // The line end at the start of most of these texts ties them to the beginning of a line, so an
    // option that is just mentioned within a sentence does not count. The wording of the
    // descriptions is left free.
    for (const char* line :
         {"\n  -f, --file=FILE ", "\n  -s, --size=K ", "\n  -n, --count=N ", "\n      --seed=S ",
          "\n  -l, --list ", "\n  -a, --all ", "\n  -c, --check ", "\n  -h, --help ",
          "\n      --version ", "\nExit status:\n 0 ", "\n 1 ", "\n 2 ", "rugo(1)"}) {
      EXPECT_NE(help.out.find(line), std::string::npos) << line;
    }
  }
}

// Output that is lost must not pass for success. This holds for the short texts too, such as the
// version, where the failure may not show until buffered output is flushed.
TEST(Rugo, OutputThatCannotBeWrittenIsAnError) {
#ifdef _WIN32
  GTEST_SKIP() << kNeedsPosixShell;
#endif
  const TempDir dir;
  const std::string file = dir.Write("words.ini", kFixture);
  const std::string problems = RUGO_TEST_DATA "/check-problems.ini";
  // One run for each kind of output. --check on this file would normally end with status 1 for its
  // problems; the failed write has to win over that with 2.
  const std::vector<std::string> runs[] = {
      {"--version"},
      {"--help"},
      {"--file", file},
      {"--list", "--file", file},
      {"--all", "--file", file},
      {"--check", "--file", problems},
  };
  // /dev/full opens and then refuses what is written for lack of space, while ">&-" leaves the
  // program with no standard output at all.
  for (const char* output : {">/dev/full", ">&-"}) {
    for (const auto& args : runs) {
      SCOPED_TRACE(std::string(output) + " " + args.front());
      // The redirection replaces the one that captures standard output, so run.out says nothing
      // here. Standard error is still captured.
      const Outcome run = RunRugo(args, RUGO_EXECUTABLE, output);
      EXPECT_EQ(run.status, 2);
      EXPECT_EQ(run.err, "rugo: cannot write to standard output\n");
    }
  }
}

// Calls the completion function as bash would, without a terminal: the script fills in bash's
// completion variables by hand, calls _rugo and prints what it offers.
TEST(Rugo, BashCompletesOptionsFilesAndSizes) {
#ifdef _WIN32
  GTEST_SKIP() << kNeedsPosixShell;
#endif
  const TempDir dir;
  const std::string file = dir.Write("words.ini", kFixture);
  // Not in any of the expected lists: where a word file is completed, folders and the .ini files
  // are offered, but not this one.
  dir.Write("notes.txt", "");
  // Names with blanks, each offered whole.
  std::filesystem::create_directories(dir.File("sub/a b"));
  // Two blanks in a row: a name that was split into words and joined again would come back with
  // one.
  const std::string blanks = dir.Write("sub/my  words.ini", kFixture);
  struct Case {
    std::string words;  // the command line so far; the last word is completed
    std::string offered;
  };
  // Where sizes are expected, the command word is the built program and the file comes earlier on
  // the line. The offers 0, 1 and 2 are the fixture's two sizes and 0. A count can be any number,
  // so nothing is offered for it.
  const Case cases[] = {
      {"rugo --s", "--seed\n--size\n"},
      {"rugo --c", "--check\n--count\n"},
      {"rugo --list --file " + dir.File(""), dir.File("sub") + "\n" + file + "\n"},
      {"rugo --file -", "-\n"},
      {ShellQuoted(RUGO_EXECUTABLE) + " --file " + file + " --size ''", "0\n1\n2\n"},
      {ShellQuoted(RUGO_EXECUTABLE) + " --file " + file + " --size 1", "1\n"},
      {"rugo --count ''", ""},
      // bash splits --file=PATH at the '='.
      {"rugo --list --file = " + dir.File(""), dir.File("sub") + "\n" + file + "\n"},
      {"rugo --file =", "-\nsub\nwords.ini\n"},
      {"rugo --file = -", "-\n"},
      {ShellQuoted(RUGO_EXECUTABLE) + " --file = " + file + " --size = ''", "0\n1\n2\n"},
      // Short options, and the word file as the operand.
      {"rugo -",
       "--all\n--check\n--count\n--file\n--help\n--list\n--seed\n--size\n--version\n-a\n"
       "-c\n-f\n-h\n-l\n-n\n-s\n"},
      {"rugo -l -f sub/", "sub/a b\nsub/my  words.ini\n"},
      {"rugo --file = sub/m", "sub/my  words.ini\n"},
      {"rugo sub/", "sub/a b\nsub/my  words.ini\n"},
      {"rugo -c ''", "sub\nwords.ini\n"},
      {"rugo -n ''", ""},
      {ShellQuoted(RUGO_EXECUTABLE) + " " + ShellQuoted(blanks) + " -s ''", "0\n1\n2\n"},
      {ShellQuoted(RUGO_EXECUTABLE) + " -f " + ShellQuoted(blanks) + " -a -s 2", "2\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words);
    // The cd makes the relative names in the table work. COMP_CWORD is the index of the last word,
    // the number of words less one. Printing one offer per line keeps names with blanks whole, and
    // sorting in the C locale makes the result independent of the order of the offers: "--all"
    // comes before "-a" there. A step that fails ends the && chain, and its status fails the check
    // below.
    const std::string script =
        "cd " + ShellQuoted(dir.File("")) + " && source " + ShellQuoted(RUGO_BASH_COMPLETION) +
        " && COMP_WORDS=(" + c.words +
        ") && COMP_CWORD=$((${#COMP_WORDS[@]} - 1)) && _rugo && "
        "for word in \"${COMPREPLY[@]}\"; do printf '%s\\n' \"$word\"; done | LC_ALL=C sort";
    const Outcome run = RunRugo({"-c", script}, "bash");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, c.offered);
  }
}

}  // namespace
}  // namespace rugo

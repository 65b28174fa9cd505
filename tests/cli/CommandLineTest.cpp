// rugo's command line as ParseCommandLine reads it, without starting rugo.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/CommandLine.h"

namespace rugo {
namespace {

// A request as one line, so that a table can say what it expects.
std::string Described(const ParsedCommandLine& parsed) {
  // A refusal has to leave here, since the lines below dereference `request`. The prefix makes a
  // row that expects "error: ..." check two things at once: that no request came back, and the
  // exact wording of the message.
  if (!parsed.request) return "error: " + parsed.usageError;
  const Request& r = *parsed.request;
  // Indexed by the numeric value of `Action`, so the names must stand in the order of its
  // enumerators. An enumerator added in the middle shifts the names after it, and a seventh
  // without a name here would read past the end.
  const char* const actions[] = {"phrases", "all", "list", "check", "help", "version"};
  std::string out = actions[static_cast<int>(r.action)];
  // For these two the remaining fields are not compared, so a row such as {"-lh"} expects the bare
  // word "help".
  if (r.action == Action::kHelp || r.action == Action::kVersion) return out;
  // The quotes tell a named file from none: a file called beside would show as 'beside', while no
  // file at all shows as beside without quotes.
  out += " file=" + (r.wordFile ? "'" + *r.wordFile + "'" : std::string("beside"));
  // Size and count carry no sign of having been left out, so rows see the defaults as plain
  // numbers: "-a" alone gives count=10000, "-an6" gives count=6, and without --all the count is 1.
  out += " size=" + std::to_string(r.size) + " count=" + std::to_string(r.count);
  out += " seed=" + (r.seed ? std::to_string(*r.seed) : std::string("fresh"));
  return out;
}

// Each row is parsed afresh and compared as a whole line, so it also pins the fields its arguments
// leave alone: {"-s", "3", "-n", "5"} must still give file=beside and seed=fresh.
TEST(CommandLine, ReadsWhatIsAskedOrSaysWhatIsWrong) {
  struct Case {
    // The arguments as already split, without the program's name: the empty row is a plain run,
    // and {"-s", "3"} and {"-s3"} are different inputs that must read the same.
    std::vector<std::string> args;
    std::string expected;
  };
  // Order within a row matters: --help before --bogus gives the help, --bogus before --help the
  // error. A value joined to a short option is all that follows the letter, so "-s-0" reads "-0"
  // as size 0 and "-s=" is refused for the value "=", whereas "--size=" is refused as empty.
  const Case cases[] = {
      {{}, "phrases file=beside size=1 count=1 seed=fresh"},
      // Long and short forms, values after the option or joined to it.
      {{"--size", "3", "--count", "5", "--seed", "7"}, "phrases file=beside size=3 count=5 seed=7"},
      {{"-s", "3", "-n", "5"}, "phrases file=beside size=3 count=5 seed=fresh"},
      {{"-s3", "-n5"}, "phrases file=beside size=3 count=5 seed=fresh"},
      {{"--size=3", "--count=5", "--seed=7"}, "phrases file=beside size=3 count=5 seed=7"},
      {{"-s", "-1"}, "phrases file=beside size=-1 count=1 seed=fresh"},
      {{"-s-0"}, "phrases file=beside size=0 count=1 seed=fresh"},
      {{"--size", "010", "--count", "+007"}, "phrases file=beside size=10 count=7 seed=fresh"},
      {{"--seed", "4294967295"}, "phrases file=beside size=1 count=1 seed=4294967295"},
      {{"-a"}, "all file=beside size=1 count=10000 seed=fresh"},
      {{"--all", "-s", "2", "-n", "6"}, "all file=beside size=2 count=6 seed=fresh"},
      {{"-an6"}, "all file=beside size=1 count=6 seed=fresh"},
      {{"-l"}, "list file=beside size=1 count=1 seed=fresh"},
      {{"-c"}, "check file=beside size=1 count=1 seed=fresh"},
      // The word file: --file, -f, or the operand, anywhere among the options.
      {{"--file", "my.ini"}, "phrases file='my.ini' size=1 count=1 seed=fresh"},
      {{"-f", "my.ini", "-l"}, "list file='my.ini' size=1 count=1 seed=fresh"},
      {{"-cf", "my.ini"}, "check file='my.ini' size=1 count=1 seed=fresh"},
      {{"-fmy.ini"}, "phrases file='my.ini' size=1 count=1 seed=fresh"},
      {{"my.ini"}, "phrases file='my.ini' size=1 count=1 seed=fresh"},
      {{"-c", "my.ini"}, "check file='my.ini' size=1 count=1 seed=fresh"},
      {{"my.ini", "-n", "2"}, "phrases file='my.ini' size=1 count=2 seed=fresh"},
      {{"-"}, "phrases file='-' size=1 count=1 seed=fresh"},
      {{"--file", "-"}, "phrases file='-' size=1 count=1 seed=fresh"},
      // A value is the next argument whatever it starts with; after "--",
      // an operand whatever it starts with.
      {{"--file", "--list"}, "phrases file='--list' size=1 count=1 seed=fresh"},
      {{"-f", "-c"}, "phrases file='-c' size=1 count=1 seed=fresh"},
      {{"--file", "--"}, "phrases file='--' size=1 count=1 seed=fresh"},
      {{"--", "-c"}, "phrases file='-c' size=1 count=1 seed=fresh"},
      {{"-l", "--", "--"}, "list file='--' size=1 count=1 seed=fresh"},
      {{"--help"}, "help"},
      {{"-h"}, "help"},
      {{"-lh"}, "help"},
      {{"--version"}, "version"},
      {{"--help", "--bogus"}, "help"},
      {{"--bogus", "--help"}, "error: unrecognized option '--bogus'"},
      // Long options by any unique start of their name; the last of a
      // repeated option wins; short options joined.
      {{"--cou", "2"}, "phrases file=beside size=1 count=2 seed=fresh"},
      {{"--si=2", "--se", "3", "--cou", "4"}, "phrases file=beside size=2 count=4 seed=3"},
      {{"-s", "1", "--size", "2"}, "phrases file=beside size=2 count=1 seed=fresh"},
      {{"-n1", "-n2"}, "phrases file=beside size=1 count=2 seed=fresh"},
      {{"-f", "a.ini", "--file=b.ini"}, "phrases file='b.ini' size=1 count=1 seed=fresh"},
      {{"-l", "-l"}, "list file=beside size=1 count=1 seed=fresh"},
      {{"--vers"}, "version"},
      {{"--h"}, "help"},

      // Refusals in the words of GNU tools.
      {{"--bogus"}, "error: unrecognized option '--bogus'"},
      {{"--bogus=1"}, "error: unrecognized option '--bogus=1'"},
      {{"--sizes", "2"}, "error: unrecognized option '--sizes'"},
      {{"--s", "2"}, "error: option '--s' is ambiguous; possibilities: '--seed' '--size'"},
      {{"--c"}, "error: option '--c' is ambiguous; possibilities: '--check' '--count'"},
      {{"my.ini", "--siz", "2", "x"}, "error: more than one word file named: 'my.ini' 'x'"},
      {{"-x"}, "error: invalid option -- 'x'"},
      {{"-5"}, "error: invalid option -- '5'"},
      {{"-l5"}, "error: invalid option -- '5'"},
      {{"-S", "1"}, "error: invalid option -- 'S'"},
      {{"--bo\x1b[2Jgus"}, "error: unrecognized option '--bo\\033[2Jgus'"},
      {{"-\x1b"}, "error: invalid option -- '\\033'"},
      {{"one", "two", "three"}, "error: more than one word file named: 'one' 'two' 'three'"},
      {{"one", "--", "two"}, "error: more than one word file named: 'one' 'two'"},
      {{"-f", "a.ini", "b.ini"},
       "error: --file 'a.ini' and the word file 'b.ini' cannot be used together"},
      {{"b.ini", "--file=a.ini"},
       "error: --file 'a.ini' and the word file 'b.ini' cannot be used together"},
      {{""}, "error: word file name '' is empty: give a path, or - for standard input"},
      {{"--file="}, "error: --file '' is empty: give a path, or - for standard input"},
      {{"-n"}, "error: option requires an argument -- 'n'"},
      {{"-ln"}, "error: option requires an argument -- 'n'"},
      {{"--seed"}, "error: option '--seed' requires an argument"},
      {{"--se"}, "error: option '--seed' requires an argument"},
      {{"--list=0"}, "error: option '--list' doesn't allow an argument"},
      {{"--li=0"}, "error: option '--list' doesn't allow an argument"},
      {{"-s", "0x10"}, "error: --size '0x10' is not a decimal number"},
      {{"-n", "1e3"}, "error: --count '1e3' is not a decimal number"},
      {{"-s="}, "error: --size '=' is not a decimal number"},
      {{"--size="}, "error: --size '' is empty: give a decimal number"},
      {{"-n", "-1"}, "error: --count '-1' is out of range: 0 ... 9223372036854775807"},
      {{"--seed", "4294967296"}, "error: --seed '4294967296' is out of range: 0 ... 4294967295"},
      {{"-lc"}, "error: --list and --check cannot be used together"},
      {{"-a", "-l"}, "error: --list and --all cannot be used together"},
      {{"-c", "--seed", "1"}, "error: --seed cannot be used with --check"},
      {{"-a", "--seed", "1"}, "error: --seed cannot be used with --all"},
      {{"-l", "-n", "1"}, "error: --count cannot be used with --list"},
  };
  for (const Case& c : cases) {
    // Brackets keep the argument boundaries visible in a failure: {"-s", "3"} becomes [-s][3],
    // {"-s3"} becomes [-s3], and an empty argument shows as [].
    std::string line;
    for (const std::string& arg : c.args) line += "[" + arg + "]";
    // The trace lasts until the end of this pass of the loop, so a failure names the row it
    // belongs to.
    SCOPED_TRACE(line);
    // EXPECT rather than ASSERT lets the rows after a failing one still run.
    EXPECT_EQ(Described(ParseCommandLine(c.args)), c.expected);
  }
}

TEST(CommandLine, HelpAndVersionTexts) {
  const ParsedCommandLine help = ParseCommandLine({"--help"});
  // ASSERT ends the test here when there is no request, before the next line dereferences it.
  ASSERT_TRUE(help.request);
  const std::string& text = help.request->text;
  EXPECT_TRUE(text.starts_with("Usage: rugo [OPTION]... [FILE]\n")) << text;
#ifdef _WIN32
  // The zip carries the manual as a text file.
  EXPECT_TRUE(
      text.ends_with("\nThe word file's format is described in rugo.txt beside rugo.exe.\n"))
      << text;
#else
  // The newline at the end also matters to the loop below, which measures only lines that end in
  // one.
  EXPECT_TRUE(text.ends_with("\nThe word file's format is described in rugo(1).\n")) << text;
#endif
  // Every line fits a terminal of 80 columns.
  std::size_t start = 0;
  // `end` is the newline that closes the line begun at `start`. For "ab\ncd\n" the passes cover 0
  // to 2 and 3 to 5, then the search from 6 finds nothing and the loop ends.
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    std::size_t columns = 0;
    // Counts every byte except UTF-8 continuation bytes (10xxxxxx), so a three-byte character adds
    // one column. That equals the width on screen only for characters one column wide.
    for (std::size_t i = start; i < end; ++i) columns += (text[i] & 0xC0) != 0x80;
    EXPECT_LE(columns, 80u) << text.substr(start, end - start);
  }
  const ParsedCommandLine version = ParseCommandLine({"--version"});
  ASSERT_TRUE(version.request);
  // Only the start is compared, up to the space after the year, so what follows can change freely,
  // but a new version number or year has to be changed here too.
  EXPECT_TRUE(version.request->text.starts_with("rugo 1.1.0.0\nCopyright (C) 2026 "));
}

}  // namespace
}  // namespace rugo

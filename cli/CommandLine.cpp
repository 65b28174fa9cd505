/*
 * Turns the arguments into a Request or into one line that says why they cannot be carried out.
 * getopt_long walks a private copy of them first, and that pass mostly just collects operands,
 * actions and values as typed. The checks that weigh these against each other come after it, in a
 * fixed order: number of operands, conflicting actions, values the action does not take, the
 * numbers, then the word file. The first failure fills `usageError` and returns without a request,
 * so one mistake is told at a time. getopt_long keeps its state in globals, so two parses must not
 * run at once.
 */
#include "cli/CommandLine.h"

#include <getopt.h>

#include <limits>
#include <type_traits>

#include "VersionNotice.h"
#include "cli/DecimalOption.h"
#include "cli/Messages.h"
#include "cli/Quoting.h"

namespace rugo {
namespace {

// getopt_long's codes for the options that have no short form, past every
// character.
enum : int { kSeed = 256, kVersion };

// An option with a short form has that letter as its code, so both spellings reach the same case
// in ParseCommandLine. LongName and Refusal search this table too. The last row, all null and
// zero, ends it for getopt_long, and loops here must not read its name.
constexpr option kLongOptions[] = {
    {"all", no_argument, nullptr, 'a'},          {"check", no_argument, nullptr, 'c'},
    {"count", required_argument, nullptr, 'n'},  {"file", required_argument, nullptr, 'f'},
    {"help", no_argument, nullptr, 'h'},         {"list", no_argument, nullptr, 'l'},
    {"seed", required_argument, nullptr, kSeed}, {"size", required_argument, nullptr, 's'},
    {"version", no_argument, nullptr, kVersion}, {nullptr, 0, nullptr, 0},
};
// Operands come back in order as code 1 ("-"), and a missing value as ':'.
constexpr const char* kShortOptions = "-:acf:hln:s:";

// Finds the spelling for messages from the code alone, so -n and --count are both called
// "--count". Empty when no row has the code.
std::string LongName(int code) {
  for (const option& o : kLongOptions) {
    if (o.name != nullptr && o.val == code) return std::string("--") + o.name;
  }
  return {};
}

// What getopt_long refused, as GNU tools say it. `arg` is the argument it
// was reading, `code` its optopt, `missingValue` whether it said so (glibc
// says so only for a missing value; MinGW-w64's also for a value given to an
// option that takes none).
std::string Refusal(bool missingValue, const std::string& arg, int code) {
  // The letter comes from `code`, because flags can be joined and the argument alone would not
  // tell which of them was refused. It may be a control character, hence the escaping.
  if (!arg.starts_with("--")) {
    const std::string letter = WithoutControls(std::string(1, static_cast<char>(code)));
    return Filled(
        missingValue ? Tr("option requires an argument -- '%s'") : Tr("invalid option -- '%s'"),
        {letter});
  }
  // A known long option has its own code here, and its row tells which of the two mistakes was
  // made. Code 0 means that no single name matched; it must be skipped, as the closing row has the
  // value 0 too.
  for (const option& o : kLongOptions) {
    if (code == 0 || o.val != code) continue;
    return Filled(o.has_arg == no_argument ? Tr("option '%s' doesn't allow an argument")
                                           : Tr("option '%s' requires an argument"),
                  {LongName(code)});
  }
  // An unknown name, or the start of more than one.
  const std::string typed = arg.substr(2, arg.find('=') - 2);
  // Each match is added with a space before it: "--s=3" gives `typed` as "s" and `matches` as "
  // '--seed' '--size'".
  std::string matches;
  for (const option& o : kLongOptions) {
    if (o.name != nullptr && !typed.empty() && std::string_view(o.name).starts_with(typed))
      matches += std::string(" '--") + o.name + "'";
  }
  // The first match puts a space at position 0, so one found from position 1 on means at least two
  // matches.
  if (matches.find(' ', 1) != std::string::npos) {
    return Filled(Tr("option '%s' is ambiguous; possibilities:%s"),
                  {WithoutControls(arg), matches});
  }
  return Filled(Tr("unrecognized option '%s'"), {WithoutControls(arg)});
}

// The text is translated in pieces, and the default limit of --all is filled in from kAllLimit, so
// that the help follows the constant.
std::string HelpText() {
  return std::string(Tr("Usage: rugo [OPTION]... [FILE]\n")) +
#ifdef _WIN32
         Tr("Make up crude Russian phrases from the word file FILE, as Ругоплет does,\n"
            "list its sizes, or check it for mistakes. With no FILE, read rugo.ini beside\n"
            "rugo.exe; when FILE is -, read standard input.\n") +
#else
         Tr("Make up crude Russian phrases from the word file FILE, as Ругоплет does,\n"
            "list its sizes, or check it for mistakes. With no FILE, read rugo.ini beside\n"
            "rugo when it is a file of its own, else $XDG_CONFIG_HOME/rugoplet/rugo.ini\n"
            "(~/.config/rugoplet/rugo.ini) when it exists, else the file that rugo.ini\n"
            "beside rugo links to; when FILE is -, read standard input.\n") +
#endif
         "\n" + Tr("Mandatory arguments to long options are mandatory for short options too.\n") +
         Filled(Tr("  -s, --size=K      size number, 0 as with no size selected (default 1)\n"
                   "  -n, --count=N     how many phrases (default 1); with --all, the most it\n"
                   "                    prints (default %s)\n"
                   "      --seed=S      seed, 0 ... 4294967295, for the phrases that Ругоплет "
                   "makes\n"
                   "                    after a start-up in second S since 1970 (default: a "
                   "new one\n"
                   "                    each run)\n"
                   "  -a, --all         print every phrase of the size, in pick order\n"
                   "  -l, --list        list the sizes: number, tab, name, tab, number of "
                   "phrases\n"
                   "  -c, --check       report mistakes in the word file\n"
                   "  -f, --file=FILE   read the word file FILE, as the operand does\n"
                   "  -h, --help        display this help and exit\n"
                   "      --version     output version information and exit\n"),
                {std::to_string(kAllLimit)}) +
         "\n" +
         Tr("Exit status:\n"
            " 0  if OK, and for --check when it found nothing,\n"
            " 1  if --check found something,\n"
            " 2  if trouble: a wrong command line, a word file that cannot be read, --all\n"
            "    refusing, or output that cannot be written.\n") +
         "\n" +
#ifdef _WIN32
         Tr("The word file's format is described in rugo.txt beside rugo.exe.\n");
#else
         Tr("The word file's format is described in rugo(1).\n");
#endif
}

std::string VersionText() {
  return "rugo " RUGO_VERSION "\n" RUGO_COPYRIGHT_LINE "\n" +
         Filled(Tr("License %s: <https://opensource.org/licenses/%s>.\n"
                   "This is free software: you are free to change and redistribute it.\n"
                   "There is NO WARRANTY, to the extent permitted by law.\n"),
                {RUGO_LICENCE_NAME, RUGO_LICENCE_NAME});
}

}  // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& typed) {
  ParsedCommandLine parsed;
  std::string& error = parsed.usageError;
  // getopt_long reads a program name first and may reorder what it is
  // given: it gets copies.
  std::vector<std::string> args{"rugo"};
  args.insert(args.end(), typed.begin(), typed.end());
  std::vector<char*> argv;
  // These pointers lead into the strings of `args`, which must not grow or change while `argv` is
  // in use. The extra place is for the null pointer that ends an argument vector.
  argv.reserve(args.size() + 1);
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(args.size());

  // Each option's value as typed (numbers are read as decimal below: C's
  // own conversions take 010 for octal), the last one when it is repeated.
  std::optional<std::string> file;
  // Optional, to tell an option not given from one given an empty value: "--size=" holds "" and is
  // refused later by DecimalOption.
  std::optional<std::string> sizeText;
  std::optional<std::string> countText;
  std::optional<std::string> seedText;
  std::vector<std::string> operands;
  // The actions asked for, as their long names, in the order typed.
  std::vector<int> actions;

  Request request;
  opterr = 0;  // refusals are said below, in the user's language
  optind = 0;  // start afresh, as for a command line of its own
  for (int code;
       (code = getopt_long(argc, argv.data(), kShortOptions, kLongOptions, nullptr)) != -1;) {
    switch (code) {
      case 1:
        operands.emplace_back(optarg);
        break;
      case 'f':
        file = optarg;
        break;
      case 's':
        sizeText = optarg;
        break;
      case 'n':
        countText = optarg;
        break;
      case kSeed:
        seedText = optarg;
        break;
      case 'a':
      case 'c':
      case 'l':
        actions.push_back(code);
        break;
      // Help and version return at once, before the checks below: "--help --bogus" prints the
      // help, while "--bogus --help" is refused.
      case 'h':
        request.action = Action::kHelp;
        request.text = HelpText();
        parsed.request = request;
        return parsed;
      case kVersion:
        request.action = Action::kVersion;
        request.text = VersionText();
        parsed.request = request;
        return parsed;
      default:  // '?' or ':'
        error = Refusal(code == ':', argv[optind - 1], optopt);
        return parsed;
    }
  }
  // What follows "--".
  for (int i = optind; i < argc; ++i) operands.emplace_back(argv[i]);

  if (operands.size() > 1) {
    std::string named;
    for (const std::string& operand : operands)
      named += (named.empty() ? "" : " ") + Quoted(operand);
    error = Filled(Tr("more than one word file named: %s"), {named});
    return parsed;
  }

  // 0 stands for no action so far. Repeating one action is accepted; only two different ones are
  // refused.
  int action = 0;
  for (const int given : actions) {
    if (action != 0 && given != action) {
      // Named in the order that --help gives them.
      const bool ordered = (action == 'l') || (action == 'c' && given == 'a');
      error = Filled(Tr("%s and %s cannot be used together"),
                     {LongName(ordered ? action : given), LongName(ordered ? given : action)});
      return parsed;
    }
    action = given;
  }
  // Without an action all three values are allowed. --all takes --size and --count but no --seed,
  // and --list and --check take none of them.
  if (action != 0) {
    const std::pair<int, const std::optional<std::string>*> valued[] = {
        {'s', &sizeText}, {'n', &countText}, {kSeed, &seedText}};
    // Only the presence of a value counts here, as the numbers are still unread: "--list --size=x"
    // is told about the combination, not about the x.
    for (const auto& [code, value] : valued) {
      const bool allowed = action == 'a' && code != kSeed;
      if (value->has_value() && !allowed) {
        error = Filled(Tr("%s cannot be used with %s"), {LongName(code), LongName(action)});
        return parsed;
      }
    }
  }
  request.action = action == 'l'   ? Action::kListSizes
                   : action == 'c' ? Action::kCheck
                   : action == 'a' ? Action::kEveryPhrase
                                   : Action::kPhrases;
  // True when the option is absent, which leaves `value` at its default, or when its number was
  // read. On false, DecimalOption has already filled `error`. The bounds passed must lie within
  // the type of `value`, or the cast would change the number.
  auto number = [&](int code, const std::optional<std::string>& text, std::int64_t least,
                    std::int64_t most, auto& value) {
    if (!text) return true;
    const auto read = DecimalOption(LongName(code), *text, least, most, error);
    if (read) value = static_cast<std::remove_reference_t<decltype(value)>>(*read);
    return read.has_value();
  };
  // The default has to be in place before the numbers are read, since --count overwrites it only
  // when given.
  request.count = action == 'a' ? kAllLimit : 1;
  std::uint32_t seed = 0;
  // The || stops at the first bad number, so a later one cannot replace its message.
  if (!number('s', sizeText, std::numeric_limits<std::int32_t>::min(),
              std::numeric_limits<std::int32_t>::max(), request.size) ||
      !number('n', countText, 0, std::numeric_limits<std::int64_t>::max(), request.count) ||
      !number(kSeed, seedText, 0, std::numeric_limits<std::uint32_t>::max(), seed)) {
    return parsed;
  }
  // Set only when typed, so that "--seed=0" stays distinct from no seed at all.
  if (seedText) request.seed = seed;

  if (file) {
    if (file->empty()) {
      error = Tr("--file '' is empty: give a path, or - for standard input");
      return parsed;
    }
    // Refused even when both name the same file, as the names are not compared.
    if (!operands.empty()) {
      error = Filled(Tr("--file %s and the word file %s cannot be used together"),
                     {Quoted(*file), Quoted(operands.front())});
      return parsed;
    }
    request.wordFile = file;
  } else if (!operands.empty()) {
    if (operands.front().empty()) {
      error = Tr("word file name '' is empty: give a path, or - for standard input");
      return parsed;
    }
    request.wordFile = operands.front();
  }
  // Apart from help and version, the request is handed over only here, once every check has
  // passed.
  parsed.request = request;
  return parsed;
}

}  // namespace rugo

#include "cli/CommandLine.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <limits>
#include <memory>
#include <set>

#include "VersionNotice.h"
#include "cli/DecimalOption.h"
#include "cli/HelpFormatter.h"
#include "cli/Quoting.h"

namespace rugo {
namespace {

constexpr const char* kHelpEnd =
    "Exit status:\n"
    " 0  if OK, and for --check when it found nothing,\n"
    " 1  if --check found something,\n"
    " 2  if trouble: a wrong command line, a word file that cannot be read, --all\n"
    "    refusing, or output that cannot be written.\n"
    "\n"
    "The word file's format is described in rugo(1).";

// The arguments after the program name as CLI::App::parse takes a vector:
// in reverse order, each value in an argument of its own. "--name=value" is
// split into "--name" and "value", and an empty value stays a value
// ("--size=" is the empty size, where the parser would take the next
// argument in its place); short options joined in one argument are parted
// ("-cf" into "-c" and "-f", "-n5" into "-n" and "5"). An option's value is
// the next argument, whatever it starts with. Nothing after "--" is touched,
// and what the parser does not know is passed on as it is, for it to leave
// over. nullopt, with one line in `error`, when a flag is given a value
// ("--list=0"), an option that takes a value is given twice or has none.
std::optional<std::vector<std::string>> ParserArguments(const CLI::App& app,
                                                        const std::vector<std::string>& typed,
                                                        std::string& error) {
  std::vector<std::string> args;
  std::set<const CLI::Option*> given;
  // Adds `option` and its value: `attached` when there is one, or else the
  // argument after `at`.
  auto addValued = [&](const CLI::Option* option, const std::optional<std::string>& attached,
                       std::size_t& at) {
    const std::string name = option->get_name();
    if (!given.insert(option).second) {
      error = name + " is given more than once";
      return false;
    }
    args.push_back(name);
    if (attached) {
      args.push_back(*attached);
    } else if (at + 1 < typed.size()) {
      args.push_back(typed[++at]);
    } else {
      error = name + " needs a value";
      return false;
    }
    return true;
  };
  for (std::size_t i = 0; i < typed.size(); ++i) {
    const std::string& arg = typed[i];
    if (arg == "--") {
      args.insert(args.end(), typed.begin() + static_cast<std::ptrdiff_t>(i), typed.end());
      break;
    }
    if (arg.starts_with("--")) {
      const std::size_t equals = arg.find('=');
      const std::string name = arg.substr(0, equals);
      const CLI::Option* option = app.get_option_no_throw(name);
      if (option == nullptr || option->get_items_expected_max() == 0) {
        if (option != nullptr && equals != std::string::npos) {
          error = name + " takes no value: " + Quoted(arg);
          return std::nullopt;
        }
        args.push_back(arg);
      } else if (!addValued(option,
                            equals == std::string::npos
                                ? std::nullopt
                                : std::optional<std::string>(arg.substr(equals + 1)),
                            i)) {
        return std::nullopt;
      }
      continue;
    }
    if (arg.size() < 2 || arg.front() != '-') {
      args.push_back(arg);
      continue;
    }
    // Short flags, then perhaps one option that takes a value: the rest of
    // the argument, or the next one.
    std::vector<std::string> flags;
    const CLI::Option* valued = nullptr;
    std::size_t at = 1;
    for (; at < arg.size() && valued == nullptr; ++at) {
      const CLI::Option* option = app.get_option_no_throw(std::string{'-', arg[at]});
      if (option == nullptr) break;
      if (option->get_items_expected_max() != 0) valued = option;
      if (valued == nullptr) flags.push_back({'-', arg[at]});
    }
    if (valued == nullptr && at < arg.size()) {
      args.push_back(arg);  // a letter that is no option: the parser leaves it over
      continue;
    }
    args.insert(args.end(), flags.begin(), flags.end());
    if (valued != nullptr &&
        !addValued(valued,
                   at < arg.size() ? std::optional<std::string>(arg.substr(at)) : std::nullopt,
                   i)) {
      return std::nullopt;
    }
  }
  std::reverse(args.begin(), args.end());
  return args;
}

std::string Joined(const std::vector<std::string>& words, std::size_t from,
                   std::string (*shown)(std::string_view)) {
  std::string out;
  for (std::size_t i = from; i < words.size(); ++i)
    out += (out.empty() ? "" : " ") + shown(words[i]);
  return out;
}

bool IsOption(const std::string& arg) { return arg.size() > 1 && arg.front() == '-'; }

// The word file operand among what the parser left over (`rest`, in the
// order typed), into `operand`; false, with one line in `error`, when the
// rest holds an option the parser does not know or more than one operand.
bool TakeOperand(const std::vector<std::string>& rest, std::optional<std::string>& operand,
                 std::string& error) {
  const auto endOfOptions = std::find(rest.begin(), rest.end(), "--");
  const auto unknown = std::find_if(rest.begin(), endOfOptions, IsOption);
  if (unknown != endOfOptions) {
    // What follows an unknown option may be its value: named with it.
    const auto from = static_cast<std::size_t>(unknown - rest.begin());
    error = std::string(rest.size() - from > 1 ? "The following arguments were not expected: "
                                               : "The following argument was not expected: ") +
            Joined(rest, from, WithoutControls);
    return false;
  }
  std::vector<std::string> operands(rest.begin(), endOfOptions);
  if (endOfOptions != rest.end()) operands.insert(operands.end(), endOfOptions + 1, rest.end());
  if (operands.size() > 1) {
    error = "more than one word file named: " + Joined(operands, 0, Quoted);
    return false;
  }
  if (!operands.empty()) operand = operands.front();
  return true;
}

std::string VersionText() { return "rugo " RUGO_VERSION "\n" RUGO_VERSION_NOTICE; }

}  // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& typed) {
  ParsedCommandLine parsed;
  std::string& error = parsed.usageError;
  CLI::App app{
      "Make up crude Russian phrases from the word file FILE, as Ругоплет does,\n"
      "list its sizes, or check it for mistakes. With no FILE, read rugo.ini beside\n"
      "rugo; when FILE is -, read standard input.",
      "rugo"};
  app.formatter(std::make_shared<HelpFormatter>("[FILE]"));
  app.get_formatter()->column_width(20);
  app.option_defaults()->group(
      "Mandatory arguments to long options are mandatory for short options too.");
  app.footer(kHelpEnd);
  // Operands and unknown options are left over, in the order typed, and
  // sorted out below: the parser's own message names them in reverse.
  app.allow_extras();

  // Numbers are taken as typed and read as decimal below: the library's own
  // conversion takes 010 for octal and 0x10 for hexadecimal.
  std::string file;
  std::string sizeText;
  std::string countText;
  std::string seedText;
  bool all = false;
  bool list = false;
  bool check = false;
  auto* sizeOption =
      app.add_option("-s,--size", sizeText, "size number, 0 as with no size selected (default 1)")
          ->type_name("K");
  auto* countOption = app.add_option("-n,--count", countText,
                                     "how many phrases (default 1); with --all, the most it\n"
                                     "prints (default " +
                                         std::to_string(kAllLimit) + ")")
                          ->type_name("N");
  auto* seedOption = app.add_option("--seed", seedText,
                                    "seed, 0 ... 4294967295, for the phrases that Ругоплет makes\n"
                                    "after a start-up in second S since 1970 (default: a new one\n"
                                    "each run)")
                         ->type_name("S");
  auto* allFlag = app.add_flag("-a,--all", all, "print every phrase of the size, in pick order");
  auto* listFlag =
      app.add_flag("-l,--list", list, "list the sizes: number, tab, name, tab, number of phrases");
  auto* checkFlag = app.add_flag("-c,--check", check, "report mistakes in the word file");
  auto* fileOption =
      app.add_option("-f,--file", file, "read the word file FILE, as the operand does")
          ->type_name("FILE");
  app.set_help_flag("-h,--help", "display this help and exit");
  app.set_version_flag("--version", VersionText(), "output version information and exit");

  Request request;
  auto args = ParserArguments(app, typed, error);
  if (!args) return parsed;
  try {
    app.parse(*args);
  } catch (const CLI::CallForHelp&) {
    request.action = Action::kHelp;
    request.text = app.help();
    parsed.request = request;
    return parsed;
  } catch (const CLI::CallForVersion& e) {
    request.action = Action::kVersion;
    request.text = e.what() + std::string("\n");
    parsed.request = request;
    return parsed;
  } catch (const CLI::ParseError& e) {
    error = WithoutControls(e.what());
    return parsed;
  }
  std::optional<std::string> operand;
  if (!TakeOperand(app.remaining(), operand, error)) return parsed;

  const CLI::Option* action = nullptr;
  for (const CLI::Option* flag : {listFlag, checkFlag, allFlag}) {
    if (flag->count() == 0) continue;
    if (action != nullptr) {
      error = action->get_name() + " and " + flag->get_name() + " cannot be used together";
      return parsed;
    }
    action = flag;
  }
  if (action != nullptr) {
    for (const auto* option : {sizeOption, countOption, seedOption}) {
      const bool allowed = action == allFlag && option != seedOption;
      if (option->count() > 0 && !allowed) {
        error = option->get_name() + " cannot be used with " + action->get_name();
        return parsed;
      }
    }
  }
  request.action = action == listFlag    ? Action::kListSizes
                   : action == checkFlag ? Action::kCheck
                   : action == allFlag   ? Action::kEveryPhrase
                                         : Action::kPhrases;
  auto number = [&](const CLI::Option* option, const std::string& text, std::int64_t least,
                    std::int64_t most, auto& value) {
    if (option->count() == 0) return true;
    const auto read = DecimalOption(option->get_name(), text, least, most, error);
    if (read) value = static_cast<std::remove_reference_t<decltype(value)>>(*read);
    return read.has_value();
  };
  request.count = action == allFlag ? kAllLimit : 1;
  std::uint32_t seed = 0;
  if (!number(sizeOption, sizeText, std::numeric_limits<std::int32_t>::min(),
              std::numeric_limits<std::int32_t>::max(), request.size) ||
      !number(countOption, countText, 0, std::numeric_limits<std::int64_t>::max(), request.count) ||
      !number(seedOption, seedText, 0, std::numeric_limits<std::uint32_t>::max(), seed)) {
    return parsed;
  }
  if (seedOption->count() > 0) request.seed = seed;

  if (fileOption->count() > 0) {
    if (file.empty()) {
      error = "--file '' is empty: give a path, or - for standard input";
      return parsed;
    }
    if (operand) {
      error = "--file " + Quoted(file) + " and the word file " + Quoted(*operand) +
              " cannot be used together";
      return parsed;
    }
    request.wordFile = file;
  } else if (operand) {
    if (operand->empty()) {
      error = "word file name '' is empty: give a path, or - for standard input";
      return parsed;
    }
    request.wordFile = operand;
  }
  parsed.request = request;
  return parsed;
}

}  // namespace rugo

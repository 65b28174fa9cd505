// rugo's command line: what it asks for, or why it cannot be carried out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rugo {

// The most phrases --all prints when --count does not allow more.
inline constexpr std::int64_t kAllLimit = 10000;

enum class Action {
  kPhrases,      // --count phrases picked at random
  kEveryPhrase,  // --all
  kListSizes,    // --list
  kCheck,        // --check
  kHelp,         // --help: `text` is the help
  kVersion,      // --version: `text` is the version, copyright and licence
};

struct Request {
  Action action = Action::kPhrases;
  // The word file as named by --file or the operand ("-" for standard
  // input); nullopt for rugo.ini beside rugo.
  std::optional<std::string> wordFile;
  std::int32_t size = 1;
  // How many phrases; for --all, the most it prints.
  std::int64_t count = 1;
  // nullopt when --seed is not given: every run then takes a fresh seed.
  std::optional<std::uint32_t> seed;
  std::string text;  // what --help and --version print
};

// A Request, or `usageError`: one line that says what is wrong with the
// command line (control characters escaped), for "rugo: ...".
struct ParsedCommandLine {
  std::optional<Request> request;
  std::string usageError;
};

// Reads the arguments after the program name. Options, in any order, long
// or short: --file/-f FILE, --size/-s K, --count/-n N, --seed S, --all/-a,
// --list/-l, --check/-c, --help/-h, --version; short flags may be joined
// (-cf FILE, -n5). A value is the next argument whatever it starts with, or
// follows "=" ("--size=" is the empty size); numbers are decimal only; an
// option that takes a value is given at most once. At most one operand, the
// word file, and not together with --file. Everything after "--" is an
// operand.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

}  // namespace rugo

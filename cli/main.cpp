// rugo: the program's phrases in a terminal, its size list, and a checker
// for word files.
#include <CLI/CLI.hpp>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <limits>
#include <new>
#include <optional>
#include <string>

#include "cli/CommandLine.h"
#include "cli/DecimalOption.h"
#include "cli/ExecutableFolder.h"
#include "cli/Quoting.h"
#include "cli/SizePicks.h"
#include "cli/StandardInput.h"
#include "cli/WordFileCheck.h"
#include "engine/FileSystem.h"
#include "engine/IniFile.h"
#include "engine/IntConvert.h"
#include "engine/PhraseComposer.h"

#ifdef _WIN32
#include "cli/WindowsEntry.h"
#endif

namespace {

constexpr int kExitFindings = 1;
constexpr int kExitError = 2;

// The most phrases --all prints when --count does not allow more.
constexpr std::int64_t kAllLimit = 10000;

int Fail(const std::string& message) {
  std::cerr << "rugo: " << message << '\n';
  return kExitError;
}

// A command line that cannot be carried out: what is wrong, then where the
// options are told.
int FailUsage(const std::string& message) {
  std::cerr << "rugo: " << message << "\nTry 'rugo --help'.\n";
  return kExitError;
}

void Warn(const std::string& message) { std::cerr << "rugo: warning: " << message << '\n'; }

// The word file named on the command line, or found beside rugo.
struct WordFileName {
  std::string path;  // empty for standard input
  // As messages name it.
  std::string Shown() const {
    return path.empty() ? "the word file on standard input" : "word file " + rugo::Quoted(path);
  }
  // As FILE:LINE: lines start.
  std::string Prefix() const {
    return path.empty() ? "(standard input)" : rugo::QuotedIfNeeded(path);
  }
};

int TooLargeForMemory(const WordFileName& file) {
  return Fail(file.Shown() + " is too large for memory");
}

int CannotRead(const WordFileName& file, const std::string& why) {
  if (why == rugo::kTooLargeForMemory) return TooLargeForMemory(file);
  if (why == rugo::kKeptChanging) return Fail(file.Shown() + " " + why);
  return Fail("cannot read " + file.Shown() + ": " + why);
}

// rugo.ini beside the real executable, as the program looks for it; empty,
// with the reason, when rugo cannot tell where it is.
std::string DefaultWordFile(const char* argv0, std::string& whyNot) {
  const std::filesystem::path folder = rugo::ExecutableFolder(argv0, whyNot);
  if (folder.empty()) return {};
#ifdef _WIN32
  // Paths are UTF-8 inside rugo; a plain std::string of a path would be in
  // the ANSI code page, which cannot hold every name.
  const std::u8string beside = (folder / u8"rugo.ini").u8string();
  return std::string(beside.begin(), beside.end());
#else
  return (folder / "rugo.ini").string();
#endif
}

int Finish() {
  std::cout.flush();
  if (!std::cout) return Fail("cannot write to standard output");
  return 0;
}

// Says when the program would never show phrases of `size`, or only empty
// ones: the size is outside its size list, or has no slots.
void WarnAboutSize(const rugo::WordFileReader& reader, std::int32_t size) {
  const std::int64_t listed =
      std::min<std::int64_t>(reader.ReadInteger("config", "count", 0), rugo::kMaxSizeNames);
  const bool noSlots = reader.ReadInteger(rugo::IntToStr(size), "count", 0) <= 0;
  // Size 0 is the one the program uses while no size is selected.
  const bool outside = size != 0 && (size < 1 || size > listed);
  if (!outside && !noSlots) return;
  std::string message = "size " + rugo::IntToStr(size);
  if (outside) {
    message += listed <= 0 ? " is not in the size list (it is empty)"
                           : " is not in the size list (1 ... " + rugo::IntToStr(listed) + ")";
  }
  if (noSlots)
    message += std::string(outside ? " and" : "") + " has no slots: its phrases are empty";
  Warn(message);
}

int PrintPhrases(const rugo::WordFileReader& reader, std::int32_t size, std::int64_t count,
                 std::uint32_t seed) {
  rugo::RandomSource random;
  random.SeedRandom(seed);
  for (std::int64_t i = 0; i < count && std::cout; ++i) {
    std::cout << rugo::ComposePhrase(reader, size, random) << '\n';
  }
  return Finish();
}

int PrintEveryPhrase(const rugo::WordFileReader& reader, std::int32_t size, std::int64_t limit) {
  const rugo::SizeSlots slots = rugo::SlotsOf(reader, size);
  const rugo::PickCount picks = rugo::CountPicks(slots);
  if (!picks.exact || *picks.exact > static_cast<std::uint64_t>(limit)) {
    const std::string has = "size " + rugo::IntToStr(size) + " has " + picks.Text() + " phrases";
    if (!picks.exact ||
        *picks.exact > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return Fail(has + ", more than --all can print");
    }
    return Fail(has + ", more than " + rugo::IntToStr(limit) + ": --count " + picks.Text() +
                " prints them all");
  }
  rugo::ForEachPhrase(reader, slots, [](const std::string& phrase) {
    std::cout << phrase << '\n';
    return static_cast<bool>(std::cout);
  });
  return Finish();
}

int PrintSizes(const rugo::WordFileReader& reader) {
  std::int32_t number = 0;
  for (const std::string& name : rugo::LoadSizeNames(reader)) {
    ++number;
    std::cout << number << '\t' << rugo::WithoutControls(name) << '\t'
              << rugo::CountPicks(rugo::SlotsOf(reader, number)).Text() << '\n';
  }
  return Finish();
}

// The word file's bytes, read once while it held still: every answer of a
// run comes from the file as it was then, with no look at the file per
// read. nullopt, with the reason, when it cannot be read or kept changing.
std::optional<rugo::FileBytes> ReadWordFile(const WordFileName& file, std::string& whyNot) {
  if (file.path.empty()) return rugo::ReadStandardInput(whyNot);
  auto contents = rugo::ReadSteadily(file.path, &whyNot);
  if (!contents) return std::nullopt;
  return std::move(contents->bytes);
}

int Check(const WordFileName& file) {
  std::string why;
  std::optional<rugo::FileBytes> bytes = ReadWordFile(file, why);
  if (!bytes) return CannotRead(file, why);
  // Each finding is printed as soon as it is found.
  const std::string prefix = file.Prefix();
  std::size_t findings = 0;
  rugo::CheckWordFile(std::move(*bytes), [&](const rugo::Finding& finding) {
    ++findings;
    std::cout << prefix << ':' << finding.line
              << ": warning: " << rugo::WithoutControls(finding.message) << '\n';
  });
  const int status = Finish();
  return status != 0 ? status : (findings == 0 ? 0 : kExitFindings);
}

int Run(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  CLI::App app{"Makes up crude Russian phrases from a word file, as Ругоплет does.", "rugo"};
  app.set_version_flag("--version", "rugo " RUGO_VERSION, "Print the version and exit");
  app.set_help_flag("-h,--help", "Print this help and exit");
  app.get_formatter()->column_width(18);

  // Numbers are taken as typed and read as decimal below: the library's own
  // conversion takes 010 for octal and 0x10 for hexadecimal.
  std::string file;
  std::string sizeText;
  std::string countText;
  std::string seedText;
  bool list = false;
  bool check = false;
  bool all = false;
  auto* fileOption =
      app.add_option("--file", file,
                     "Word file, - for standard input (default: rugo.ini beside rugo)")
          ->type_name("PATH");
  auto* sizeOption =
      app.add_option("--size", sizeText, "Size number, 0 as with no size selected (default 1)")
          ->type_name("K");
  auto* countOption =
      app.add_option("--count", countText,
                     "How many phrases (default 1); with --all, the most it prints (default " +
                         std::to_string(kAllLimit) + ")")
          ->type_name("N");
  auto* seedOption =
      app.add_option("--seed", seedText, "Seed, 0 ... 4294967295 (default: the clock)")
          ->type_name("S");
  auto* listFlag =
      app.add_flag("--list", list, "List the sizes: number, tab, name, tab, number of phrases");
  auto* allFlag = app.add_flag("--all", all, "Print every phrase of the size, in pick order");
  auto* checkFlag = app.add_flag("--check", check, "Report mistakes in the word file");

  std::string error;
  auto args = rugo::ParserArguments(app, argc, argv, error);
  if (!args) return FailUsage(error);
  try {
    app.parse(*args);
  } catch (const CLI::Success& e) {
    app.exit(e);  // --help, --version
    return Finish();
  } catch (const CLI::ParseError& e) {
    return FailUsage(rugo::WithoutControls(e.what()));
  }
  const CLI::Option* action = nullptr;
  for (const auto* flag : {listFlag, checkFlag, allFlag}) {
    if (flag->count() == 0) continue;
    if (action != nullptr) {
      return FailUsage(action->get_name() + " and " + flag->get_name() +
                       " cannot be used together");
    }
    action = flag;
  }
  if (action != nullptr) {
    for (const auto* option : {sizeOption, countOption, seedOption}) {
      const bool allowed = action == allFlag && option != seedOption;
      if (option->count() > 0 && !allowed) {
        return FailUsage(option->get_name() + " cannot be used with " + action->get_name());
      }
    }
  }
  auto number = [&](const CLI::Option* option, const std::string& typed, std::int64_t least,
                    std::int64_t most, std::int64_t unset) -> std::optional<std::int64_t> {
    if (option->count() == 0) return unset;
    return rugo::DecimalOption(option->get_name(), typed, least, most, error);
  };
  const auto size = number(sizeOption, sizeText, std::numeric_limits<std::int32_t>::min(),
                           std::numeric_limits<std::int32_t>::max(), 1);
  const auto count = number(countOption, countText, 0, std::numeric_limits<std::int64_t>::max(),
                            all ? kAllLimit : 1);
  const auto seed =
      number(seedOption, seedText, 0, std::numeric_limits<std::uint32_t>::max(), rugo::ClockSeed());
  if (!size || !count || !seed) return FailUsage(error);
  if (fileOption->count() > 0 && file.empty()) {
    return FailUsage("--file '' is empty: give a path, or - for standard input");
  }

  WordFileName name;
  if (file != "-") {
    std::string why;
    name.path = file.empty() ? DefaultWordFile(argv[0], why) : file;
    if (name.path.empty()) {
      return Fail("cannot find rugo.ini beside rugo: " + why + "; name a word file with --file");
    }
  }
  try {
    if (check) return Check(name);
    std::string why;
    std::optional<rugo::FileBytes> bytes = ReadWordFile(name, why);
    if (!bytes) return CannotRead(name, why);
    const rugo::WordFileInMemory reader(std::move(*bytes));
    if (list) return PrintSizes(reader);
    const auto sizeNumber = static_cast<std::int32_t>(*size);
    WarnAboutSize(reader, sizeNumber);
    if (all) return PrintEveryPhrase(reader, sizeNumber, *count);
    return PrintPhrases(reader, sizeNumber, *count, static_cast<std::uint32_t>(*seed));
  } catch (const std::bad_alloc&) {
    // The bytes of standard input, or what reading or checking a file's
    // bytes takes (the UTF-8 form of a UTF-16 file, say), did not fit.
    return TooLargeForMemory(name);
  }
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  rugo::cli::WindowsEntry entry;
  argc = entry.argc();
  argv = entry.argv();
#endif
  try {
    return Run(argc, argv);
  } catch (const std::exception& error) {
    // Anything else that escapes: one line and the error status, as for any
    // failure.
    return Fail(rugo::WithoutControls(error.what()));
  }
}

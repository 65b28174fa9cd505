// rugo: the program's phrases in a terminal, its size list, and a checker
// for word files.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <limits>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/ExecutableFolder.h"
#include "cli/FreshSeed.h"
#include "cli/LinkedFile.h"
#include "cli/Quoting.h"
#include "cli/SizePicks.h"
#include "cli/StandardInput.h"
#include "cli/Terminal.h"
#include "cli/WordFileCheck.h"
#include "engine/FileSystem.h"
#include "engine/IntConvert.h"
#include "engine/PhraseComposer.h"
#include "engine/WordFileInMemory.h"

#ifdef _WIN32
#include "cli/WindowsEntry.h"
#endif

namespace {

constexpr int kExitFindings = 1;
constexpr int kExitError = 2;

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

// rugo.ini beside the real executable, as the program looks for it; named by
// the file it links to when it is a link (the package's is one, to the
// /etc/rugoplet/rugo.ini that the user edits). Empty, with the reason, when
// rugo cannot tell where it is.
std::string DefaultWordFile(const char* argv0, std::string& whyNot) {
  const std::filesystem::path folder = rugo::ExecutableFolder(argv0, whyNot);
  if (folder.empty()) return {};
  const std::filesystem::path beside = rugo::LinkedFile(folder / u8"rugo.ini");
#ifdef _WIN32
  // Paths are UTF-8 inside rugo; a plain std::string of a path would be in
  // the ANSI code page, which cannot hold every name.
  const std::u8string name = beside.u8string();
  return std::string(name.begin(), name.end());
#else
  return beside.string();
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

// Writes phrases one a line: to a terminal with their control characters
// escaped, so that no fragment can clear the screen or retitle the window;
// to a file or pipe as their bytes.
class PhraseOut {
 public:
  explicit PhraseOut(bool terminal) : terminal_(terminal) {}
  // False once standard output has failed.
  bool Write(const std::string& phrase) const {
    std::cout << (terminal_ ? rugo::PhraseForTerminal(phrase) : phrase) << '\n';
    return static_cast<bool>(std::cout);
  }

 private:
  bool terminal_;
};

int PrintPhrases(const rugo::WordFileReader& reader, std::int32_t size, std::int64_t count,
                 std::uint32_t seed, const PhraseOut& out) {
  rugo::RandomSource random;
  random.SeedRandom(seed);
  for (std::int64_t i = 0; i < count; ++i) {
    if (!out.Write(rugo::ComposePhrase(reader, size, random))) break;
  }
  return Finish();
}

int PrintEveryPhrase(const rugo::WordFileReader& reader, std::int32_t size, std::int64_t limit,
                     const PhraseOut& out) {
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
  rugo::ForEachPhrase(reader, slots, [&](const std::string& phrase) { return out.Write(phrase); });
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
  // Each finding is printed as the check gives it, in line order.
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

// What the command line asks for, carried out.
int Carry(const rugo::Request& request, const char* argv0) {
  using rugo::Action;
  if (request.action == Action::kHelp || request.action == Action::kVersion) {
    std::cout << request.text;
    return Finish();
  }
  WordFileName name;
  if (request.wordFile != "-") {
    std::string why;
    name.path = request.wordFile ? *request.wordFile : DefaultWordFile(argv0, why);
    if (name.path.empty()) {
      return Fail("cannot find rugo.ini beside rugo: " + why + "; name a word file with --file");
    }
  }
  try {
    if (request.action == Action::kCheck) return Check(name);
    std::string why;
    std::optional<rugo::FileBytes> bytes = ReadWordFile(name, why);
    if (!bytes) return CannotRead(name, why);
    const rugo::WordFileInMemory reader(std::move(*bytes));
    if (request.action == Action::kListSizes) return PrintSizes(reader);
    WarnAboutSize(reader, request.size);
    const PhraseOut out(rugo::StandardOutputIsTerminal());
    if (request.action == Action::kEveryPhrase) {
      return PrintEveryPhrase(reader, request.size, request.count, out);
    }
    return PrintPhrases(reader, request.size, request.count,
                        request.seed ? *request.seed : rugo::FreshSeed(), out);
  } catch (const std::bad_alloc&) {
    // The bytes of standard input, or what reading or checking a file's
    // bytes takes (the UTF-8 form of a UTF-16 file, say), did not fit.
    return TooLargeForMemory(name);
  }
}

int Run(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const rugo::ParsedCommandLine parsed =
      rugo::ParseCommandLine(std::vector<std::string>(argv + std::min(argc, 1), argv + argc));
  if (!parsed.request) return FailUsage(parsed.usageError);
  return Carry(*parsed.request, argv[0]);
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

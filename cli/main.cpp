// rugo: the program's phrases in a terminal, its size list, and a checker
// for word files.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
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
#include "cli/Messages.h"
#include "cli/Quoting.h"
#include "cli/SizePicks.h"
#include "cli/StandardInput.h"
#include "cli/Terminal.h"
#include "cli/WordFileCheck.h"
#include "engine/FileSystem.h"
#include "engine/IntConvert.h"
#include "engine/PhraseComposer.h"
#include "engine/WordFileInMemory.h"
#include "engine/WordFileLocation.h"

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
  std::cerr << "rugo: " << message << '\n'
            << rugo::Tr("Try 'rugo --help' for more information.") << '\n';
  return kExitError;
}

void Warn(const std::string& message) {
  std::cerr << rugo::Filled(rugo::Tr("rugo: warning: %s"), {message}) << '\n';
}

// Reasons that the engine gives in words of its own rather than the
// system's, for the catalogue.
[[maybe_unused]] constexpr const char* kEngineReasons[] = {
    rugo::TrLater("Not a regular file"),
    rugo::TrLater("The file is open in another program"),
    rugo::TrLater("File too large for memory"),
};

// The C library's reasons for the errors that the engine and rugo report.
// glibc says them in the locale's language itself; rugo.exe's C library
// speaks English only, and takes them from the catalogue.
[[maybe_unused]] constexpr const char* kLibraryReasons[] = {
    rugo::TrLater("No such file or directory"),
    rugo::TrLater("Permission denied"),
    rugo::TrLater("Is a directory"),
    rugo::TrLater("Cannot allocate memory"),
    rugo::TrLater("Too many open files"),
    rugo::TrLater("Input/output error"),
    rugo::TrLater("Bad file descriptor"),
    rugo::TrLater("No space left on device"),
    rugo::TrLater("Broken pipe"),
    rugo::TrLater("Invalid argument"),
};

// The word file named on the command line, or found beside rugo.
struct WordFileName {
  std::string path;  // empty for standard input
  // As messages name it.
  std::string Shown() const {
    return path.empty() ? rugo::Tr("the word file on standard input")
                        : rugo::Filled(rugo::Tr("word file %s"), {rugo::Quoted(path)});
  }
  // As FILE:LINE: lines start.
  std::string Prefix() const {
    return path.empty() ? rugo::Tr("(standard input)") : rugo::QuotedIfNeeded(path);
  }
};

int TooLargeForMemory(const WordFileName& file) {
  return Fail(rugo::Filled(rugo::Tr("%s is too large for memory"), {file.Shown()}));
}

int CannotRead(const WordFileName& file, const std::string& why) {
  if (why == rugo::kTooLargeForMemory) return TooLargeForMemory(file);
  if (why == rugo::kKeptChanging) {
    return Fail(rugo::Filled(rugo::Tr("%s kept changing while it was read"), {file.Shown()}));
  }
  return Fail(rugo::Filled(rugo::Tr("cannot read %s: %s"), {file.Shown(), rugo::Tr(why.c_str())}));
}

// The real executable's folder with a separator at its end, as UTF-8 on
// Windows (a plain std::string of a path there would be in the ANSI code
// page, which cannot hold every name); empty, with the reason, when rugo
// cannot tell where it is.
std::string ProgramFolder(const char* argv0, std::string& whyNot) {
  const std::filesystem::path folder = rugo::ExecutableFolder(argv0, whyNot);
  if (folder.empty()) return {};
  const std::u8string text = (folder / u8"").u8string();
  return std::string(text.begin(), text.end());
}

// The word file that rugo reads when none is named, for a rugo in `folder`
// (as ProgramFolder gives it); named by the file it links to when it is a
// link (the package's is one, to the /etc/rugoplet/rugo.ini that the user
// edits).
std::string DefaultWordFile(const std::string& folder) {
  const std::string found = rugo::WordFileFor(folder);
  const std::u8string name =
      rugo::LinkedFile(std::filesystem::path(std::u8string(found.begin(), found.end()))).u8string();
  return std::string(name.begin(), name.end());
}

// Standard output failed: says why, as the system gave it (`error`, an
// errno value, 0 when unknown).
int WriteError(int error) {
  if (error == 0) return Fail(rugo::Tr("write error"));
  return Fail(rugo::Filled(rugo::Tr("write error: %s"), {rugo::Tr(std::strerror(error))}));
}

// Flushes standard output; `error` as for WriteError when it failed before.
// Output is written with errno cleared first, so that it says why it failed.
int Finish(int error = 0) {
  if (!std::cout) return WriteError(error != 0 ? error : errno);
  errno = 0;
  std::cout.flush();
  if (!std::cout) return WriteError(errno);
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
  const std::string number = rugo::IntToStr(size);
  const std::string range = "1 ... " + rugo::IntToStr(listed);
  if (outside && noSlots) {
    Warn(listed <= 0 ? rugo::Filled(rugo::Tr("size %s is not in the size list (it is empty) and "
                                             "has no slots: its phrases are empty"),
                                    {number})
                     : rugo::Filled(rugo::Tr("size %s is not in the size list (%s) and has no "
                                             "slots: its phrases are empty"),
                                    {number, range}));
  } else if (outside) {
    Warn(listed <= 0
             ? rugo::Filled(rugo::Tr("size %s is not in the size list (it is empty)"), {number})
             : rugo::Filled(rugo::Tr("size %s is not in the size list (%s)"), {number, range}));
  } else {
    Warn(rugo::Filled(rugo::Tr("size %s has no slots: its phrases are empty"), {number}));
  }
}

// Writes phrases one a line: to a terminal with their control characters
// escaped, so that no fragment can clear the screen or retitle the window;
// to a file or pipe as their bytes.
class PhraseOut {
 public:
  explicit PhraseOut(bool terminal) : terminal_(terminal) {}
  // False once standard output has failed.
  bool Write(const std::string& phrase) {
    errno = 0;
    std::cout << (terminal_ ? rugo::PhraseForTerminal(phrase) : phrase) << '\n';
    if (!std::cout) error_ = errno;
    return static_cast<bool>(std::cout);
  }
  // Why standard output failed, as an errno value; 0 when unknown.
  int Error() const { return error_; }

 private:
  bool terminal_;
  int error_ = 0;
};

int PrintPhrases(const rugo::WordFileReader& reader, std::int32_t size, std::int64_t count,
                 std::uint32_t seed, PhraseOut& out) {
  rugo::RandomSource random;
  random.SeedRandom(seed);
  for (std::int64_t i = 0; i < count; ++i) {
    if (!out.Write(rugo::ComposePhrase(reader, size, random))) break;
  }
  return Finish(out.Error());
}

int PrintEveryPhrase(const rugo::WordFileReader& reader, std::int32_t size, std::int64_t limit,
                     PhraseOut& out) {
  const rugo::SizeSlots slots = rugo::SlotsOf(reader, size);
  const rugo::PickCount picks = rugo::CountPicks(slots);
  if (!picks.exact || *picks.exact > static_cast<std::uint64_t>(limit)) {
    const std::string number = rugo::IntToStr(size);
    if (!picks.exact ||
        *picks.exact > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return Fail(rugo::Filled(rugo::Tr("size %s has %s phrases, more than --all can print"),
                               {number, picks.Text()}));
    }
    return Fail(
        rugo::Filled(rugo::Tr("size %s has %s phrases, more than %s: --count %s prints them all"),
                     {number, picks.Text(), rugo::IntToStr(limit), picks.Text()}));
  }
  rugo::ForEachPhrase(reader, slots, [&](const std::string& phrase) { return out.Write(phrase); });
  return Finish(out.Error());
}

int PrintSizes(const rugo::WordFileReader& reader) {
  errno = 0;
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
  errno = 0;
  rugo::CheckWordFile(std::move(*bytes), [&](const rugo::Finding& finding) {
    ++findings;
    std::cout << prefix << ':' << finding.line << ": "
              << rugo::Filled(rugo::Tr("warning: %s"), {rugo::WithoutControls(finding.message)})
              << '\n';
  });
  const int status = Finish();
  return status != 0 ? status : (findings == 0 ? 0 : kExitFindings);
}

// What the command line asks for, carried out.
int Carry(const rugo::Request& request, const char* argv0) {
  using rugo::Action;
  if (request.action == Action::kHelp || request.action == Action::kVersion) {
    errno = 0;
    std::cout << request.text;
    return Finish();
  }
  WordFileName name;
  if (request.wordFile != "-") {
    if (request.wordFile) {
      name.path = *request.wordFile;
    } else {
      std::string why;
      const std::string folder = ProgramFolder(argv0, why);
      if (folder.empty()) {
        return Fail(rugo::Filled(
            rugo::Tr("cannot tell where rugo.ini is: %s; name a word file with --file"),
            {rugo::Tr(why.c_str())}));
      }
      name.path = DefaultWordFile(folder);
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
    PhraseOut out(rugo::StandardOutputIsTerminal());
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
  {
    std::string ignored;
    const std::string folder = ProgramFolder(argc > 0 ? argv[0] : nullptr, ignored);
    rugo::UseUserLanguage(folder);
  }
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

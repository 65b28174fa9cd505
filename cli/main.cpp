// rugo: the program's phrases in a terminal, its size list, and a checker
// for word files.
#include <CLI/CLI.hpp>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include "cli/WordFileCheck.h"
#include "engine/FileState.h"
#include "engine/IniFile.h"
#include "engine/PhraseComposer.h"

namespace {

constexpr int kExitFindings = 1;
constexpr int kExitError = 2;

int Fail(const std::string& message) {
  std::cerr << "rugo: " << message << '\n';
  return kExitError;
}

int CannotRead(const std::string& path, const std::string& why) {
  return Fail("cannot read word file '" + path + "': " + why);
}

// rugo.ini beside the real executable, as the program looks for it.
std::string DefaultWordFile(const char* argv0) {
  std::filesystem::path executable = rugo::ExecutablePath();
  if (executable.empty()) executable = argv0;
  return (executable.parent_path() / "rugo.ini").string();
}

int Finish() {
  std::cout.flush();
  if (!std::cout) return Fail("cannot write to standard output");
  return 0;
}

int PrintPhrases(const rugo::TIniFile& reader, std::int32_t size, std::int64_t count,
                 std::uint32_t seed) {
  rugo::RandomSource random;
  random.SeedRandom(seed);
  for (std::int64_t i = 0; i < count && std::cout; ++i) {
    std::cout << rugo::ComposePhrase(reader, size, random) << '\n';
  }
  return Finish();
}

int PrintSizes(const rugo::TIniFile& reader) {
  std::int64_t number = 0;
  for (const std::string& name : rugo::LoadSizeNames(reader)) {
    std::cout << ++number << '\t' << name << '\n';
  }
  return Finish();
}

int Check(const std::string& path) {
  std::string why;
  auto contents = rugo::ReadWholeFile(path, &why);
  if (!contents) return CannotRead(path, why);
  // Each finding is printed as soon as it is found.
  std::size_t findings = 0;
  rugo::CheckWordFile(std::move(contents->bytes), [&](const rugo::Finding& finding) {
    ++findings;
    std::cout << path << ':' << finding.line << ": warning: " << finding.message << '\n';
  });
  const int status = Finish();
  return status != 0 ? status : (findings == 0 ? 0 : kExitFindings);
}

int Run(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  CLI::App app{"Makes up crude Russian phrases from a word file, as Ругоплет does.", "rugo"};
  app.set_version_flag("--version", RUGO_VERSION, "Print the version and exit");
  app.set_help_flag("-h,--help", "Print this help and exit");
  app.get_formatter()->column_width(18);

  std::string file;
  std::int32_t size = 1;
  std::int64_t count = 1;
  std::uint32_t seed = 0;
  bool list = false;
  bool check = false;
  app.add_option("--file", file, "Word file (default: rugo.ini beside rugo)")->type_name("PATH");
  auto* sizeOption =
      app.add_option("--size", size, "Size number, 0 as with no size selected (default 1)")
          ->type_name("K");
  auto* countOption =
      app.add_option("--count", count, "How many phrases (default 1)")->type_name("N");
  auto* seedOption =
      app.add_option("--seed", seed, "Seed, 0 ... 4294967295 (default: the clock)")->type_name("S");
  auto* listFlag = app.add_flag("--list", list, "List the sizes: number, tab, name");
  auto* checkFlag = app.add_flag("--check", check, "Report mistakes in the word file");

  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {
    return app.exit(e);  // --help, --version
  } catch (const CLI::ParseError& e) {
    return Fail(e.what());
  }
  if (list && check) return Fail("--list and --check cannot be used together");
  for (const auto* action : {listFlag, checkFlag}) {
    if (action->count() == 0) continue;
    for (const auto* option : {sizeOption, countOption, seedOption}) {
      if (option->count() > 0) {
        return Fail(option->get_name() + " cannot be used with " + action->get_name());
      }
    }
  }
  if (count < 0) return Fail("--count must be 0 or more, not " + std::to_string(count));

  const std::string path = file.empty() ? DefaultWordFile(argv[0]) : file;
  if (check) return Check(path);
  if (const std::string why = rugo::WhyUnreadable(path); !why.empty()) return CannotRead(path, why);
  const rugo::TIniFile reader(path);
  if (list) return PrintSizes(reader);
  return PrintPhrases(reader, size, count, seedOption->count() > 0 ? seed : rugo::ClockSeed());
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& error) {
    // Out of memory, say: one line and the error status, as for any failure.
    return Fail(error.what());
  }
}

// The cost of a press, on word files of 10 KB, 1 MB and 100 MB: unchanged
// between presses, unchanged but with a modification time set a day ahead,
// and right after a change (the file is read again). Each figure is printed
// against its reference from the same run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/WordFileMaker.h"
#include "engine/IniFile.h"
#include "engine/PhraseComposer.h"

namespace {

struct Fixture {
  std::string path;
  std::size_t bytes = 0;
  int sizes = 0;
};

std::filesystem::path g_folder;
std::map<std::size_t, Fixture> g_files;     // left alone
std::map<std::size_t, Fixture> g_changing;  // the same, for the runs that change them
Fixture g_datedAhead;  // the 1 MB file left alone, its modification time a day ahead

const std::vector<std::size_t> kBytes = {10'000, 1'000'000, 100'000'000};

void MakeFiles() {
  g_folder = std::filesystem::temp_directory_path() / ("rugo-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(g_folder);
  for (std::size_t bytes : kBytes) {
    const auto made = rugo::bench::MakeWordFile(bytes);
    for (auto* files : {&g_files, &g_changing}) {
      const std::string name = std::to_string(bytes) + (files == &g_files ? "" : "-changing");
      Fixture fixture{(g_folder / (name + ".ini")).string(), made.text.size(), made.sizes};
      std::ofstream(fixture.path, std::ios::binary) << made.text;
      (*files)[bytes] = fixture;
    }
  }
  // Its modification time set by hand a day ahead, as a copy from a machine
  // whose clock was wrong would have it: the file must still count as left
  // alone.
  g_datedAhead = g_files.at(1'000'000);
  g_datedAhead.path = (g_folder / "1000000-dated-ahead.ini").string();
  std::filesystem::copy_file(g_files.at(1'000'000).path, g_datedAhead.path);
  const auto dayAhead =
      std::filesystem::last_write_time(g_datedAhead.path) + std::chrono::hours(24);
  std::filesystem::last_write_time(g_datedAhead.path, dayAhead);
  // A file changed within the last two seconds is read again at every read;
  // the unchanged-file figures are for a file left alone.
  std::this_thread::sleep_for(std::chrono::milliseconds(2200));
}

// Presses on sizes of `file` drawn at random, all sizes pressed once
// beforehand.
void Press(benchmark::State& state, const Fixture& file) {
  const rugo::TIniFile ini(file.path);
  rugo::RandomSource random;
  random.SeedRandom(1);
  for (int k = 1; k <= file.sizes; ++k) rugo::ComposePhrase(*ini.Current(), k, random);
  std::vector<std::int32_t> order(4096);
  for (auto& k : order) k = 1 + random.Draw() % file.sizes;
  std::size_t i = 0;
  for ([[maybe_unused]] auto _ : state) {
    benchmark::DoNotOptimize(
        rugo::ComposePhrase(*ini.Current(), order[i++ % order.size()], random));
  }
  state.counters["loads"] = static_cast<double>(ini.LoadCount());
}

void BM_Press(benchmark::State& state) {
  Press(state, g_files.at(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_Press)->Arg(10'000)->Arg(1'000'000)->Arg(100'000'000)->Unit(benchmark::kMicrosecond);

void BM_PressDatedAhead(benchmark::State& state) { Press(state, g_datedAhead); }
BENCHMARK(BM_PressDatedAhead)->Unit(benchmark::kMicrosecond);

// Edits the file in place, keeping its size: its last byte (a line end)
// becomes a blank or a line end again. The next read must read and parse the
// file anew.
void Edit(const std::string& path) {
  static bool blank = false;
  blank = !blank;
  const int fd = open(path.c_str(), O_WRONLY);
  const char byte = blank ? ' ' : '\n';
  if (fd < 0 ||
      pwrite(fd, &byte, 1, static_cast<off_t>(std::filesystem::file_size(path) - 1)) != 1) {
    std::abort();
  }
  close(fd);
}

// The first read after a change: the whole file read, its encoding decided
// and the sections indexed as far as a fragment of the first size.
void BM_ReadAfterChange(benchmark::State& state) {
  const Fixture& file = g_changing.at(static_cast<std::size_t>(state.range(0)));
  const rugo::TIniFile ini(file.path);
  for ([[maybe_unused]] auto _ : state) {
    state.PauseTiming();
    Edit(file.path);
    state.ResumeTiming();
    benchmark::DoNotOptimize(ini.ReadString("1.1", "1", ""));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.bytes));
}
BENCHMARK(BM_ReadAfterChange)->Arg(1'000'000)->Arg(100'000'000)->Unit(benchmark::kMillisecond);

// A whole press after a change: within two seconds of a change every read
// of the press reads the file again.
void BM_PressAfterChange(benchmark::State& state) {
  const Fixture& file = g_changing.at(static_cast<std::size_t>(state.range(0)));
  const rugo::TIniFile ini(file.path);
  rugo::RandomSource random;
  random.SeedRandom(1);
  for ([[maybe_unused]] auto _ : state) {
    state.PauseTiming();
    Edit(file.path);
    state.ResumeTiming();
    benchmark::DoNotOptimize(rugo::ComposePhrase(*ini.Current(), 1, random));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.bytes));
}
BENCHMARK(BM_PressAfterChange)->Arg(1'000'000)->Arg(100'000'000)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's real time per iteration, in microseconds, by name:
// the median of its repetitions when it was repeated.
class Recorder : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type == Run::RT_Aggregate && !median) continue;
      const double toMicroseconds = run.time_unit == benchmark::kMillisecond  ? 1e3
                                    : run.time_unit == benchmark::kNanosecond ? 1e-3
                                                                              : 1.0;
      micros[run.run_name.str()] = run.GetAdjustedRealTime() * toMicroseconds;
    }
  }
  std::map<std::string, double> micros;
};

// Median throughput of `wc -l` on a file, in MB/s.
double WcThroughput(const Fixture& file) {
  std::vector<double> seconds;
  const std::string command = "wc -l '" + file.path + "' >/dev/null";
  for (int run = 0; run < 7; ++run) {
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) std::abort();
    seconds.push_back(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(seconds.begin(), seconds.end());
  return static_cast<double>(file.bytes) / 1e6 / seconds[seconds.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  MakeFiles();
  Recorder recorder;
  benchmark::RunSpecifiedBenchmarks(&recorder);

  // Figures of runs left out by --benchmark_filter print as nan.
  struct Times {
    const std::map<std::string, double>& micros;
    double at(const std::string& name) const {
      const auto found = micros.find(name);
      return found == micros.end() ? std::numeric_limits<double>::quiet_NaN() : found->second;
    }
  } t{recorder.micros};
  const double small = t.at("BM_Press/10000");
  const double large = t.at("BM_Press/100000000");
  std::printf("\n%-46s %12s %12s %8s  %s\n", "figure", "measured", "reference", "ratio", "target");
  std::printf("%-46s %9.2f us %9.2f us %8.2f  %s\n", "press, 100 MB file vs 10 KB file", large,
              small, large / small, "<= 2");
  std::printf("%-46s %9.2f us %9.2f us %8.2f  %s\n", "press, 1 MB file vs 10 KB file",
              t.at("BM_Press/1000000"), small, t.at("BM_Press/1000000") / small, "");
  std::printf("%-46s %9.2f us %9.2f us %8.2f  %s\n", "press, 100 MB file vs 50 us", large, 50.0,
              large / 50.0, "< 1");
  const double ahead = t.at("BM_PressDatedAhead");
  const double notAhead = t.at("BM_Press/1000000");
  std::printf("%-46s %9.2f us %9.2f us %8.2f  %s\n", "press, 1 MB file dated a day ahead vs not",
              ahead, notAhead, ahead / notAhead, "<= 1.5");
  for (std::size_t bytes : {std::size_t{1'000'000}, std::size_t{100'000'000}}) {
    const Fixture& file = g_changing.at(bytes);
    const double wc = WcThroughput(file);
    const double megabytes = static_cast<double>(file.bytes) / 1e6;
    const std::string size = bytes == 1'000'000 ? "1 MB" : "100 MB";
    const double read = megabytes / (t.at("BM_ReadAfterChange/" + std::to_string(bytes)) / 1e6);
    const double press = megabytes / (t.at("BM_PressAfterChange/" + std::to_string(bytes)) / 1e6);
    std::printf("%-46s %8.0f MB/s %7.0f MB/s %8.2f  %s\n",
                ("first read after a change vs wc -l, " + size).c_str(), read, wc, read / wc,
                ">= 0.5");
    std::printf("%-46s %8.0f MB/s %7.0f MB/s %8.2f  %s\n",
                ("whole press after a change vs wc -l, " + size).c_str(), press, wc, press / wc,
                "");
  }
  std::filesystem::remove_all(g_folder);
  benchmark::Shutdown();
  return 0;
}

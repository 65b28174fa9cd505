// shape_presses PATH: the program's presses on the word file at PATH, which
// must have been left alone for more than two seconds. Starts as the program
// does (a reader, then the size list), then prints, in microseconds, that
// start, the first press on size 1 and the median of the next 1,000 presses
// (or of as many as two seconds hold, when a press takes milliseconds), then
// a digit of the phrases' length (so that they are made) and the slot count
// of size 1.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/IniFile.h"
#include "engine/PhraseComposer.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: shape_presses PATH\n");
    return 2;
  }
  using Clock = std::chrono::steady_clock;
  auto micros = [](Clock::time_point from) {
    return std::chrono::duration<double, std::micro>(Clock::now() - from).count();
  };
  auto start = Clock::now();
  const rugo::TIniFile ini(argv[1]);
  const bool noSizes = rugo::LoadSizeNames(*ini.Current()).empty();
  const double startup = micros(start);
  if (noSizes) {
    std::fprintf(stderr, "shape_presses: no sizes in %s\n", argv[1]);
    return 2;
  }
  rugo::RandomSource random;
  random.SeedRandom(1);
  start = Clock::now();
  std::size_t length = rugo::ComposePhrase(*ini.Current(), 1, random).size();
  const double first = micros(start);
  std::vector<double> later;
  const auto until = Clock::now() + std::chrono::seconds(2);
  for (int press = 0; press < 1000 && (press < 5 || Clock::now() < until); ++press) {
    start = Clock::now();
    length += rugo::ComposePhrase(*ini.Current(), 1, random).size();
    later.push_back(micros(start));
  }
  const auto middle = later.begin() + static_cast<std::ptrdiff_t>(later.size() / 2);
  std::nth_element(later.begin(), middle, later.end());
  const std::string slots = ini.ReadString("1", "count", "0");
  std::printf("%.1f %.1f %.2f %zu %ld\n", startup, first, *middle, length % 10,
              std::strtol(slots.c_str(), nullptr, 0));
  return 0;
}

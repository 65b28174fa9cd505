// make_word_file BYTES PATH: writes a benchmark word file of about BYTES bytes.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "bench/WordFileMaker.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_word_file BYTES PATH\n";
    return 2;
  }
  const auto made = rugo::bench::MakeWordFile(std::strtoull(argv[1], nullptr, 10));
  std::ofstream out(argv[2], std::ios::binary);
  out << made.text;
  return out ? 0 : 2;
}

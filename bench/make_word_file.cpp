// make_word_file BYTES PATH [SHAPE]: writes a benchmark word file of about
// BYTES bytes, of the given shape (default small-sections).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "bench/WordFileMaker.h"

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::cerr << "usage: make_word_file BYTES PATH [SHAPE]\n";
    return 2;
  }
  const auto shape = argc == 4 ? rugo::bench::ShapeNamed(argv[3])
                               : std::optional(rugo::bench::Shape::SmallSections);
  if (!shape) {
    std::cerr << "make_word_file: unknown shape '" << argv[3] << "'\n";
    return 2;
  }
  const auto made = rugo::bench::MakeShapedWordFile(*shape, std::strtoull(argv[1], nullptr, 10));
  std::ofstream out(argv[2], std::ios::binary);
  out << made.text;
  return out ? 0 : 2;
}

// make_word_file BYTES PATH [SHAPE [ENCODING]]: writes a benchmark word file
// of about BYTES bytes, of the given shape (default small-sections), in UTF-8
// with LF ends (utf-8, the default) or in Windows-1251 with CRLF ends
// (windows-1251). Exits with 3 when the shape has no form in that encoding.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "bench/WordFileMaker.h"

int main(int argc, char** argv) {
  if (argc < 3 || argc > 5) {
    std::cerr << "usage: make_word_file BYTES PATH [SHAPE [ENCODING]]\n";
    return 2;
  }
  const auto shape = argc >= 4 ? rugo::bench::ShapeNamed(argv[3])
                               : std::optional(rugo::bench::Shape::SmallSections);
  if (!shape) {
    std::cerr << "make_word_file: unknown shape '" << argv[3] << "'\n";
    return 2;
  }
  const auto encoding =
      argc == 5 ? rugo::bench::EncodingNamed(argv[4]) : std::optional(rugo::bench::Encoding::Utf8);
  if (!encoding) {
    std::cerr << "make_word_file: unknown encoding '" << argv[4] << "'\n";
    return 2;
  }
  const auto made =
      rugo::bench::MakeShapedWordFile(*shape, std::strtoull(argv[1], nullptr, 10), *encoding);
  if (!made) {
    std::cerr << "make_word_file: " << argv[3] << " has no " << argv[4] << " form\n";
    return 3;
  }
  std::ofstream out(argv[2], std::ios::binary);
  out << made->text;
  return out ? 0 : 2;
}

// Word files of a chosen size for the benchmarks: sizes of five slots, each
// slot of eight fragments, in UTF-8.
#pragma once

#include <cstddef>
#include <string>

namespace rugo::bench {

struct MadeWordFile {
  std::string text;
  int sizes = 0;  // sizes 1 ... sizes exist, each with five slots
};

// A word file of about `bytes` bytes.
MadeWordFile MakeWordFile(std::size_t bytes);

}  // namespace rugo::bench

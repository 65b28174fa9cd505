// read_word_file PATH: reads the word file at PATH as rugo does, and tells
// its encoding, then exits: what every run of rugo pays before its first
// look-up, the floor under the figures of a phrase.
#include <cstdio>
#include <string>

#include "engine/FileSystem.h"
#include "engine/TextEncoding.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: read_word_file PATH\n");
    return 2;
  }
  std::string whyNot;
  auto contents = rugo::ReadSteadily(argv[1], &whyNot);
  if (!contents) {
    std::fprintf(stderr, "read_word_file: %s: %s\n", argv[1], whyNot.c_str());
    return 2;
  }
  const rugo::FileText text(std::move(contents->bytes));
  std::printf("%zu bytes, encoding %d\n", text.Text().size(), static_cast<int>(text.Encoding()));
  return 0;
}

#include "bench/WordFileMaker.h"

#include <array>

namespace rugo::bench {
namespace {

constexpr std::array<const char*, 8> kWords = {
    "пень трухлявый", "валенок драный", "хрен моржовый", "чучело огородное",
    "баклан",         "обормот",        "засранец",      "хмырь болотный",
};

std::string Size(int k) {
  const std::string number = std::to_string(k);
  std::string out = "[" + number + "]\nname=Размер " + number + "\ncount=5\n";
  for (int slot = 1; slot <= 5; ++slot) {
    out += "[" + number + "." + std::to_string(slot) + "]\ncount=8\n";
    for (int f = 1; f <= 8; ++f) {
      out += std::to_string(f) + "=\"" + kWords[(k + slot + f) % kWords.size()] + " \"\n";
    }
  }
  return out;
}

}  // namespace

MadeWordFile MakeWordFile(std::size_t bytes) {
  MadeWordFile made;
  std::string body;
  body.reserve(bytes + 4096);
  while (body.size() + 64 < bytes || made.sizes == 0) body += Size(++made.sizes);
  made.text = "[config]\ncount=" + std::to_string(made.sizes) + "\n" + body;
  return made;
}

}  // namespace rugo::bench

// The word-file reader on any bytes: every read gives the default or a value
// of at most 2047 units in valid UTF-8, and agrees with a plain second
// reading of the same text, through memory and through a real file.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/FileSystem.h"
#include "engine/IniFile.h"
#include "engine/WordFileInMemory.h"
#include "fuzz/ReferenceReader.h"

namespace {

std::size_t CodePoints(const std::string& utf8) {
  std::size_t n = 0;
  for (char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

const std::string& ScratchFile() {
  // In memory where the system has it: this file is rewritten for every input.
  static const std::string folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  static const std::string path = folder + "/rugo-fuzz-reader-" + std::to_string(getpid()) + ".ini";
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const int queries = input.ConsumeIntegralInRange(1, 12);
  std::string bytes = input.ConsumeRandomLengthString(1 << 20);
  std::vector<std::pair<std::string, std::string>> asked;
  {
    const rugo::WordFileInMemory names(bytes);
    const auto candidates = rugo::fuzz::NamesIn(names.Text());
    auto pick = [&]() -> std::string {
      if (candidates.empty() || input.ConsumeBool()) return input.ConsumeRandomLengthString(12);
      return candidates[input.ConsumeIntegralInRange<std::size_t>(0, candidates.size() - 1)];
    };
    for (int i = 0; i < queries; ++i) {
      std::string section = pick();
      asked.emplace_back(std::move(section), pick());
    }
  }

  {
    std::ofstream out(ScratchFile(), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  // A clock a minute ahead makes the file just written count as settled, so
  // it is parsed once, as an unchanged word file is.
  const rugo::TIniFile file(ScratchFile(), [] { return rugo::NowNs() + 60'000'000'000; });
  const rugo::WordFileInMemory document(std::move(bytes));

  for (const auto& [section, key] : asked) {
    const auto found = document.Find(section, key);
    // The reference reads names in the file's own encoding.
    std::optional<std::string> expected;
    if (document.Encoding() != rugo::TextEncoding::Cp1251) {
      expected = rugo::fuzz::ReferenceFind(document.Text(), document.Encoding(), section, key);
    } else if (const auto s = rugo::Utf8ToCp1251(section), k = rugo::Utf8ToCp1251(key); s && k) {
      expected = rugo::fuzz::ReferenceFind(document.Text(), document.Encoding(), *s, *k);
    }
    if (found != expected) std::abort();
    if (found && (!rugo::IsValidUtf8(*found) || CodePoints(*found) > 2047)) std::abort();
    if (file.ReadString(section, key, "\x01") != found.value_or("\x01")) std::abort();
  }
  return 0;
}

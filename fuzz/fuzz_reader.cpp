// The word-file reader on any bytes: every read gives the default or a value
// of at most 2047 characters in valid UTF-8, and agrees with the reference
// reader's reading of the same bytes, through memory and through a real file.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/FileSystem.h"
#include "engine/IniFile.h"
#include "engine/TextEncoding.h"
#include "engine/WordFileInMemory.h"
#include "fuzz/ReferenceReader.h"

namespace {

std::size_t CodePoints(const std::string& utf8) {
  std::size_t n = 0;
  for (char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// What a read gives, nullopt for the default: a read with two defaults tells
// the default from a value equal to it.
std::optional<std::string> Read(const rugo::WordFileReader& reader, const std::string& section,
                                const std::string& key) {
  std::string value = reader.ReadString(section, key, "");
  if (value.empty() && reader.ReadString(section, key, "\x01") == "\x01") return std::nullopt;
  return value;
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
  const std::string bytes = input.ConsumeRandomLengthString(1 << 20);
  const rugo::fuzz::ReferenceReader reference(bytes);
  std::vector<std::pair<std::string, std::string>> asked;
  {
    const auto candidates = reference.Names();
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
  const rugo::WordFileInMemory memory{rugo::FileBytes(bytes)};

  for (const auto& [section, key] : asked) {
    const auto found = Read(memory, section, key);
    if (found != reference.Find(section, key)) std::abort();
    if (found && (!rugo::IsValidUtf8(*found) || CodePoints(*found) > 2047)) std::abort();
    if (Read(*file.Current(), section, key) != found) std::abort();
  }
  return 0;
}

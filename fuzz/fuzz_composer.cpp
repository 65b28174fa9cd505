// Phrases from any word file: the same seed gives the same phrases, every
// phrase is valid UTF-8, and passing over slots without sections gives what
// reading every slot gives.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <string>

#include "engine/IniFile.h"
#include "engine/IntConvert.h"
#include "engine/PhraseComposer.h"
#include "engine/TextEncoding.h"
#include "engine/WordFileInMemory.h"

namespace {

// A word file held in memory; `passOver` says whether it tells the composer
// which slot sections exist.
class DocumentReader final : public rugo::WordFileReader {
 public:
  DocumentReader(const rugo::WordFileInMemory& document, bool passOver)
      : document_(document), passOver_(passOver) {}
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view defaultValue) const override {
    return document_.Find(section, key).value_or(std::string(defaultValue));
  }
  std::int64_t NextSlotSection(std::string_view size, std::int64_t from,
                               std::int64_t last) const override {
    return passOver_ ? document_.NextSlotSection(size, from, last) : from;
  }

 private:
  const rugo::WordFileInMemory& document_;
  bool passOver_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const auto seed = input.ConsumeIntegral<std::uint32_t>();
  const auto sizeNumber = input.ConsumeBool() ? input.ConsumeIntegralInRange<std::int32_t>(-1, 4)
                                              : input.ConsumeIntegral<std::int32_t>();
  const rugo::WordFileInMemory document(input.ConsumeRemainingBytesAsString());
  const DocumentReader reader(document, true);
  const DocumentReader everyRead(document, false);

  rugo::RandomSource first;
  first.SeedRandom(seed);
  rugo::RandomSource second = first;
  for (int press = 0; press < 3; ++press) {
    const std::string phrase = rugo::ComposePhrase(reader, sizeNumber, first);
    if (phrase != rugo::ComposePhrase(reader, sizeNumber, second)) std::abort();
    if (!rugo::IsValidUtf8(phrase)) std::abort();
  }

  // Reading every slot is only affordable for small counts.
  const std::int32_t slots = reader.ReadInteger(rugo::IntToStr(sizeNumber), "count", 0);
  if (slots <= 4096) {
    rugo::RandomSource fast;
    fast.SeedRandom(seed);
    rugo::RandomSource slow = fast;
    if (rugo::ComposePhrase(reader, sizeNumber, fast) !=
        rugo::ComposePhrase(everyRead, sizeNumber, slow)) {
      std::abort();
    }
    if (!(fast == slow)) std::abort();
  }
  if (reader.ReadInteger("config", "count", 0) <= 256) {
    for (const std::string& name : rugo::LoadSizeNames(reader)) {
      if (!rugo::IsValidUtf8(name)) std::abort();
    }
  }
  return 0;
}

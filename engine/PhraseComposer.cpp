#include "engine/PhraseComposer.h"

#include "engine/IntConvert.h"

namespace rugo {

std::vector<std::string> LoadSizeNames(const ProfileReader& reader) {
  std::vector<std::string> names;
  // 64-bit counters, so that a count of 2147483647 still ends the loop.
  for (std::int64_t i = 1; i <= reader.ReadInteger("config", "count", 0); ++i) {
    names.push_back(reader.ReadString(IntToStr(i), "name", ""));
  }
  return names;
}

std::string ComposePhrase(const ProfileReader& reader, std::int32_t sizeNumber,
                          RandomSource& random) {
  const std::string size = IntToStr(sizeNumber);
  std::string phrase;
  for (std::int64_t slot = 1; slot <= reader.ReadInteger(size, "count", 0); ++slot) {
    const std::string section = size + "." + IntToStr(slot);
    const std::int32_t fragments = reader.ReadInteger(section, "count", 1);
    const std::int64_t pick = random.RandomIndex(fragments);
    phrase += reader.ReadString(section, IntToStr(pick + 1), "");
  }
  return phrase;
}

}  // namespace rugo

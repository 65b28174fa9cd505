#include "engine/PhraseComposer.h"

#include "engine/IntConvert.h"

namespace rugo {

std::vector<std::string> LoadSizeNames(const WordFileReader& reader) {
  std::vector<std::string> names;
  // 64-bit counters, so that a count of 2147483647 still ends the loop.
  for (std::int64_t i = 1; i <= reader.ReadInteger("config", "count", 0) && i <= kMaxSizeNames;
       ++i) {
    names.push_back(reader.ReadString(IntToStr(i), "name", ""));
  }
  return names;
}

std::string ComposePhrase(const WordFileReader& reader, std::int32_t sizeNumber,
                          RandomSource& random) {
  const std::string size = IntToStr(sizeNumber);
  std::string phrase;
  for (std::int64_t slot = 1;;) {
    const std::int64_t slots = reader.ReadInteger(size, "count", 0);
    if (slot > slots) break;
    // A slot without a section reads fragment count 1 and an empty key 1:
    // one draw, nothing added. Runs of them are passed over at once.
    if (const std::int64_t next = reader.NextSlotSection(size, slot, slots); next > slot) {
      random.Skip(static_cast<std::uint64_t>(next - slot));
      slot = next;
      continue;
    }
    const std::string section = size + "." + IntToStr(slot);
    const std::int32_t fragments = reader.ReadInteger(section, "count", 1);
    const std::int64_t pick = random.RandomIndex(fragments);
    phrase += reader.ReadString(section, IntToStr(pick + 1), "");
    ++slot;
  }
  return phrase;
}

}  // namespace rugo

/*
 * Gives word file readers their shared parts: integers are read through the virtual ReadString,
 * and the slot search has a default.
 */
#include "engine/WordFileReader.h"

#include "engine/IntConvert.h"

namespace rugo {

std::int32_t WordFileReader::ReadInteger(std::string_view section, std::string_view key,
                                         std::int32_t defaultValue) const {
  return StrToIntDef(ReadString(section, key, ""), defaultValue);
}

std::int64_t WordFileReader::NextSlotSection(std::string_view /*size*/, std::int64_t from,
                                             std::int64_t /*last*/) const {
  // Claims nothing about sections, so the caller goes on to `from` itself.
  return from;
}

}  // namespace rugo

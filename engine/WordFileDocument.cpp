#include "engine/WordFileDocument.h"

#include <algorithm>

namespace rugo {

std::string_view StripQuotes(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

WordFileDocument::WordFileDocument(FileBytes bytes)
    : file_(std::move(bytes)), outline_(file_.Text()) {}

std::optional<std::string> WordFileDocument::InFileEncoding(std::string_view name) const {
  if (file_.Encoding() != TextEncoding::Cp1251) return std::string(name);
  return Utf8ToCp1251(name);
}

std::string_view WordFileDocument::Returned(const WordFileLine& keyLine) const {
  return CutToUnits(StripQuotes(keyLine.value), file_.Encoding(), kMaxValueUnits);
}

std::optional<std::string> WordFileDocument::Find(std::string_view section,
                                                  std::string_view key) const {
  const auto sectionName = InFileEncoding(TrimBlanks(section));
  const auto keyName = InFileEncoding(TrimBlanks(key));
  if (!sectionName || !keyName) return std::nullopt;

  const WordFileOutline::Section* found = outline_.FindSection(*sectionName);
  if (found == nullptr) return std::nullopt;
  const auto line = outline_.FindKey(*found, *keyName);
  if (!line || !line->hasValue) return std::nullopt;
  return ToUtf8(Returned(*line), file_.Encoding());
}

std::int64_t WordFileDocument::NextSlotSection(std::string_view size, std::int64_t from,
                                               std::int64_t last) const {
  const auto slots = outline_.SlotSections(TrimBlanks(size));
  const auto next = std::lower_bound(slots.begin(), slots.end(), from,
                                     [](const WordFileOutline::SlotList::value_type& slot,
                                        std::int64_t n) { return slot.first < n; });
  return (next == slots.end() || next->first > last) ? last + 1 : next->first;
}

}  // namespace rugo

#include "engine/WordFileDocument.h"

#include <algorithm>

namespace rugo {
namespace {

// The first of `slots` (in slot order) whose slot is `slot` or after it.
std::vector<SectionOutline::SlotSection>::const_iterator SlotFrom(
    const std::vector<SectionOutline::SlotSection>& slots, std::int64_t slot) {
  return std::lower_bound(
      slots.begin(), slots.end(), slot,
      [](const SectionOutline::SlotSection& known, std::int64_t n) { return known.slot < n; });
}

}  // namespace

WordFileDocument::WordFileDocument(FileBytes bytes)
    : file_(std::move(bytes)), sections_(file_.Text()) {}

std::optional<std::string> WordFileDocument::InFileEncoding(std::string_view name) const {
  const bool ascii = std::all_of(name.begin(), name.end(), [](char c) { return c >= 0; });
  if (file_.Encoding() != TextEncoding::Cp1251 || ascii) return std::string(name);
  return Utf8ToCp1251(name);
}

std::string_view WordFileDocument::Returned(const WordFileLine& keyLine) const {
  return ReturnedValue(keyLine.value, file_.Encoding());
}

std::optional<std::string> WordFileDocument::Find(std::string_view section,
                                                  std::string_view key) const {
  const auto sectionName = InFileEncoding(TrimBlanks(section));
  const auto keyName = InFileEncoding(TrimBlanks(key));
  if (!sectionName || !keyName) return std::nullopt;
  const auto found = SectionNamed(*sectionName);
  if (!found) return std::nullopt;
  const auto line = sections_.FindKey(*found, *keyName);
  if (!line || !line->hasValue) return std::nullopt;
  return ToUtf8(Returned(*line), file_.Encoding());
}

std::optional<SectionOutline::Section> WordFileDocument::SectionNamed(std::string_view name) const {
  // A slot of the size whose slots are known is one of them, or has no
  // section: found by its name, each of the 200 slots of a size spread
  // through a file was sought through the headers one by one.
  if (const auto slot = SlotOfName(name); slot && slotsOf_ && NamesEqual(slot->size, *slotsOf_)) {
    const auto at = SlotFrom(slots_, slot->slot);
    if (at == slots_.end() || at->slot != slot->slot) return std::nullopt;
    return sections_.SectionAt(at->number);
  }
  return sections_.FindSection(name);
}

std::int64_t WordFileDocument::NextSlotSection(std::string_view size, std::int64_t from,
                                               std::int64_t last) const {
  const std::string_view name = TrimBlanks(size);
  if (!slotsOf_ || *slotsOf_ != name) {
    slots_ = sections_.SlotSections(name);
    slotsOf_ = name;
  }
  const auto next = SlotFrom(slots_, from);
  return (next == slots_.end() || next->slot > last) ? last + 1 : next->slot;
}

}  // namespace rugo

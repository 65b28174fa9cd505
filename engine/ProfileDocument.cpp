#include "engine/ProfileDocument.h"

#include <algorithm>

namespace rugo {
namespace {

// The number written as the composer writes slot numbers (decimal, no sign,
// no leading zero, at least 1), or nullopt.
std::optional<std::int64_t> SlotNumber(std::string_view text) {
  if (text.empty() || text.size() > 18 || text.front() == '0') return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

std::string_view StripQuotes(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

ProfileDocument::ProfileDocument(std::string bytes) {
  utf8Mark_ = std::string_view(bytes).starts_with("\xEF\xBB\xBF");
  DecodedText decoded = DecodeFileBytes(std::move(bytes));
  text_ = std::move(decoded.text);
  encoding_ = decoded.encoding;

  const std::string_view text(text_);
  // Only headers matter here, and the lines before the first one: they
  // belong to the section named "", which exists only when a key line does.
  ForEachLineExtent(text, [&](std::size_t begin, std::size_t end, std::size_t) {
    std::size_t first = begin;
    while (first < end && IsBlank(text[first])) ++first;
    if (first == end) return;
    if (text[first] != '[') {
      if (sections_.empty() && text[first] != ';') AddHeaderlessSection();
      return;
    }
    const ProfileLine line = ClassifyLine(text.substr(begin, end - begin));
    if (line.kind == ProfileLine::Kind::Section) {
      if (!sections_.empty()) sections_.back().end = begin;
      // Later occurrences of a name are never searched, but still end the
      // section before them.
      sectionIndex_.try_emplace(line.name, sections_.size());
      sections_.push_back(Section{end, text.size(), nullptr});
    } else if (sections_.empty()) {
      AddHeaderlessSection();  // "[x=1" and the like are key lines
    }
  });
}

void ProfileDocument::AddHeaderlessSection() {
  sectionIndex_.try_emplace(std::string_view(), 0);
  sections_.push_back(Section{0, text_.size(), nullptr});
}

bool ProfileDocument::Holds(std::string_view bytes) const {
  switch (encoding_) {
    case TextEncoding::Cp1251:
      return bytes == text_;
    case TextEncoding::Utf8:
      // The mark decides the encoding of a file that is not valid UTF-8.
      if (bytes.starts_with("\xEF\xBB\xBF") != utf8Mark_) return false;
      if (utf8Mark_) bytes.remove_prefix(3);
      return bytes == text_;
    case TextEncoding::Utf16:
      break;
  }
  return false;
}

std::optional<std::string> ProfileDocument::InFileEncoding(std::string_view name) const {
  if (encoding_ != TextEncoding::Cp1251) return std::string(name);
  return Utf8ToCp1251(name);
}

const ProfileDocument::KeyMap& ProfileDocument::KeysOf(const Section& section) const {
  if (!section.keys) {
    auto keys = std::make_unique<KeyMap>();
    const std::string_view body =
        std::string_view(text_).substr(section.begin, section.end - section.begin);
    ForEachLine(body, [&](const ProfileLine& line) {
      if (line.kind != ProfileLine::Kind::Key) return;
      keys->try_emplace(line.name, line.hasValue ? std::optional(line.value) : std::nullopt);
    });
    section.keys = std::move(keys);
  }
  return *section.keys;
}

std::optional<std::string> ProfileDocument::Find(std::string_view section,
                                                 std::string_view key) const {
  const auto sectionName = InFileEncoding(TrimBlanks(section));
  const auto keyName = InFileEncoding(TrimBlanks(key));
  if (!sectionName || !keyName) return std::nullopt;

  const auto found = sectionIndex_.find(*sectionName);
  if (found == sectionIndex_.end()) return std::nullopt;
  const KeyMap& keys = KeysOf(sections_[found->second]);
  const auto entry = keys.find(*keyName);
  if (entry == keys.end() || !entry->second) return std::nullopt;

  const std::string_view value = CutToUnits(StripQuotes(*entry->second), encoding_, kMaxValueUnits);
  return ToUtf8(value, encoding_);
}

}  // namespace rugo

namespace rugo {

std::int64_t ProfileDocument::NextSlotSection(std::string_view size, std::int64_t from,
                                              std::int64_t last) const {
  if (!slotNumbers_) {
    slotNumbers_ = std::make_unique<NameMap<std::vector<std::int64_t>>>();
    for (const auto& [name, index] : sectionIndex_) {
      const std::size_t dot = name.rfind('.');
      if (dot == std::string_view::npos) continue;
      if (const auto slot = SlotNumber(name.substr(dot + 1))) {
        (*slotNumbers_)[name.substr(0, dot)].push_back(*slot);
      }
    }
    for (auto& [name, slots] : *slotNumbers_) std::sort(slots.begin(), slots.end());
  }
  const auto found = slotNumbers_->find(TrimBlanks(size));
  if (found == slotNumbers_->end()) return last + 1;
  const auto next = std::lower_bound(found->second.begin(), found->second.end(), from);
  return (next == found->second.end() || *next > last) ? last + 1 : *next;
}

}  // namespace rugo

#include "engine/ProfileDocument.h"

namespace rugo {

std::string_view StripQuotes(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

ProfileDocument::ProfileDocument(std::string bytes) {
  DecodedText decoded = DecodeFileBytes(std::move(bytes));
  text_ = std::move(decoded.text);
  encoding_ = decoded.encoding;

  const std::string_view text(text_);
  // Lines before the first header belong to the section named "", which
  // exists only when such lines do.
  ForEachLine(text, [&](const ProfileLine& line) {
    if (line.kind == ProfileLine::Kind::Section) {
      if (!sections_.empty()) sections_.back().end = line.begin;
      // Later occurrences of a name are never searched, but still end the
      // section before them.
      sectionIndex_.try_emplace(line.name, sections_.size());
      sections_.push_back(Section{line.end, text.size(), nullptr});
    } else if (line.kind == ProfileLine::Kind::Key && sections_.empty()) {
      sectionIndex_.try_emplace(std::string_view(), 0);
      sections_.push_back(Section{0, text.size(), nullptr});
    }
  });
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

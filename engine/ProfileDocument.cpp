#include "engine/ProfileDocument.h"

#include <algorithm>
#include <cstring>

#include "engine/IntConvert.h"

namespace rugo {
namespace {}  // namespace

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

  IndexSections();
}

void ProfileDocument::IndexSections() {
  const std::string_view text(text_);
  const std::size_t n = text.size();
  auto find = [&](char c, std::size_t from) {
    const void* hit = std::memchr(text.data() + from, c, n - from);
    return hit == nullptr ? n
                          : static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
  };
  // Lines before the first header form the section named "", which exists
  // only when one of them is a key line.
  auto keyLineIn = [&](std::size_t end) {
    bool found = false;
    ForEachLineExtent(text.substr(0, end), [&](std::size_t begin, std::size_t stop, std::size_t) {
      std::size_t first = begin;
      while (first < stop && IsBlank(text[first])) ++first;
      found = found || (first < stop && text[first] != ';');
    });
    return found;
  };

  // Headers are the lines whose first non-blank byte is '[': go from one
  // '[' to the next rather than through every line.
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::size_t open = kNone;  // the section whose end is the next header
  bool seenHeader = false;
  std::size_t nextCr = 0;
  std::size_t nextLf = 0;
  bool lineEndsFound = false;
  for (std::size_t bracket = find('[', 0); bracket < n;) {
    std::size_t lineBegin = bracket;
    while (lineBegin > 0 && IsBlank(text[lineBegin - 1]) && text[lineBegin - 1] != '\n' &&
           text[lineBegin - 1] != '\r') {
      --lineBegin;
    }
    if (!lineEndsFound || nextCr < bracket) nextCr = find('\r', bracket);
    if (!lineEndsFound || nextLf < bracket) nextLf = find('\n', bracket);
    lineEndsFound = true;
    const std::size_t lineEnd = nextCr < nextLf ? nextCr : nextLf;
    const bool startsLine =
        lineBegin == 0 || text[lineBegin - 1] == '\n' || text[lineBegin - 1] == '\r';
    if (startsLine) {
      const ProfileLine line = ClassifyLine(text.substr(lineBegin, lineEnd - lineBegin));
      if (line.kind == ProfileLine::Kind::Section) {
        if (!seenHeader && keyLineIn(lineBegin)) {
          AddSection(std::string_view(), 0);
          open = sections_.size() - 1;
        }
        seenHeader = true;
        if (open != kNone) sections_[open].end = lineBegin;
        // Later occurrences of a name are never searched, but still end the
        // section before them.
        open = AddSection(line.name, lineEnd) ? sections_.size() - 1 : kNone;
      }
    }
    bracket = lineEnd < n ? find('[', lineEnd) : n;
  }
  if (!seenHeader && keyLineIn(n)) AddSection(std::string_view(), 0);
}

bool ProfileDocument::AddSection(std::string_view name, std::size_t begin) {
  // The table holds 32-bit places: past four thousand million sections (a
  // file of 16 GB of nothing but headers) the rest are not found.
  if (sections_.size() >= 0xFFFFFFF0u) return false;
  if (table_.size() < 2 * (sections_.size() + 1)) {
    // Grow to keep the table at most half full.
    std::vector<Place> grown(table_.empty() ? 64 : table_.size() * 2);
    const std::size_t mask = grown.size() - 1;
    for (const Place place : table_) {
      if (place.section == 0) continue;
      std::size_t at = place.hash & mask;
      while (grown[at].section != 0) at = (at + 1) & mask;
      grown[at] = place;
    }
    table_ = std::move(grown);
  }
  const auto hash = static_cast<std::uint32_t>(NameHash(name));
  const std::size_t mask = table_.size() - 1;
  std::size_t at = hash & mask;
  for (; table_[at].section != 0; at = (at + 1) & mask) {
    if (table_[at].hash == hash && NamesEqual(sections_[table_[at].section - 1].name, name)) {
      return false;
    }
  }
  sections_.push_back(Section{name, begin, text_.size(), nullptr});
  table_[at] = Place{hash, static_cast<std::uint32_t>(sections_.size())};
  return true;
}

const ProfileDocument::Section* ProfileDocument::FindSection(std::string_view name) const {
  if (table_.empty()) return nullptr;
  const auto hash = static_cast<std::uint32_t>(NameHash(name));
  const std::size_t mask = table_.size() - 1;
  for (std::size_t at = hash & mask; table_[at].section != 0; at = (at + 1) & mask) {
    const Section& section = sections_[table_[at].section - 1];
    if (table_[at].hash == hash && NamesEqual(section.name, name)) return &section;
  }
  return nullptr;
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

  const Section* found = FindSection(*sectionName);
  if (found == nullptr) return std::nullopt;
  const KeyMap& keys = KeysOf(*found);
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
    for (const Section& section : sections_) {
      const std::string_view name = section.name;
      const std::size_t dot = name.rfind('.');
      if (dot == std::string_view::npos) continue;
      if (const auto slot = WrittenNumber(name.substr(dot + 1))) {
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

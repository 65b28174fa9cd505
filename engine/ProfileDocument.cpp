#include "engine/ProfileDocument.h"

#include <algorithm>

#include "engine/IntConvert.h"

namespace rugo {
namespace {

// Asks for the memory at `address` to be fetched into the cache ahead of use.
inline void Prefetch(const void* address) {
#if defined(__GNUC__)
  __builtin_prefetch(address);
#else
  static_cast<void>(address);
#endif
}

}  // namespace

std::string_view StripQuotes(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

ProfileDocument::ProfileDocument(FileBytes bytes) : bytes_(std::move(bytes)), file_(bytes_.View()) {
  // A UTF-16 file is held converted, and is always parsed anew when read
  // again.
  if (file_.Encoding() == TextEncoding::Utf16) bytes_ = FileBytes();
  // Room for a section in every 256 bytes, up to a million sections, spares
  // most regrowing; the reserve of sections_ is only address space until it
  // is filled.
  constexpr std::size_t kMostReserved = std::size_t{1} << 20;
  ReserveTable(std::min(Text().size() / 256, kMostReserved));
  sections_.reserve(std::min(Text().size() / 128, 2 * kMostReserved));
}

void ProfileDocument::IndexMoreSections() const {
  const std::string_view text = Text();
  const std::size_t n = text.size();
  // Lines before the first header form the section named "", which exists
  // only when one of them is a key line.
  auto addHeadless = [&](std::size_t end) {
    bool found = false;
    ForEachLineExtent(text.substr(0, end), [&](std::size_t begin, std::size_t stop, std::size_t) {
      std::size_t first = begin;
      while (first < stop && IsBlank(text[first])) ++first;
      found = found || (first < stop && text[first] != ';');
    });
    if (!found) return;
    ReserveTable(1);
    AddSection(std::string_view(), static_cast<std::uint32_t>(NameHash({})), 0);
    scan_.open = 0;
  };

  // Headers are the lines whose first non-blank byte is '[': go from one
  // '[' to the next rather than through every line. A batch of them is
  // entered at once, so that the table places of the whole batch are fetched
  // from memory together rather than one after the other.
  struct Header {
    std::string_view name;
    std::size_t lineBegin;
    std::size_t lineEnd;
    std::uint32_t hash;
  };
  constexpr std::size_t kBatch = 32;
  Header batch[kBatch];
  std::size_t batched = 0;
  bool atEnd = false;
  while (batched < kBatch) {
    const std::size_t bracket = FindByte(text, '[', scan_.next, n);
    if (bracket == n) {
      atEnd = true;
      break;
    }
    std::size_t lineBegin = bracket;
    while (lineBegin > 0 && IsBlank(text[lineBegin - 1]) && text[lineBegin - 1] != '\n' &&
           text[lineBegin - 1] != '\r') {
      --lineBegin;
    }
    // A file without LF is searched for one only once. (No LF is at a '[',
    // so nextLf equals `bracket` only before the first search.)
    if (scan_.nextLf <= bracket) scan_.nextLf = FindByte(text, '\n', bracket, n);
    const std::size_t lineEnd = FindByte(text, '\r', bracket, scan_.nextLf);
    const bool startsLine =
        lineBegin == 0 || text[lineBegin - 1] == '\n' || text[lineBegin - 1] == '\r';
    if (startsLine) {
      const ProfileLine line = ClassifyLine(text.substr(lineBegin, lineEnd - lineBegin));
      if (line.kind == ProfileLine::Kind::Section) {
        if (!scan_.seenHeader) addHeadless(lineBegin);
        scan_.seenHeader = true;
        batch[batched++] =
            Header{line.name, lineBegin, lineEnd, static_cast<std::uint32_t>(NameHash(line.name))};
      }
    }
    scan_.next = lineEnd;
  }

  ReserveTable(sections_.size() + batched);
  const std::size_t mask = table_.size() - 1;
  for (std::size_t i = 0; i < batched; ++i) Prefetch(&table_[batch[i].hash & mask]);
  for (std::size_t i = 0; i < batched; ++i) {
    const Header& header = batch[i];
    if (scan_.open != kNone) sections_[scan_.open].end = header.lineBegin;
    // Later occurrences of a name are never searched, but still end the
    // section before them.
    scan_.open =
        AddSection(header.name, header.hash, header.lineEnd) ? sections_.size() - 1 : kNone;
  }
  if (atEnd) {
    if (!scan_.seenHeader) addHeadless(n);
    scan_.done = true;
  }
}

void ProfileDocument::ReserveTable(std::size_t sections) const {
  if (table_.size() >= 2 * (sections + 1)) return;
  // Keep the table at most half full.
  std::size_t size = table_.empty() ? 64 : table_.size();
  while (size < 2 * (sections + 1)) size *= 2;
  // Walking the old table in order writes the new one almost in order too.
  std::vector<Place> grown(size);
  const std::size_t mask = grown.size() - 1;
  for (const Place place : table_) {
    if (place.section == 0) continue;
    std::size_t at = place.hash & mask;
    while (grown[at].section != 0) at = (at + 1) & mask;
    grown[at] = place;
  }
  table_ = std::move(grown);
}

bool ProfileDocument::AddSection(std::string_view name, std::uint32_t hash,
                                 std::size_t begin) const {
  // The table holds 32-bit places: past four thousand million sections (a
  // file of 16 GB of nothing but headers) the rest are not found.
  if (sections_.size() >= 0xFFFFFFF0u) return false;
  Place& place = table_[PlaceOf(name, hash)];
  if (place.section != 0) return false;
  sections_.push_back(Section{name, begin, Text().size(), nullptr});
  place = Place{hash, static_cast<std::uint32_t>(sections_.size())};
  return true;
}

std::size_t ProfileDocument::PlaceOf(std::string_view name, std::uint32_t hash) const {
  const std::size_t mask = table_.size() - 1;
  std::size_t at = hash & mask;
  while (table_[at].section != 0 &&
         (table_[at].hash != hash || !NamesEqual(sections_[table_[at].section - 1].name, name))) {
    at = (at + 1) & mask;
  }
  return at;
}

const ProfileDocument::Section* ProfileDocument::FindSection(std::string_view name) const {
  const auto hash = static_cast<std::uint32_t>(NameHash(name));
  for (;;) {
    const std::size_t found = table_[PlaceOf(name, hash)].section;  // i + 1, or 0
    // A section is complete once the header after it has been seen.
    if (found != 0 && (scan_.done || found - 1 != scan_.open)) return &sections_[found - 1];
    if (scan_.done) return nullptr;
    IndexMoreSections();
  }
}

std::optional<std::string> ProfileDocument::InFileEncoding(std::string_view name) const {
  if (file_.Encoding() != TextEncoding::Cp1251) return std::string(name);
  return Utf8ToCp1251(name);
}

const ProfileDocument::KeyMap& ProfileDocument::KeysOf(const Section& section) const {
  if (!section.keys) {
    auto keys = std::make_unique<KeyMap>();
    const std::string_view body = Text().substr(section.begin, section.end - section.begin);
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

  const std::string_view value =
      CutToUnits(StripQuotes(*entry->second), file_.Encoding(), kMaxValueUnits);
  return ToUtf8(value, file_.Encoding());
}

std::int64_t ProfileDocument::NextSlotSection(std::string_view size, std::int64_t from,
                                              std::int64_t last) const {
  if (!slotNumbers_) {
    while (!scan_.done) IndexMoreSections();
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

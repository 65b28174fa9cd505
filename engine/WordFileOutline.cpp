#include "engine/WordFileOutline.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "engine/FileSystem.h"
#include "engine/IntConvert.h"
#include "engine/NameMap.h"
#include "engine/SlotMap.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

std::uint32_t Hash32(std::string_view name) { return static_cast<std::uint32_t>(NameHash(name)); }

// The first offset in from ... to - needle.size() where `needle` (at least
// one byte) starts, or `to`. Sixteen places are tried at once against the
// needle's first and last bytes, and only where both match is the rest
// compared.
std::size_t FindBytes(std::string_view text, std::string_view needle, std::size_t from,
                      std::size_t to) {
  const std::size_t n = needle.size();
  if (to < from + n) return to;
  const std::size_t last = to - n;  // the last place where the needle fits
  const char* data = text.data();
  std::size_t i = from;
#if defined(__SSE2__)
  const __m128i first = _mm_set1_epi8(needle.front());
  const __m128i final = _mm_set1_epi8(needle.back());
  for (; i + 16 <= last + 1; i += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + n - 1));
    auto mask = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, final))));
    while (mask != 0) {
      const auto bit = static_cast<std::size_t>(__builtin_ctz(mask));
      if (std::memcmp(data + i + bit, needle.data(), n) == 0) return i + bit;
      mask &= mask - 1;
    }
  }
#endif
  for (; i <= last; ++i) {
    if (data[i] == needle.front() && std::memcmp(data + i, needle.data(), n) == 0) return i;
  }
  return to;
}

bool HasAsciiLetter(std::string_view name) {
  return std::any_of(name.begin(), name.end(),
                     [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

}  // namespace

std::optional<HeaderLine> HeaderFinder::Next() {
  // Headers are the lines whose first non-blank byte is '[': go from one '['
  // to the next rather than through every line.
  const std::size_t n = text_.size();
  for (;;) {
    const std::size_t bracket = FindByte(text_, '[', next_, n);
    if (bracket == n) {
      next_ = n;
      return std::nullopt;
    }
    std::size_t lineBegin = bracket;
    while (lineBegin > 0 && IsBlank(text_[lineBegin - 1]) && text_[lineBegin - 1] != '\n' &&
           text_[lineBegin - 1] != '\r') {
      --lineBegin;
    }
    // The next LF is kept until passed. (No LF is at a '[', so nextLf_
    // equals `bracket` only before the first search.) No CR or NUL lies
    // between the line's start and its '[', which are blanks.
    if (nextLf_ <= bracket) nextLf_ = FindByte(text_, '\n', bracket, n);
    const std::size_t lineEnd = cr_.Find(bracket, nextLf_);
    const bool nul = nul_.Find(bracket, lineEnd) < lineEnd;
    next_ = lineEnd;
    const bool startsLine =
        lineBegin == 0 || text_[lineBegin - 1] == '\n' || text_[lineBegin - 1] == '\r';
    if (!startsLine) continue;
    const WordFileLine line = ClassifyLine(text_.substr(lineBegin, lineEnd - lineBegin), nul);
    if (line.kind == WordFileLine::Kind::Section) return HeaderLine{line.name, lineBegin, lineEnd};
  }
}

WordFileOutline::WordFileOutline(std::string_view text) : text_(text), headers_(text) {
  // The table is never empty from here on: PlaceOf masks with its size - 1,
  // so it needs at least one place, and ReserveTable gives at least 64 even
  // for no sections. Room for a section in every 256 bytes, up to a million
  // sections, spares most regrowing; the reserve of sections_ is only
  // address space until it is filled.
  constexpr std::size_t kMostReserved = std::size_t{1} << 20;
  ReserveTable(std::min(text.size() / 256, kMostReserved));
  sections_.reserve(std::min(text.size() / 128, 2 * kMostReserved));
  // The sections of a large file fill megabytes: on large pages a 100 MB file
  // of 310,000 sections takes 3,300 page faults fewer (one phrase of rugo:
  // 74 to 65 ms).
}

WordFileOutline::~WordFileOutline() = default;

void WordFileOutline::AddHeadless(std::size_t firstHeader) const {
  // Lines before the first header form the section named "", which exists
  // only when one of them is a key line.
  LineCursor lines(text_, 0, firstHeader);
  std::size_t begin = 0;
  std::size_t end = 0;
  while (lines.Next(begin, end)) {
    if (ClassifyLine(text_.substr(begin, end - begin), lines.NulInLine()).kind !=
        WordFileLine::Kind::Key)
      continue;
    ReserveTable(1);
    AddSection(Section{{}, begin, 0, text_.size()}, Hash32({}));
    open_ = 0;
    return;
  }
}

// Headers taken from the text together, so that the table places of the
// whole batch are fetched from memory at once rather than one after the
// other.
struct WordFileOutline::HeaderBatch {
  static constexpr std::size_t kMost = 32;
  HeaderLine headers[kMost];
  std::uint32_t hashes[kMost];
  bool repeatsLast[kMost];  // the header's name is that of the header before it
  std::size_t count = 0;
  bool atEnd = false;  // the text holds no header after these
};

void WordFileOutline::IndexMoreSections() const {
  HeaderBatch batch;
  TakeHeaders(batch);
  ReserveTable(sections_.size() + batch.count);
  PrefetchPlaces(batch);
  for (std::size_t i = 0; i < batch.count; ++i) {
    EnterHeader(batch.headers[i], batch.hashes[i], batch.repeatsLast[i]);
  }
  if (batch.atEnd) {
    if (!seenHeader_) AddHeadless(text_.size());
    indexed_ = true;
  }
}

void WordFileOutline::TakeHeaders(HeaderBatch& batch) const {
  while (batch.count < HeaderBatch::kMost) {
    const auto header = headers_.Next();
    if (!header) {
      batch.atEnd = true;
      return;
    }
    if (!seenHeader_) AddHeadless(header->begin);
    // A header that repeats the one just before it needs no hash and no
    // look-up: 362,000 repeats of one section took 150 instructions each
    // for them. Only a name spelt byte for byte alike is taken so; another
    // spelling of the same name is found a repeat by the look-up.
    const bool repeat = seenHeader_ && header->name == lastHeader_;
    seenHeader_ = true;
    lastHeader_ = header->name;
    batch.repeatsLast[batch.count] = repeat;
    batch.hashes[batch.count] = repeat ? 0 : Hash32(header->name);
    batch.headers[batch.count++] = *header;
  }
}

void WordFileOutline::PrefetchPlaces(const HeaderBatch& batch) const {
  const std::size_t mask = table_.size() - 1;
  for (std::size_t i = 0; i < batch.count; ++i) {
    if (!batch.repeatsLast[i]) Prefetch(&table_[batch.hashes[i] & mask]);
  }
}

void WordFileOutline::EnterHeader(const HeaderLine& header, std::uint32_t hash,
                                  bool repeatsLast) const {
  if (open_ != kNone) sections_[open_].end = header.begin;
  // Later occurrences of a name are never searched, but still end the
  // section before them.
  open_ = kNone;
  if (repeatsLast) return;
  if (AddSection(Section{header.name, header.begin, header.end, text_.size()}, hash)) {
    open_ = sections_.size() - 1;
  }
}

void WordFileOutline::ReserveTable(std::size_t sections) const {
  if (table_.size() >= 2 * (sections + 1)) return;
  // Keep the table at most half full.
  std::size_t size = table_.empty() ? 64 : table_.size();
  while (size < 2 * (sections + 1)) size *= 2;
  // Walking the old table in order writes the new one almost in order too.
  // Its places start free without being written: the table made for a
  // 100 MB file is 8 MB, of which a file of a few large sections touches a
  // few pages. On large pages, as the sections are: for 310,000 sections
  // the table took 2,000 faults of small pages (one phrase of rugo: 65 to
  // 61 ms).
  ClearedArray<Place> grown(size);
  const std::size_t mask = grown.size() - 1;
  for (const Place place : table_) {
    if (place.section == 0) continue;
    std::size_t at = place.hash & mask;
    while (grown[at].section != 0) at = (at + 1) & mask;
    grown[at] = place;
  }
  table_ = std::move(grown);
}

bool WordFileOutline::AddSection(const Section& section, std::uint32_t hash) const {
  // The table holds 32-bit places: past four thousand million sections (a
  // file of 16 GB of nothing but headers) the rest are not found.
  if (sections_.size() >= 0xFFFFFFF0u) return false;
  Place& place = table_[PlaceOf(section.name, hash)];
  if (place.section != 0) return false;
  sections_.push_back(section);
  place = Place{hash, static_cast<std::uint32_t>(sections_.size())};
  return true;
}

std::size_t WordFileOutline::PlaceOf(std::string_view name, std::uint32_t hash) const {
  // The constructor's reserve keeps the table non-empty; on an empty one the
  // mask would be all ones and the first probe out of bounds.
  assert(!table_.empty());
  const std::size_t mask = table_.size() - 1;
  std::size_t at = hash & mask;
  while (table_[at].section != 0 &&
         (table_[at].hash != hash || !NamesEqual(sections_[table_[at].section - 1].name, name))) {
    at = (at + 1) & mask;
  }
  return at;
}

const WordFileOutline::Section* WordFileOutline::FindSection(std::string_view name) const {
  const std::uint32_t hash = Hash32(name);
  for (;;) {
    const std::size_t found = table_[PlaceOf(name, hash)].section;  // i + 1, or 0
    // A section is complete once the header after it has been seen.
    if (found != 0 && (indexed_ || found - 1 != open_)) return &sections_[found - 1];
    if (indexed_) return nullptr;
    IndexMoreSections();
  }
}

const std::vector<WordFileOutline::Section>& WordFileOutline::Sections() const {
  while (!indexed_) IndexMoreSections();
  return sections_;
}

WordFileOutline::SlotList WordFileOutline::SlotSections(std::string_view size) const {
  if (!slots_) slots_ = std::make_unique<SlotMap>(Sections());
  return slots_->Find(size);
}

KeyIndex* WordFileOutline::KnownKeys(const Section& section) const {
  const std::size_t index = IndexOf(section);
  return index < keys_.size() ? keys_[index].get() : nullptr;
}

KeyIndex& WordFileOutline::KeysOf(const Section& section) const {
  // The list grows only as far as the sections looked into: growing it with
  // every section was a tenth of indexing a file of 310,000 sections.
  const std::size_t index = IndexOf(section);
  if (index >= keys_.size()) keys_.resize(std::max(index + 1, sections_.size()));
  auto& keys = keys_[index];
  if (!keys && spare_) {
    keys = std::move(spare_);
    keys->Reset(section.begin);
  }
  if (!keys) keys = std::make_unique<KeyIndex>(text_, section.begin);
  return *keys;
}

void WordFileOutline::ForgetKeys(const Section& section) const {
  // The checker forgets each section when done with it: the next one reuses
  // the storage.
  if (KnownKeys(section) != nullptr) spare_ = std::move(keys_[IndexOf(section)]);
}

std::optional<WordFileLine> WordFileOutline::SearchKey(std::size_t from, std::size_t to,
                                                       std::string_view key) const {
  std::size_t lineFrom = from;  // a line starts here, or at the line end here
  for (std::size_t hit = FindBytes(text_, key, from, to); hit < to;
       hit = FindBytes(text_, key, hit + 1, to)) {
    // A line named `key` has only blanks before the key: back to its start.
    std::size_t begin = hit;
    while (begin > lineFrom && text_[begin - 1] != '\n' && text_[begin - 1] != '\r' &&
           IsBlank(text_[begin - 1])) {
      --begin;
    }
    if (begin > lineFrom && text_[begin - 1] != '\n' && text_[begin - 1] != '\r') continue;
    const std::size_t lf = FindByte(text_, '\n', hit, to);
    const std::size_t end = FindByte(text_, '\r', hit, lf);
    WordFileLine line = ClassifyLine(text_.substr(begin, end - begin));
    if (line.kind == WordFileLine::Kind::Key && line.name == key) {
      line.begin = begin;
      line.end = end;
      return line;
    }
    // Nothing else on this line can be its name.
    lineFrom = end;
    hit = end;
  }
  return std::nullopt;
}

std::optional<WordFileLine> WordFileOutline::FindKey(const Section& section,
                                                     std::string_view key) const {
  // A small section is read line by line at every look-up, as quick as a
  // table probe for a handful of lines, and without the index's storage: the
  // size list of 65,536 sizes made as many indexes, a third of its time.
  constexpr std::size_t kSmallSection = 256;
  if (section.end - section.begin <= kSmallSection && KnownKeys(section) == nullptr) {
    LineCursor lines(text_, section.begin, section.end);
    std::size_t begin = 0;
    std::size_t end = 0;
    while (lines.Next(begin, end)) {
      WordFileLine line = ClassifyLine(text_.substr(begin, end - begin), lines.NulInLine());
      if (line.kind != WordFileLine::Kind::Key || !NamesEqual(line.name, key)) continue;
      line.begin = begin;
      line.end = end;
      return line;
    }
    return std::nullopt;
  }
  KeyIndex& keys = KeysOf(section);
  if (const std::size_t at = keys.Find(key); at != kNone) return KeyLineAt(text_, at);
  if (keys.scanned >= section.end) return std::nullopt;
  // The first search past the index in a section looks for the key's bytes
  // rather than through every line, so that one look-up in a large section
  // costs little more than reading it: scanning the lines of a slot of a
  // million fragments took 60 ns a line, the byte search under 1 ns a byte.
  // A name without letters matches only its own bytes. Later look-ups index
  // the section as they scan it, for repeated presses.
  if (!keys.searched && !key.empty() && !HasAsciiLetter(key)) {
    keys.searched = true;
    return SearchKey(keys.scanned, section.end, key);
  }
  // Scan on from where the index ends, indexing as the scan goes.
  LineCursor lines(text_, keys.scanned, section.end);
  std::size_t begin = 0;
  std::size_t end = 0;
  bool indexing = true;
  while (lines.Next(begin, end)) {
    WordFileLine line = ClassifyLine(text_.substr(begin, end - begin), lines.NulInLine());
    if (line.kind != WordFileLine::Kind::Key) continue;
    line.begin = begin;
    line.end = end;
    std::size_t first = begin;
    // Past 4 GB into a section the index stops, and the rest is scanned at
    // every look-up.
    indexing = indexing && keys.Add(line, first);
    if (indexing) keys.scanned = end;
    // No earlier key line has the name, or the index would have held it.
    if (first == begin && NamesEqual(line.name, key)) return line;
  }
  if (indexing) keys.scanned = section.end;
  return std::nullopt;
}

}  // namespace rugo

#include "engine/SectionOutline.h"

#include <algorithm>

#include "engine/IntConvert.h"
#include "engine/NameMap.h"

namespace rugo {
namespace {

// Names asked for that the outline remembers, at most (some 4 MB); past that
// it starts again, so that a program that runs for days holds a bounded
// number. A word file of 100 MB of small sections has 65,536 sizes.
constexpr std::size_t kMostAsked = std::size_t{1} << 16;
// Headers gone through one by one that make a look-up worth remembering.
constexpr std::size_t kRememberedFrom = 1024;

// Sections of at least this many bytes remember the keys asked of them: a
// key near the end of a slot of a million fragments costs a search through
// the slot, paid once.
constexpr std::size_t kRememberedKeysFrom = std::size_t{64} << 10;

// A large section asked for this many keys is indexed by its fragment
// numbers: the program asks a slot of a million fragments for a new one at
// every press, and each search went through half the slot (15 ms at 100 MB).
// Fewer searches, as rugo --count 2 makes, cost less than the walk.
constexpr unsigned kIndexedAfterAsks = 4;

constexpr char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// The name as NamesEqual sees it, for remembering it.
std::string Lowered(std::string_view name) {
  std::string lowered(name);
  for (char& c : lowered) c = LowerAscii(c);
  return lowered;
}

std::uint32_t Hash32(std::string_view name) { return static_cast<std::uint32_t>(NameHash(name)); }

// Offset one past the last byte of the line that holds offset `at`. Most
// lines are short and end in a few steps; a long one is searched for its CR
// and its LF a few hundred bytes at a time: searched for its LF alone, each
// line of a text whose lines end in lone CRs went through the rest of it.
std::size_t LineEndFrom(std::string_view text, std::size_t at) {
  const std::size_t near = std::min(text.size(), at + 32);
  for (; at < near; ++at) {
    if (IsLineEnd(text[at])) return at;
  }
  constexpr std::size_t kStep = 512;
  for (; at < text.size(); at += kStep) {
    const std::size_t stop = std::min(text.size(), at + kStep);
    const std::size_t end = FindByte(text, '\r', at, FindByte(text, '\n', at, stop));
    if (end < stop) return end;
  }
  return text.size();
}

// Offset of the first byte of the line at `at` if only blanks stand before
// `at` on its line, or kNone.
std::size_t LineStartBefore(std::string_view text, std::size_t at) {
  while (at > 0 && IsBlank(text[at - 1]) && !IsLineEnd(text[at - 1])) --at;
  return (at == 0 || IsLineEnd(text[at - 1])) ? at : SectionOutline::kNone;
}

// The first offset p in from ... to - key.size() where the bytes of `key`
// (not empty) stand as NamesEqual matches them, or `to`: a search for the
// key's first byte, in both cases when it is a letter, then a compare.
std::size_t FindName(std::string_view text, std::string_view key, std::size_t from,
                     std::size_t to) {
  if (to < from + key.size()) return to;
  const std::size_t stop = to - key.size() + 1;  // one past the last place the key fits
  const char lower = LowerAscii(key.front());
  const char upper = UpperAscii(key.front());
  std::size_t nextLower = FindByte(text, lower, from, stop);
  std::size_t nextUpper = lower == upper ? stop : FindByte(text, upper, from, stop);
  for (;;) {
    const std::size_t at = std::min(nextLower, nextUpper);
    if (at >= stop) return to;
    if (NamesEqual(text.substr(at, key.size()), key)) return at;
    if (at == nextLower) nextLower = FindByte(text, lower, at + 1, stop);
    if (at == nextUpper) nextUpper = FindByte(text, upper, at + 1, stop);
  }
}

}  // namespace

SectionOutline::SectionOutline(std::string_view text) : text_(text) {
  // The first header tells where the headerless section ends.
  WalkOn();
}

std::size_t SectionOutline::HeaderOffset(std::size_t i) const {
  const auto high = static_cast<std::size_t>(
      std::upper_bound(highSteps_.begin(), highSteps_.end(), i) - highSteps_.begin());
  return (static_cast<std::uint64_t>(high) << 32) | offsetLow_[i];
}

SectionOutline::Header SectionOutline::HeaderAt(std::size_t at) const {
  const std::size_t end = LineEndFrom(text_, at);
  return {at, end, ClassifyLine(text_.substr(at, end - at)).name};
}

bool SectionOutline::WalkOn() const {
  // Headers are the lines whose first non-blank byte is '[' and that hold a
  // ']' later: the walk goes from one '[' to the next rather than through
  // every line.
  while (!walkedAll_) {
    const std::size_t bracket = FindByte(text_, '[', walked_, text_.size());
    if (bracket == text_.size()) {
      walked_ = text_.size();
      walkedAll_ = true;
      break;
    }
    walked_ = bracket + 1;
    const std::size_t begin = LineStartBefore(text_, bracket);
    if (begin == kNone) continue;
    const std::size_t end = LineEndFrom(text_, bracket);
    const WordFileLine line = ClassifyLine(text_.substr(begin, end - begin));
    walked_ = end;
    if (line.kind != WordFileLine::Kind::Section) continue;
    if (offsetLow_.empty()) {
      // The lines before the first header: the headerless section, when one
      // of them is a key line.
      ForEachLine(text_, 0, begin, [&](const WordFileLine& before) {
        if (before.kind == WordFileLine::Kind::Key) headless_ = before.begin;
        return before.kind != WordFileLine::Kind::Key;
      });
    }
    while ((static_cast<std::uint64_t>(begin) >> 32) > highSteps_.size()) {
      highSteps_.push_back(offsetLow_.size());
    }
    offsetLow_.push_back(static_cast<std::uint32_t>(begin));
    nameHash_.push_back(Hash32(line.name));
    return true;
  }
  if (offsetLow_.empty() && headless_ == kNone) {
    ForEachLine(text_, 0, text_.size(), [&](const WordFileLine& line) {
      if (line.kind == WordFileLine::Kind::Key) headless_ = line.begin;
      return line.kind != WordFileLine::Kind::Key;
    });
  }
  return false;
}

void SectionOutline::WalkToEnd() const {
  while (WalkOn()) {
  }
}

std::size_t SectionOutline::SectionCount() const {
  WalkToEnd();
  return (headless_ != kNone ? 1 : 0) + offsetLow_.size();
}

SectionOutline::Section SectionOutline::SectionAt(std::size_t number) const {
  const std::size_t first = headless_ != kNone ? 1 : 0;
  // The section ends where the next header starts: that one must be walked.
  while (offsetLow_.size() + first <= number + 1 && WalkOn()) {
  }
  const std::size_t next = number + 1 - first;
  const std::size_t end = next < offsetLow_.size() ? HeaderOffset(next) : text_.size();
  if (number < first) return Section{{}, 0, headless_, 0, end};
  const Header header = HeaderAt(HeaderOffset(number - first));
  return Section{header.name, number, header.begin, header.end, end};
}

void SectionOutline::HoldInHashOrder() const {
  const std::size_t ordered = byHash_.size();
  byHash_.reserve(offsetLow_.size());
  for (std::size_t i = ordered; i < offsetLow_.size(); ++i) {
    byHash_.push_back(static_cast<std::uint64_t>(nameHash_[i]) << 32 | i);
  }
  std::sort(byHash_.begin() + static_cast<std::ptrdiff_t>(ordered), byHash_.end());
  std::inplace_merge(byHash_.begin(), byHash_.begin() + static_cast<std::ptrdiff_t>(ordered),
                     byHash_.end());
  scannedInFileOrder_ = 0;
  // Every header walked and held so: their hashes in file order are of no
  // more use.
  if (walkedAll_) std::vector<std::uint32_t>().swap(nameHash_);
}

std::size_t SectionOutline::FindWalked(std::string_view name) const {
  const std::uint64_t hash = Hash32(name);
  // Of the headers held in hash order, the first of this hash with the name
  // (those of one hash are in file order); any of them comes before the rest.
  for (auto at = std::lower_bound(byHash_.begin(), byHash_.end(), hash << 32);
       at != byHash_.end() && (*at >> 32) == hash; ++at) {
    const std::size_t i = *at & 0xFFFFFFFFu;
    if (NamesEqual(HeaderAt(HeaderOffset(i)).name, name)) return i;
  }
  // The rest, one by one. When look-ups have gone through them many times
  // over, they are put in hash order too: a size of 200 slots spread through
  // 500,000 sections took 200 passes.
  std::size_t found = kNone;
  std::size_t i = byHash_.size();
  for (; i < offsetLow_.size(); ++i) {
    if (nameHash_[i] == hash && NamesEqual(HeaderAt(HeaderOffset(i)).name, name)) {
      found = i;
      break;
    }
  }
  scannedInFileOrder_ += i - byHash_.size();
  if (scannedInFileOrder_ > 8 * offsetLow_.size() + 65536) HoldInHashOrder();
  return found;
}

std::optional<SectionOutline::Section> SectionOutline::FindSection(std::string_view name) const {
  std::string lowered = Lowered(name);
  if (const auto known = asked_.find(lowered); known != asked_.end()) {
    if (known->second == kNone) return std::nullopt;
    return SectionAt(known->second);
  }
  // What the look-up costs: the headers it may compare one by one.
  const std::size_t unordered = offsetLow_.size() - byHash_.size();
  const std::size_t walked = offsetLow_.size();
  std::size_t number = kNone;
  if (name.empty() && headless_ != kNone) {
    number = 0;
  } else {
    std::size_t i = FindWalked(name);
    const std::uint32_t hash = Hash32(name);
    while (i == kNone && WalkOn()) {
      const std::size_t last = offsetLow_.size() - 1;
      if (nameHash_[last] == hash && NamesEqual(HeaderAt(HeaderOffset(last)).name, name)) i = last;
    }
    if (i != kNone) number = i + (headless_ != kNone ? 1 : 0);
  }
  // Only a look-up that went through many headers one by one is worth
  // remembering: the others cost a search in hash order, as quick as
  // looking the name up here.
  if (unordered + offsetLow_.size() - walked >= kRememberedFrom) {
    if (asked_.size() >= kMostAsked) asked_.clear();
    asked_.emplace(std::move(lowered), number);
  }
  if (number == kNone) return std::nullopt;
  return SectionAt(number);
}

std::size_t SectionOutline::FirstOccurrenceOf(std::size_t number) const {
  const std::size_t first = headless_ != kNone ? 1 : 0;
  if (number < first) return number;
  if (firstOf_.empty()) FindFirstOccurrences();
  return firstOf_[number - first];
}

void SectionOutline::FindFirstOccurrences() const {
  WalkToEnd();
  if (byHash_.size() < offsetLow_.size()) HoldInHashOrder();
  const std::size_t first = headless_ != kNone ? 1 : 0;
  const std::uint32_t emptyHash = Hash32({});
  firstOf_.resize(offsetLow_.size());
  // One pass through the headers in hash order: a header whose hash no other
  // has is the first of its name, and only those that share a hash are told
  // apart by their names, in file order. The headerless section comes before
  // every header named "".
  NameMap<std::size_t> firsts;  // of one hash: name -> the section that counts
  for (std::size_t run = 0; run < byHash_.size();) {
    const std::uint64_t hash = byHash_[run] >> 32;
    std::size_t runEnd = run + 1;
    while (runEnd < byHash_.size() && (byHash_[runEnd] >> 32) == hash) ++runEnd;
    if (runEnd - run == 1 && !(hash == emptyHash && first == 1)) {
      const std::size_t i = byHash_[run] & 0xFFFFFFFFu;
      firstOf_[i] = static_cast<std::uint32_t>(i + first);
    } else {
      firsts.clear();
      if (first == 1) firsts.emplace(std::string_view(), 0);
      for (std::size_t at = run; at < runEnd; ++at) {
        const std::size_t i = byHash_[at] & 0xFFFFFFFFu;
        firstOf_[i] = static_cast<std::uint32_t>(
            FirstOccurrence(firsts, HeaderAt(HeaderOffset(i)).name, i + first));
      }
    }
    run = runEnd;
  }
}

std::vector<SectionOutline::SlotSection> SectionOutline::SlotSections(std::string_view size) const {
  if (!slotsIndexed_) IndexSlotHeaders();
  const std::size_t first = headless_ != kNone ? 1 : 0;
  const std::uint64_t hash = Hash32(size);
  std::vector<SlotSection> slots;
  for (auto it = std::lower_bound(slotsBySize_.begin(), slotsBySize_.end(), hash << 32);
       it != slotsBySize_.end() && (*it >> 32) == hash; ++it) {
    const auto i = static_cast<std::size_t>(*it & 0xFFFFFFFFu);
    const auto slot = SlotOfName(HeaderAt(HeaderOffset(i)).name);
    if (slot && NamesEqual(slot->size, size)) slots.push_back({slot->slot, i + first});
  }
  // Two headers of one slot have names that match: the first counts.
  std::sort(slots.begin(), slots.end(), [](const SlotSection& a, const SlotSection& b) {
    return a.slot != b.slot ? a.slot < b.slot : a.number < b.number;
  });
  slots.erase(
      std::unique(slots.begin(), slots.end(),
                  [](const SlotSection& a, const SlotSection& b) { return a.slot == b.slot; }),
      slots.end());
  return slots;
}

const SectionOutline::NumberedKeys* SectionOutline::NumberedKeysOf(const Section& section,
                                                                   std::size_t from) const {
  NumberedKeys& keys = numberedKeys_[section.number];
  if (keys.made) return &keys;
  if (++keys.asks < kIndexedAfterAsks) return nullptr;
  // Each key line takes two bytes at least ("7=" and a line end, say), so a
  // number beyond an eighth of the section cannot be one of a run 1, 2, ...
  // that fills it; such keys are searched for, and the index stays at half
  // the section's size at most.
  keys.made = true;
  if (section.end - from >= UINT32_MAX) return &keys;  // past 4 GB: every key is searched for
  keys.firsts.Reset(from, (section.end - from) / 8);
  ForEachLine(text_, from, section.end, [&](const WordFileLine& line) {
    if (line.kind != WordFileLine::Kind::Key) return true;
    const std::int64_t n = WrittenNumber(line.name).value_or(-1);
    if (keys.firsts.Holds(n)) FirstOccurrence(keys.firsts, n, line.begin);
    return true;
  });
  keys.firsts.ShrinkToFit();
  return &keys;
}

void SectionOutline::IndexSlotHeaders() const {
  WalkToEnd();
  for (std::size_t i = 0; i < offsetLow_.size(); ++i) {
    if (const auto slot = SlotOfName(HeaderAt(HeaderOffset(i)).name)) {
      slotsBySize_.push_back(std::uint64_t{Hash32(slot->size)} << 32 | (i & 0xFFFFFFFFu));
    }
  }
  std::sort(slotsBySize_.begin(), slotsBySize_.end());
  slotsIndexed_ = true;
}

std::optional<WordFileLine> SectionOutline::FindKey(const Section& section,
                                                    std::string_view key) const {
  const bool remember = section.end - section.begin >= kRememberedKeysFrom;
  std::string asked;
  if (remember) {
    asked = std::to_string(section.number) + '\n' + Lowered(key);
    if (const auto known = keysAsked_.find(asked); known != keysAsked_.end()) {
      if (known->second == kNone) return std::nullopt;
      const std::size_t end = LineEndFrom(text_, known->second);
      WordFileLine line = ClassifyLine(text_.substr(known->second, end - known->second));
      line.begin = known->second;
      line.end = end;
      return line;
    }
  }
  // A headerless section starts at its first key line.
  const std::size_t from = section.Headerless() ? section.header : section.begin;
  std::optional<WordFileLine> found;
  const NumberedKeys* numbered = remember ? NumberedKeysOf(section, from) : nullptr;
  const auto number = WrittenNumber(key);
  if (numbered != nullptr && number && numbered->firsts.Holds(*number)) {
    if (const auto begin = numbered->firsts.Find(*number)) {
      const std::size_t end = LineEndFrom(text_, *begin);
      found = ClassifyLine(text_.substr(*begin, end - *begin));
      found->begin = *begin;
      found->end = end;
    }
  } else if (key.empty()) {
    // Only a line with '=' first names the key "": line by line.
    ForEachLine(text_, from, section.end, [&](const WordFileLine& line) {
      if (line.kind == WordFileLine::Kind::Key && line.name.empty()) found = line;
      return !found;
    });
  } else {
    // The key line that counts is the first whose name is `key`; its name
    // stands first on its line, after blanks only. Searching for the name's
    // bytes rather than walking every line keeps a look-up in a slot of
    // millions of fragments near the cost of reading it, and asks for no
    // memory.
    for (std::size_t at = FindName(text_, key, from, section.end); at < section.end;
         at = FindName(text_, key, at + 1, section.end)) {
      const std::size_t begin = LineStartBefore(text_, at);
      if (begin == kNone) continue;
      const std::size_t end = LineEndFrom(text_, at);
      WordFileLine line = ClassifyLine(text_.substr(begin, end - begin));
      if (line.kind == WordFileLine::Kind::Key && NamesEqual(line.name, key)) {
        line.begin = begin;
        line.end = end;
        found = line;
        break;
      }
      at = end;  // no other name on this line
    }
  }
  if (remember) {
    if (keysAsked_.size() >= kMostAsked) keysAsked_.clear();
    keysAsked_.emplace(std::move(asked), found ? found->begin : kNone);
  }
  return found;
}

}  // namespace rugo

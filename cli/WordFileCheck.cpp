#include "cli/WordFileCheck.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "cli/CheckFindings.h"
#include "engine/IntConvert.h"
#include "engine/KeyIndex.h"
#include "engine/NameMap.h"
#include "engine/PhraseComposer.h"
#include "engine/SideBySide.h"
#include "engine/TextEncoding.h"
#include "engine/WordFileDocument.h"
#include "engine/WordFileLines.h"
#include "engine/WordFileOutline.h"

namespace rugo {
namespace {

using Section = WordFileOutline::Section;
using Range = std::pair<std::int64_t, std::int64_t>;

// The numbers of 1 ... last that are missing: the first few ranges of them,
// and how many numbers there are in all.
struct Missing {
  static constexpr std::size_t kShown = 4;
  std::vector<Range> ranges;  // at most kShown + 1, to tell whether there are more
  std::int64_t numbers = 0;
};

// The numbers of 1 ... last missing from ranges of numbers present, told
// in ascending order of their starts (overlaps allowed).
class GapFinder {
 public:
  explicit GapFinder(std::int64_t last) : last_(last) {}

  // Notes from ... to as present; false once past `last`, when nothing
  // after it matters.
  bool Present(std::int64_t from, std::int64_t to) {
    if (from > last_) return false;
    if (from > next_) Add(next_, from - 1);
    next_ = std::max(next_, to + 1);
    return true;
  }

  Missing Done() {
    if (next_ <= last_) Add(next_, last_);
    return std::move(missing_);
  }

 private:
  void Add(std::int64_t from, std::int64_t to) {
    if (missing_.ranges.size() <= Missing::kShown) missing_.ranges.emplace_back(from, to);
    missing_.numbers += to - from + 1;
  }

  std::int64_t last_;
  std::int64_t next_ = 1;
  Missing missing_;
};

// The numbers of 1 ... last missing from `present`, ascending (numbers
// appearing twice or beyond `last` allowed).
template <class Numbers>
Missing Gaps(const Numbers& present, std::int64_t last) {
  GapFinder gaps(last);
  for (const auto number : present) {
    const auto n = static_cast<std::int64_t>(number);
    if (!gaps.Present(n, n)) break;
  }
  return gaps.Done();
}

// "3", "3-5", "3, 7-9", with the list cut short after a few ranges.
std::string Ranges(const std::vector<Range>& ranges) {
  std::string out;
  std::size_t shown = 0;
  for (const auto& [from, to] : ranges) {
    if (shown == Missing::kShown) {
      out += ", ...";
      break;
    }
    if (shown++ > 0) out += ", ";
    out += IntToStr(from);
    if (to > from) {
      out += '-';
      out += IntToStr(to);
    }
  }
  return out;
}

template <class Numbers>
void SortOnce(Numbers& numbers) {
  // Fragment keys are written in order almost always.
  if (!std::is_sorted(numbers.begin(), numbers.end())) std::sort(numbers.begin(), numbers.end());
}

// The fragment numbers present in a slot, each once: runs of numbers one
// after the other while they come in increasing order, as they nearly
// always do, and the others apart. Kept one by one, the numbers of a slot
// of five million fragments took 20 MB and were copied twice as they grew.
class PresentNumbers {
 public:
  void Clear() {
    runs_.clear();
    strays_.clear();
  }

  void Add(std::uint32_t n) {
    if (!runs_.empty() && n == runs_.back().second + 1) {
      ++runs_.back().second;
    } else if (runs_.empty() || n > runs_.back().second) {
      runs_.emplace_back(n, n);
    } else {
      strays_.push_back(n);
    }
  }

  // Adds the numbers of `later`, all greater than these, as Add would.
  void Append(const PresentNumbers& later) {
    runs_.insert(runs_.end(), later.runs_.begin(), later.runs_.end());
    strays_.insert(strays_.end(), later.strays_.begin(), later.strays_.end());
  }

  // The numbers of 1 ... last not present.
  Missing MissingUpTo(std::int64_t last) {
    SortOnce(strays_);
    GapFinder gaps(last);
    auto run = runs_.begin();
    auto stray = strays_.begin();
    while (run != runs_.end() || stray != strays_.end()) {
      const bool fromRun = stray == strays_.end() || (run != runs_.end() && run->first < *stray);
      const auto [from, to] = fromRun ? *run++ : std::pair(*stray, *stray);
      if (!fromRun) ++stray;
      if (!gaps.Present(from, to)) break;
    }
    return gaps.Done();
  }

 private:
  std::vector<std::pair<std::uint32_t, std::uint32_t>> runs_;  // first and last, ascending
  std::vector<std::uint32_t> strays_;                          // the rest
};

// Whether a key is named count (as NamesEqual compares), asked of every
// key: a fragment key of five digits went on to a comparison letter by
// letter after its bytes, 6% of the check of five slots of a million
// fragments.
RUGO_ALWAYS_INLINE bool IsCount(std::string_view name) {
  constexpr std::string_view kCount = "count";
  if (name.size() != kCount.size()) return false;
  for (std::size_t i = 0; i < kCount.size(); ++i) {
    if (LowerAscii(name[i]) != kCount[i]) return false;
  }
  return true;
}

// Calls visit(line) for each key line that `lines` gives, with its offsets,
// until visit returns false; false then. Always inline, as the walks of the
// check call it for every line.
template <class Visit>
RUGO_ALWAYS_INLINE bool EachKeyLine(std::string_view text, LineCursor& lines, Visit&& visit) {
  std::size_t begin = 0;
  std::size_t end = 0;
  while (lines.Next(begin, end)) {
    WordFileLine line = ClassifyLine(text.substr(begin, end - begin), lines.NulInLine());
    if (line.kind != WordFileLine::Kind::Key) continue;
    line.begin = begin;
    line.end = end;
    if (!visit(static_cast<const WordFileLine&>(line))) return false;
  }
  return true;
}

// What the program makes of a section: which of its keys it reads.
enum class Role : std::uint8_t { Unreached, Config, Size, Slot };

using Kind = FindingKind;

// A count as the program reads it.
struct Count {
  std::optional<WordFileLine> key;    // nullopt: absent
  std::optional<std::int32_t> value;  // nullopt: absent or not a number
};

// Parts of a text of at least this many bytes are checked side by side,
// each on a thread of its own, up to kMostParts: each section's check
// stands alone. On one thread, rugo --check of 100 MB of small sections
// took 256 ms (wc -l 25 ms), and in parts 125 ms; most of what is left is
// the outline, one header after the other.
constexpr std::size_t kPartBytes = std::size_t{2} << 20;
constexpr std::size_t kMostParts = 16;

// What the checks share: the file, its outline, and what the program reads
// of it, worked out from the counts before any section is checked. The
// parts of the file are then checked side by side (Part), each reading all
// this but the outline's key look-ups, which extend the outline and so go
// one at a time.
class Checker {
 public:
  Checker(FileBytes bytes, const AssumedRead& assumed)
      : document_(std::move(bytes)),
        outline_(document_.Outline()),
        text_(document_.Text()),
        assumed_(assumed) {}

  // Checks the file's sections in `parts` parts side by side (0: as many as
  // the text's size calls for), and reports the findings of them all in
  // line order.
  void Run(std::size_t parts, const std::function<void(const Finding&)>& report);

 private:
  class Part;

  // Reports a file whose encoding is not what its author meant: UTF-8 read
  // as Windows-1251 because of a stray byte (every name and phrase then
  // comes out garbled), or UTF-16 without its byte-order mark. False when
  // nothing else is worth checking.
  bool CheckEncoding(FindingLog& log, std::vector<std::pair<std::size_t, std::string>>& wholeFile,
                     LineNumbers& lines) const {
    if (document_.Encoding() == TextEncoding::Cp1251) {
      // Mostly UTF-8 is more of its characters beyond ASCII well-formed than
      // not; in a Windows-1251 text hardly any are.
      std::size_t firstBad = text_.size();
      std::size_t good = 0;
      std::size_t bad = 0;
      for (std::size_t i = 0; i < text_.size();) {
        if (static_cast<unsigned char>(text_[i]) < 0x80) {
          ++i;
        } else if (const std::size_t length = Utf8SequenceLength(text_.substr(i)); length > 0) {
          ++good;
          i += length;
        } else {
          firstBad = std::min(firstBad, i);
          ++bad;
          ++i;
        }
      }
      if (good > bad) {
        wholeFile.emplace_back(
            firstBad, "the file is read as Windows-1251 because of the byte at line " +
                          std::to_string(lines.LineOf(firstBad)) + ", which is not valid UTF-8");
      }
      return true;
    }
    if (document_.Encoding() != TextEncoding::Utf8) return true;
    // UTF-16 without a mark reads as UTF-8 with a NUL in every other byte,
    // the high byte of each ASCII character: every name is cut at it.
    const std::size_t sample = std::min<std::size_t>(text_.size(), 4096) / 2 * 2;
    std::size_t zeros[2] = {0, 0};
    for (std::size_t i = 0; i < sample; ++i) zeros[i % 2] += text_[i] == '\0';
    const std::size_t places = sample / 2;
    for (int parity = 0; parity < 2; ++parity) {
      if (places >= 4 && 5 * zeros[parity] >= 2 * places && 20 * zeros[1 - parity] < places) {
        log.Report(0, Kind::Once,
                   std::string("the file looks like UTF-16 ") + (parity == 1 ? "little" : "big") +
                       "-endian without a byte-order mark, and is read as UTF-8 with a NUL in "
                       "every other byte; save it with a byte-order mark, or as UTF-8 (nothing "
                       "else is checked)");
        return false;
      }
    }
    return true;
  }

  // What the program reads, from the counts alone: the size count, the
  // sizes present, and which sections each of them reaches.
  void Plan(std::size_t parts) {
    const auto& sections = outline_.Sections();
    roles_.assign(sections.size(), Role::Unreached);
    config_ = outline_.FindSection("config");
    if (config_ != nullptr) {
      roles_[IndexOf(*config_)] = Role::Config;
      sizes_ = ReadCount(*config_).value.value_or(0);
    }
    // The sections named by the number of a size in the list, found by
    // parts side by side while this thread makes the outline's slot map.
    // Reading every name took 16 ms for 100 MB of small sections, and the
    // slot map 31 ms, one after the other.
    const std::size_t ranges = parts > 1 ? parts - 1 : 1;
    std::vector<std::vector<std::size_t>> sizeSections(ranges);
    const auto findSizes = [&](std::size_t range) {
      const std::size_t from = sections.size() / ranges * range;
      const std::size_t to =
          range + 1 == ranges ? sections.size() : sections.size() / ranges * (range + 1);
      for (std::size_t i = from; i < to; ++i) {
        if (sections[i].Headerless()) continue;
        const auto k = WrittenNumber(sections[i].name);
        // The size list holds at most kMaxSizeNames sizes.
        if (k && *k <= sizes_ && *k <= kMaxSizeNames) sizeSections[range].push_back(i);
      }
    };
    RunSideBySide(parts, [&](std::size_t job) {
      if (job > 0) return findSizes(job - 1);
      outline_.SlotSections("");
      if (parts == 1) findSizes(0);
    });
    for (const auto& found : sizeSections) {
      for (const std::size_t i : found) {
        presentSizes_.push_back(*WrittenNumber(sections[i].name));
        PlanSize(sections[i]);
      }
    }
    SortOnce(presentSizes_);
    // With no sizes nothing is selected, and presses read size 0.
    if (sizes_ <= 0) {
      if (const Section* zero = outline_.FindSection("0")) PlanSize(*zero);
    }
    // In file order but for size 0's, which may also come twice.
    std::stable_sort(slotsOfSizes_.begin(), slotsOfSizes_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
  }

  void PlanSize(const Section& size) {
    roles_[IndexOf(size)] = Role::Size;
    const std::int64_t slots = ReadCount(size).value.value_or(0);
    const WordFileOutline::SlotList slotSections = outline_.SlotSections(size.name);
    slotsOfSizes_.emplace_back(IndexOf(size), slotSections);
    for (const auto& [slot, section] : slotSections) {
      if (slot > slots) break;
      roles_[IndexOf(*section)] = Role::Slot;
    }
  }

  std::size_t IndexOf(const Section& section) const {
    return static_cast<std::size_t>(&section - outline_.Sections().data());
  }

  // Section and key names for messages, in UTF-8.
  std::string Text(std::string_view raw) const { return ToUtf8(raw, document_.Encoding()); }
  // The first 40 characters of a value, never splitting one.
  std::string Quoted(std::string_view raw) const {
    const std::string_view shown = CutToUnits(raw, document_.Encoding(), 40);
    return "'" + Text(shown) + (shown.size() < raw.size() ? "...'" : "'");
  }

  // The read of `key` in `section`, as the program gets it.
  std::optional<std::string> ValueOf(const std::optional<WordFileLine>& key) const {
    if (!key || !key->hasValue) return std::nullopt;
    return ToUtf8(document_.Returned(*key), document_.Encoding());
  }
  // Tells the listener, when there is one, what the program reads of `key`.
  // Asked for every fragment, so the test for a listener is kept apart from
  // the call that builds the texts.
  void Assume(const Section& section, std::string_view key, const WordFileLine* line) const {
    if (assumed_) AssumeRead(section, key, line);
  }
  void AssumeRead(const Section& section, std::string_view key, const WordFileLine* line) const {
    assumed_(Text(section.name), Text(key),
             line != nullptr ? ValueOf(*line) : std::optional<std::string>());
  }

  // The outline's look-ups, one at a time. What a look-up learns about a
  // section's keys is kept until ForgetKeys.
  std::optional<WordFileLine> FindKey(const Section& section, std::string_view key) const {
    const std::scoped_lock lock(outlineLock_);
    return outline_.FindKey(section, key);
  }
  void ForgetKeys(const Section& section) const {
    const std::scoped_lock lock(outlineLock_);
    outline_.ForgetKeys(section);
  }
  // The slot sections of a size section, as planned.
  WordFileOutline::SlotList SlotSections(const Section& size) const {
    const auto found = std::lower_bound(
        slotsOfSizes_.begin(), slotsOfSizes_.end(), IndexOf(size),
        [](const auto& planned, std::size_t index) { return planned.first < index; });
    return found != slotsOfSizes_.end() && found->first == IndexOf(size)
               ? found->second
               : WordFileOutline::SlotList();
  }

  // How many chunks side by side a slot section is checked in: one for
  // each share of the text that the parts have, however many parts check
  // it.
  std::size_t ChunksOf(const Section& slot) const {
    const std::size_t share = std::max<std::size_t>(1, text_.size() / parts_);
    return std::clamp<std::size_t>((slot.end - slot.begin) / share, 1, kMostParts);
  }

  // The count of `section`, looked up and then forgotten.
  Count ReadCount(const Section& section) const {
    Count count = CountOf(FindKey(section, "count"));
    ForgetKeys(section);
    return count;
  }
  // The count that the key line `key` gives.
  Count CountOf(const std::optional<WordFileLine>& key) const {
    Count count;
    count.key = key;
    // A number is ASCII in every encoding the file may be in, so the value
    // is read in place, without its UTF-8 copy.
    if (key && key->hasValue) count.value = TryStrToInt(document_.Returned(*key));
    return count;
  }
  Count AssumedCount(const Section& section, Count count) const {
    Assume(section, "count", count.key ? &*count.key : nullptr);
    return count;
  }

  const WordFileDocument document_;
  const WordFileOutline& outline_;  // of document_
  std::string_view text_;
  const AssumedRead& assumed_;
  mutable std::mutex outlineLock_;

  const Section* config_ = nullptr;
  std::int64_t sizes_ = 0;                  // the size count as the program reads it
  std::vector<std::int64_t> presentSizes_;  // sizes of 1 ... sizes_ with a section, ascending
  std::vector<Role> roles_;                 // of each section of the outline
  std::size_t parts_ = 1;                   // of the text, checked side by side
  // The slot sections of each size section, by the size's index: the
  // outline's look-up keeps where it found the last one, so it takes one
  // caller at a time, and the sizes of 100 MB of small sections waited for
  // each other there.
  std::vector<std::pair<std::size_t, WordFileOutline::SlotList>> slotsOfSizes_;
};

// Checks the sections of one part of the file in file order, on one
// thread: first occurrences as the program reads them, later ones as
// ignored. Its findings go to a log of its own.
class Checker::Part {
 public:
  Part(const Checker& file, FindingLog& log)
      : file_(file),
        outline_(file.outline_),
        text_(file.text_),
        walk_(text_, 0, text_.size()),
        keys_(text_, 0),
        headers_(text_),
        log_(log) {}

  // Checks sections[from ... to) and the repeats after each.
  void Check(std::size_t from, std::size_t to) {
    const auto& sections = outline_.Sections();
    for (std::size_t i = from; i < to; ++i) {
      CheckSection(sections[i]);
      // A section ends at the next header. Up to the next first occurrence,
      // every header repeats an earlier one: only there are headers looked
      // for again, which took a tenth of the check of a file of small
      // sections when done for every header.
      const std::size_t next = i + 1 < sections.size() ? sections[i + 1].header : text_.size();
      if (sections[i].end < next) ReportRepeats(sections[i].end, next);
    }
  }

 private:
  // Reports the headers in from ... to as repeats, and everything under them
  // as ignored.
  void ReportRepeats(std::size_t from, std::size_t to) {
    headers_.SkipTo(from);
    while (const auto header = headers_.Next()) {
      if (header->begin >= to) return;
      Report(header->begin, Kind::RepeatedSection, [&] {
        // Past the most sections the outline holds, a header has none.
        const Section* first = outline_.FindSection(header->name);
        return Message("section [" + Text(header->name) + "] repeats the one at line ",
                       first != nullptr ? first->header : header->begin,
                       "; everything under it is ignored");
      });
      log_.Flush();
    }
  }

  void CheckSection(const Section& section) {
    switch (file_.roles_[file_.IndexOf(section)]) {
      case Role::Config:
        CheckConfig(section);
        break;
      case Role::Size:
        CheckSize(section);
        break;
      case Role::Slot:
        CheckSlot(section);
        break;
      case Role::Unreached:
        EachFirstKey(section, [](const WordFileLine&, std::int64_t) {});
        // The message is made only when shown: files with hundreds of
        // thousands of sections not reached made each one's, three
        // allocations and a UTF-8 check of the name.
        Report(section.header, Kind::Unreached, [&] {
          return section.Headerless()
                     ? std::string("lines before the first section are never read")
                     : "section [" + Text(section.name) + "] is not reached by any size";
        });
        break;
    }
    if (lookedUp_) file_.ForgetKeys(section);
    lookedUp_ = false;
    log_.Flush();
  }

  template <class Make>
  void Report(std::size_t at, Kind kind, Make&& message) {
    log_.Report(at, kind, std::forward<Make>(message));
  }
  std::string Text(std::string_view raw) const { return file_.Text(raw); }
  void Assume(const Section& section, std::string_view key, const WordFileLine* line) const {
    file_.Assume(section, key, line);
  }
  Count AssumedCount(const Section& section, Count count) const {
    return file_.AssumedCount(section, count);
  }

  // The first key line of `section` named `key`, from the outline.
  std::optional<WordFileLine> FindKey(const Section& section, std::string_view key) {
    lookedUp_ = true;
    return file_.FindKey(section, key);
  }

  // Calls `visit(line, number)` for each key line of `section` that is the
  // first of its name, `number` being WrittenNumber of the name (-1 for
  // none), and reports the others as ignored. The sections are walked in
  // file order by one line cursor and one key index, both kept from section
  // to section: the outline's walk made a cursor and an index for each
  // section, and a look-up of the count before it, about 500 instructions a
  // slot section.
  template <class Visit>
  void EachFirstKey(const Section& section, Visit&& visit) {
    keys_.Reset(section.begin);
    walk_.Restart(section.begin, section.end);
    // The count, in nearly every section, is kept apart from the index: in
    // it, its hash and table place were a third of the index's cost.
    std::size_t firstCount = KeyIndex::kNone;
    EachKeyLine(text_, walk_, [&](const WordFileLine& line) {
      const std::int64_t number = WrittenNumber(line.name).value_or(-1);
      std::size_t first = line.begin;
      if (IsCount(line.name)) {
        if (firstCount == KeyIndex::kNone) firstCount = line.begin;
        first = firstCount;
      } else if (!keys_.Add(line, number, first)) {
        // Past 4 GB into a section: an earlier line of the name is searched for.
        const auto earlier = FindKey(section, line.name);
        first = earlier ? earlier->begin : line.begin;
      }
      if (first == line.begin) {
        visit(line, number);
      } else {
        ReportRepeat(line, first);
      }
      return true;
    });
  }

  // Reports `line` as ignored for repeating the key line at `first`.
  void ReportRepeat(const WordFileLine& line, std::size_t first) {
    Report(line.begin, Kind::RepeatedKey, [&] {
      return Message("key '" + Text(line.name) + "' repeats the one at line ", first,
                     " and is ignored");
    });
  }

  void ReportUnreadKeys(const Section& section, std::initializer_list<std::string_view> read) {
    EachFirstKey(section, [&](const WordFileLine& key, std::int64_t) {
      const bool isRead = std::any_of(read.begin(), read.end(), [&](std::string_view name) {
        return NamesEqual(key.name, name);
      });
      if (!isRead) {
        Report(key.begin, Kind::UnreadKey,
               [&] { return "key '" + Text(key.name) + "' is never read"; });
      }
    });
  }

  // The count of `section`, from the outline.
  Count ReadCount(const Section& section) { return file_.CountOf(FindKey(section, "count")); }
  Count CountFromFirstKey(const Section& section, const WordFileLine& line) {
    return IsCount(line.name) ? file_.CountOf(line) : ReadCount(section);
  }

  // Says what a count that falls back to its default does.
  void ReportBadCount(const Count& count, const std::string& what, std::int32_t fallback,
                      const std::string& consequence) {
    const std::string problem = count.key->hasValue
                                    ? " " + file_.Quoted(count.key->value) + " is not a number"
                                    : " has no '='";
    Report(count.key->begin, Kind::BadCount,
           what + problem + "; " + std::to_string(fallback) + " is used" + consequence);
  }

  void CheckCut(const WordFileLine& key) {
    // A value of at most kMaxValueUnits bytes is never cut (a unit takes at
    // least a byte): most fragments are done here.
    if (key.value.size() <= kMaxValueUnits) return;
    if (key.hasValue && file_.document_.Returned(key).size() < StripQuotes(key.value).size()) {
      Report(key.begin, Kind::Cut,
             "value of '" + Text(key.name) + "' is longer than " + std::to_string(kMaxValueUnits) +
                 " characters and is cut");
    }
  }

  void CheckConfig(const Section& config) {
    const Count count = AssumedCount(config, ReadCount(config));
    if (!count.key) {
      Report(config.header, Kind::Once, "[config] has no count: the size list is empty");
    } else if (!count.value) {
      ReportBadCount(count, "size count", 0, ": the size list is empty");
    } else if (*count.value < 0) {
      Report(count.key->begin, Kind::Once,
             "size count " + std::to_string(*count.value) + " is negative: the size list is empty");
    }
    const std::int64_t sizes = file_.sizes_;
    if (sizes > kMaxSizeNames) {
      Report(count.key->begin, Kind::Once,
             "size count " + IntToStr(sizes) + " is more than the " + IntToStr(kMaxSizeNames) +
                 " sizes the size list holds: sizes " + IntToStr(kMaxSizeNames + 1) + "-" +
                 IntToStr(sizes) + " are never offered");
    }
    ReportUnreadKeys(config, {"count"});
    // Sizes missing from 1 ... the count, reported together.
    const Missing missing = Gaps(file_.presentSizes_, std::min(sizes, kMaxSizeNames));
    if (missing.numbers > 0) {
      const bool one = missing.numbers == 1;
      Report(count.key ? count.key->begin : config.header, Kind::Once,
             std::string(one ? "size " : "sizes ") + Ranges(missing.ranges) +
                 (one ? " has" : " have") + " no section: empty names, empty phrases");
    }
  }

  void CheckSize(const Section& size) {
    const std::int64_t k = WrittenNumber(size.name).value_or(0);
    const std::string label = "size " + IntToStr(k);
    // One walk finds the keys read, the first of each name, and reports the
    // others.
    std::optional<WordFileLine> name;
    std::optional<WordFileLine> countKey;
    EachFirstKey(size, [&](const WordFileLine& key, std::int64_t) {
      if (IsCount(key.name)) {
        countKey = key;
      } else if (k > 0 && NamesEqual(key.name, "name")) {
        name = key;
      } else {
        Report(key.begin, Kind::UnreadKey,
               [&] { return "key '" + Text(key.name) + "' is never read"; });
      }
    });
    if (k > 0) {
      Assume(size, "name", name ? &*name : nullptr);
      if (!name || !name->hasValue) {
        Report(size.header, Kind::NoName, label + " has no name");
      } else {
        CheckCut(*name);
      }
    }
    const Count count = AssumedCount(size, file_.CountOf(countKey));
    if (!count.key) {
      Report(size.header, Kind::EmptySize, label + " has no slot count: its phrases are empty");
    } else if (!count.value) {
      ReportBadCount(count, "slot count", 0, ": the phrases of " + label + " are empty");
    } else if (*count.value == 0) {
      Report(count.key->begin, Kind::EmptySize,
             "slot count of " + label + " is 0: its phrases are empty");
    } else if (*count.value < 0) {
      Report(count.key->begin, Kind::EmptySize,
             "slot count of " + label + " is negative: its phrases are empty");
    }

    // The slot sections, as the reader finds them, in slot order.
    std::vector<std::int64_t>& present = slots_;
    present.clear();
    for (const auto& [slot, section] : file_.SlotSections(size)) present.push_back(slot);
    const Missing missing = Gaps(present, count.value.value_or(0));
    if (missing.numbers > 0) {
      const bool one = missing.numbers == 1;
      Report(count.key ? count.key->begin : size.header, Kind::MissingSlots,
             std::string(one ? "slot " : "slots ") + Ranges(missing.ranges) + " of " + label +
                 (one ? " has" : " have") + " no section: nothing is added for " +
                 (one ? "it" : "them"));
    }
  }

  // The fragments a count asks for, and the keys read: 1 ... |count|, only
  // 1 for a count of 0; a count that is absent or not a number is 1.
  struct Asked {
    std::int64_t fragments = 1;
    std::int64_t keys = 1;
  };
  static Asked AskedBy(const Count& count) {
    Asked asked;
    if (count.value) asked.fragments = *count.value;
    asked.keys =
        asked.fragments == 0 ? 1 : (asked.fragments < 0 ? -asked.fragments : asked.fragments);
    return asked;
  }
  // Reports a count that is there but not a number, and tells the listener.
  Count TakeCount(const Section& slot, const Count& count) {
    if (count.key && !count.value) ReportBadCount(count, "fragment count", 1, "");
    return AssumedCount(slot, count);
  }

  void CheckSlot(const Section& slot) {
    if (CheckSlotInChunks(slot)) return;
    // The count is known before the fragments are looked at: mostly it is
    // the section's first key, and otherwise it is looked up.
    std::optional<Count> counted;
    Asked asked;
    const auto takeCount = [&](const Count& count) {
      counted = TakeCount(slot, count);
      asked = AskedBy(count);
    };

    fragments_.Clear();
    extraFragments_.clear();
    EachFirstKey(slot, [&](const WordFileLine& key, std::int64_t n) {
      if (!counted) takeCount(CountFromFirstKey(slot, key));
      if (IsCount(key.name)) return;
      if (n < 0) {
        Report(key.begin, Kind::NotFragmentKey, [&] {
          return "key '" + Text(key.name) + "' is never read (fragment keys are 1, 2, ...)";
        });
        return;
      }
      CheckFragment(slot, key, n, asked.keys);
    });
    if (!counted) takeCount(ReadCount(slot));
    ReportFragmentCount(slot, *counted, asked);
  }

  // The checks of a first fragment key `key` numbered n, of a slot that asks
  // for `asked` keys.
  void CheckFragment(const Section& slot, const WordFileLine& key, std::int64_t n,
                     std::int64_t asked) {
    if (n > asked) {
      extraFragments_.push_back(n);
      return;
    }
    Assume(slot, key.name, &key);
    if (!key.hasValue) {
      Report(key.begin, Kind::FragmentNoEquals,
             "fragment " + IntToStr(n) + " has no '=': it reads as empty");
      return;
    }
    fragments_.Add(static_cast<std::uint32_t>(n));  // asked is at most 2147483648
    CheckCut(key);
    CheckBlanks(key);
  }

  // Reports the fragments a slot's count asks for that are missing, and
  // those present that it never picks.
  void ReportFragmentCount(const Section& slot, const Count& count, const Asked& asked) {
    const std::int64_t fragments = asked.fragments;
    PresentNumbers& present = fragments_;
    std::vector<std::int64_t>& extra = extraFragments_;
    const auto label = [&] { return "[" + Text(slot.name) + "]"; };
    const std::size_t at = count.key ? count.key->begin : slot.header;
    const Missing missing = present.MissingUpTo(asked.keys);
    if (missing.numbers > 0) {
      const bool one = missing.numbers == 1;
      Report(at, Kind::FragmentCount,
             label() + " fragment count is " + IntToStr(fragments) + " but fragment" +
                 (one ? " " : "s ") + Ranges(missing.ranges) + (one ? " is" : " are") +
                 " missing: some presses add nothing");
    }
    if (!extra.empty()) {
      SortOnce(extra);
      std::vector<Range> shown;
      for (std::size_t i = 0; i < extra.size() && i <= Missing::kShown; ++i) {
        shown.emplace_back(extra[i], extra[i]);
      }
      const bool one = extra.size() == 1;
      Report(at, Kind::FragmentCount,
             label() + " fragment count is " + IntToStr(fragments) + ": fragment" +
                 (one ? " " : "s ") + Ranges(shown) + (one ? " is" : " are") + " never picked");
    }
  }

  // Checks a large slot in chunks side by side, each on a thread of its
  // own, when its first key is its count and its fragment keys come in
  // increasing order, as they nearly always do: then every fragment key is
  // the first of its number, and each chunk stands alone. False, with
  // nothing reported, for a slot to be checked in one walk. One slot of
  // 3,200,000 fragments (100 MB) took 130 ms in one walk.
  bool CheckSlotInChunks(const Section& slot) {
    const std::size_t chunks = file_.ChunksOf(slot);
    if (chunks < 2) return false;
    // The first key line, by a cursor of its own: the walk must not go back.
    LineCursor lines(text_, slot.begin, slot.end);
    std::optional<WordFileLine> first;
    EachKeyLine(text_, lines, [&](const WordFileLine& line) {
      first = line;
      return false;
    });
    if (!first || !IsCount(first->name)) return false;
    const Count count = file_.CountOf(first);
    const Asked asked = AskedBy(count);

    // Each chunk from the first line start at or after its share's start.
    std::vector<std::size_t> bounds(chunks + 1, slot.end);
    bounds[0] = slot.begin;
    for (std::size_t c = 1; c < chunks; ++c) {
      const std::size_t share = slot.begin + (slot.end - slot.begin) / chunks * c;
      bounds[c] =
          std::min(slot.end, FindByte(text_, '\n', std::max(share, bounds[c - 1]), slot.end) + 1);
    }
    std::vector<FindingLog> logs(chunks);
    std::vector<ChunkResult> results(chunks);
    RunSideBySide(chunks, [&](std::size_t c) {
      Part part(file_, logs[c]);
      results[c].inOrder = part.CheckFragmentsInOrder(slot, bounds[c], bounds[c + 1], asked.keys,
                                                      first->begin, results[c]);
      logs[c].Flush();
      results[c].present = std::move(part.fragments_);
      results[c].extra = std::move(part.extraFragments_);
    });
    std::int64_t last = 0;  // fragment keys are 1 and up
    for (const ChunkResult& result : results) {
      if (!result.inOrder || (result.last >= 0 && result.first <= last)) return false;
      if (result.last >= 0) last = result.last;
    }

    // As one walk reports them: the count's findings, which lie before the
    // fragments', then the fragments' chunk by chunk.
    fragments_.Clear();
    extraFragments_.clear();
    for (const ChunkResult& result : results) {
      fragments_.Append(result.present);
      extraFragments_.insert(extraFragments_.end(), result.extra.begin(), result.extra.end());
    }
    const Count taken = TakeCount(slot, count);
    ReportFragmentCount(slot, taken, asked);
    log_.Flush();
    for (FindingLog& log : logs) log_.Append(std::move(log));
    return true;
  }

  // What a chunk of a slot's lines held, for CheckSlotInChunks.
  struct ChunkResult {
    bool inOrder = false;
    std::int64_t first = -1;  // the first and last fragment key numbers, -1 for none
    std::int64_t last = -1;
    PresentNumbers present;
    std::vector<std::int64_t> extra;
  };

  // Checks the key lines of slot[from ... to) as fragment keys each the
  // first of its number, the slot's first count being at `countAt`. False,
  // stopping there, at a key that is neither a count nor numbered higher
  // than the one before.
  bool CheckFragmentsInOrder(const Section& slot, std::size_t from, std::size_t to,
                             std::int64_t asked, std::size_t countAt, ChunkResult& result) {
    walk_.Restart(from, to);
    return EachKeyLine(text_, walk_, [&](const WordFileLine& line) {
      if (IsCount(line.name)) {
        if (line.begin != countAt) ReportRepeat(line, countAt);
        return true;
      }
      const std::int64_t n = WrittenNumber(line.name).value_or(-1);
      if (n < 0 || n <= result.last) return false;
      if (result.first < 0) result.first = n;
      result.last = n;
      CheckFragment(slot, line, n, asked);
      return true;
    });
  }

  void CheckBlanks(const WordFileLine& key) {
    // The line's '=' follows its name, past blanks (or a NUL and what the
    // name is cut at). The raw value runs from after it to the line's end
    // or a NUL; its trimmed form is key.value, so a blank at the raw
    // value's end is the byte after key.value, and a value of blanks only
    // has its first byte blank. Searching the line again for '=' and NUL
    // took a sixth of the check of 10 MB of small sections.
    const std::size_t nameEnd =
        static_cast<std::size_t>(key.name.data() + key.name.size() - text_.data());
    // Mostly right after the name: no search then.
    const std::size_t equals =
        text_[nameEnd] == '=' ? nameEnd : FindByte(text_, '=', nameEnd, key.end);
    const std::size_t valueEnd =
        static_cast<std::size_t>(key.value.data() + key.value.size() - text_.data());
    const bool spacedEquals = equals > key.begin && IsBlank(text_[equals - 1]);
    const bool leading = !spacedEquals && equals + 1 < key.end && IsBlank(text_[equals + 1]);
    const bool trailing = !key.value.empty() && valueEnd < key.end && IsBlank(text_[valueEnd]);
    if (leading || trailing) {
      Report(key.begin, Kind::Blanks,
             "fragment " + Text(key.name) + " has a blank at its " +
                 (leading && trailing ? "ends"
                  : leading           ? "start"
                                      : "end") +
                 " that is dropped; put the fragment in quotes to keep it");
    }
  }

  const Checker& file_;
  const WordFileOutline& outline_;
  std::string_view text_;
  LineCursor walk_;  // through the sections checked, in file order
  KeyIndex keys_;    // of the section being checked
  HeaderFinder headers_;
  FindingLog& log_;
  bool lookedUp_ = false;  // the outline holds what a look-up learnt of the section's keys

  // The fragments of the slot being checked, kept for the next one's use.
  PresentNumbers fragments_;
  std::vector<std::int64_t> slots_;
  std::vector<std::int64_t> extraFragments_;
};

void Checker::Run(std::size_t parts, const std::function<void(const Finding&)>& report) {
  if (parts == 0) parts = assumed_ ? 1 : PartsOf(text_.size(), kPartBytes, kMostParts);
  parts_ = parts;
  // logs[0] holds the findings about the file as a whole, logs[1 + p] those
  // of part p.
  std::vector<FindingLog> logs(1 + parts);
  std::vector<std::pair<std::size_t, std::string>> wholeFile;
  LineNumbers lines(text_, parts);
  if (!CheckEncoding(logs[0], wholeFile, lines)) {
    logs[0].Flush();
    ReportFindings(logs, std::move(wholeFile), lines, report);
    return;
  }
  Plan(parts);
  if (config_ == nullptr) {
    logs[0].Report(0, Kind::Once, "no [config] section: the size list is empty");
    logs[0].Flush();
  }

  // Part p takes the sections whose headers lie in its share of the bytes.
  const auto& sections = outline_.Sections();
  std::vector<std::size_t> bounds(parts + 1, sections.size());
  for (std::size_t p = 1; p < parts; ++p) {
    const std::size_t from = text_.size() / parts * p;
    bounds[p] = static_cast<std::size_t>(
        std::partition_point(sections.begin(), sections.end(),
                             [&](const Section& section) { return section.header < from; }) -
        sections.begin());
  }
  bounds[0] = 0;
  RunSideBySide(parts, [&](std::size_t p) {
    if (bounds[p] < bounds[p + 1]) Part(*this, logs[1 + p]).Check(bounds[p], bounds[p + 1]);
  });
  ReportFindings(logs, std::move(wholeFile), lines, report);
}

}  // namespace

void CheckWordFile(FileBytes bytes, const std::function<void(const Finding&)>& report,
                   const AssumedRead& assumed) {
  // A listener is told what each check assumes in file order, from one
  // thread.
  Checker(std::move(bytes), assumed).Run(assumed ? 1 : 0, report);
}

std::vector<Finding> CheckWordFile(std::string_view bytes, std::size_t parts) {
  std::vector<Finding> findings;
  Checker(FileBytes(bytes), nullptr)
      .Run(std::max<std::size_t>(parts, 1),
           [&](const Finding& finding) { findings.push_back(finding); });
  return findings;
}

std::vector<Finding> CheckWordFile(std::string_view bytes) {
  std::vector<Finding> findings;
  CheckWordFile(FileBytes(bytes), [&](const Finding& finding) { findings.push_back(finding); });
  return findings;
}

}  // namespace rugo

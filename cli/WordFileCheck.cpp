#include "cli/WordFileCheck.h"

#include <algorithm>
#include <array>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "engine/IntConvert.h"
#include "engine/KeyIndex.h"
#include "engine/NameMap.h"
#include "engine/PhraseComposer.h"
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

// How many LF bytes text[from ... to) holds, sixteen bytes at a time where
// the processor has SSE2: counted byte by byte, the line numbers of the
// findings of 100 MB of small sections, which need a count of the lines of
// the whole file, took 4% of its check.
std::size_t CountLf(const char* data, std::size_t from, std::size_t to) {
  std::size_t count = 0;
  std::size_t i = from;
#if defined(RUGO_LINES_SSE2)  // as the line cursor has it, from WordFileLines.h
  const __m128i lf = _mm_set1_epi8('\n');
  while (to - i >= 16) {
    // Each byte of `counts` counts its LFs up to 255, then the bytes are
    // summed.
    const std::size_t blocks = std::min<std::size_t>((to - i) / 16, 255);
    __m128i counts = _mm_setzero_si128();
    for (std::size_t b = 0; b < blocks; ++b, i += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
      counts = _mm_sub_epi8(counts, _mm_cmpeq_epi8(bytes, lf));
    }
    const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
    count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4));
  }
#endif
  return count + static_cast<std::size_t>(std::count(data + i, data + to, '\n'));
}

// Line numbers of offsets into a text, counting line ends as an editor does
// (CRLF, LF, lone CR). The line ends before every 4 KB block are counted as
// far as asked, so that the line of any offset costs one count within a
// block, and all of them together one pass over the text.
class LineNumbers {
 public:
  explicit LineNumbers(std::string_view text) : text_(text) {}

  std::size_t LineOf(std::size_t offset) {
    // Whether the text has a CR at all is asked at the first line number
    // wanted: a check without findings needs none, and the search was a
    // pass over the whole file.
    if (!hasCr_) hasCr_ = text_.find('\r') != std::string_view::npos;
    const std::size_t block = offset / kBlock;
    while (before_.size() <= block) {
      const std::size_t from = (before_.size() - 1) * kBlock;
      before_.push_back(before_.back() + Ends(from, from + kBlock));
    }
    return 1 + before_[block] + Ends(block * kBlock, offset);
  }

 private:
  static constexpr std::size_t kBlock = 4096;

  std::size_t Ends(std::size_t from, std::size_t to) const {
    to = std::min(to, text_.size());
    if (from >= to) return 0;
    const char* data = text_.data();
    std::size_t ends = CountLf(data, from, to);
    if (*hasCr_) {
      for (std::size_t i = from; i < to; ++i) {
        ends += data[i] == '\r' && (i + 1 >= text_.size() || data[i + 1] != '\n');
      }
    }
    return ends;
  }

  std::string_view text_;
  std::optional<bool> hasCr_;
  std::vector<std::size_t> before_ = {0};  // line ends before each block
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

// What the program makes of a section: which of its keys it reads.
enum class Role : std::uint8_t { Unreached, Config, Size, Slot };

// Kinds of finding, each shown at most kShownPerKind times.
enum class Kind : std::uint8_t {
  Once,  // about the file or its size list as a whole: never more than a few
  RepeatedSection,
  RepeatedKey,
  UnreadKey,
  Unreached,
  BadCount,
  Cut,
  NoName,
  EmptySize,
  MissingSlots,
  NotFragmentKey,
  FragmentNoEquals,
  FragmentCount,
  Blanks,
};
constexpr const char* kKindNames[] = {
    "",
    "repeated sections",
    "repeated keys",
    "keys never read",
    "sections not reached",
    "counts that are not numbers",
    "values cut",
    "sizes without a name",
    "sizes with empty phrases",
    "sizes with slots missing",
    "keys that are not fragment keys",
    "fragments without '='",
    "fragment counts that do not match",
    "fragments with blanks dropped",
};
constexpr std::size_t kShownPerKind = 50;

struct Tally {
  std::size_t shown = 0;
  std::size_t hidden = 0;
  std::size_t firstHidden = 0;  // offset of the first finding not shown
};

// A count as the program reads it.
struct Count {
  std::optional<WordFileLine> key;    // nullopt: absent
  std::optional<std::int32_t> value;  // nullopt: absent or not a number
};

class Checker {
 public:
  Checker(FileBytes bytes, const std::function<void(const Finding&)>& report,
          const AssumedRead& assumed)
      : document_(std::move(bytes)),
        outline_(document_.Outline()),
        text_(document_.Text()),
        lines_(text_),
        walk_(text_, 0, text_.size()),
        keys_(text_, 0),
        report_(report),
        assumed_(assumed) {}

  void Run() {
    if (!CheckEncoding()) {
      Flush();
      return;
    }
    Plan();
    if (config_ == nullptr) {
      Report(0, Kind::Once, "no [config] section: the size list is empty");
      Flush();
    }
    // The sections in file order: first occurrences are checked as the
    // program reads them, later ones are reported as ignored.
    const auto& sections = outline_.Sections();
    HeaderFinder headers(text_);
    for (std::size_t i = 0; i < sections.size(); ++i) {
      CheckSection(sections[i]);
      // A section ends at the next header. Up to the next first occurrence,
      // every header repeats an earlier one: only there are headers looked
      // for again, which took a tenth of the check of a file of small
      // sections when done for every header.
      const std::size_t next = i + 1 < sections.size() ? sections[i + 1].header : text_.size();
      if (sections[i].end < next) ReportRepeats(headers, sections[i].end, next);
    }
    while (!atOffset_.empty()) EmitAtOffset();
    ReportHidden();
  }

 private:
  // Reports the headers in from ... to as repeats, and everything under them
  // as ignored.
  void ReportRepeats(HeaderFinder& headers, std::size_t from, std::size_t to) {
    headers.SkipTo(from);
    while (const auto header = headers.Next()) {
      if (header->begin >= to) return;
      Report(header->begin, Kind::RepeatedSection, [&] {
        // Past the most sections the outline holds, a header has none.
        const Section* first = outline_.FindSection(header->name);
        return "section [" + Text(header->name) + "] repeats the one at line " +
               std::to_string(lines_.LineOf(first != nullptr ? first->header : header->begin)) +
               "; everything under it is ignored";
      });
      Flush();
    }
  }

  // Reports a file whose encoding is not what its author meant: UTF-8 read
  // as Windows-1251 because of a stray byte (every name and phrase then
  // comes out garbled), or UTF-16 without its byte-order mark. False when
  // nothing else is worth checking.
  bool CheckEncoding() {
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
        atOffset_.emplace_back(
            firstBad, "the file is read as Windows-1251 because of the byte at line " +
                          std::to_string(lines_.LineOf(firstBad)) + ", which is not valid UTF-8");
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
        Report(0, Kind::Once,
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
  void Plan() {
    const auto& sections = outline_.Sections();
    roles_.assign(sections.size(), Role::Unreached);
    config_ = outline_.FindSection("config");
    if (config_ != nullptr) {
      roles_[IndexOf(*config_)] = Role::Config;
      sizes_ = ReadCount(*config_).value.value_or(0);
      outline_.ForgetKeys(*config_);
    }
    for (const Section& section : sections) {
      if (section.Headerless()) continue;
      const auto k = WrittenNumber(section.name);
      // The size list holds at most kMaxSizeNames sizes.
      if (!k || *k > sizes_ || *k > kMaxSizeNames) continue;
      presentSizes_.push_back(*k);
      PlanSize(section);
    }
    SortOnce(presentSizes_);
    // With no sizes nothing is selected, and presses read size 0.
    if (sizes_ <= 0) {
      if (const Section* zero = outline_.FindSection("0")) PlanSize(*zero);
    }
  }

  void PlanSize(const Section& size) {
    roles_[IndexOf(size)] = Role::Size;
    const std::int64_t slots = ReadCount(size).value.value_or(0);
    outline_.ForgetKeys(size);
    for (const auto& [slot, section] : outline_.SlotSections(size.name)) {
      if (slot > slots) break;
      roles_[IndexOf(*section)] = Role::Slot;
    }
  }

  std::size_t IndexOf(const Section& section) const {
    return static_cast<std::size_t>(&section - outline_.Sections().data());
  }

  void CheckSection(const Section& section) {
    switch (roles_[IndexOf(section)]) {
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
    outline_.ForgetKeys(section);
    Flush();
  }

  // A finding at `at`, an offset into the text, of the kind `kind`; held
  // until the section it lies in has been checked, and then reported in
  // line order. Past kShownPerKind of a kind, findings are only counted.
  void Report(std::size_t at, Kind kind, std::string message) {
    if (Shows(kind, at)) pending_.emplace_back(at, std::move(message));
  }
  // The same, with the message made only when it is shown: for the kinds a
  // file can hold millions of.
  template <std::invocable Make>
  void Report(std::size_t at, Kind kind, Make&& make) {
    if (Shows(kind, at)) pending_.emplace_back(at, make());
  }

  // True while findings of `kind` are still shown; counts the others.
  bool Shows(Kind kind, std::size_t at) {
    Tally& tally = tallies_[static_cast<std::size_t>(kind)];
    if (kind == Kind::Once || tally.shown < kShownPerKind) {
      ++tally.shown;
      return true;
    }
    if (tally.hidden++ == 0) tally.firstHidden = at;
    return false;
  }

  // "... and N more like this" for each kind with findings not shown, in
  // the order of the first of them.
  void ReportHidden() {
    std::vector<std::size_t> kinds;
    for (std::size_t k = 0; k < tallies_.size(); ++k) {
      if (tallies_[k].hidden > 0) kinds.push_back(k);
    }
    std::sort(kinds.begin(), kinds.end(), [&](std::size_t a, std::size_t b) {
      return tallies_[a].firstHidden < tallies_[b].firstHidden;
    });
    for (const std::size_t k : kinds) {
      report_(Finding{lines_.LineOf(tallies_[k].firstHidden),
                      "... and " + std::to_string(tallies_[k].hidden) + " more like this (" +
                          kKindNames[k] + ")"});
    }
  }

  void Flush() {
    std::stable_sort(pending_.begin(), pending_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [at, message] : pending_) {
      // A finding about the whole file goes in its place among the others.
      while (!atOffset_.empty() && atOffset_.front().first <= at) EmitAtOffset();
      report_(Finding{lines_.LineOf(at), std::move(message)});
    }
    pending_.clear();
  }

  // Called at the end, and before any finding at or after its place.
  void EmitAtOffset() {
    auto& [at, message] = atOffset_.front();
    report_(Finding{lines_.LineOf(at), std::move(message)});
    atOffset_.erase(atOffset_.begin());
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
    std::size_t begin = 0;
    std::size_t end = 0;
    while (walk_.Next(begin, end)) {
      WordFileLine line = ClassifyLine(text_.substr(begin, end - begin), walk_.NulInLine());
      if (line.kind != WordFileLine::Kind::Key) continue;
      line.begin = begin;
      line.end = end;
      const std::int64_t number = WrittenNumber(line.name).value_or(-1);
      std::size_t first = begin;
      if (IsCount(line.name)) {
        if (firstCount == KeyIndex::kNone) firstCount = begin;
        first = firstCount;
      } else if (!keys_.Add(line, number, first)) {
        // Past 4 GB into a section: an earlier line of the name is searched for.
        const auto earlier = outline_.FindKey(section, line.name);
        first = earlier ? earlier->begin : begin;
      }
      if (first == begin) {
        visit(static_cast<const WordFileLine&>(line), number);
        continue;
      }
      Report(line.begin, Kind::RepeatedKey, [&] {
        return "key '" + Text(line.name) + "' repeats the one at line " +
               std::to_string(lines_.LineOf(first)) + " and is ignored";
      });
    }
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

  Count ReadCount(const Section& section) const {
    return CountOf(outline_.FindKey(section, "count"));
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
  // The count of a section whose first key line is `line`, when it is
  // named count; read from the outline otherwise.
  Count CountFromFirstKey(const Section& section, const WordFileLine& line) const {
    return IsCount(line.name) ? CountOf(line) : ReadCount(section);
  }

  // Says what a count that falls back to its default does.
  void ReportBadCount(const Count& count, const std::string& what, std::int32_t fallback,
                      const std::string& consequence) {
    const std::string problem =
        count.key->hasValue ? " " + Quoted(count.key->value) + " is not a number" : " has no '='";
    Report(count.key->begin, Kind::BadCount,
           what + problem + "; " + std::to_string(fallback) + " is used" + consequence);
  }

  void CheckCut(const WordFileLine& key) {
    // A value of at most kMaxValueUnits bytes is never cut (a unit takes at
    // least a byte): most fragments are done here.
    if (key.value.size() <= kMaxValueUnits) return;
    if (key.hasValue && document_.Returned(key).size() < StripQuotes(key.value).size()) {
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
    if (sizes_ > kMaxSizeNames) {
      Report(count.key->begin, Kind::Once,
             "size count " + IntToStr(sizes_) + " is more than the " + IntToStr(kMaxSizeNames) +
                 " sizes the size list holds: sizes " + IntToStr(kMaxSizeNames + 1) + "-" +
                 IntToStr(sizes_) + " are never offered");
    }
    ReportUnreadKeys(config, {"count"});
    // Sizes missing from 1 ... the count, reported together.
    const Missing missing = Gaps(presentSizes_, std::min(sizes_, kMaxSizeNames));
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
    const Count count = AssumedCount(size, CountOf(countKey));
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
    for (const auto& [slot, section] : outline_.SlotSections(size.name)) present.push_back(slot);
    const Missing missing = Gaps(present, count.value.value_or(0));
    if (missing.numbers > 0) {
      const bool one = missing.numbers == 1;
      Report(count.key ? count.key->begin : size.header, Kind::MissingSlots,
             std::string(one ? "slot " : "slots ") + Ranges(missing.ranges) + " of " + label +
                 (one ? " has" : " have") + " no section: nothing is added for " +
                 (one ? "it" : "them"));
    }
  }

  void CheckSlot(const Section& slot) {
    // The count is known before the fragments are looked at: mostly it is
    // the section's first key, and otherwise it is looked up.
    std::optional<Count> counted;
    std::int64_t fragments = 1;
    std::int64_t asked = 1;
    const auto takeCount = [&](Count count) {
      if (count.key && !count.value) {
        ReportBadCount(count, "fragment count", 1, "");
      } else if (count.value) {
        fragments = *count.value;
      }
      // Keys asked for: 1 ... |count|, only 1 for a count of 0.
      asked = fragments == 0 ? 1 : (fragments < 0 ? -fragments : fragments);
      counted = AssumedCount(slot, count);
    };

    PresentNumbers& present = fragments_;  // asked is at most 2147483648
    std::vector<std::int64_t>& extra = extraFragments_;
    present.Clear();
    extra.clear();
    EachFirstKey(slot, [&](const WordFileLine& key, std::int64_t n) {
      if (!counted) takeCount(CountFromFirstKey(slot, key));
      if (IsCount(key.name)) return;
      if (n < 0) {
        Report(key.begin, Kind::NotFragmentKey, [&] {
          return "key '" + Text(key.name) + "' is never read (fragment keys are 1, 2, ...)";
        });
        return;
      }
      if (n > asked) {
        extra.push_back(n);
        return;
      }
      Assume(slot, key.name, &key);
      if (!key.hasValue) {
        Report(key.begin, Kind::FragmentNoEquals,
               "fragment " + IntToStr(n) + " has no '=': it reads as empty");
        return;
      }
      present.Add(static_cast<std::uint32_t>(n));
      CheckCut(key);
      CheckBlanks(key);
    });
    if (!counted) takeCount(ReadCount(slot));
    const Count& count = *counted;
    const auto label = [&] { return "[" + Text(slot.name) + "]"; };
    const std::size_t at = count.key ? count.key->begin : slot.header;
    const Missing missing = present.MissingUpTo(asked);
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

  const WordFileDocument document_;
  const WordFileOutline& outline_;  // of document_
  std::string_view text_;
  LineNumbers lines_;
  LineCursor walk_;  // through the sections checked, in file order
  KeyIndex keys_;    // of the section being checked
  const std::function<void(const Finding&)>& report_;
  const AssumedRead& assumed_;

  const Section* config_ = nullptr;
  std::int64_t sizes_ = 0;                  // the size count as the program reads it
  std::vector<std::int64_t> presentSizes_;  // sizes of 1 ... sizes_ with a section, ascending
  std::vector<Role> roles_;                 // of each section of the outline
  std::vector<std::pair<std::size_t, std::string>> pending_;  // offset, message
  std::array<Tally, std::size(kKindNames)> tallies_{};
  // Findings about the whole file, each at an offset, in offset order.
  std::vector<std::pair<std::size_t, std::string>> atOffset_;
  // The fragments of the slot being checked, kept for the next one's use.
  PresentNumbers fragments_;
  std::vector<std::int64_t> slots_;
  std::vector<std::int64_t> extraFragments_;
};

}  // namespace

void CheckWordFile(FileBytes bytes, const std::function<void(const Finding&)>& report,
                   const AssumedRead& assumed) {
  Checker(std::move(bytes), report, assumed).Run();
}

std::vector<Finding> CheckWordFile(std::string_view bytes) {
  std::vector<Finding> findings;
  CheckWordFile(FileBytes(bytes), [&](const Finding& finding) { findings.push_back(finding); });
  return findings;
}

}  // namespace rugo

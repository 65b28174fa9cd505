#include "cli/WordFileCheck.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

#include "cli/CheckFindings.h"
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
using Kind = FindingKind;
using Range = std::pair<std::int64_t, std::int64_t>;

// The numbers of 1 ... last that are missing: the first few ranges of them,
// and how many numbers there are in all.
struct Missing {
  static constexpr std::size_t kShown = 4;
  std::vector<Range> ranges;  // at most kShown + 1, to tell whether there are more
  std::int64_t numbers = 0;
};

// The numbers of 1 ... last missing from `present`, which holds each number
// once at most and in any order; sorts it.
template <class Number>
Missing MissingUpTo(std::vector<Number>& present, std::int64_t last) {
  std::sort(present.begin(), present.end());
  Missing missing;
  const auto add = [&](std::int64_t from, std::int64_t to) {
    if (from > to) return;
    if (missing.ranges.size() <= Missing::kShown) missing.ranges.emplace_back(from, to);
    missing.numbers += to - from + 1;
  };
  std::int64_t next = 1;  // the first number not yet known present or missing
  for (const Number number : present) {
    const auto n = static_cast<std::int64_t>(number);
    if (n > last) break;
    add(next, n - 1);
    next = std::max(next, n + 1);
  }
  add(next, last);
  return missing;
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

bool IsCount(std::string_view name) { return NamesEqual(name, "count"); }

// The bytes beyond ASCII of a text as UTF-8 sees them: well-formed
// sequences, and runs of bytes that are not.
struct Utf8Tally {
  std::size_t good = 0;
  std::size_t badRuns = 0;
  std::size_t firstBad = static_cast<std::size_t>(-1);  // offset of the first byte not UTF-8

  // UTF-8 with characters beyond ASCII.
  bool IsUtf8() const { return good > 0 && badRuns == 0; }
};

// Calls visit(begin, tally) for each line of `text` (ended by CR or LF),
// with the offset of its first byte and the tally of its bytes.
template <class Visit>
void EachLineTally(std::string_view text, Visit&& visit) {
  Utf8Tally line;
  std::size_t begin = 0;
  bool inBadRun = false;
  for (std::size_t i = 0; i <= text.size();) {
    if (i == text.size() || text[i] == '\n' || text[i] == '\r') {
      if (i > begin) visit(begin, static_cast<const Utf8Tally&>(line));
      line = Utf8Tally();
      begin = ++i;
      inBadRun = false;
    } else if (static_cast<unsigned char>(text[i]) < 0x80) {
      inBadRun = false;
      ++i;
    } else if (const std::size_t length = Utf8SequenceLength(text.substr(i)); length > 0) {
      ++line.good;
      inBadRun = false;
      i += length;
    } else {
      line.firstBad = std::min(line.firstBad, i);
      line.badRuns += !inBadRun;
      inBadRun = true;
      ++i;
    }
  }
}

// The characters that the program does not show as they are: C0 controls
// but the tab, DEL and the C1 controls it shows as boxes, the direction
// controls that reorder the text around them, and the line and paragraph
// separators.
enum class Unshown : std::uint8_t { None, Control, Direction, LineSeparator, ParagraphSeparator };
Unshown UnshownKind(char32_t c) {
  if ((c < 0x20 && c != '\t') || (c >= 0x7F && c <= 0x9F)) return Unshown::Control;
  if ((c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069)) return Unshown::Direction;
  if (c == 0x2028) return Unshown::LineSeparator;
  if (c == 0x2029) return Unshown::ParagraphSeparator;
  return Unshown::None;
}

// The first character of `value` (held in `encoding`) that the program
// does not show as it is, or nullopt.
std::optional<char32_t> FirstUnshown(std::string_view value, TextEncoding encoding) {
  // Mostly there is none: only C0 controls and DEL, and in UTF-8 the lead
  // bytes C2 and E2 of the others, are looked at closer.
  const bool utf8 = encoding != TextEncoding::Cp1251;
  const auto suspect = [&](char c) {
    const auto b = static_cast<unsigned char>(c);
    return (b < 0x20 && b != '\t') || b == 0x7F || (utf8 && (b == 0xC2 || b == 0xE2));
  };
  if (std::none_of(value.begin(), value.end(), suspect)) return std::nullopt;
  for (std::size_t i = 0; i < value.size();) {
    const auto b = static_cast<unsigned char>(value[i]);
    char32_t c = b;
    std::size_t length = 1;
    if (!utf8 && b >= 0x80) {
      c = 0x10000;  // a Windows-1251 letter or sign
    } else if (b >= 0x80) {
      // The text of a UTF-8 or UTF-16 file is well-formed UTF-8.
      length = std::max<std::size_t>(1, Utf8SequenceLength(value.substr(i)));
      c = length == 2   ? (b & 0x1Fu) << 6 | (value[i + 1] & 0x3Fu)
          : length == 3 ? (b & 0x0Fu) << 12 | (value[i + 1] & 0x3Fu) << 6 | (value[i + 2] & 0x3Fu)
                        : 0x10000;
    }
    if (UnshownKind(c) != Unshown::None) return c;
    i += length;
  }
  return std::nullopt;
}

// "U+001B".
std::string CodePoint(char32_t c) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "U+";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(c >> shift) & 0xF];
  return out;
}

// What the program makes of a section: which of its keys it reads.
enum class Role : std::uint8_t { Unreached, Config, Size, Slot };

// A count as the program reads it.
struct Count {
  std::optional<WordFileLine> key;    // nullopt: absent
  std::optional<std::int32_t> value;  // nullopt: absent or not a number
};

// The fragments a count asks for, and the keys read: 1 ... |count|, only 1
// for a count of 0; a count that is absent or not a number is 1.
struct Asked {
  explicit Asked(const Count& count) : fragments(count.value.value_or(1)) {
    keys = fragments == 0 ? 1 : (fragments < 0 ? -fragments : fragments);
  }
  std::int64_t fragments;
  std::int64_t keys;
};

// The fragment numbers of a slot that its count never picks: the smallest
// few, and whether there are more than one.
class ExtraFragments {
 public:
  void Add(std::int64_t n) {
    ++count_;
    smallest_.insert(std::upper_bound(smallest_.begin(), smallest_.end(), n), n);
    if (smallest_.size() > Missing::kShown + 1) smallest_.pop_back();
  }
  std::size_t Count() const { return count_; }
  std::vector<Range> Shown() const {
    std::vector<Range> shown;
    for (const std::int64_t n : smallest_) shown.emplace_back(n, n);
    return shown;
  }

 private:
  std::vector<std::int64_t> smallest_;  // ascending
  std::size_t count_ = 0;
};

// Checks a word file as the program reads it: works out from the counts
// which sections the program reaches and in which role, then checks each
// section's first occurrence in file order by its role, and the repeated
// headers after it.
class Checker {
 public:
  Checker(FileBytes bytes, const AssumedRead& assumed)
      : document_(std::move(bytes)),
        outline_(document_.Outline()),
        text_(document_.Text()),
        assumed_(assumed),
        walk_(text_, 0, text_.size()),
        keys_(text_, 0),
        headers_(text_) {}

  void Run(const std::function<void(const Finding&)>& report) {
    if (CheckEncoding()) {
      Plan();
      if (config_ == nullptr) {
        log_.Report(0, Kind::Once, "no [config] section: the size list is empty");
      }
      const auto& sections = outline_.Sections();
      for (std::size_t i = 0; i < sections.size(); ++i) {
        CheckSection(sections[i]);
        // Up to the next first occurrence every header repeats an earlier one.
        const std::size_t next = i + 1 < sections.size() ? sections[i + 1].header : text_.size();
        if (sections[i].end < next) ReportRepeatedSections(sections[i].end, next);
      }
    }
    log_.ReportAll(text_, report);
  }

 private:
  // Reports a file whose encoding is not what its author meant: UTF-8 read
  // as Windows-1251 because of a stray byte (every name and phrase then
  // comes out garbled), or UTF-16 without its byte-order mark. False when
  // nothing else is worth checking.
  bool CheckEncoding() {
    if (document_.Encoding() == TextEncoding::Cp1251) {
      CheckCp1251Text();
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
        log_.Report(0, Kind::Once,
                    std::string("the file looks like UTF-16 ") + (parity == 1 ? "little" : "big") +
                        "-endian without a byte-order mark, and is read as UTF-8 with a NUL in "
                        "every other byte; save it with a byte-order mark, or as UTF-8 (nothing "
                        "else is checked)");
        return false;
      }
    }
    return true;
  }

  // Reports UTF-8 in a file read as Windows-1251, where its letters come
  // out garbled: a UTF-8 file read so because of a few bytes that are not
  // UTF-8, or else each line that is UTF-8 among Windows-1251 ones.
  void CheckCp1251Text() {
    Utf8Tally all;
    std::size_t utf8Lines = 0;
    EachLineTally(text_, [&](std::size_t, const Utf8Tally& line) {
      all.good += line.good;
      all.badRuns += line.badRuns;
      all.firstBad = std::min(all.firstBad, line.firstBad);
      utf8Lines += line.IsUtf8();
    });
    // In a Windows-1251 text hardly any bytes beyond ASCII make well-formed
    // UTF-8, and each word of its letters is a run of bytes that do not.
    if (all.good > all.badRuns) {
      Report(all.firstBad, Kind::Once,
             Message("the file is read as Windows-1251 because of the byte at line ", all.firstBad,
                     ", which is not valid UTF-8"));
      return;
    }
    if (utf8Lines == 0) return;
    EachLineTally(text_, [&](std::size_t begin, const Utf8Tally& line) {
      if (line.IsUtf8()) {
        Report(begin, Kind::Utf8Line,
               "this line is UTF-8 in a file read as Windows-1251: its letters come out "
               "garbled");
      }
    });
  }

  // The roles of the sections, from the counts alone: the size count, the
  // sizes present, and which sections each of them reaches.
  void Plan() {
    const auto& sections = outline_.Sections();
    roles_.assign(sections.size(), Role::Unreached);
    config_ = outline_.FindSection("config");
    if (config_ != nullptr) {
      roles_[IndexOf(*config_)] = Role::Config;
      sizes_ = CountOf(FirstKey(*config_, "count")).value.value_or(0);
    }
    for (const Section& section : sections) {
      if (section.Headerless()) continue;
      const auto k = WrittenNumber(section.name);
      // The size list holds at most kMaxSizeNames sizes.
      if (k && *k <= sizes_ && *k <= kMaxSizeNames) {
        presentSizes_.push_back(*k);
        PlanSize(section);
      }
    }
    // With no sizes nothing is selected, and presses read size 0.
    if (sizes_ <= 0) {
      if (const Section* zero = outline_.FindSection("0")) PlanSize(*zero);
    }
  }

  void PlanSize(const Section& size) {
    roles_[IndexOf(size)] = Role::Size;
    const std::int64_t slots = CountOf(FirstKey(size, "count")).value.value_or(0);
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
        return CheckConfig(section);
      case Role::Size:
        return CheckSize(section);
      case Role::Slot:
        return CheckSlot(section);
      case Role::Unreached:
        return CheckUnreached(section);
    }
  }

  void CheckConfig(const Section& config) {
    const Count count = AssumedCount(config, CountOf(FirstKey(config, "count")));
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
    EachFirstKey(config, [&](const WordFileLine& key, std::int64_t) {
      if (!IsCount(key.name)) ReportUnread(key);
    });
    const Missing missing = MissingUpTo(presentSizes_, std::min(sizes_, kMaxSizeNames));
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
    std::optional<WordFileLine> name;
    std::optional<WordFileLine> countKey;
    EachFirstKey(size, [&](const WordFileLine& key, std::int64_t) {
      if (IsCount(key.name)) {
        countKey = key;
      } else if (k > 0 && NamesEqual(key.name, "name")) {
        name = key;
      } else {
        ReportUnread(key);
      }
    });
    if (k > 0) {
      Assume(size, "name", name ? &*name : nullptr);
      if (!name || !name->hasValue) {
        Report(size.header, Kind::NoName, label + " has no name");
      } else {
        CheckCut(*name);
        CheckShown(*name, "name of " + label);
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

    std::vector<std::int64_t> present;
    for (const auto& [slot, section] : outline_.SlotSections(size.name)) present.push_back(slot);
    const Missing missing = MissingUpTo(present, count.value.value_or(0));
    if (missing.numbers > 0) {
      const bool one = missing.numbers == 1;
      Report(count.key ? count.key->begin : size.header, Kind::MissingSlots,
             std::string(one ? "slot " : "slots ") + Ranges(missing.ranges) + " of " + label +
                 (one ? " has" : " have") + " no section: nothing is added for " +
                 (one ? "it" : "them"));
    }
  }

  void CheckSlot(const Section& slot) {
    const Count count = CountOf(FirstKey(slot, "count"));
    if (count.key && !count.value) ReportBadCount(count, "fragment count", 1, "");
    AssumedCount(slot, count);
    const Asked asked(count);
    std::vector<std::uint32_t> present;  // fragment numbers, at most 2147483648
    ExtraFragments extra;
    EachFirstKey(slot, [&](const WordFileLine& key, std::int64_t n) {
      if (IsCount(key.name)) return;
      if (n < 0) {
        Report(key.begin, Kind::NotFragmentKey, [&] {
          return "key '" + Text(key.name) + "' is never read (fragment keys are 1, 2, ...)";
        });
      } else if (n > asked.keys) {
        extra.Add(n);
      } else if (CheckFragment(slot, key, n)) {
        present.push_back(static_cast<std::uint32_t>(n));
      }
    });

    const auto label = [&] { return "[" + Text(slot.name) + "]"; };
    const std::size_t at = count.key ? count.key->begin : slot.header;
    const Missing missing = MissingUpTo(present, asked.keys);
    if (missing.numbers > 0) {
      const bool one = missing.numbers == 1;
      Report(at, Kind::FragmentCount,
             label() + " fragment count is " + IntToStr(asked.fragments) + " but fragment" +
                 (one ? " " : "s ") + Ranges(missing.ranges) + (one ? " is" : " are") +
                 " missing: some presses add nothing");
    }
    if (extra.Count() > 0) {
      const bool one = extra.Count() == 1;
      Report(at, Kind::FragmentCount,
             label() + " fragment count is " + IntToStr(asked.fragments) + ": fragment" +
                 (one ? " " : "s ") + Ranges(extra.Shown()) + (one ? " is" : " are") +
                 " never picked");
    }
  }

  // The checks of fragment key `key` numbered n, one that the slot's count
  // picks; false when it has no value.
  bool CheckFragment(const Section& slot, const WordFileLine& key, std::int64_t n) {
    Assume(slot, key.name, &key);
    if (!key.hasValue) {
      Report(key.begin, Kind::FragmentNoEquals,
             "fragment " + IntToStr(n) + " has no '=': it reads as empty");
      return false;
    }
    CheckCut(key);
    CheckBlanks(key);
    CheckShown(key, "fragment " + IntToStr(n));
    return true;
  }

  void CheckUnreached(const Section& section) {
    EachFirstKey(section, [](const WordFileLine&, std::int64_t) {});
    // The message is made only when shown: a file can hold hundreds of
    // thousands of sections not reached.
    Report(section.header, Kind::Unreached, [&] {
      return section.Headerless()
                 ? std::string("lines before the first section are never read")
                 : "section [" + Text(section.name) + "] is not reached by any size";
    });
  }

  // Reports the headers in from ... to as repeats, and everything under them
  // as ignored.
  void ReportRepeatedSections(std::size_t from, std::size_t to) {
    headers_.SkipTo(from);
    while (const auto header = headers_.Next()) {
      if (header->begin >= to) return;
      Report(header->begin, Kind::RepeatedSection, [&] {
        const Section* first = outline_.FindSection(header->name);
        return Message("section [" + Text(header->name) + "] repeats the one at line ",
                       first != nullptr ? first->header : header->begin,
                       "; everything under it is ignored");
      });
    }
  }

  // Calls `visit(line, number)` for each key line of `section` that is the
  // first of its name, `number` being WrittenNumber of the name (-1 for
  // none), and reports the others as ignored.
  template <class Visit>
  void EachFirstKey(const Section& section, Visit&& visit) {
    keys_.Reset(section.begin);
    walk_.Restart(section.begin, section.end);
    std::size_t begin = 0;
    std::size_t end = 0;
    while (walk_.Next(begin, end)) {
      WordFileLine line = ClassifyLine(text_.substr(begin, end - begin), walk_.NulInLine());
      if (line.kind != WordFileLine::Kind::Key) continue;
      line.begin = begin;
      line.end = end;
      const std::int64_t number = WrittenNumber(line.name).value_or(-1);
      std::size_t first = line.begin;
      if (!keys_.Add(line, number, first)) {
        // Past 4 GB into a section: an earlier line of the name is searched for.
        const auto earlier = FirstKey(section, line.name);
        first = earlier ? earlier->begin : line.begin;
      }
      if (first == line.begin) {
        visit(static_cast<const WordFileLine&>(line), number);
      } else {
        Report(line.begin, Kind::RepeatedKey, [&] {
          return Message("key '" + Text(line.name) + "' repeats the one at line ", first,
                         " and is ignored");
        });
      }
    }
  }

  // The first key line of `section` named `key`, as the program finds it.
  std::optional<WordFileLine> FirstKey(const Section& section, std::string_view key) {
    auto line = outline_.FindKey(section, key);
    outline_.ForgetKeys(section);
    return line;
  }

  // The count that the key line `key` gives.
  Count CountOf(const std::optional<WordFileLine>& key) const {
    Count count;
    count.key = key;
    // A number is ASCII in every encoding the file may be in.
    if (key && key->hasValue) count.value = TryStrToInt(document_.Returned(*key));
    return count;
  }

  template <class Make>
  void Report(std::size_t at, Kind kind, Make&& message) {
    log_.Report(at, kind, std::forward<Make>(message));
  }

  void ReportUnread(const WordFileLine& key) {
    Report(key.begin, Kind::UnreadKey,
           [&] { return "key '" + Text(key.name) + "' is never read"; });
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
    // least a byte).
    if (key.value.size() <= kMaxValueUnits) return;
    if (key.hasValue && document_.Returned(key).size() < StripQuotes(key.value).size()) {
      Report(key.begin, Kind::Cut,
             "value of '" + Text(key.name) + "' is longer than " + std::to_string(kMaxValueUnits) +
                 " characters and is cut");
    }
  }

  // Reports a value holding a character that the program does not show as
  // it is; `what` names the value.
  void CheckShown(const WordFileLine& key, const std::string& what) {
    const auto c = FirstUnshown(document_.Returned(key), document_.Encoding());
    if (!c) return;
    const Unshown kind = UnshownKind(*c);
    const char* name = kind == Unshown::Direction            ? "direction control"
                       : kind == Unshown::LineSeparator      ? "line separator"
                       : kind == Unshown::ParagraphSeparator ? "paragraph separator"
                                                             : "control character";
    Report(key.begin, Kind::Control,
           what + " holds the " + name + " " + CodePoint(*c) + ": the program " +
               (kind == Unshown::Direction ? "reorders the text around it" : "shows it as a box"));
  }

  void CheckBlanks(const WordFileLine& key) {
    // The line's '=' follows its name, past blanks (or a NUL and what the
    // name is cut at). The raw value runs from after it to the line's end
    // or a NUL; its trimmed form is key.value, so a blank at the raw
    // value's end is the byte after key.value, and a value of blanks only
    // has its first byte blank.
    const std::size_t nameEnd =
        static_cast<std::size_t>(key.name.data() + key.name.size() - text_.data());
    const std::size_t equals = FindByte(text_, '=', nameEnd, key.end);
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

  // Section and key names for messages, in UTF-8.
  std::string Text(std::string_view raw) const { return ToUtf8(raw, document_.Encoding()); }
  // The first 40 characters of a value, never splitting one.
  std::string Quoted(std::string_view raw) const {
    const std::string_view shown = CutToUnits(raw, document_.Encoding(), 40);
    return "'" + Text(shown) + (shown.size() < raw.size() ? "...'" : "'");
  }

  // Tells the listener, when there is one, what the program reads of `key`.
  void Assume(const Section& section, std::string_view key, const WordFileLine* line) const {
    if (!assumed_) return;
    std::optional<std::string> value;
    if (line != nullptr && line->hasValue) value = Text(document_.Returned(*line));
    assumed_(Text(section.name), Text(key), value);
  }
  const Count& AssumedCount(const Section& section, const Count& count) const {
    Assume(section, "count", count.key ? &*count.key : nullptr);
    return count;
  }

  const WordFileDocument document_;
  const WordFileOutline& outline_;  // of document_
  std::string_view text_;
  const AssumedRead& assumed_;
  FindingLog log_;

  const Section* config_ = nullptr;
  std::int64_t sizes_ = 0;                  // the size count as the program reads it
  std::vector<std::int64_t> presentSizes_;  // sizes of 1 ... sizes_ with a section
  std::vector<Role> roles_;                 // of each section of the outline

  LineCursor walk_;  // through the sections checked, in file order
  KeyIndex keys_;    // of the section being walked
  HeaderFinder headers_;
};

}  // namespace

void CheckWordFile(FileBytes bytes, const std::function<void(const Finding&)>& report,
                   const AssumedRead& assumed) {
  Checker(std::move(bytes), assumed).Run(report);
}

std::vector<Finding> CheckWordFile(std::string_view bytes) {
  std::vector<Finding> findings;
  CheckWordFile(FileBytes(bytes), [&](const Finding& finding) { findings.push_back(finding); });
  return findings;
}

}  // namespace rugo

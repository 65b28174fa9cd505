#include "cli/WordFileCheck.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "cli/CheckFindings.h"
#include "cli/Messages.h"
#include "cli/TextDamage.h"
#include "engine/IntConvert.h"
#include "engine/PhraseComposer.h"
#include "engine/TextEncoding.h"
#include "engine/WordFileInMemory.h"
#include "engine/WordFileRules.h"
#include "engine/WordFileTable.h"

namespace rugo {
namespace {

using Section = WordFileTable::Section;
using Key = WordFileTable::Key;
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
  // Mostly in order already, as fragment keys are written.
  if (!std::is_sorted(present.begin(), present.end())) std::sort(present.begin(), present.end());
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

// Asked of every key: most are fragment keys, of another length.
bool IsCount(std::string_view name) { return name.size() == 5 && NamesEqual(name, "count"); }

// A count as the program reads it.
struct Count {
  std::optional<Key> key;             // nullopt: absent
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
// few, and how many there are.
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

// A size that the program reads: one it offers, or size 0 when it offers
// none.
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

struct PlannedSize {
  std::size_t section = kNone;             // the number of its section, once met
  bool checked = false;                    // its section is checked: `slots` is known
  std::int64_t slots = 0;                  // its slot count as read, 0 when absent
  std::size_t countAt = 0;                 // offset of its count key, or of its header without one
  std::vector<std::int64_t> slotSections;  // slots of 1 ... slots with a section
};

// Checks a word file as the program reads it, walking its table section by
// section in file order: a first occurrence by what the program reads of
// it, a later one as ignored. The slot count of a size is known once its section is checked,
// so a slot's section before its size's is checked at the end; findings are
// kept in line order whatever the order they are found in.
class Checker {
 public:
  Checker(FileBytes bytes, const AssumedRead& assumed)
      : document_(std::move(bytes)),
        table_(document_.Table()),
        text_(document_.Text()),
        assumed_(assumed) {}

  void Run(const std::function<void(const Finding&)>& report) {
    if (CheckText()) {
      CheckNamesCutAtNul();
      ReadSizeCount();
      const std::size_t sections = table_.SectionCount();
      for (std::size_t number = 0; number < sections; ++number) {
        const Section section = table_.SectionAt(number);
        const std::size_t first = *table_.FindSection(section.name);
        if (first == number) {
          CheckSection(section, false);
        } else {
          ReportRepeatedSection(section, table_.SectionAt(first));
        }
      }
      for (const std::size_t number : beforeTheirSize_) {
        CheckSection(table_.SectionAt(number), true);
      }
      ReportMissingSizes();
      ReportMissingSlots();
    }
    log_.ReportAll(text_, report);
  }

 private:
  // The findings about the text as a whole; false when nothing else is
  // worth checking.
  bool CheckText() {
    if (CheckUtf32(text_, document_.Encoding(), log_)) return false;
    if (document_.Encoding() == TextEncoding::Cp1251) CheckCp1251Text(text_, log_);
    if (document_.Encoding() == TextEncoding::Utf16) {
      CheckUtf16Damage(text_, document_.Damage(), log_);
    }
    if (document_.Encoding() == TextEncoding::Utf8 && CheckUtf16WithoutMark(text_, log_)) {
      return false;
    }
    CheckLoneCrs(text_, log_);
    holdsNul_ = text_.find('\0') != std::string_view::npos;
    return true;
  }

  // The bytes from `at` up to the end of its line.
  std::string_view RestOfLine(std::size_t at) const {
    std::size_t end = at;
    while (end < text_.size() && !IsLineEnd(text_[end])) ++end;
    return text_.substr(at, end - at);
  }
  std::size_t EndOf(std::string_view part) const {
    return static_cast<std::size_t>(part.data() + part.size() - text_.data());
  }

  // Reports every section and key name that a NUL cuts short: a section's
  // between its '[' and the last ']' of its line, a key's before the first
  // '=' of its line.
  void CheckNamesCutAtNul() {
    if (!holdsNul_) return;
    const std::size_t sections = table_.SectionCount();
    for (std::size_t number = 0; number < sections; ++number) {
      const Section section = table_.SectionAt(number);
      if (section.headerless) continue;
      const std::string_view rest = RestOfLine(EndOf(section.name));
      const std::size_t close = rest.rfind(']');
      if (rest.find('\0') < close) ReportCutAtNul(section.header, Tr("section name"), section.name);
    }
    const std::size_t keys = sections == 0 ? 0 : table_.SectionAt(sections - 1).endKey;
    for (std::size_t number = 0; number < keys; ++number) {
      const Key key = table_.KeyAt(number);
      const std::string_view rest = RestOfLine(EndOf(key.name));
      const std::size_t nul = rest.find('\0');
      if (nul != std::string_view::npos && nul < rest.find('=')) {
        ReportCutAtNul(key.begin, Tr("key name"), key.name);
      }
    }
  }

  // Reports a value that a NUL cuts short, one that the program reads;
  // what() names it.
  template <class What>
  void CheckValueCutAtNul(const Key& key, What&& what) {
    if (holdsNul_ && RestOfLine(EndOf(key.value)).find('\0') != std::string_view::npos) {
      ReportCutAtNul(key.begin, what(), document_.Returned(key));
    }
  }

  // "fragment 1 holds a NUL: the program reads only 'x'".
  void ReportCutAtNul(std::size_t at, const std::string& what, std::string_view read) {
    Report(at, Kind::Nul, [&] {
      return Filled(Tr("%s holds a NUL: the program reads only %s"), {what, Quoted(read)});
    });
  }

  // The size count, which tells the sizes that the program reads.
  void ReadSizeCount() {
    if (const auto config = table_.FindSection("config")) config_ = table_.SectionAt(*config);
    if (!config_) Report(0, Kind::Once, Tr("no [config] section: the size list is empty"));
    const Count count = config_ ? CountOf(KeyNamed(*config_, "count")) : Count();
    sizeCount_ = count.value.value_or(0);
    // The size list holds at most kMaxSizeNames sizes; with none, presses
    // read size 0.
    sizes_.resize(static_cast<std::size_t>(std::clamp<std::int64_t>(sizeCount_, 0, kMaxSizeNames)) +
                  1);
    if (sizeCount_ <= 0) {
      if (const auto zero = table_.FindSection("0")) sizes_[0].section = *zero;
    }
  }

  // The size that the program reads whose section is named `name`, or
  // nullptr.
  PlannedSize* SizeNamed(std::string_view name) {
    const std::optional<std::int64_t> k = name == "0" ? 0 : WrittenNumber(name);
    if (!k || static_cast<std::size_t>(*k) >= sizes_.size()) return nullptr;
    if (*k == 0 && sizes_[0].section == kNone) return nullptr;
    return &sizes_[static_cast<std::size_t>(*k)];
  }

  // Checks the first occurrence of a section by what the program reads of
  // it. A slot's section whose size is not met yet waits for the end, when
  // `atEnd` says so.
  void CheckSection(const Section& section, bool atEnd) {
    if (config_ && section.number == config_->number) return CheckConfig(section);
    if (PlannedSize* size = SizeNamed(section.name)) {
      // Size 0 has its section found already; another size's is the first
      // one met of its number, as names written as numbers are alike.
      if (size->section == kNone) size->section = section.number;
      if (size->section == section.number) return CheckSize(section, *size);
    }
    if (const auto slot = SlotOfName(section.name)) {
      if (PlannedSize* size = SizeNamed(slot->size)) {
        if (!size->checked && !atEnd) {
          beforeTheirSize_.push_back(section.number);
          return;
        }
        if (size->checked && slot->slot <= size->slots) {
          size->slotSections.push_back(slot->slot);
          return CheckSlot(section);
        }
      }
    }
    CheckUnreached(section);
  }

  void CheckConfig(const Section& config) {
    const Count count = AssumedCount(config, CountOf(KeyNamed(config, "count")));
    if (!count.key) {
      Report(config.header, Kind::Once, Tr("[config] has no count: the size list is empty"));
    } else if (!count.value) {
      ReportBadCount(count,
                     TrLater("size count %s is not a number; %s is used: the size list is empty"),
                     TrLater("size count has no '='; %s is used: the size list is empty"), 0, {});
    } else if (*count.value < 0) {
      Report(count.key->begin, Kind::Once,
             Filled(Tr("size count %s is negative: the size list is empty"),
                    {std::to_string(*count.value)}));
    }
    if (sizeCount_ > kMaxSizeNames) {
      Report(count.key->begin, Kind::Once,
             Filled(Tr("size count %s is more than the %s sizes the size list holds: sizes %s-%s "
                       "are never offered"),
                    {IntToStr(sizeCount_), IntToStr(kMaxSizeNames), IntToStr(kMaxSizeNames + 1),
                     IntToStr(sizeCount_)}));
    }
    EachFirstKey(config, [&](const Key& key, std::int64_t) {
      if (!IsCount(key.name)) ReportUnread(key);
    });
    configCountAt_ = count.key ? count.key->begin : config.header;
  }

  // Reports the sizes offered that have no section.
  void ReportMissingSizes() {
    std::vector<std::int64_t> present;
    for (std::size_t k = 1; k < sizes_.size(); ++k) {
      if (sizes_[k].section != kNone) present.push_back(static_cast<std::int64_t>(k));
    }
    const Missing missing = MissingUpTo(present, static_cast<std::int64_t>(sizes_.size()) - 1);
    if (missing.numbers > 0) {
      const bool one = missing.numbers == 1;
      Report(configCountAt_, Kind::Once,
             Filled(one ? Tr("size %s has no section: empty names, empty phrases")
                        : Tr("sizes %s have no section: empty names, empty phrases"),
                    {Ranges(missing.ranges)}));
    }
  }

  void CheckSize(const Section& size, PlannedSize& planned) {
    const std::int64_t k = WrittenNumber(size.name).value_or(0);
    const std::string number = IntToStr(k);
    std::optional<Key> name;
    std::optional<Key> countKey;
    EachFirstKey(size, [&](const Key& key, std::int64_t) {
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
        Report(size.header, Kind::NoName, Filled(Tr("size %s has no name"), {number}));
      } else {
        const auto what = [&] { return Filled(Tr("name of size %s"), {number}); };
        CheckValueCutAtNul(*name, what);
        CheckCut(*name);
        CheckShown(*name, what);
      }
    }
    const Count count = AssumedCount(size, CountOf(countKey));
    planned.checked = true;
    planned.slots = count.value.value_or(0);
    planned.countAt = count.key ? count.key->begin : size.header;
    if (!count.key) {
      Report(size.header, Kind::EmptySize,
             Filled(Tr("size %s has no slot count: its phrases are empty"), {number}));
    } else if (!count.value) {
      ReportBadCount(
          count,
          TrLater("slot count %s is not a number; %s is used: the phrases of size %s are empty"),
          TrLater("slot count has no '='; %s is used: the phrases of size %s are empty"), 0,
          number);
    } else if (*count.value == 0) {
      Report(count.key->begin, Kind::EmptySize,
             Filled(Tr("slot count of size %s is 0: its phrases are empty"), {number}));
    } else if (*count.value < 0) {
      Report(count.key->begin, Kind::EmptySize,
             Filled(Tr("slot count of size %s is negative: its phrases are empty"), {number}));
    }
  }

  // Reports the slots of each size that have no section, once every
  // section is seen.
  void ReportMissingSlots() {
    for (std::size_t k = 0; k < sizes_.size(); ++k) {
      PlannedSize& size = sizes_[k];
      if (size.section == kNone) continue;
      const Missing missing = MissingUpTo(size.slotSections, size.slots);
      if (missing.numbers == 0) continue;
      const bool one = missing.numbers == 1;
      Report(size.countAt, Kind::MissingSlots,
             Filled(one ? Tr("slot %s of size %s has no section: nothing is added for it")
                        : Tr("slots %s of size %s have no section: nothing is added for them"),
                    {Ranges(missing.ranges), IntToStr(static_cast<std::int64_t>(k))}));
    }
  }

  void CheckSlot(const Section& slot) {
    const Count count = CountOf(KeyNamed(slot, "count"));
    if (count.key && !count.value) {
      ReportBadCount(count, TrLater("fragment count %s is not a number; %s is used"),
                     TrLater("fragment count has no '='; %s is used"), 1, {});
    }
    AssumedCount(slot, count);
    const Asked asked(count);
    // A slot holds no more fragments than key lines, whatever its count.
    std::vector<std::uint32_t> present;  // fragment numbers, at most 2147483648
    present.reserve(static_cast<std::size_t>(std::min<std::int64_t>(
        asked.keys, static_cast<std::int64_t>(slot.endKey - slot.firstKey))));
    ExtraFragments extra;
    const auto visit = [&](const Key& key, std::int64_t n) {
      if (IsCount(key.name)) return;
      if (n < 0) {
        Report(key.begin, Kind::NotFragmentKey, [&] {
          return Filled(Tr("key '%s' is never read (fragment keys are 1, 2, ...)"),
                        {Text(key.name)});
        });
      } else if (n > asked.keys) {
        extra.Add(n);
      } else if (CheckFragment(slot, key, n)) {
        present.push_back(static_cast<std::uint32_t>(n));
      }
    };
    EachFirstKey(slot, visit);

    const auto label = [&] { return "[" + Text(slot.name) + "]"; };
    const std::size_t at = count.key ? count.key->begin : slot.header;
    const Missing missing = MissingUpTo(present, asked.keys);
    if (missing.numbers > 0) {
      const bool one = missing.numbers == 1;
      Report(at, Kind::FragmentCount, [&] {
        return Filled(one ? Tr("%s fragment count is %s but fragment %s is missing: some presses "
                               "add nothing")
                          : Tr("%s fragment count is %s but fragments %s are missing: some "
                               "presses add nothing"),
                      {label(), IntToStr(asked.fragments), Ranges(missing.ranges)});
      });
    }
    if (extra.Count() > 0) {
      const bool one = extra.Count() == 1;
      Report(at, Kind::FragmentCount, [&] {
        return Filled(one ? Tr("%s fragment count is %s: fragment %s is never picked")
                          : Tr("%s fragment count is %s: fragments %s are never picked"),
                      {label(), IntToStr(asked.fragments), Ranges(extra.Shown())});
      });
    }
  }

  // The checks of fragment key `key` numbered n, one that the slot's count
  // picks; false when it has no value.
  bool CheckFragment(const Section& slot, const Key& key, std::int64_t n) {
    Assume(slot, key.name, &key);
    if (!key.hasValue) {
      Report(key.begin, Kind::FragmentNoEquals, [&] {
        return Filled(Tr("fragment %s has no '=': it reads as empty"), {IntToStr(n)});
      });
      return false;
    }
    const auto what = [&] { return Filled(Tr("fragment %s"), {IntToStr(n)}); };
    CheckValueCutAtNul(key, what);
    CheckCut(key);
    CheckBlanks(key);
    CheckShown(key, what);
    return true;
  }

  void CheckUnreached(const Section& section) {
    EachFirstKey(section, [](const Key&, std::int64_t) {});
    // The message is made only when shown: a file can hold millions of
    // sections not reached.
    Report(section.header, Kind::Unreached, [&] {
      return section.headerless
                 ? std::string(Tr("lines before the first section are never read"))
                 : Filled(Tr("section [%s] is not reached by any size"), {Text(section.name)});
    });
  }

  void ReportRepeatedSection(const Section& section, const Section& first) {
    Report(section.header, Kind::RepeatedSection, [&] {
      return MessageWithLine(
          Tr("section [%s] repeats the one at line %s; everything under it is ignored"),
          Text(section.name), first.header);
    });
  }

  // Calls `visit(key, number)` for each key line of `section` that is the
  // first of its name, `number` being WrittenNumber of the name (-1 for
  // none), and reports the others as ignored.
  template <class Visit>
  void EachFirstKey(const Section& section, Visit&& visit) {
    for (std::size_t number = section.firstKey; number < section.endKey; ++number) {
      const Key key = table_.KeyAt(number);
      const std::size_t first = *table_.FindKey(section.number, key.name);
      if (first == number) {
        visit(key, WrittenNumber(key.name).value_or(-1));
      } else {
        Report(key.begin, Kind::RepeatedKey, [&] {
          return MessageWithLine(Tr("key '%s' repeats the one at line %s and is ignored"),
                                 Text(key.name), table_.KeyAt(first).begin);
        });
      }
    }
  }

  // The key line of `section` that counts for `name`, or nullopt.
  std::optional<Key> KeyNamed(const Section& section, std::string_view name) const {
    const auto number = table_.FindKey(section.number, name);
    if (!number) return std::nullopt;
    return table_.KeyAt(*number);
  }

  // The count that the key line `key` gives.
  Count CountOf(const std::optional<Key>& key) const {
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

  void ReportUnread(const Key& key) {
    Report(key.begin, Kind::UnreadKey,
           [&] { return Filled(Tr("key '%s' is never read"), {Text(key.name)}); });
  }

  // Says what a count that falls back to its default, `fallback`, does:
  // `notNumber` for a value that is not a number (its first %s the value),
  // `noEquals` for a line without '='; their last %s is `size`, when given.
  void ReportBadCount(const Count& count, const char* notNumber, const char* noEquals,
                      std::int32_t fallback, const std::optional<std::string>& size) {
    Report(count.key->begin, Kind::BadCount, [&] {
      const std::string used = std::to_string(fallback);
      const std::string sized = size.value_or("");
      return count.key->hasValue ? Filled(Tr(notNumber), {Quoted(count.key->value), used, sized})
                                 : Filled(Tr(noEquals), {used, sized});
    });
  }

  void CheckCut(const Key& key) {
    // A value of at most kMaxValueUnits bytes is never cut (a unit takes at
    // least a byte).
    if (key.value.size() <= kMaxValueUnits) return;
    if (key.hasValue && document_.Returned(key).size() < StripQuotes(key.value).size()) {
      Report(key.begin, Kind::Cut, [&] {
        return Filled(Tr("value of '%s' is longer than %s characters and is cut"),
                      {Text(key.name), std::to_string(kMaxValueUnits)});
      });
    }
  }

  // Reports a value holding a character that the program does not show as
  // it is; what() names the value.
  template <class What>
  void CheckShown(const Key& key, What&& what) {
    if (const auto c = FirstUnshown(document_.Returned(key), document_.Encoding())) {
      Report(key.begin, Kind::Control, [&] { return UnshownMessage(what(), *c); });
    }
  }

  void CheckBlanks(const Key& key) {
    // Blanks outside a value's quotes are not the fragment's: the quotes
    // keep those inside.
    if (StripQuotes(key.value).size() < key.value.size()) return;
    // The line's '=' follows its name, past blanks (or a NUL and what the
    // name is cut at). The raw value runs from after it to the line's end
    // or a NUL; its trimmed form is key.value, so a blank at the raw
    // value's end is the byte after key.value, and a value of blanks only
    // has its first byte blank.
    const std::size_t nameEnd =
        static_cast<std::size_t>(key.name.data() + key.name.size() - text_.data());
    const std::size_t equals = text_.find('=', nameEnd);
    const std::size_t valueEnd =
        static_cast<std::size_t>(key.value.data() + key.value.size() - text_.data());
    const auto blankOnTheLine = [&](std::size_t at) {
      return at < text_.size() && !IsLineEnd(text_[at]) && IsBlank(text_[at]);
    };
    const bool spacedEquals = equals > key.begin && blankOnTheLine(equals - 1);
    const bool leading = !spacedEquals && blankOnTheLine(equals + 1);
    const bool trailing = !key.value.empty() && blankOnTheLine(valueEnd);
    if (leading || trailing) {
      Report(key.begin, Kind::Blanks, [&] {
        return Filled(leading && trailing
                          ? Tr("fragment %s has a blank at its ends that is dropped; put the "
                               "fragment in quotes to keep it")
                      : leading ? Tr("fragment %s has a blank at its start that is dropped; put "
                                     "the fragment in quotes to keep it")
                                : Tr("fragment %s has a blank at its end that is dropped; put the "
                                     "fragment in quotes to keep it"),
                      {Text(key.name)});
      });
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
  void Assume(const Section& section, std::string_view key, const Key* line) const {
    if (!assumed_) return;
    std::optional<std::string> value;
    if (line != nullptr && line->hasValue) value = Text(document_.Returned(*line));
    assumed_(Text(section.name), Text(key), value);
  }
  const Count& AssumedCount(const Section& section, const Count& count) const {
    Assume(section, "count", count.key ? &*count.key : nullptr);
    return count;
  }

  const WordFileInMemory document_;
  const WordFileTable& table_;  // of document_
  std::string_view text_;
  const AssumedRead& assumed_;
  FindingLog log_;
  bool holdsNul_ = false;  // the text holds a NUL byte

  std::optional<Section> config_;
  std::size_t configCountAt_ = 0;   // offset of its count key, or of its header without one
  std::int64_t sizeCount_ = 0;      // the size count as the program reads it
  std::vector<PlannedSize> sizes_;  // by size number: 0 ... the sizes offered
  std::vector<std::size_t> beforeTheirSize_;  // slot sections met before their size's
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

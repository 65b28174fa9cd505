#include "cli/WordFileCheck.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "engine/IntConvert.h"
#include "engine/ProfileDocument.h"
#include "engine/ProfileLines.h"
#include "engine/TextEncoding.h"

namespace rugo {
namespace {

struct Key {
  std::string_view name;
  std::string_view value;        // trimmed, quotes still on
  std::string_view afterEquals;  // untrimmed, for the blanks check
  bool hasValue = false;
  bool spacedEquals = false;  // written as "key = value"
  std::size_t line = 0;
};

struct Section {
  std::string_view name;
  std::size_t line = 0;  // of its header; of its first key for the lines before any header
  std::vector<Key> keys;
  bool headerless = false;
};

// A count as the program reads it, and what to say about it.
struct Count {
  const Key* key = nullptr;           // nullptr: absent
  std::optional<std::int32_t> value;  // nullopt: absent or not a number
};

// Positive decimal numbers as the program writes them: 1, 2, ... 2147483648.
std::optional<std::int64_t> CanonicalNumber(std::string_view name) {
  const auto value = WrittenNumber(name);
  if (!value || *value > 2147483648LL) return std::nullopt;
  return value;
}

// "k.i" with both parts canonical.
std::optional<std::pair<std::int64_t, std::int64_t>> SlotName(std::string_view name) {
  const auto dot = name.find('.');
  if (dot == std::string_view::npos) return std::nullopt;
  const std::string_view size = name.substr(0, dot);
  const auto slot = CanonicalNumber(name.substr(dot + 1));
  if (!slot) return std::nullopt;
  if (size == "0") return std::pair<std::int64_t, std::int64_t>(0, *slot);
  const auto k = CanonicalNumber(size);
  if (!k || *k > 2147483647) return std::nullopt;
  return std::pair(*k, *slot);
}

// "3", "3-5", "3, 7-9", with the list cut short after a few ranges.
std::string Ranges(const std::vector<std::pair<std::int64_t, std::int64_t>>& ranges) {
  std::string out;
  std::size_t shown = 0;
  for (const auto& [from, to] : ranges) {
    if (shown == 4) {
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

// Numbers in 1 ... last missing from the sorted `present`.
std::vector<std::pair<std::int64_t, std::int64_t>> Gaps(const std::vector<std::int64_t>& present,
                                                        std::int64_t last) {
  std::vector<std::pair<std::int64_t, std::int64_t>> gaps;
  std::int64_t next = 1;
  for (std::int64_t n : present) {
    if (n > last) break;
    if (n > next) gaps.emplace_back(next, n - 1);
    next = n + 1;
  }
  if (next <= last) gaps.emplace_back(next, last);
  return gaps;
}

std::size_t CountIn(const std::vector<std::pair<std::int64_t, std::int64_t>>& ranges) {
  std::size_t n = 0;
  for (const auto& [from, to] : ranges) n += static_cast<std::size_t>(to - from + 1);
  return n;
}

class Checker {
 public:
  explicit Checker(std::string_view bytes) : file_(FileBytes(bytes)) {}

  std::vector<Finding> Run() {
    Gather();
    CheckSizes();
    for (const Section& section : sections_) {
      if (!reached_.contains(&section)) Report(section.line, UnreachedMessage(section));
    }
    std::stable_sort(findings_.begin(), findings_.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
    return std::move(findings_);
  }

 private:
  void Report(std::size_t line, std::string message) {
    findings_.push_back({line, std::move(message)});
  }

  // Section and key names for messages, in UTF-8.
  std::string Text(std::string_view raw) const { return ToUtf8(raw, file_.Encoding()); }
  std::string Quoted(std::string_view raw) const {
    std::string text = Text(raw.substr(0, 40));
    return "'" + text + (raw.size() > 40 ? "...'" : "'");
  }

  void Gather() {
    NameMap<std::size_t> firstLineOf;  // names of first occurrences -> their lines
    Section* current = nullptr;
    bool repeatedSection = false;
    const std::string_view text = file_.Text();
    ForEachLine(text, [&](const ProfileLine& line) {
      if (line.kind == ProfileLine::Kind::Section) {
        const auto [first, isNew] = firstLineOf.try_emplace(line.name, line.lineNumber);
        repeatedSection = !isNew;
        if (repeatedSection) {
          Report(line.lineNumber, "section [" + Text(line.name) + "] repeats the one at line " +
                                      std::to_string(first->second) +
                                      "; everything under it is ignored");
          current = nullptr;
          return;
        }
        sections_.push_back({line.name, line.lineNumber, {}, false});
        current = &sections_.back();
        return;
      }
      if (line.kind != ProfileLine::Kind::Key || repeatedSection) return;
      if (current == nullptr) {
        // Lines before any header form the section named "".
        sections_.push_back({{}, line.lineNumber, {}, true});
        firstLineOf.try_emplace(std::string_view(), line.lineNumber);
        current = &sections_.back();
      }
      const std::string_view raw = text.substr(line.begin, line.end - line.begin);
      Key key{line.name, line.value, {}, line.hasValue, false, line.lineNumber};
      if (line.hasValue) {
        const std::size_t equals = raw.find('=');
        key.afterEquals = raw.substr(equals + 1);
        key.afterEquals = key.afterEquals.substr(0, key.afterEquals.find('\0'));
        key.spacedEquals = equals > 0 && IsBlank(raw[equals - 1]);
      }
      for (const Key& earlier : current->keys) {
        if (NamesEqual(earlier.name, key.name)) {
          Report(key.line, "key '" + Text(key.name) + "' repeats the one at line " +
                               std::to_string(earlier.line) + " and is ignored");
          return;
        }
      }
      current->keys.push_back(key);
    });
    for (const Section& section : sections_) {
      if (!section.headerless) index_.emplace(section.name, &section);
    }
  }

  const Section* Find(std::string_view name) const {
    const auto found = index_.find(name);
    return found == index_.end() ? nullptr : found->second;
  }

  static const Key* FindKey(const Section& section, std::string_view name) {
    for (const Key& key : section.keys) {
      if (NamesEqual(key.name, name)) return &key;
    }
    return nullptr;
  }

  // The value as the reader returns it, in the file's encoding.
  std::string_view Returned(const Key& key) const {
    return CutToUnits(StripQuotes(key.value), file_.Encoding(), kMaxValueUnits);
  }

  void CheckCut(const Key& key) {
    if (key.hasValue && Returned(key).size() < StripQuotes(key.value).size()) {
      Report(key.line, "value of '" + Text(key.name) + "' is longer than " +
                           std::to_string(kMaxValueUnits) + " characters and is cut");
    }
  }

  Count ReadCount(const Section* section) const {
    Count count;
    if (section == nullptr) return count;
    count.key = FindKey(*section, "count");
    if (count.key != nullptr && count.key->hasValue) {
      count.value = TryStrToInt(ToUtf8(Returned(*count.key), file_.Encoding()));
    }
    return count;
  }

  // Says what a count that falls back to its default does.
  void ReportBadCount(const Count& count, const std::string& what, std::int32_t fallback,
                      const std::string& consequence) {
    const std::string shown =
        count.key->hasValue ? Quoted(count.key->value) : "'" + Text(count.key->name) + "'";
    Report(count.key->line, what + " " + shown + " is not a number; " + std::to_string(fallback) +
                                " is used" + consequence);
  }

  void ReportUnreadKeys(const Section& section, std::initializer_list<std::string_view> read) {
    for (const Key& key : section.keys) {
      const bool isRead = std::any_of(read.begin(), read.end(), [&](std::string_view name) {
        return NamesEqual(key.name, name);
      });
      if (!isRead) Report(key.line, "key '" + Text(key.name) + "' is never read");
    }
  }

  void CheckSizes() {
    const Section* config = Find("config");
    std::int64_t sizes = 0;
    std::size_t countLine = 1;
    if (config == nullptr) {
      Report(1, "no [config] section: the size list is empty");
    } else {
      reached_.insert(config);
      const Count count = ReadCount(config);
      if (count.key == nullptr) {
        Report(config->line, "[config] has no count: the size list is empty");
      } else if (!count.value) {
        ReportBadCount(count, "size count", 0, ": the size list is empty");
      } else if (*count.value < 0) {
        Report(count.key->line, "size count " + std::to_string(*count.value) +
                                    " is negative: the size list is empty");
      }
      sizes = count.value.value_or(0);
      countLine = count.key != nullptr ? count.key->line : config->line;
      ReportUnreadKeys(*config, {"count"});
    }

    // Sizes present, in number order; missing ones reported together.
    std::vector<std::int64_t> present;
    for (const Section& section : sections_) {
      const auto k = CanonicalNumber(section.name);
      if (k && *k <= sizes && !section.headerless) present.push_back(*k);
    }
    std::sort(present.begin(), present.end());
    const auto missing = Gaps(present, sizes);
    if (!missing.empty()) {
      const bool one = CountIn(missing) == 1;
      Report(countLine, std::string(one ? "size " : "sizes ") + Ranges(missing) +
                            (one ? " has" : " have") + " no section: empty names, empty phrases");
    }
    for (std::int64_t k : present) CheckSize(*Find(IntToStr(k)), k);
    // With no sizes nothing is selected, and presses read size 0.
    if (sizes <= 0) {
      if (const Section* zero = Find("0")) CheckSize(*zero, 0);
    }
  }

  void CheckSize(const Section& size, std::int64_t k) {
    reached_.insert(&size);
    const std::string label = "size " + IntToStr(k);
    if (k > 0) {
      const Key* name = FindKey(size, "name");
      if (name == nullptr || !name->hasValue) {
        Report(size.line, label + " has no name");
      } else {
        CheckCut(*name);
      }
    }
    const Count count = ReadCount(&size);
    if (count.key == nullptr) {
      Report(size.line, label + " has no slot count: its phrases are empty");
    } else if (!count.value) {
      ReportBadCount(count, "slot count", 0, ": the phrases of " + label + " are empty");
    } else if (*count.value == 0) {
      Report(count.key->line, "slot count of " + label + " is 0: its phrases are empty");
    } else if (*count.value < 0) {
      Report(count.key->line, "slot count of " + label + " is negative: its phrases are empty");
    }
    ReportUnreadKeys(size, k > 0 ? std::initializer_list<std::string_view>{"name", "count"}
                                 : std::initializer_list<std::string_view>{"count"});
    const std::int64_t slots = count.value.value_or(0);

    std::vector<std::int64_t> present;
    std::map<std::int64_t, const Section*> slotSections;
    for (const Section& section : sections_) {
      const auto slot = section.headerless ? std::nullopt : SlotName(section.name);
      if (slot && slot->first == k && slot->second <= slots) {
        present.push_back(slot->second);
        slotSections.emplace(slot->second, &section);
      }
    }
    std::sort(present.begin(), present.end());
    const auto missing = Gaps(present, slots);
    if (!missing.empty()) {
      const bool one = CountIn(missing) == 1;
      const Key* where = count.key;
      Report(where != nullptr ? where->line : size.line,
             std::string(one ? "slot " : "slots ") + Ranges(missing) + " of " + label +
                 (one ? " has" : " have") + " no section: nothing is added for " +
                 (one ? "it" : "them"));
    }
    for (const auto& [i, section] : slotSections) CheckSlot(*section);
  }

  void CheckSlot(const Section& slot) {
    reached_.insert(&slot);
    const Count count = ReadCount(&slot);
    std::int64_t fragments = 1;
    if (count.key != nullptr && !count.value) {
      ReportBadCount(count, "fragment count", 1, "");
    } else if (count.value) {
      fragments = *count.value;
    }
    // Keys asked for: 1 ... |count|, only 1 for a count of 0.
    const std::int64_t asked = fragments == 0 ? 1 : (fragments < 0 ? -fragments : fragments);

    std::vector<std::int64_t> present;
    std::vector<std::pair<std::int64_t, std::int64_t>> extra;
    for (const Key& key : slot.keys) {
      if (NamesEqual(key.name, "count")) continue;
      const auto n = CanonicalNumber(key.name);
      if (!n) {
        Report(key.line,
               "key '" + Text(key.name) + "' is never read (fragment keys are 1, 2, ...)");
        continue;
      }
      if (*n > asked) {
        extra.emplace_back(*n, *n);
        continue;
      }
      if (!key.hasValue) {
        Report(key.line, "fragment " + IntToStr(*n) + " has no '=': it reads as empty");
        continue;
      }
      present.push_back(*n);
      CheckCut(key);
      CheckBlanks(key);
    }
    std::sort(present.begin(), present.end());
    const std::string label = "[" + Text(slot.name) + "]";
    const std::size_t line = count.key != nullptr ? count.key->line : slot.line;
    const auto missing = Gaps(present, asked);
    if (!missing.empty()) {
      const bool one = CountIn(missing) == 1;
      Report(line, label + " fragment count is " + IntToStr(fragments) + " but fragment" +
                       (one ? " " : "s ") + Ranges(missing) + (one ? " is" : " are") +
                       " missing: some presses add nothing");
    }
    if (!extra.empty()) {
      std::sort(extra.begin(), extra.end());
      const bool one = extra.size() == 1;
      Report(line, label + " fragment count is " + IntToStr(fragments) + ": fragment" +
                       (one ? " " : "s ") + Ranges(extra) + (one ? " is" : " are") +
                       " never picked");
    }
  }

  void CheckBlanks(const Key& key) {
    const std::string_view raw = key.afterEquals;
    const bool leading = !key.spacedEquals && !raw.empty() && IsBlank(raw.front());
    const bool trailing = !raw.empty() && IsBlank(raw.back()) && !TrimBlanks(raw).empty();
    if (leading || trailing) {
      Report(key.line, "fragment " + Text(key.name) + " has a blank at its " +
                           (leading && trailing ? "ends"
                            : leading           ? "start"
                                                : "end") +
                           " that is dropped; put the fragment in quotes to keep it");
    }
  }

  std::string UnreachedMessage(const Section& section) const {
    if (section.headerless) return "lines before the first section are never read";
    return "section [" + Text(section.name) + "] is not reached by any size";
  }

  FileText file_;                 // of the bytes checked
  std::deque<Section> sections_;  // stable addresses while growing
  NameMap<const Section*> index_;
  std::set<const Section*> reached_;
  std::vector<Finding> findings_;
};

}  // namespace

std::vector<Finding> CheckWordFile(std::string_view bytes) { return Checker(bytes).Run(); }

}  // namespace rugo

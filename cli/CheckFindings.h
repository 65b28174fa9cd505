// The findings of a word file's check: gathered apart for the parts of the
// file that are checked side by side, then reported as one list in line
// order, with at most kShownPerKind of each kind.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/WordFileCheck.h"

namespace rugo {

// Kinds of finding, each shown at most kShownPerKind times.
enum class FindingKind : std::uint8_t {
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
inline constexpr std::size_t kFindingKinds = 14;
inline constexpr std::size_t kShownPerKind = 50;

// Line numbers of offsets into a text, counting line ends as an editor does
// (CRLF, LF, lone CR). At the first line asked for, the line ends before
// every 4 KB block are counted, in `parts` parts side by side, so that the
// line of any offset then costs one count within a block. Counted on one
// thread, the findings of 100 MB of small sections waited 10 ms for them.
class LineNumbers {
 public:
  LineNumbers(std::string_view text, std::size_t parts) : text_(text), parts_(parts) {}

  std::size_t LineOf(std::size_t offset);

 private:
  static constexpr std::size_t kBlock = 4096;

  // The line ends in text[from ... to); `cr` tells whether the text holds a
  // CR there at all.
  std::size_t Ends(std::size_t from, std::size_t to, bool cr) const;
  void CountBlocks();

  std::string_view text_;
  std::size_t parts_;
  bool hasCr_ = false;
  std::vector<std::size_t> before_;  // line ends before each block; empty until counted
};

// A finding's message. One that names another line holds that line's
// offset and the place in `text` where its number goes: the number is
// counted when the finding is reported, in the file's order.
struct Message {
  static constexpr std::size_t kNoLine = static_cast<std::size_t>(-1);

  // A plain message converts.
  Message(std::string text) : text(std::move(text)) {}  // NOLINT(google-explicit-constructor)
  Message(const char* text) : text(text) {}             // NOLINT(google-explicit-constructor)
  // `before`, the number of the line at `offset`, then `after`.
  Message(std::string before, std::size_t offset, std::string_view after)
      : text(std::move(before)), lineOf(offset), lineAt(text.size()) {
    text += after;
  }

  std::string text;
  std::size_t lineOf = kNoLine;
  std::size_t lineAt = 0;
};

// The findings of one part of a file, in the order the part reports them.
// Of each kind it keeps the first kShownPerKind and counts the others: no
// more can be shown, whatever the parts before it held.
class FindingLog {
 public:
  // A finding at `at`, an offset into the text, held until Flush.
  void Report(std::size_t at, FindingKind kind, Message message) {
    if (Keeps(kind, at)) pending_.push_back({at, kind, Ordinal(kind), std::move(message)});
  }
  // The same, with the message made only when it is kept: for the kinds a
  // file can hold millions of.
  template <std::invocable Make>
  void Report(std::size_t at, FindingKind kind, Make&& make) {
    if (Keeps(kind, at)) pending_.push_back({at, kind, Ordinal(kind), Message(make())});
  }

  // Puts the findings held in offset order, those at one offset in the
  // order reported, after the ones flushed before.
  void Flush();

  // Takes the flushed findings of `later`, the log of what comes after this
  // log's part, as if this log had been told them after its own. Nothing
  // may be held in either.
  void Append(FindingLog&& later);

 private:
  friend void ReportFindings(std::span<FindingLog>,
                             std::vector<std::pair<std::size_t, std::string>>, LineNumbers&,
                             const std::function<void(const Finding&)>&);

  struct Entry {
    std::size_t at = 0;
    FindingKind kind = FindingKind::Once;
    std::uint32_t ordinal = 0;  // how many of its kind this log reported before it
    Message message;
  };
  struct Tally {
    std::size_t kept = 0;
    std::size_t dropped = 0;
    std::size_t firstDropped = 0;  // offset of the first finding not kept
  };

  // True while findings of `kind` are still kept; counts the others.
  bool Keeps(FindingKind kind, std::size_t at) {
    Tally& tally = tallies_[static_cast<std::size_t>(kind)];
    if (kind == FindingKind::Once || tally.kept < kShownPerKind) {
      ++tally.kept;
      return true;
    }
    if (tally.dropped++ == 0) tally.firstDropped = at;
    return false;
  }
  std::uint32_t Ordinal(FindingKind kind) const {
    return static_cast<std::uint32_t>(tallies_[static_cast<std::size_t>(kind)].kept - 1);
  }
  // The offset of the finding of `kind` kept with `ordinal`.
  std::size_t AtOf(FindingKind kind, std::size_t ordinal) const;

  std::vector<Entry> pending_;
  std::vector<Entry> flushed_;
  std::array<Tally, kFindingKinds> tallies_{};
};

// Reports the findings of `logs`, the logs of consecutive parts of a text in
// their order, as one log of the whole text would have them: in order, the
// first kShownPerKind of each kind as found, then "... and N more like this"
// for each kind with more, in the order of the first of them not shown.
// `wholeFile` holds findings about the whole file by offset, ascending:
// each is reported before the findings at or after its offset.
void ReportFindings(std::span<FindingLog> logs,
                    std::vector<std::pair<std::size_t, std::string>> wholeFile, LineNumbers& lines,
                    const std::function<void(const Finding&)>& report);

}  // namespace rugo

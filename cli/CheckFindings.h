// The findings of a word file's check: kept as the checks make them, at
// most kShownPerKind of each kind, then reported in line order once the
// whole file is checked.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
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
  Control,
  Utf8Line,
};
inline constexpr std::size_t kFindingKinds = 16;
inline constexpr std::size_t kShownPerKind = 50;

// A finding's message. One that names another line holds that line's
// offset and the place in `text` where its number goes.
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

// The findings of one check. Of each kind it keeps the first kShownPerKind
// and counts the others.
class FindingLog {
 public:
  // A finding at `at`, an offset into the text.
  void Report(std::size_t at, FindingKind kind, Message message) {
    if (Keeps(kind, at)) entries_.push_back({at, std::move(message)});
  }
  // The same, with the message made only when it is kept: for the kinds a
  // file can hold millions of.
  template <std::invocable Make>
  void Report(std::size_t at, FindingKind kind, Make&& make) {
    if (Keeps(kind, at)) entries_.push_back({at, Message(make())});
  }

  // Reports the findings kept, with the line numbers of their offsets into
  // `text`: in offset order, those at one offset in the order reported; then
  // "... and N more like this" for each kind with more, in the order of the
  // first of them not shown.
  void ReportAll(std::string_view text, const std::function<void(const Finding&)>& report);

 private:
  struct Entry {
    std::size_t at = 0;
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

  std::vector<Entry> entries_;
  std::array<Tally, kFindingKinds> tallies_{};
};

}  // namespace rugo

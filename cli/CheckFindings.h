// The findings of a word file's check: kept as the checks make them, at
// most kShownPerKind of each kind, then reported in line order once the
// whole file is checked.
#pragma once

#include <algorithm>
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
  LoneSurrogate,
  LoneCr,
  Nul,
};
inline constexpr std::size_t kFindingKinds = 19;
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

// `text` with its first %s replaced by `name` (when given) and the next by
// the number of the line at `offset`.
Message MessageWithLine(const char* text, const std::string& name, std::size_t offset);
Message MessageWithLine(const char* text, std::size_t offset);

// The findings of one check. Of each kind it keeps the first kShownPerKind
// in line order, whatever the order they are reported in, and counts the
// others.
class FindingLog {
 public:
  // A finding at `at`, an offset into the text.
  void Report(std::size_t at, FindingKind kind, Message message) {
    if (HasRoom(kind, at)) Keep(at, kind, std::move(message));
  }
  // The same, with the message made only when it is kept: for the kinds a
  // file can hold millions of.
  template <std::invocable Make>
  void Report(std::size_t at, FindingKind kind, Make&& make) {
    if (HasRoom(kind, at)) Keep(at, kind, Message(make()));
  }

  // Reports the findings kept, with the line numbers of their offsets into
  // `text`: in offset order, those at one offset in the order reported; then
  // "... and N more like this" for each kind with more, in the order of the
  // first of them not shown.
  void ReportAll(std::string_view text, const std::function<void(const Finding&)>& report);

 private:
  struct Entry {
    std::size_t at = 0;
    std::size_t order = 0;  // how many findings were reported before it
    Message message;
  };
  struct Kind {
    std::vector<Entry> kept;  // at most kShownPerKind but for FindingKind::Once
    std::size_t last = 0;     // the largest offset kept, once kShownPerKind are
    std::size_t dropped = 0;
    std::size_t firstDropped = static_cast<std::size_t>(-1);  // offset of the first not kept
  };

  // Whether a finding of `kind` at `at` is among the first kShownPerKind in
  // line order of those told so far; counts it as dropped when not.
  bool HasRoom(FindingKind kind, std::size_t at) {
    Kind& of = kinds_[static_cast<std::size_t>(kind)];
    // One at the offset of the last kept comes after it, as it is told later.
    if (kind == FindingKind::Once || of.kept.size() < kShownPerKind || at < of.last) return true;
    Drop(of, at);
    return false;
  }
  void Keep(std::size_t at, FindingKind kind, Message message);
  static void Drop(Kind& of, std::size_t at) {
    ++of.dropped;
    of.firstDropped = std::min(of.firstDropped, at);
  }

  std::array<Kind, kFindingKinds> kinds_{};
  std::size_t reported_ = 0;
};

}  // namespace rugo

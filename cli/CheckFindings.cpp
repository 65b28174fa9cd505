#include "cli/CheckFindings.h"

#include <algorithm>
#include <iterator>

#include "engine/WordFileRules.h"

namespace rugo {
namespace {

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
    "values with control characters",
    "lines in UTF-8",
};
static_assert(std::size(kKindNames) == kFindingKinds);

// The line numbers of `offsets`, ascending and each once: one count of the
// line ends from the text's start up to the last of them.
std::vector<std::size_t> LinesOf(std::string_view text, const std::vector<std::size_t>& offsets) {
  std::vector<std::size_t> lines;
  lines.reserve(offsets.size());
  std::size_t line = 1;
  std::size_t counted = 0;  // the line ends before here are counted in `line`
  for (const std::size_t offset : offsets) {
    const std::size_t to = std::min(offset, text.size());
    if (to > counted) line += CountLineEnds(text.substr(counted, to - counted));
    counted = std::max(counted, to);
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

void FindingLog::ReportAll(std::string_view text,
                           const std::function<void(const Finding&)>& report) {
  std::stable_sort(entries_.begin(), entries_.end(),
                   [](const Entry& a, const Entry& b) { return a.at < b.at; });
  // The kinds with findings not shown, in the order of the first of them.
  std::vector<std::size_t> dropped;
  for (std::size_t k = 1; k < kFindingKinds; ++k) {
    if (tallies_[k].dropped > 0) dropped.push_back(k);
  }
  std::stable_sort(dropped.begin(), dropped.end(), [&](std::size_t a, std::size_t b) {
    return tallies_[a].firstDropped < tallies_[b].firstDropped;
  });

  // Every offset whose line is told, counted in one pass.
  std::vector<std::size_t> offsets;
  for (const Entry& entry : entries_) {
    offsets.push_back(entry.at);
    if (entry.message.lineOf != Message::kNoLine) offsets.push_back(entry.message.lineOf);
  }
  for (const std::size_t k : dropped) offsets.push_back(tallies_[k].firstDropped);
  std::sort(offsets.begin(), offsets.end());
  offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
  const std::vector<std::size_t> lines = LinesOf(text, offsets);
  const auto lineOf = [&](std::size_t offset) {
    return lines[static_cast<std::size_t>(std::lower_bound(offsets.begin(), offsets.end(), offset) -
                                          offsets.begin())];
  };

  for (Entry& entry : entries_) {
    Message& message = entry.message;
    if (message.lineOf != Message::kNoLine) {
      message.text.insert(message.lineAt, std::to_string(lineOf(message.lineOf)));
    }
    report(Finding{lineOf(entry.at), std::move(message.text)});
  }
  for (const std::size_t k : dropped) {
    report(
        Finding{lineOf(tallies_[k].firstDropped), "... and " + std::to_string(tallies_[k].dropped) +
                                                      " more like this (" + kKindNames[k] + ")"});
  }
}

}  // namespace rugo

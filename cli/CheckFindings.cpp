#include "cli/CheckFindings.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "cli/Messages.h"

namespace rugo {
namespace {

constexpr const char* kKindNames[] = {
    "",
    TrLater("repeated sections"),
    TrLater("repeated keys"),
    TrLater("keys never read"),
    TrLater("sections not reached"),
    TrLater("counts that are not numbers"),
    TrLater("values cut"),
    TrLater("sizes without a name"),
    TrLater("sizes with empty phrases"),
    TrLater("sizes with slots missing"),
    TrLater("keys that are not fragment keys"),
    TrLater("fragments without '='"),
    TrLater("fragment counts that do not match"),
    TrLater("fragments with blanks dropped"),
    TrLater("values with control characters"),
    TrLater("lines in UTF-8"),
    TrLater("lines with lone surrogates"),
    TrLater("lines with a lone CR"),
    TrLater("values and names cut at a NUL"),
};
static_assert(std::size(kKindNames) == kFindingKinds);

// The line numbers of `offsets`, ascending and each once, as grep -n and an
// editor number lines: an LF ends a line, and a CR only in a text that holds
// no LF at all (a CRLF is one line end, a CR alone among LF ends none). One
// count of the line ends from the text's start up to the last of them.
std::vector<std::size_t> LinesOf(std::string_view text, const std::vector<std::size_t>& offsets) {
  std::vector<std::size_t> lines;
  lines.reserve(offsets.size());
  const char end = text.find('\n') != std::string_view::npos ? '\n' : '\r';
  std::size_t line = 1;
  std::size_t counted = 0;  // the line ends before here are counted in `line`
  for (const std::size_t offset : offsets) {
    const std::size_t to = std::min(offset, text.size());
    // By std::count, which the compiler does many bytes at a time.
    if (to > counted) {
      const std::string_view part = text.substr(counted, to - counted);
      line += static_cast<std::size_t>(std::count(part.begin(), part.end(), end));
    }
    counted = std::max(counted, to);
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

void FindingLog::Keep(std::size_t at, FindingKind kind, Message message) {
  Kind& of = kinds_[static_cast<std::size_t>(kind)];
  const auto later = [](const Entry& a, const Entry& b) {
    return a.at != b.at ? a.at < b.at : a.order < b.order;
  };
  if (kind != FindingKind::Once && of.kept.size() == kShownPerKind) {
    // One told out of line order takes the place of the last kept.
    const auto last = std::max_element(of.kept.begin(), of.kept.end(), later);
    Drop(of, last->at);
    of.kept.erase(last);
  }
  of.kept.push_back({at, reported_++, std::move(message)});
  if (of.kept.size() == kShownPerKind) {
    of.last = std::max_element(of.kept.begin(), of.kept.end(), later)->at;
  }
}

void FindingLog::ReportAll(std::string_view text,
                           const std::function<void(const Finding&)>& report) {
  std::vector<Entry> entries;
  for (Kind& of : kinds_) std::move(of.kept.begin(), of.kept.end(), std::back_inserter(entries));
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return a.at != b.at ? a.at < b.at : a.order < b.order;
  });
  // The kinds with findings not shown, in the order of the first of them.
  std::vector<std::size_t> dropped;
  for (std::size_t k = 1; k < kFindingKinds; ++k) {
    if (kinds_[k].dropped > 0) dropped.push_back(k);
  }
  std::stable_sort(dropped.begin(), dropped.end(), [&](std::size_t a, std::size_t b) {
    return kinds_[a].firstDropped < kinds_[b].firstDropped;
  });

  // Every offset whose line is told, counted in one pass.
  std::vector<std::size_t> offsets;
  for (const Entry& entry : entries) {
    offsets.push_back(entry.at);
    if (entry.message.lineOf != Message::kNoLine) offsets.push_back(entry.message.lineOf);
  }
  for (const std::size_t k : dropped) offsets.push_back(kinds_[k].firstDropped);
  std::sort(offsets.begin(), offsets.end());
  offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
  const std::vector<std::size_t> lines = LinesOf(text, offsets);
  const auto lineOf = [&](std::size_t offset) {
    return lines[static_cast<std::size_t>(std::lower_bound(offsets.begin(), offsets.end(), offset) -
                                          offsets.begin())];
  };

  for (Entry& entry : entries) {
    Message& message = entry.message;
    if (message.lineOf != Message::kNoLine) {
      message.text.insert(message.lineAt, std::to_string(lineOf(message.lineOf)));
    }
    report(Finding{lineOf(entry.at), std::move(message.text)});
  }
  for (const std::size_t k : dropped) {
    report(Finding{lineOf(kinds_[k].firstDropped),
                   Filled(Tr("... and %s more like this (%s)"),
                          {std::to_string(kinds_[k].dropped), Tr(kKindNames[k])})});
  }
}

namespace {

// Where the line number goes while the message is filled.
constexpr std::string_view kLineMark = "\x1f\x1e";

}  // namespace

Message MessageWithLine(const char* text, const std::string& name, std::size_t offset) {
  const std::string filled = Filled(text, {name, kLineMark});
  const std::size_t at = filled.find(kLineMark);
  return {filled.substr(0, at), offset, std::string_view(filled).substr(at + kLineMark.size())};
}

Message MessageWithLine(const char* text, std::size_t offset) {
  const std::string filled = Filled(text, {kLineMark});
  const std::size_t at = filled.find(kLineMark);
  return {filled.substr(0, at), offset, std::string_view(filled).substr(at + kLineMark.size())};
}

}  // namespace rugo

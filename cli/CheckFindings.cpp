#include "cli/CheckFindings.h"

#include <algorithm>

#include "engine/SideBySide.h"
#include "engine/WordFileLines.h"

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
};
static_assert(std::size(kKindNames) == kFindingKinds);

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

}  // namespace

std::size_t LineNumbers::LineOf(std::size_t offset) {
  if (before_.empty()) CountBlocks();
  const std::size_t block = std::min(offset, text_.size()) / kBlock;
  return 1 + before_[block] + Ends(block * kBlock, offset, hasCr_);
}

void LineNumbers::CountBlocks() {
  const std::size_t blocks = text_.size() / kBlock + 1;
  before_.assign(blocks + 1, 0);
  // Each part counts the ends in each of its blocks into the place after
  // the block's; the sums follow.
  const std::size_t parts = std::clamp<std::size_t>(parts_, 1, blocks);
  std::vector<char> cr(parts, 0);
  RunSideBySide(parts, [&](std::size_t p) {
    const std::size_t first = blocks / parts * p;
    const std::size_t last = p + 1 == parts ? blocks : blocks / parts * (p + 1);
    const std::size_t from = std::min(first * kBlock, text_.size());
    const std::size_t to = std::min(last * kBlock, text_.size());
    cr[p] = static_cast<char>(text_.substr(from, to - from).find('\r') != std::string_view::npos);
    for (std::size_t b = first; b < last; ++b) {
      before_[b + 1] = Ends(b * kBlock, (b + 1) * kBlock, cr[p] != 0);
    }
  });
  for (std::size_t b = 1; b <= blocks; ++b) before_[b] += before_[b - 1];
  hasCr_ = std::find(cr.begin(), cr.end(), 1) != cr.end();
}

std::size_t LineNumbers::Ends(std::size_t from, std::size_t to, bool cr) const {
  to = std::min(to, text_.size());
  if (from >= to) return 0;
  const char* data = text_.data();
  std::size_t ends = CountLf(data, from, to);
  if (cr) {
    for (std::size_t i = from; i < to; ++i) {
      ends += data[i] == '\r' && (i + 1 >= text_.size() || data[i + 1] != '\n');
    }
  }
  return ends;
}

void FindingLog::Flush() {
  std::stable_sort(pending_.begin(), pending_.end(),
                   [](const Entry& a, const Entry& b) { return a.at < b.at; });
  std::move(pending_.begin(), pending_.end(), std::back_inserter(flushed_));
  pending_.clear();
}

std::size_t FindingLog::AtOf(FindingKind kind, std::size_t ordinal) const {
  for (const Entry& entry : flushed_) {
    if (entry.kind == kind && entry.ordinal == ordinal) return entry.at;
  }
  return 0;  // not reached: every finding kept is flushed
}

void FindingLog::Append(FindingLog&& later) {
  // How many more of each kind are kept: the first ones `later` kept.
  std::array<std::size_t, kFindingKinds> room{};
  for (std::size_t k = 1; k < kFindingKinds; ++k) {
    const Tally& part = later.tallies_[k];
    Tally& all = tallies_[k];
    room[k] = kShownPerKind - std::min(kShownPerKind, all.kept);
    const std::size_t kept = std::min(part.kept, room[k]);
    const std::size_t dropped = part.kept - kept + part.dropped;
    if (dropped > 0 && all.dropped == 0) {
      all.firstDropped =
          part.kept > kept ? later.AtOf(static_cast<FindingKind>(k), kept) : part.firstDropped;
    }
    all.dropped += dropped;
  }
  for (Entry& entry : later.flushed_) {
    const auto k = static_cast<std::size_t>(entry.kind);
    if (k != 0 && entry.ordinal >= room[k]) continue;
    entry.ordinal = static_cast<std::uint32_t>(tallies_[k].kept++);
    flushed_.push_back(std::move(entry));
  }
  later.flushed_.clear();
}

void ReportFindings(std::span<FindingLog> logs,
                    std::vector<std::pair<std::size_t, std::string>> wholeFile, LineNumbers& lines,
                    const std::function<void(const Finding&)>& report) {
  if (logs.empty()) return;
  FindingLog& all = logs[0];
  for (FindingLog& log : logs.subspan(1)) all.Append(std::move(log));

  auto nextWhole = wholeFile.begin();
  for (FindingLog::Entry& entry : all.flushed_) {
    // A finding about the whole file goes in its place among the others.
    for (; nextWhole != wholeFile.end() && nextWhole->first <= entry.at; ++nextWhole) {
      report(Finding{lines.LineOf(nextWhole->first), std::move(nextWhole->second)});
    }
    Message& message = entry.message;
    if (message.lineOf != Message::kNoLine) {
      message.text.insert(message.lineAt, std::to_string(lines.LineOf(message.lineOf)));
    }
    report(Finding{lines.LineOf(entry.at), std::move(message.text)});
  }
  for (; nextWhole != wholeFile.end(); ++nextWhole) {
    report(Finding{lines.LineOf(nextWhole->first), std::move(nextWhole->second)});
  }

  // "... and N more like this" for each kind with findings not shown, in
  // the order of the first of them.
  const auto& tallies = all.tallies_;
  std::vector<std::size_t> kinds;
  for (std::size_t k = 1; k < kFindingKinds; ++k) {
    if (tallies[k].dropped > 0) kinds.push_back(k);
  }
  std::sort(kinds.begin(), kinds.end(), [&](std::size_t a, std::size_t b) {
    return tallies[a].firstDropped < tallies[b].firstDropped;
  });
  for (const std::size_t k : kinds) {
    report(Finding{lines.LineOf(tallies[k].firstDropped),
                   "... and " + std::to_string(tallies[k].dropped) + " more like this (" +
                       kKindNames[k] + ")"});
  }
}

}  // namespace rugo

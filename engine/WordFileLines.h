// The word file's lines as the reader sees them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/WordFileRules.h"

#if defined(__SSE2__) && defined(__GNUC__)
#define RUGO_LINES_SSE2 1
#include <emmintrin.h>
#endif

namespace rugo {

// The offset of the first `c` in text[from ... to), or `to`.
inline std::size_t FindByte(std::string_view text, char c, std::size_t from, std::size_t to) {
  if (from >= to) return to;
  const void* hit = std::memchr(text.data() + from, c, to - from);
  return hit == nullptr ? to
                        : static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
}

// ClassifyLine of a line that the walk below knows to hold no NUL byte, or
// may hold one: the rules are the same either way.
inline WordFileLine ClassifyLine(std::string_view line, bool /*mayHoldNul*/) {
  return ClassifyLine(line);
}

// The line of `text` that starts at `begin`, classified, with its offsets.
inline WordFileLine KeyLineAt(std::string_view text, std::size_t begin) {
  const std::size_t lf = FindByte(text, '\n', begin, text.size());
  const std::size_t end = FindByte(text, '\r', begin, lf);
  WordFileLine line = ClassifyLine(text.substr(begin, end - begin));
  line.begin = begin;
  line.end = end;
  return line;
}

// The name of the key line that starts at `begin`, as ClassifyLine gives
// it, found without looking for the line's end: a table of keys compares
// names by it, and took a search to the end of each fragment of 2,100
// characters for each compare.
inline std::string_view KeyNameAt(std::string_view text, std::size_t begin) {
  const char* p = text.data();
  const std::size_t n = text.size();
  std::size_t i = begin;
  while (i < n && IsBlank(p[i]) && p[i] != '\n' && p[i] != '\r') ++i;
  std::size_t end = i;
  while (end < n && p[end] != '=' && p[end] != '\0' && p[end] != '\n' && p[end] != '\r') ++end;
  while (end > i && IsBlank(p[end - 1])) --end;
  return text.substr(i, end - i);
}

// Where a byte occurs next in a text, for a walk that only goes forward. The
// text is searched ahead in windows of at least 64 KB: a text without the
// byte (CR and NUL, in most word files) costs one search per window rather
// than one per line, and a look at the first lines of a large section does
// not search all of it. Searching a whole section for CR and NUL at once
// cost one phrase of rugo two passes over a 100 MB file of five slots: 150
// to 180 million instructions, 47 to 60 ms.
class ByteAhead {
 public:
  ByteAhead(std::string_view text, char c) : text_(text), c_(c) {}

  // The offset of the first `c` in text[from ... limit), or `limit`. `from`
  // must not go back from one call to the next.
  std::size_t Find(std::size_t from, std::size_t limit) {
    // Mostly the byte found last, or the end of what was searched, lies at
    // or past `limit` still: nothing to do.
    if (from <= next_ && limit <= next_) return limit;
    return FindFurther(from, limit);
  }

 private:
  // Apart from Find, which is then small enough to be inlined into the line
  // walks: with this in it, the line cursor's step was a call of 80
  // instructions for every line.
#if defined(__GNUC__)
  __attribute__((noinline))
#endif
  std::size_t
  FindFurther(std::size_t from, std::size_t limit) {
    constexpr std::size_t kWindow = std::size_t{64} << 10;
    limit = std::min(limit, text_.size());
    if (from >= searched_) {
      searched_ = next_ = from;  // nothing is known past here
    } else if (next_ < from) {
      // The byte found was passed: look again in what was searched.
      next_ = FindByte(text_, c_, from, searched_);
    }
    // next_ is the first `c` from `from` on, or searched_ when there is
    // none before it.
    while (next_ == searched_ && searched_ < limit) {
      const std::size_t start = searched_;
      searched_ = std::min(text_.size(), std::max(limit, start + kWindow));
      next_ = FindByte(text_, c_, start, searched_);
    }
    return std::min(next_, limit);
  }

  std::string_view text_;
  char c_;
  std::size_t searched_ = 0;  // the text is searched up to here
  std::size_t next_ = 0;      // the first `c` found, or searched_
};

// Where a byte that occurs often (LF, in lines of a few dozen bytes) occurs
// next: 64 bytes are compared at once into a mask of the byte's places, and
// each place is then taken from the mask. Found by memchr line by line, the
// LFs of 100 MB of small sections took 28 ms, and 17 ms so. After 64 bytes
// without the byte, memchr searches on, so a long line costs what it did.
class FrequentByte {
 public:
  FrequentByte(std::string_view text, char c) : text_(text), c_(c) {}

  // The offset of the first `c` in text[from ... limit), or `limit`.
  std::size_t Find(std::size_t from, std::size_t limit) {
#if defined(RUGO_LINES_SSE2)
    // Mostly the next place is in the mask still.
    if (from - base_ < 64) {
      const std::uint64_t places = mask_ >> (from - base_);
      if (places != 0) {
        return std::min(limit, from + static_cast<std::size_t>(__builtin_ctzll(places)));
      }
    }
    return FindFurther(from, limit);
#else
    return FindByte(text_, c_, from, limit);
#endif
  }

 private:
#if defined(RUGO_LINES_SSE2)
  __attribute__((noinline)) std::size_t FindFurther(std::size_t from, std::size_t limit) {
    if (from - base_ < 64) {
      // Nothing more in this mask: on with the next 64 bytes, or, after 64
      // bytes without `c`, a search through the rest of a long line.
      from = base_ + 64;
      if (mask_ == 0) from = FindByte(text_, c_, from, limit);
    }
    while (from < limit) {
      Load(from);
      if (mask_ != 0) {
        return std::min(limit, from + static_cast<std::size_t>(__builtin_ctzll(mask_)));
      }
      from = FindByte(text_, c_, from + 64, limit);
    }
    return limit;
  }

  // The mask of the places of `c` in the 64 bytes from `from` (fewer at the
  // text's end).
  void Load(std::size_t from) {
    base_ = from;
    const char* p = text_.data() + from;
    if (text_.size() - from >= 64) {
      const __m128i c = _mm_set1_epi8(c_);
      auto part = [&](std::size_t i) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        return static_cast<std::uint64_t>(
            static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, c))));
      };
      mask_ = part(0) | part(1) << 16 | part(2) << 32 | part(3) << 48;
      return;
    }
    mask_ = 0;
    for (std::size_t i = 0; from + i < text_.size(); ++i) {
      if (p[i] == c_) mask_ |= std::uint64_t{1} << i;
    }
  }

  std::size_t base_ = static_cast<std::size_t>(-1) / 2;  // where the mask's 64 bytes start
  std::uint64_t mask_ = 0;
#endif
  std::string_view text_;
  char c_;
};

// Always inline, for the small steps of the loops that walk lines: left to
// the compiler, a small addition to the checker's walk made the line step
// and the key index's step calls again (197 to 224 million instructions for
// rugo --check on 10 MB of small sections).
#if defined(__GNUC__)
#define RUGO_ALWAYS_INLINE __attribute__((always_inline)) inline
#else
#define RUGO_ALWAYS_INLINE inline
#endif

// Goes through the lines of text[from ... to) one by one. A line ends at any
// run of CR and LF bytes.
class LineCursor {
 public:
  LineCursor(std::string_view text, std::size_t from, std::size_t to)
      : text_(text),
        to_(to),
        pos_(from),
        lf_(text, '\n'),
        nextLf_(lf_.Find(from, to)),
        cr_(text.substr(0, to), '\r'),
        nul_(text.substr(0, to), '\0') {}

  // The offsets of the next line's first byte and one past its last, or
  // false at the end.
  RUGO_ALWAYS_INLINE bool Next(std::size_t& begin, std::size_t& end) {
    if (pos_ >= to_) return false;
    // The next LF is found by a fast search and kept until the cursor passes
    // it: a line has at most one, and a long run of CR-ended lines one.
    if (nextLf_ < pos_) nextLf_ = lf_.Find(pos_, to_);
    begin = pos_;
    end = cr_.Find(pos_, nextLf_);
    nulInLine_ = nul_.Find(pos_, end) < end;
    std::size_t stop = end;
    // Mostly a line ends at one LF.
    if (stop + 1 < to_ && text_[stop] == '\n' && text_[stop + 1] != '\n' &&
        text_[stop + 1] != '\r') {
      ++lineEnds_;
      pos_ = stop + 1;
      return true;
    }
    while (stop < to_ && (text_[stop] == '\n' || text_[stop] == '\r')) {
      // Line ends as an editor counts them: CRLF, LF, lone CR.
      if (text_[stop] == '\n' || stop + 1 >= to_ || text_[stop + 1] != '\n') ++lineEnds_;
      ++stop;
    }
    pos_ = stop;
    return true;
  }

  // Goes on with the lines of text[from ... to), for a walk through parts
  // of the text in order: `from` must not lie before where the walk has
  // been, and `to` not past the end it was made with. The look-ahead for CR
  // and NUL is kept, so a walk through many
  // small sections searches for them once per 64 KB rather than once per
  // section.
  void Restart(std::size_t from, std::size_t to) {
    pos_ = from;
    to_ = to;
    nextLf_ = lf_.Find(from, to);
  }

  // Line ends passed so far.
  std::size_t LineEnds() const { return lineEnds_; }
  // Whether the line Next gave last holds a NUL byte.
  bool NulInLine() const { return nulInLine_; }

 private:
  std::string_view text_;
  std::size_t to_;
  std::size_t pos_;
  FrequentByte lf_;
  std::size_t nextLf_;
  ByteAhead cr_;
  ByteAhead nul_;
  std::size_t lineEnds_ = 0;
  bool nulInLine_ = false;
};

// Calls `visit(begin, end, lineNumber)` for each line of `text`, in order:
// the offsets of its first byte and one past its last. Line numbers count
// line ends as an editor does: CRLF, LF, lone CR.
template <class Visit>
void ForEachLineExtent(std::string_view text, Visit&& visit) {
  LineCursor lines(text, 0, text.size());
  std::size_t begin = 0;
  std::size_t end = 0;
  std::size_t lineNumber = 1;
  while (lines.Next(begin, end)) {
    visit(begin, end, lineNumber);
    lineNumber = 1 + lines.LineEnds();
  }
}

// Calls `visit(const WordFileLine&)` for each line of `text`, in order.
template <class Visit>
void ForEachLine(std::string_view text, Visit&& visit) {
  ForEachLineExtent(text, [&](std::size_t begin, std::size_t end, std::size_t lineNumber) {
    WordFileLine line = ClassifyLine(text.substr(begin, end - begin));
    line.lineNumber = lineNumber;
    line.begin = begin;
    line.end = end;
    visit(static_cast<const WordFileLine&>(line));
  });
}

}  // namespace rugo

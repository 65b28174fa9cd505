#include "engine/ProfileLines.h"

#include <cstdint>

namespace rugo {
namespace {

constexpr char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

std::string_view CutAtNul(std::string_view text) { return text.substr(0, text.find('\0')); }

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && IsBlank(text[first])) ++first;
  while (last > first && IsBlank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

bool NamesEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

std::size_t NameHash(std::string_view name) {
  // 64-bit FNV-1a over the lower-cased bytes, on 32-bit systems too.
  std::uint64_t hash = 14695981039346656037ull;
  for (char c : name) {
    hash ^= static_cast<unsigned char>(LowerAscii(c));
    hash *= 1099511628211ull;
  }
  return static_cast<std::size_t>(hash);
}

ProfileLine ClassifyLine(std::string_view line) {
  ProfileLine result;
  const std::string_view content = TrimBlanks(line);
  if (content.empty()) return result;
  if (content.front() == '[') {
    const std::size_t close = content.rfind(']');
    if (close != std::string_view::npos && close > 0) {
      result.kind = ProfileLine::Kind::Section;
      result.name = TrimBlanks(CutAtNul(content.substr(1, close - 1)));
      return result;
    }
  } else if (content.front() == ';') {
    result.kind = ProfileLine::Kind::Comment;
    return result;
  }
  result.kind = ProfileLine::Kind::Key;
  const std::size_t equals = content.find('=');
  if (equals == std::string_view::npos) {
    result.name = TrimBlanks(CutAtNul(content));
    return result;
  }
  result.name = TrimBlanks(CutAtNul(content.substr(0, equals)));
  result.value = TrimBlanks(CutAtNul(content.substr(equals + 1)));
  result.hasValue = true;
  return result;
}

}  // namespace rugo

/*
 * Looks up one key in a word file's text the slow way, copying each line into a string of its own,
 * so that the result can be compared with the real reader's. ReferenceFind walks the lines in file
 * order, keeps track of whether it is inside the wanted section, and stops at the first matching
 * key. Blanks, trimming, headers and quotes are worked out here again rather than through the
 * engine's line rules; only the cut to 2047 units and the conversion to UTF-8 are the engine's.
 */
#include "fuzz/ReferenceReader.h"

#include "engine/WordFileRules.h"

namespace rugo::fuzz {
namespace {

bool Blank(char c) { return (c >= 9 && c <= 13) || c == 0x1A || c == ' '; }

std::string Trim(std::string s) {
  while (!s.empty() && Blank(s.back())) s.pop_back();
  std::size_t i = 0;
  while (i < s.size() && Blank(s[i])) ++i;
  return s.substr(i);
}

std::string CutNul(const std::string& s) { return s.substr(0, s.find('\0')); }

std::string Lower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    if (c == '\r' || c == '\n') {
      // Empty pieces are dropped, so a run of line ends counts as one: "a\r\n\r\nb" gives two
      // lines.
      if (!line.empty()) lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// The header's name, or nullopt when the line is no header.
std::optional<std::string> HeaderName(const std::string& trimmed) {
  if (trimmed.empty() || trimmed[0] != '[') return std::nullopt;
  // The last ']' closes the name: "[a]b]" is the section "a]b".
  const std::size_t close = trimmed.rfind(']');
  if (close == std::string::npos || close == 0) return std::nullopt;
  return Trim(CutNul(trimmed.substr(1, close - 1)));
}

}  // namespace

std::optional<std::string> ReferenceFind(std::string_view text, TextEncoding encoding,
                                         std::string_view section, std::string_view key) {
  const std::string wantedSection = Lower(Trim(std::string(section)));
  const std::string wantedKey = Lower(Trim(std::string(key)));
  bool inside = wantedSection.empty();  // lines before any header form section ""
  bool entered = false;                 // the first occurrence has begun
  bool sawHeader = false;
  for (const std::string& raw : Lines(text)) {
    const std::string line = Trim(raw);
    if (line.empty()) continue;
    if (const auto name = HeaderName(line)) {
      if (inside && entered) return std::nullopt;  // only the first occurrence counts
      // Section "" before any header exists only once a key line is in it.
      if (!sawHeader && wantedSection.empty() && entered) return std::nullopt;
      sawHeader = true;
      inside = Lower(*name) == wantedSection;
      entered = inside;
      continue;
    }
    if (line[0] == ';') continue;
    // Comments and blank lines are skipped above, so only a key line begins the unnamed section;
    // without one, a later "[]" can still be it.
    if (!sawHeader && inside) entered = true;
    if (!inside) continue;
    const std::size_t equals = line.find('=');
    const std::string name = Trim(CutNul(line.substr(0, equals)));
    if (Lower(name) != wantedKey) continue;
    // A key without '=' is still the first occurrence: a "key=1" further down does not replace it.
    if (equals == std::string::npos) return std::nullopt;
    std::string value = Trim(CutNul(line.substr(equals + 1)));
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0]) {
      value = value.substr(1, value.size() - 2);
    }
    // Cut after unquoting, so the quotes take none of the 2047 units.
    return ToUtf8(CutToUnits(value, encoding, 2047), encoding);
  }
  return std::nullopt;
}

// Comment lines give names too: ";x=1" gives ";x".
std::vector<std::string> NamesIn(std::string_view text) {
  std::vector<std::string> names;
  for (const std::string& raw : Lines(text)) {
    const std::string line = Trim(raw);
    if (const auto name = HeaderName(line)) {
      names.push_back(*name);
    } else {
      names.push_back(Trim(CutNul(line.substr(0, line.find('=')))));
    }
  }
  return names;
}

}  // namespace rugo::fuzz

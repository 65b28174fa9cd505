// Word files of a chosen size and shape for the benchmarks.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace rugo::bench {

struct MadeWordFile {
  std::string text;
  int sizes = 0;  // sizes 1 ... sizes exist
};

// A word file of about `bytes` bytes in UTF-8: sizes of five slots, each slot
// of eight fragments.
MadeWordFile MakeWordFile(std::size_t bytes);

// The shapes of word file that the benchmarks measure, each about as long as
// asked (the UTF-16 one in its UTF-8 form; about 1.3 times that as UTF-16).
enum class Shape {
  SmallSections,   // MakeWordFile
  FiveLargeSlots,  // one size of five slots that share the file
  OneLargeSlot,    // one size of one slot that is the whole file
  LongFragments,   // fragments of 2,100 characters, cut when read
  AskedAtEnd,      // sections nobody asks for, then the ones asked for
  RepeatsFirst,    // one section repeated over and over, then the ones asked for
  Utf16,           // SmallSections in UTF-16 with a byte-order mark
  TinySections,    // millions of sections of one key, then the size asked for
  SpreadSlots,     // one size of 200 slots whose sections lie spread through the file
  ReversedKeys,    // keys in reverse order, with blanks, comments and quoted values
  LongNames,       // sections of 4,000-byte names that differ in their last digits
  FiveHugeSlots,   // one size of five slots of a million fragments each (at 100 MB)
};

// How the made file is written: UTF-8 with LF ends, or Windows-1251 with CRLF
// ends (the sample word file's own form).
enum class Encoding { Utf8, Windows1251 };

// The shape's name on the command line and in the figures.
std::string_view ShapeName(Shape shape);
std::optional<Shape> ShapeNamed(std::string_view name);
inline constexpr Shape kShapes[] = {
    Shape::SmallSections, Shape::FiveLargeSlots, Shape::OneLargeSlot, Shape::LongFragments,
    Shape::AskedAtEnd,    Shape::RepeatsFirst,   Shape::Utf16,        Shape::TinySections,
    Shape::SpreadSlots,   Shape::ReversedKeys,   Shape::LongNames,    Shape::FiveHugeSlots};

std::optional<Encoding> EncodingNamed(std::string_view name);

MadeWordFile MakeShapedWordFile(Shape shape, std::size_t bytes);

// The shape in the given encoding, about `bytes` long in that encoding;
// nothing when its text has no such form (UTF-16 in Windows-1251).
std::optional<MadeWordFile> MakeShapedWordFile(Shape shape, std::size_t bytes, Encoding encoding);

// UTF-8 text with LF ends as Windows-1251 with CRLF ends; nothing when the
// text holds a character that Windows-1251 has not.
std::optional<std::string> ToWindows1251Crlf(std::string_view utf8);

}  // namespace rugo::bench

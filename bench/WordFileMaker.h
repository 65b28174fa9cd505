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
};

// The shape's name on the command line and in the figures.
std::string_view ShapeName(Shape shape);
std::optional<Shape> ShapeNamed(std::string_view name);
inline constexpr Shape kShapes[] = {
    Shape::SmallSections, Shape::FiveLargeSlots, Shape::OneLargeSlot, Shape::LongFragments,
    Shape::AskedAtEnd,    Shape::RepeatsFirst,   Shape::Utf16};

MadeWordFile MakeShapedWordFile(Shape shape, std::size_t bytes);

}  // namespace rugo::bench

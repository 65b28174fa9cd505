#include "bench/WordFileMaker.h"

#include <array>

namespace rugo::bench {
namespace {

constexpr std::array<const char*, 8> kWords = {
    "пень трухлявый", "валенок драный", "хрен моржовый", "чучело огородное",
    "баклан",         "обормот",        "засранец",      "хмырь болотный",
};

std::string Size(int k) {
  const std::string number = std::to_string(k);
  std::string out = "[" + number + "]\nname=Размер " + number + "\ncount=5\n";
  for (int slot = 1; slot <= 5; ++slot) {
    out += "[" + number + "." + std::to_string(slot) + "]\ncount=8\n";
    for (int f = 1; f <= 8; ++f) {
      out += std::to_string(f) + "=\"" + kWords[(k + slot + f) % kWords.size()] + " \"\n";
    }
  }
  return out;
}

// A slot section of fragments numbered from 1 until the section is about
// `bytes` long.
std::string LargeSlot(const std::string& name, std::size_t bytes) {
  std::string body;
  body.reserve(bytes + 64);
  std::size_t fragments = 0;
  while (body.size() < bytes || fragments == 0) {
    ++fragments;
    body += std::to_string(fragments) + "=" + kWords[fragments % kWords.size()] + "\n";
  }
  return "[" + name + "]\ncount=" + std::to_string(fragments) + "\n" + body;
}

void AppendUtf16Le(std::string& out, char32_t c) {
  auto unit = [&](char32_t u) {
    out += static_cast<char>(u & 0xFF);
    out += static_cast<char>(u >> 8);
  };
  if (c < 0x10000) {
    unit(c);
  } else {
    unit(0xD800 + ((c - 0x10000) >> 10));
    unit(0xDC00 + ((c - 0x10000) & 0x3FF));
  }
}

std::string Utf16WithMark(const std::string& utf8) {
  std::string out = "\xFF\xFE";
  out.reserve(utf8.size() * 2);
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t c = length == 1 ? b : b & (0x7F >> length);
    for (std::size_t j = 1; j < length; ++j) c = (c << 6) | (utf8[i + j] & 0x3F);
    AppendUtf16Le(out, c);
    i += length;
  }
  return out;
}

}  // namespace

MadeWordFile MakeWordFile(std::size_t bytes) {
  MadeWordFile made;
  std::string body;
  body.reserve(bytes + 4096);
  while (body.size() + 64 < bytes || made.sizes == 0) body += Size(++made.sizes);
  made.text = "[config]\ncount=" + std::to_string(made.sizes) + "\n" + body;
  return made;
}

std::string_view ShapeName(Shape shape) {
  switch (shape) {
    case Shape::SmallSections:
      return "small-sections";
    case Shape::FiveLargeSlots:
      return "five-large-slots";
    case Shape::OneLargeSlot:
      return "one-large-slot";
    case Shape::LongFragments:
      return "long-fragments";
    case Shape::AskedAtEnd:
      return "asked-at-end";
    case Shape::RepeatsFirst:
      return "repeats-first";
    case Shape::Utf16:
      return "utf-16";
  }
  return "";
}

std::optional<Shape> ShapeNamed(std::string_view name) {
  for (const Shape shape : kShapes) {
    if (ShapeName(shape) == name) return shape;
  }
  return std::nullopt;
}

MadeWordFile MakeShapedWordFile(Shape shape, std::size_t bytes) {
  MadeWordFile made;
  switch (shape) {
    case Shape::SmallSections:
      return MakeWordFile(bytes);
    case Shape::FiveLargeSlots:
      made.sizes = 1;
      made.text = "[config]\ncount=1\n[1]\nname=Длинный\ncount=5\n";
      for (int slot = 1; slot <= 5; ++slot) {
        made.text += LargeSlot("1." + std::to_string(slot), bytes / 5);
      }
      return made;
    case Shape::OneLargeSlot:
      made.sizes = 1;
      made.text = "[config]\ncount=1\n[1]\nname=Один\ncount=1\n" + LargeSlot("1.1", bytes);
      return made;
    case Shape::LongFragments: {
      std::string fragment;
      for (int c = 0; c < 2100; ++c) fragment += "ы";
      std::string body;
      while (body.size() < bytes || made.sizes == 0) {
        const std::string k = std::to_string(++made.sizes);
        body.append("[").append(k).append("]\nname=Размер ").append(k).append("\ncount=5\n");
        for (int slot = 1; slot <= 5; ++slot) {
          body += "[" + k + "." + std::to_string(slot) + "]\ncount=2\n";
          for (int f = 1; f <= 2; ++f) body += std::to_string(f) + "=" + fragment + "\n";
        }
      }
      made.text = "[config]\ncount=" + std::to_string(made.sizes) + "\n" + body;
      return made;
    }
    case Shape::AskedAtEnd: {
      made = MakeWordFile(10'000);
      std::string filler;
      filler.reserve(bytes + 4096);
      for (int n = 1; filler.size() + made.text.size() < bytes; ++n) {
        filler += "[заметка " + std::to_string(n) + "]\n";
        for (int line = 1; line <= 8; ++line) {
          filler +=
              "строка" + std::to_string(line) + "=" + kWords[(n + line) % kWords.size()] + "\n";
        }
      }
      made.text = filler + made.text;
      return made;
    }
    case Shape::RepeatsFirst: {
      made = MakeWordFile(10'000);
      std::string repeated = "[1.1]\ncount=8\n";
      for (int f = 1; f <= 8; ++f) {
        repeated += std::to_string(f) + "=\"" + kWords[f % kWords.size()] + " \"\n";
      }
      // Repeats of a section that is never asked for, each with the body of
      // a slot section.
      const std::string header = "[повтор]\n";
      std::string body;
      body.reserve(bytes + 4096);
      while (body.size() + made.text.size() < bytes) {
        body += header;
        body.append(repeated, repeated.find('\n') + 1);
      }
      made.text = body + made.text;
      return made;
    }
    case Shape::Utf16:
      made = MakeWordFile(bytes);
      made.text = Utf16WithMark(made.text);
      return made;
  }
  return made;
}

}  // namespace rugo::bench

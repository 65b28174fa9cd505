#include "bench/WordFileMaker.h"

#include <algorithm>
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

// Words of a few letters, for slots of very many fragments.
constexpr std::array<const char*, 8> kShortWords = {
    "баклан", "хмырь", "обормот", "пень", "валенок", "чучело", "хрен", "ёж",
};

// A slot section of `fragments` short fragments numbered from 1.
std::string ShortFragmentSlot(const std::string& name, std::size_t fragments) {
  std::string out = "[" + name + "]\ncount=" + std::to_string(fragments) + "\n";
  out.reserve(fragments * 22 + 64);
  for (std::size_t f = 1; f <= fragments; ++f) {
    out.append(std::to_string(f)).append("=").append(kShortWords[f % kShortWords.size()]);
    out += '\n';
  }
  return out;
}

// Sections that nobody asks for, each of eight key lines, until `filler` is
// about `bytes` long; `n` numbers them on from call to call.
void AppendNotes(std::string& filler, std::size_t bytes, int& n) {
  while (filler.size() < bytes) {
    filler += "[заметка " + std::to_string(++n) + "]\n";
    for (int line = 1; line <= 8; ++line) {
      filler += "строка" + std::to_string(line) + "=" + kWords[(n + line) % kWords.size()] + "\n";
    }
  }
}

// Millions of sections of one key ([s1], k=v ...), then one size of five
// slots; the config section comes first.
MadeWordFile TinySections(std::size_t bytes) {
  MadeWordFile made;
  made.sizes = 1;
  const std::string asked = Size(1);
  made.text = "[config]\ncount=1\n";
  made.text.reserve(bytes + 64);
  for (int n = 1; made.text.size() + asked.size() < bytes; ++n) {
    made.text.append("[s").append(std::to_string(n)).append("]\nk=v\n");
  }
  made.text += asked;
  return made;
}

// One size of 200 slots whose sections are spread evenly through the file,
// in an order that is neither forwards nor backwards (slot 73 i mod 200 + 1
// at the i-th place), with notes between them.
MadeWordFile SpreadSlots(std::size_t bytes) {
  constexpr int kSlots = 200;
  MadeWordFile made;
  made.sizes = 1;
  made.text = "[config]\ncount=1\n[1]\nname=Вразброс\ncount=" + std::to_string(kSlots) + "\n";
  made.text.reserve(bytes + 4096);
  int notes = 0;
  for (int place = 0; place < kSlots; ++place) {
    AppendNotes(made.text, bytes * static_cast<std::size_t>(place + 1) / (kSlots + 1), notes);
    const int slot = 73 * place % kSlots + 1;
    made.text += "[1." + std::to_string(slot) + "]\ncount=8\n";
    for (int f = 1; f <= 8; ++f) {
      made.text += std::to_string(f) + "=\"" + kWords[(slot + f) % kWords.size()] + " \"\n";
    }
  }
  AppendNotes(made.text, bytes, notes);
  return made;
}

// Sizes of five slots of 40 fragments, every section's keys in reverse order
// (the count last), with blanks around names and values, comment lines and
// blank lines between the keys, and quoted values.
MadeWordFile ReversedKeys(std::size_t bytes) {
  MadeWordFile made;
  std::string body;
  body.reserve(bytes + 8192);
  while (body.size() + 64 < bytes || made.sizes == 0) {
    const std::string k = std::to_string(++made.sizes);
    body.append("[")
        .append(k)
        .append("]\n  count = 5\n  name = \"Размер ")
        .append(k)
        .append("\"\n\n");
    for (int slot = 1; slot <= 5; ++slot) {
      body += "[" + k + "." + std::to_string(slot) + "]\n";
      for (int f = 40; f >= 1; --f) {
        body +=
            "  " + std::to_string(f) + " =  \"" + kWords[(slot + f) % kWords.size()] + " \"  \n";
        if (f % 5 == 0) body += "; пять позади\n\n";
      }
      body += "  count = 40  \n\n";
    }
  }
  made.text =
      "; размеры с ключами задом наперёд\n[config]\n count = " + std::to_string(made.sizes) +
      "\n\n" + body;
  return made;
}

// Sections of 4,000-byte names that share all but their last eight digits,
// each of one key, then a word file of 10 KB.
MadeWordFile LongNames(std::size_t bytes) {
  MadeWordFile made = MakeWordFile(10'000);
  const std::string prefix(3'990, 'n');
  std::string filler;
  filler.reserve(bytes + 8192);
  for (int n = 1; filler.size() + made.text.size() < bytes; ++n) {
    const std::string digits = std::to_string(n);
    filler.append("[").append(prefix).append(8 - std::min<std::size_t>(8, digits.size()), '0');
    filler.append(digits).append("]\nключ=значение\n");
  }
  made.text = filler + made.text;
  return made;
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
    case Shape::TinySections:
      return "tiny-sections";
    case Shape::SpreadSlots:
      return "spread-slots";
    case Shape::ReversedKeys:
      return "reversed-keys";
    case Shape::LongNames:
      return "long-names";
    case Shape::FiveHugeSlots:
      return "five-huge-slots";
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
      int notes = 0;
      if (bytes > made.text.size()) AppendNotes(filler, bytes - made.text.size(), notes);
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
    case Shape::TinySections:
      return TinySections(bytes);
    case Shape::SpreadSlots:
      return SpreadSlots(bytes);
    case Shape::ReversedKeys:
      return ReversedKeys(bytes);
    case Shape::LongNames:
      return LongNames(bytes);
    case Shape::FiveHugeSlots:
      made.sizes = 1;
      made.text = "[config]\ncount=1\n[1]\nname=Огромный\ncount=5\n";
      for (int slot = 1; slot <= 5; ++slot) {
        made.text += ShortFragmentSlot("1." + std::to_string(slot), bytes / 100);
      }
      return made;
  }
  return made;
}

std::optional<Encoding> EncodingNamed(std::string_view name) {
  if (name == "utf-8") return Encoding::Utf8;
  if (name == "windows-1251") return Encoding::Windows1251;
  return std::nullopt;
}

std::optional<std::string> ToWindows1251Crlf(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size() + utf8.size() / 8);
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    if (b == '\n') {
      out += "\r\n";
    } else if (b < 0x80) {
      out += static_cast<char>(b);
    } else if ((b == 0xD0 || b == 0xD1) && i + 1 < utf8.size()) {
      // U+0400 ... U+047F: А ... я are C0 ... FF, Ё is A8 and ё is B8.
      const unsigned c = ((b & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3Fu);
      if (c >= 0x410 && c <= 0x44F) {
        out += static_cast<char>(c - 0x410 + 0xC0);
      } else if (c == 0x401) {
        out += '\xA8';
      } else if (c == 0x451) {
        out += '\xB8';
      } else {
        return std::nullopt;
      }
    } else {
      return std::nullopt;
    }
  }
  return out;
}

std::optional<MadeWordFile> MakeShapedWordFile(Shape shape, std::size_t bytes, Encoding encoding) {
  if (encoding == Encoding::Utf8) return MakeShapedWordFile(shape, bytes);
  if (shape == Shape::Utf16) return std::nullopt;
  // Made once at the asked length, then again at the length that its
  // Windows-1251 form shrank or grew to, so that this form is about as long
  // as asked.
  MadeWordFile made = MakeShapedWordFile(shape, bytes);
  auto text = ToWindows1251Crlf(made.text);
  if (!text || text->empty()) return std::nullopt;
  const double scale = static_cast<double>(made.text.size()) / static_cast<double>(text->size());
  made = MakeShapedWordFile(shape, static_cast<std::size_t>(static_cast<double>(bytes) * scale));
  text = ToWindows1251Crlf(made.text);
  if (!text) return std::nullopt;
  made.text = std::move(*text);
  return made;
}

}  // namespace rugo::bench

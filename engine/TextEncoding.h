// The encodings a word file may be in, and the conversions to UTF-8.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/FileSystem.h"

namespace rugo {

// How the reader holds a file's text. Utf16 files are held converted to UTF-8;
// the other two are held as their own bytes.
enum class TextEncoding { Utf8, Cp1251, Utf16 };

// What the conversion of a UTF-16 file changed in its text, for the check
// to tell: it reads the same either way.
struct Utf16Damage {
  // Offsets in the text of the U+FFFD written for lone surrogates, the first
  // of each line.
  std::vector<std::size_t> loneSurrogates;
  bool oddLastByte = false;  // the file ends in half a unit, which is dropped
};

// A file's text for parsing, without its byte-order mark, in the encoding
// its bytes tell:
//  - a UTF-16 mark (FF FE or FE FF): UTF-16 in that byte order, held
//    converted to UTF-8 (a lone surrogate becomes U+FFFD, an odd last byte is
//    dropped);
//  - a UTF-8 mark, or bytes that are valid UTF-8: UTF-8;
//  - anything else: Windows-1251.
// Holds the bytes; a UTF-16 file is converted in their place when its UTF-8
// form fits there, as it does for any text of Latin, Cyrillic or Greek
// letters.
class FileText {
 public:
  explicit FileText(FileBytes bytes);
  FileText(const FileText&) = delete;
  FileText& operator=(const FileText&) = delete;

  std::string_view Text() const { return text_; }
  TextEncoding Encoding() const { return encoding_; }
  // Empty but for a UTF-16 file.
  const Utf16Damage& Damage() const { return damage_; }

  // The file's bytes as they were read, or nullptr for a UTF-16 file, whose
  // bytes are no longer kept.
  FileBytes* Bytes() { return encoding_ == TextEncoding::Utf16 ? nullptr : &bytes_; }

 private:
  FileBytes bytes_;
  std::string_view text_;
  TextEncoding encoding_;
  Utf16Damage damage_;
};

// True when the bytes are well-formed UTF-8 (no overlong forms, no
// surrogates, nothing above U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// The same, sequence by sequence: the plain form that IsValidUtf8 is held
// equal to.
bool IsValidUtf8Plain(std::string_view bytes);

// Length of the well-formed UTF-8 sequence at the start of `s`, or 0 when it
// is ill-formed (or cut short). `s` must not be empty.
std::size_t Utf8SequenceLength(std::string_view s);

// The code point of `sequence`, one well-formed UTF-8 sequence, as
// Utf8SequenceLength measured it.
char32_t Utf8CodePoint(std::string_view sequence);

// UTF-8 text of Windows-1251 bytes. The one byte that Windows-1251 leaves
// undefined, 0x98, becomes U+FFFD.
std::string Cp1251ToUtf8(std::string_view bytes);

// Windows-1251 bytes of a UTF-8 text, or nullopt when a character has no
// Windows-1251 byte or the text is not valid UTF-8.
std::optional<std::string> Utf8ToCp1251(std::string_view text);

// The text with every ill-formed UTF-8 sequence replaced by U+FFFD.
std::string SanitizeUtf8(std::string_view bytes);

// The UTF-8 form of a text held in `encoding`.
std::string ToUtf8(std::string_view text, TextEncoding encoding);

}  // namespace rugo

/*
 * Converts text between UTF-8 and UTF-16 with two Windows calls each way, the first measuring the
 * result, the second filling a string of that size.
 */
#include "engine/WideText.h"

#include <windows.h>

#include <climits>
#include <stdexcept>

namespace rugo {
namespace {

int Length(std::size_t size) {
  // A size of 4294967295 would otherwise be cast to -1, which tells Windows to read up to a null.
  if (size > INT_MAX) throw std::length_error("text too long for a Windows call");
  return static_cast<int>(size);
}

}  // namespace

std::wstring WideFromUtf8(std::string_view text) {
  // Windows fails a call given a length of 0.
  if (text.empty()) return {};
  const int length = Length(text.size());
  std::wstring wide(
      static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0)),
      L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), length, wide.data(), Length(wide.size()));
  return wide;
}

std::string Utf8FromWide(std::wstring_view text) {
  if (text.empty()) return {};
  const int length = Length(text.size());
  // As the length is given, the count includes no terminating null.
  std::string narrow(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, text.data(), length,
                                                                  nullptr, 0, nullptr, nullptr)),
                     '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), length, narrow.data(), Length(narrow.size()),
                      nullptr, nullptr);
  return narrow;
}

}  // namespace rugo

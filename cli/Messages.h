// rugo's texts in the user's language. Every text that rugo prints for
// people (messages, the help, the version notice) is written in English in
// the source as Tr("...") and looked up in the message catalogue of the
// user's language: on Linux GNU gettext's, chosen by the locale; on Windows
// the Russian catalogue built into rugo.exe, used when the user's display
// language is Russian. Without a translation the English text is used.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace rugo {

// Takes the user's language: on Linux the locale's LC_MESSAGES and LC_CTYPE
// (and nothing else, so numbers keep their dot) and the catalogue under
// `executableFolder`/locale when there is one, as in the build tree, or else
// the install prefix's (share/locale, seen from where rugo is installed).
// Call once, first.
void UseUserLanguage(const std::string& executableFolder);

// `english` in the user's language.
const char* Tr(const char* english);

// Marks a text for the catalogue where it is not translated at once: Tr()
// translates it where it is used.
constexpr const char* TrLater(const char* english) { return english; }

// `text` with each "%s" replaced by the next of `values` in turn, and "%%" by
// "%".
std::string Filled(std::string_view text, std::initializer_list<std::string_view> values);

}  // namespace rugo

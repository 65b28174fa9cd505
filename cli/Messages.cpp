/*
 * Finds texts in the user's language and fills values into them. UseUserLanguage chooses the
 * catalogue and Tr looks texts up there; Filled works on any text, translated or not. On Windows
 * the choice is one pointer, null for English; elsewhere the C library holds it as locale and
 * domain settings.
 */
#include "cli/Messages.h"

#ifdef _WIN32
#include <windows.h>

#include "cli/MessageCatalogue.h"
#include "cli/RussianCatalogue.h"
#else
#include <libintl.h>

#include <clocale>
#include <filesystem>
#endif

namespace rugo {
namespace {

constexpr const char* kDomain = "rugo";

#ifdef _WIN32
// Set once, before anything is printed.
const MessageCatalogue* russian = nullptr;
#endif

}  // namespace

void UseUserLanguage([[maybe_unused]] const std::string& executableFolder) {
#ifdef _WIN32
  if (PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_RUSSIAN) {
    // Static, since russian still points to it after the return.
    static const MessageCatalogue catalogue(RussianCatalogue());
    russian = &catalogue;
  }
#else
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
  // Beside rugo in the build tree; else the install prefix's, found from
  // where rugo is installed.
  const std::filesystem::path folder(executableFolder);
  std::error_code error;
  const std::filesystem::path beside = folder / "locale";
  if (executableFolder.empty()) return;  // the C library's own default
  bindtextdomain(kDomain, std::filesystem::is_directory(beside, error)
                              ? beside.c_str()
                              : (folder / RUGO_LOCALE_FROM_PROGRAM).lexically_normal().c_str());
  textdomain(kDomain);
#endif
}

const char* Tr(const char* english) {
#ifdef _WIN32
  if (russian == nullptr) return english;
  const char* translated = russian->Find(english);
  return translated != nullptr ? translated : english;
#else
  // Names the domain itself, so it does not depend on textdomain having been called.
  return dgettext(kDomain, english);
#endif
}

std::string Filled(std::string_view text, std::initializer_list<std::string_view> values) {
  std::string out;
  const auto* next = values.begin();
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Values are not scanned again: "%s: 5%%" with "a%s" gives "a%s: 5%". A "%s" with no value
    // left stays as it is, as does a "%" at the end.
    if (text[i] == '%' && i + 1 < text.size()) {
      if (text[i + 1] == 's' && next != values.end()) {
        out += *next++;
        ++i;
        continue;
      }
      if (text[i + 1] == '%') {
        out += '%';
        ++i;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

}  // namespace rugo

#include "cli/ExecutableFolder.h"

#include <cstdlib>
#include <string_view>
#include <system_error>

#include "cli/Quoting.h"
#include "engine/FileSystem.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace rugo {
namespace {

#ifndef _WIN32
// The program the shell runs for `name` (no '/' in it): the first
// executable regular file of that name in the folders of PATH, an empty entry
// meaning the current folder. Empty when there is none.
std::filesystem::path SearchPath(const std::string& name) {
  const char* const variable = std::getenv("PATH");
  if (variable == nullptr) return {};
  std::string_view folders = variable;
  for (;;) {
    const std::size_t colon = folders.find(':');
    const std::string_view folder = folders.substr(0, colon);
    std::filesystem::path candidate =
        (folder.empty() ? std::filesystem::path(".") : std::filesystem::path(folder)) / name;
    std::error_code error;
    if (std::filesystem::is_regular_file(candidate, error) &&
        ::access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
    if (colon == std::string_view::npos) return {};
    folders.remove_prefix(colon + 1);
  }
}
#endif

}  // namespace

std::filesystem::path ExecutableFolder(const char* argv0, std::string& whyNot) {
  const std::string reported = ExecutablePath();
#ifdef _WIN32
  // UTF-8, which a plain std::string path on Windows is not taken for.
  if (!reported.empty()) {
    return std::filesystem::path(std::u8string(reported.begin(), reported.end())).parent_path();
  }
  (void)argv0;
  whyNot = "the system does not say where rugo is";
  return {};
#else
  if (!reported.empty()) return std::filesystem::path(reported).parent_path();
  const std::string started = argv0 != nullptr ? argv0 : "";
  if (started.empty()) {
    whyNot = "the system does not say where rugo is, nor how it was started";
    return {};
  }
  const std::filesystem::path found =
      started.find('/') != std::string::npos ? std::filesystem::path(started) : SearchPath(started);
  if (found.empty()) {
    whyNot = "the system does not say where rugo is, and it is not in PATH";
    return {};
  }
  std::error_code error;
  const std::filesystem::path real = std::filesystem::canonical(found, error);
  if (error) {
    whyNot = "the system does not say where rugo is, and " + Quoted(found.string()) + ": " +
             error.message();
    return {};
  }
  return real.parent_path();
#endif
}

}  // namespace rugo

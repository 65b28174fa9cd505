#include "engine/WordFileLocation.h"

#ifndef _WIN32
#include <sys/stat.h>

#include <cstdlib>
#endif

namespace rugo {
namespace {

#ifndef _WIN32
// True when a regular file is at `path` itself, not a link to one.
bool IsFileOfItsOwn(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// $XDG_CONFIG_HOME/rugoplet/rugo.ini, or ~/.config/rugoplet/rugo.ini; empty
// when neither variable gives a folder.
std::string UsersOwn() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/') return std::string(config) + "/rugoplet/rugo.ini";
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') return {};
  return std::string(home) + "/.config/rugoplet/rugo.ini";
}
#endif

}  // namespace

std::string WordFileFor(const std::string& folder) {
  std::string beside = folder + "rugo.ini";
#ifndef _WIN32
  if (IsFileOfItsOwn(beside)) return beside;
  std::string own = UsersOwn();
  // Anything there is the user's, and is named when it cannot be read.
  struct stat st {};
  if (!own.empty() && ::stat(own.c_str(), &st) == 0) return own;
#endif
  return beside;
}

}  // namespace rugo

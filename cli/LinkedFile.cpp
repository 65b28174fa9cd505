#include "cli/LinkedFile.h"

#include <system_error>

namespace rugo {

std::filesystem::path LinkedFile(const std::filesystem::path& path) {
  // As many links as Linux follows before it calls them a loop.
  constexpr int kMostLinks = 40;
  std::filesystem::path file = path;
  std::error_code error;
  for (int links = 0; std::filesystem::is_symlink(file, error); ++links) {
    if (links == kMostLinks) return path;
    const std::filesystem::path target = std::filesystem::read_symlink(file, error);
    if (error) return path;
    file = (target.is_absolute() ? target : file.parent_path() / target).lexically_normal();
  }
  return file;
}

}  // namespace rugo

// A folder of its own for one test, removed with everything in it afterwards.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace rugo::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // Full path (UTF-8) of `name` inside the folder.
  std::string File(std::string_view name) const;
  // Writes `bytes` to `name` (replacing it in place) and returns its path.
  std::string Write(std::string_view name, std::string_view bytes) const;

 private:
  std::filesystem::path path_;
};

// The bytes of a file.
std::string ReadBytes(const std::string& path);

// Makes `link` a symbolic link to the file `target`; false when none can be
// made here (Windows makes them only in developer mode or with a privilege,
// and Wine's call for it makes none).
bool MakeFileLink(const std::string& target, const std::string& link);

// Why a test of symbolic links does not run when MakeFileLink fails.
inline const char* const kNoFileLinks =
    "no symbolic link can be made here: Windows makes them only in developer mode or with a "
    "privilege, and Wine makes none";

// A UTF-8 path as the standard library takes it, and back: on Windows a
// plain std::string path is read in the ANSI code page.
std::filesystem::path PathOf(std::string_view utf8);
std::string Utf8Of(const std::filesystem::path& path);

}  // namespace rugo::test

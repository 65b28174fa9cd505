/*
 * Keeps each test's files in a folder that lives as long as its TempDir object. The constructor
 * makes the folder, File and Write work inside it, and the destructor removes it. Paths travel as
 * UTF-8 strings and pass through PathOf and Utf8Of wherever the standard library needs a path.
 */
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>

#include "engine/WideText.h"
#endif

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace rugo::test {

TempDir::TempDir() {
  // A new folder of a random name; one that exists already is not taken.
  std::random_device seed;
  std::mt19937_64 random(seed());
  const auto base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::ostringstream name;
    name << "rugo-test-" << std::hex << random();
    std::error_code error;
    // create_directory returns false both for a name already taken and for an error, so either
    // leads to another name, and a lasting error throws after 100 tries.
    if (std::filesystem::create_directory(base / name.str(), error)) {
      path_ = base / name.str();
      return;
    }
  }
  throw std::runtime_error("cannot make a folder in " + Utf8Of(base));
}

TempDir::~TempDir() {
  std::error_code ignored;
  // A test may have taken rights away from the folder, which would keep its contents from being
  // removed. Errors are ignored here, as a destructor must not throw.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::File(std::string_view name) const { return Utf8Of(path_ / PathOf(name)); }

std::string TempDir::Write(std::string_view name, std::string_view bytes) const {
  std::string path = File(name);
  std::ofstream out(PathOf(path), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing writes out what is still buffered, so a late write error also shows in the check
  // below.
  out.close();
  if (!out) ADD_FAILURE() << "cannot write " << path;
  return path;
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(PathOf(path), std::ios::binary);
  std::ostringstream content;
  // A file that cannot be opened gives an empty string, the same as an empty file.
  content << in.rdbuf();
  return content.str();
}

bool MakeFileLink(const std::string& target, const std::string& link) {
#ifdef _WIN32
  // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE: in developer mode no
  // privilege is needed.
  constexpr DWORD kUnprivileged = 0x2;
  const std::wstring wideLink = WideFromUtf8(link);
  if (!CreateSymbolicLinkW(wideLink.c_str(), WideFromUtf8(target).c_str(), kUnprivileged)) {
    return false;
  }
  // Some implementations report success and make nothing.
  const DWORD attributes = GetFileAttributesW(wideLink.c_str());
  // The attributes are those of the link itself, not of its target, so a link to a missing file
  // passes too.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
#else
  std::error_code error;
  std::filesystem::create_symlink(target, link, error);
  // Here a link that cannot be made fails the test, besides returning false.
  EXPECT_FALSE(error) << link << ": " << error.message();
  return !error;
#endif
}

std::filesystem::path PathOf(std::string_view utf8) {
  // A path built from char8_t text is read as UTF-8 on every system.
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8Of(const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

}  // namespace rugo::test

/*
 * Reads and sets file times and sizes through Win32 handles on Windows and through POSIX calls
 * elsewhere. SetModificationTimeSince1970 turns nanoseconds into the system's own unit and hands
 * them to SetModificationTime. A failed time call is a non-fatal gtest failure, so the test goes
 * on, while SetFileSize leaves the decision to its caller by returning false.
 */
#include "tests/support/FileTimes.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>

#include "engine/WideText.h"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace rugo::test {

#ifdef _WIN32
namespace {

// The caller owns the handle and closes it. FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW
// open a folder as well as a file.
HANDLE OpenAttributes(const std::string& path, DWORD access) {
  return CreateFileW(WideFromUtf8(path).c_str(), access,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                     FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

}  // namespace

std::int64_t ModificationTime(const std::string& path) {
  const HANDLE file = OpenAttributes(path, FILE_READ_ATTRIBUTES);
  FILETIME written{};
  EXPECT_TRUE(GetFileTime(file, nullptr, nullptr, &written)) << path;
  CloseHandle(file);
  // The high half is widened to 64 bits before the shift, as shifting a 32-bit DWORD by 32 is
  // undefined.
  return static_cast<std::int64_t>(std::uint64_t{written.dwHighDateTime} << 32 |
                                   written.dwLowDateTime);
}

void SetModificationTime(const std::string& path, std::int64_t when) {
  const HANDLE file = OpenAttributes(path, FILE_WRITE_ATTRIBUTES);
  const auto units = static_cast<std::uint64_t>(when);
  const FILETIME written{static_cast<DWORD>(units), static_cast<DWORD>(units >> 32)};
  EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &written)) << path;
  CloseHandle(file);
}

void SetModificationTimeSince1970(const std::string& path, std::int64_t ns) {
  // FILETIME counts 100 ns from 1601-01-01 UTC.
  constexpr std::int64_t k1601To1970 = 116'444'736'000'000'000;
  // One second, 1'000'000'000 ns, becomes 10'000'000 units; a remainder below 100 ns is dropped.
  SetModificationTime(path, ns / 100 + k1601To1970);
}

bool SetFileSize(const std::string& path, std::uint64_t size) {
  // The C run-time's _chsize writes every zero; the end of file set by hand
  // leaves them unwritten.
  const HANDLE file = OpenAttributes(path, GENERIC_WRITE);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER end{};
  end.QuadPart = static_cast<LONGLONG>(size);
  // SetEndOfFile cuts or extends at the file pointer, so the pointer must be moved first.
  const bool done = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
  CloseHandle(file);
  return done;
}
#else
std::int64_t ModificationTime(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
}

void SetModificationTime(const std::string& path, std::int64_t when) {
  const struct timespec time {
    static_cast<time_t>(when / 1'000'000'000), static_cast<long>(when % 1'000'000'000)
  };
  // The first entry is the access time, which is therefore set to the same moment.
  const struct timespec times[2] = {time, time};
  EXPECT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

void SetModificationTimeSince1970(const std::string& path, std::int64_t ns) {
  SetModificationTime(path, ns);
}

bool SetFileSize(const std::string& path, std::uint64_t size) {
  // Despite its name, truncate also lengthens a file.
  return truncate(path.c_str(), static_cast<off_t>(size)) == 0;
}
#endif

}  // namespace rugo::test

// The few file-system services the reader needs. The one place of the engine
// that talks to the operating system.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace rugo {

// What identifies one state of a file: if any field differs, the file may
// have changed.
struct FileStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::int64_t modifiedNs = 0;  // last change of the contents
  std::int64_t changedNs = 0;   // last change of the contents or the inode
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The stamp of the regular file at `path` (links followed), or nullopt when
// there is none: missing, a directory, or anything else that is not a file.
std::optional<FileStamp> StampOf(const std::string& path);

// True when a regular file, or a link to one, is at `path`.
inline bool IsRegularFile(const std::string& path) { return StampOf(path).has_value(); }

struct FileContents {
  std::string bytes;
  FileStamp stamp;  // as it was before the bytes were read
  bool unchanged;   // the stamp was the same after the bytes were read
};

// The whole regular file at `path`, or nullopt when it cannot be read; then
// `whyNot`, when given, receives the reason ("No such file or directory").
std::optional<FileContents> ReadWholeFile(const std::string& path, std::string* whyNot = nullptr);

// Empty when the regular file at `path` can be opened for reading; otherwise
// the reason, as for ReadWholeFile.
std::string WhyUnreadable(const std::string& path);

// The full path of the running executable, links resolved; empty when the
// system does not tell.
std::string ExecutablePath();

// Nanoseconds since 1970-01-01 UTC, on the clock that file times use.
std::int64_t NowNs();

}  // namespace rugo

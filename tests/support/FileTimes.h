// A file's last-modification time, read and set in the system's own units,
// so that a time read and set back is exactly the same; and its size.
#pragma once

#include <cstdint>
#include <string>

namespace rugo::test {

// Nanoseconds since 1970 on POSIX systems, FILETIME units on Windows.
std::int64_t ModificationTime(const std::string& path);
void SetModificationTime(const std::string& path, std::int64_t when);
// Sets it to `ns` nanoseconds since 1970-01-01 UTC, as far as the system's
// time step allows.
void SetModificationTimeSince1970(const std::string& path, std::int64_t ns);

// Makes the file at `path` `size` bytes long; bytes added are zero and, where
// the file system can, take no room on disk. False when it cannot.
bool SetFileSize(const std::string& path, std::uint64_t size);

}  // namespace rugo::test

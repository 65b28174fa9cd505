// The word-file reader.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/FileSystem.h"
#include "engine/WordFileInMemory.h"

namespace rugo {

// The reader of one word file at a fixed path. Construction only records the
// path. Every read answers from the file as it is at that moment: the last
// version read is kept and reused only while the file's stamp (device,
// inode, size, modification and inode-change times) is unchanged and the
// file had been left alone for a while when it was read. A file that keeps
// changing while it is read (ReadSteadily), and one too large for memory,
// read as one that cannot be read: every value is its default. Not
// thread-safe.
//
// A phrase is made from a version (Current()), never from the reader
// itself: a look at the file before each look-up could take one phrase's
// fragments from two versions of the file.
class TIniFile {
 public:
  // Nanoseconds since 1970-01-01 UTC.
  using Clock = std::function<std::int64_t()>;

  // `whileReading`: as for ReadWholeFile, for tests.
  explicit TIniFile(std::string fileName, Clock clock = NowNs,
                    std::function<void()> whileReading = nullptr);
  TIniFile(const TIniFile&) = delete;
  TIniFile& operator=(const TIniFile&) = delete;

  const std::string& FileName() const { return fileName_; }

  // The file as it is now: the file is looked at, and read again when it has
  // changed. Every answer of the version given comes from that one version,
  // whatever happens to the file afterwards, so a press that takes it once
  // at its start makes its whole phrase from one version of the file. A file
  // that cannot be read gives a version without sections. Never nullptr.
  std::shared_ptr<const WordFileInMemory> Current() const;

  // How many times the file has been read so far.
  std::size_t LoadCount() const { return loads_; }

  // Current(), then its answer: a read on its own, from the file as it is.
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view defaultValue) const;
  std::int32_t ReadInteger(std::string_view section, std::string_view key,
                           std::int32_t defaultValue) const;

 private:
  // Current(), but for a file too large for memory, which throws
  // std::bad_alloc.
  std::shared_ptr<const WordFileInMemory> Reread() const;

  std::string fileName_;
  Clock clock_;
  std::function<void()> whileReading_;
  std::shared_ptr<const WordFileInMemory> none_;       // of no bytes
  mutable std::shared_ptr<WordFileInMemory> version_;  // the last read, or nullptr
  mutable FileStamp stamp_;                            // of version_
  mutable bool settled_ = false;                       // version_ may be reused while stamp_ holds
  mutable std::size_t loads_ = 0;
};

}  // namespace rugo

// The word-file reader.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/FileSystem.h"
#include "engine/WordFileReader.h"

namespace rugo {

class WordFileDocument;

// The reader of one word file at a fixed path. Construction only records the
// path. Every read answers from the file as it is at that moment: the parsed
// file is kept and reused only while the file's stamp (device, inode, size,
// modification and inode-change times) is unchanged and the file had been
// left alone for a while when it was read. A file that keeps changing while
// it is read (ReadSteadily) reads as one that cannot be read. A file too large for memory reads
// as one that cannot be read: every value is its default. Not thread-safe.
class TIniFile final : public WordFileReader {
 public:
  // Nanoseconds since 1970-01-01 UTC.
  using Clock = std::function<std::int64_t()>;

  // `whileReading`: as for ReadWholeFile, for tests.
  explicit TIniFile(std::string fileName, Clock clock = NowNs,
                    std::function<void()> whileReading = nullptr);
  ~TIniFile() override;
  TIniFile(const TIniFile&) = delete;
  TIniFile& operator=(const TIniFile&) = delete;

  const std::string& FileName() const { return fileName_; }

  // How many times the file has been read so far.
  std::size_t LoadCount() const { return loads_; }

  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view defaultValue) const override;
  std::int64_t NextSlotSection(std::string_view size, std::int64_t from,
                               std::int64_t last) const override;

 private:
  // The file as it is now, or nullptr when it cannot be read.
  const WordFileDocument* Current() const;
  // Drops the parse, as after a file that cannot be read.
  void Forget() const;

  std::string fileName_;
  Clock clock_;
  std::function<void()> whileReading_;
  mutable std::unique_ptr<WordFileDocument> document_;
  mutable FileStamp stamp_;
  mutable bool settled_ = false;  // document_ may be reused while stamp_ holds
  mutable std::size_t loads_ = 0;
};

}  // namespace rugo

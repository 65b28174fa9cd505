// The few file-system services the reader needs. The one place of the engine
// that talks to the operating system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace rugo {

// What identifies one state of a file: if any field differs, the file may
// have changed.
struct FileStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  // Last change of the contents, as recorded: whoever may write the file can
  // set it to any time, past or future.
  std::int64_t modifiedNs = 0;
  // Last change of the contents or the inode, set by the file system itself
  // at every change (the inode-change time): no one can set it by hand.
  std::int64_t changedNs = 0;
  // Bytes of storage the file system holds for it, where it tells (0
  // otherwise): they change while a file is written or truncated.
  std::uint64_t allocated = 0;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The stamp of the regular file at `path` (links followed), or nullopt when
// there is none: missing, a directory, or anything else that is not a file.
std::optional<FileStamp> StampOf(const std::string& path);

// True when a regular file, or a link to one, is at `path`.
inline bool IsRegularFile(const std::string& path) { return StampOf(path).has_value(); }

// A whole file's bytes. The storage is not cleared before it is filled.
class FileBytes {
 public:
  FileBytes() = default;
  explicit FileBytes(std::string_view bytes);  // a copy

  // Room for `capacity` bytes; none is filled yet.
  static FileBytes WithCapacity(std::size_t capacity);

  char* data() { return data_.get(); }
  std::size_t size() const { return size_; }
  std::size_t capacity() const { return capacity_; }
  std::string_view View() const { return {data_.get(), size_}; }

  // The first `size` bytes (at most capacity()) are filled.
  void SetSize(std::size_t size) { size_ = size; }
  // More room; the filled bytes are kept.
  void Grow(std::size_t capacity);

 private:
  struct Release {
    std::size_t mapped;  // bytes mapped, or 0 when allocated
    void operator()(char* bytes) const;
  };
  // Storage of `capacity` bytes; `mapped` tells how Release frees it.
  static char* Allocate(std::size_t capacity, std::size_t& mapped);
  std::unique_ptr<char[], Release> data_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

struct FileContents {
  FileBytes bytes;       // left empty when `matchesPrevious`
  FileStamp stamp;       // as it was before the bytes were read
  bool stampKept;        // the stamp was the same after the bytes were read, and so was the size
  bool matchesPrevious;  // the bytes read were exactly those of `previous`
};

// The reason ReadWholeFile gives for a file whose bytes do not fit in memory.
inline constexpr std::string_view kTooLargeForMemory = "File too large for memory";

// The whole regular file at `path`, or nullopt when it cannot be read; then
// `whyNot`, when given, receives the reason ("No such file or directory", or
// kTooLargeForMemory).
// `previous`, when given, holds what an earlier read of the file gave. While
// the file's bytes match it they are only compared; if all of them match,
// `matchesPrevious` is set and `previous` is left as it was. Otherwise its storage may
// be taken for the new bytes, and it must no longer be relied on.
// `whileReading`, when given, is called once the bytes are in, before the
// stamp is looked at again: a test changes the file there.
std::optional<FileContents> ReadWholeFile(const std::string& path, std::string* whyNot = nullptr,
                                          FileBytes* previous = nullptr,
                                          const std::function<void()>& whileReading = nullptr);

// Coarsest timestamp step of common file systems (FAT keeps two seconds): a
// file changed more recently than this may change again without its stamp
// moving.
inline constexpr std::int64_t kTimestampGranularityNs = 2'000'000'000;

// The reason ReadSteadily gives for a file that changed during every try.
inline constexpr std::string_view kKeptChanging = "kept changing while it was read";

struct SteadyReadHooks {
  std::function<std::int64_t()> clock;  // NowNs when not given
  std::function<void()> whileReading;   // as for ReadWholeFile
};

// ReadWholeFile of a file that holds still while it is read: the bytes of a
// read whose stamp was the same after it as before, and, for a file changed
// within kTimestampGranularityNs, whose bytes read the same once more. A
// file that moves during each of a few tries, over some 75 ms, gives
// nullopt with kKeptChanging as the reason. `previous` is as for
// ReadWholeFile.
std::optional<FileContents> ReadSteadily(const std::string& path, std::string* whyNot = nullptr,
                                         FileBytes* previous = nullptr,
                                         const SteadyReadHooks& hooks = {});

// Empty when the regular file at `path` can be opened for reading; otherwise
// the reason, as for ReadWholeFile.
std::string WhyUnreadable(const std::string& path);

// The full path of the running executable, links resolved; empty when the
// system does not tell.
std::string ExecutablePath();

// Nanoseconds since 1970-01-01 UTC, on the clock that file times use.
std::int64_t NowNs();

}  // namespace rugo

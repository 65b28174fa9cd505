#include "engine/FileSystem.h"

#include <chrono>
#include <thread>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "engine/WideText.h"
#else
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <new>
#include <vector>

namespace rugo {
namespace {

#ifdef _WIN32
// What the open handle tells of a file.
struct NativeStat {
  BY_HANDLE_FILE_INFORMATION info;
  DWORD type;               // FILE_TYPE_DISK for a file or folder on a disk
  std::int64_t changeTime;  // FILETIME units; 0 when the file system keeps none
};

// errno for a Win32 error, as the C run-time maps them, so that the reasons
// read as on other systems.
int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
      return EACCES;
    // Another program has the file open and shares it with no one, or has
    // locked the part to be read: no permission is missing (see Reason).
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EBUSY;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    case ERROR_TOO_MANY_OPEN_FILES:
      return EMFILE;
    default:
      return EIO;
  }
}

HANDLE OpenHandle(const std::string& path, DWORD access, DWORD flags) {
  // Others may go on reading, writing, renaming and deleting the file.
  return CreateFileW(WideFromUtf8(path).c_str(), access,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                     flags, nullptr);
}

bool StatHandle(HANDLE handle, NativeStat& st) {
  st.type = GetFileType(handle);
  if (!GetFileInformationByHandle(handle, &st.info)) {
    errno = ErrnoOf(GetLastError());
    return false;
  }
  FILE_BASIC_INFO basic{};
  st.changeTime = GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic)
                      ? basic.ChangeTime.QuadPart
                      : 0;
  return true;
}

// The reason errno gives, with EBUSY as Windows' own reason.
std::string Reason(int error) {
  return error == EBUSY ? "The file is open in another program" : std::strerror(error);
}

int StatPath(const std::string& path, NativeStat& st) {
  // Attributes only, which no other program's sharing mode refuses; folders
  // open too, to be told apart below.
  const HANDLE handle = OpenHandle(path, FILE_READ_ATTRIBUTES, FILE_FLAG_BACKUP_SEMANTICS);
  if (handle == INVALID_HANDLE_VALUE) return -1;
  const bool ok = StatHandle(handle, st);
  CloseHandle(handle);
  return ok ? 0 : -1;
}
int OpenForReading(const std::string& path) {
  const HANDLE handle = OpenHandle(path, GENERIC_READ, FILE_FLAG_SEQUENTIAL_SCAN);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    // A folder cannot be opened as a file; say so as other systems do.
    const DWORD attributes = GetFileAttributesW(WideFromUtf8(path).c_str());
    const bool folder = error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
                        (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    errno = folder ? EISDIR : ErrnoOf(error);
    return -1;
  }
  // A descriptor owns the handle from here on and closes it.
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
  if (fd < 0) {
    CloseHandle(handle);
    errno = EMFILE;
  }
  return fd;
}
// The C run-time gives the handle as an integer.
HANDLE HandleOf(int fd) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(fd));  // NOLINT(performance-no-int-to-ptr)
}
int StatOpen(int fd, NativeStat& st) { return StatHandle(HandleOf(fd), st) ? 0 : -1; }
long long ReadSome(int fd, char* buffer, std::size_t size) {
  DWORD got = 0;
  const auto wanted = static_cast<DWORD>(size > 0x40000000 ? 0x40000000 : size);
  if (!ReadFile(HandleOf(fd), buffer, wanted, &got, nullptr)) {
    errno = ErrnoOf(GetLastError());
    return -1;
  }
  return got;
}
void CloseFile(int fd) { _close(fd); }
bool IsRegular(const NativeStat& st) {
  return st.type == FILE_TYPE_DISK && (st.info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}
bool IsDirectory(const NativeStat& st) {
  return (st.info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::uint64_t Join(DWORD high, DWORD low) { return std::uint64_t{high} << 32 | low; }

// FILETIME units (100 ns since 1601-01-01 UTC) as nanoseconds since 1970.
std::int64_t Nanoseconds(std::int64_t fileTime) {
  constexpr std::int64_t k1601To1970 = 116'444'736'000'000'000;
  return (fileTime - k1601To1970) * 100;
}

FileStamp StampFrom(const NativeStat& st) {
  const auto& info = st.info;
  const auto modified = static_cast<std::int64_t>(
      Join(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime));
  // Without a change time (FAT keeps none) the last write stands in for it.
  const std::int64_t changed = st.changeTime != 0 ? st.changeTime : modified;
  return FileStamp{info.dwVolumeSerialNumber,
                   Join(info.nFileIndexHigh, info.nFileIndexLow),
                   Join(info.nFileSizeHigh, info.nFileSizeLow),
                   Nanoseconds(modified),
                   Nanoseconds(changed),
                   0};
}
#else
using NativeStat = struct stat;

std::string Reason(int error) { return std::strerror(error); }

int StatPath(const std::string& path, NativeStat& st) { return ::stat(path.c_str(), &st); }
int OpenForReading(const std::string& path) {
  // Non-blocking, so that a FIFO at the path cannot hang the reader; it is
  // refused below as not a regular file.
  return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
}
int StatOpen(int fd, NativeStat& st) { return ::fstat(fd, &st); }
long long ReadSome(int fd, char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(fd, buffer, size);
    if (got >= 0 || errno != EINTR) return got;
  }
}
void CloseFile(int fd) { ::close(fd); }
bool IsRegular(const NativeStat& st) { return S_ISREG(st.st_mode); }
bool IsDirectory(const NativeStat& st) { return S_ISDIR(st.st_mode); }

std::int64_t Nanoseconds(const struct timespec& t) {
  return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

FileStamp StampFrom(const NativeStat& st) {
  return FileStamp{static_cast<std::uint64_t>(st.st_dev),
                   static_cast<std::uint64_t>(st.st_ino),
                   static_cast<std::uint64_t>(st.st_size),
                   Nanoseconds(st.st_mtim),
                   Nanoseconds(st.st_ctim),
                   static_cast<std::uint64_t>(st.st_blocks) * 512};
}
#endif

class FileHandle {
 public:
  explicit FileHandle(int fd) : fd_(fd) {}
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle() {
    if (fd_ >= 0) CloseFile(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

std::optional<FileStamp> StampOpen(int fd) {
  NativeStat st{};
  if (StatOpen(fd, st) != 0 || !IsRegular(st)) return std::nullopt;
  return StampFrom(st);
}

// Opens the regular file at `path`, or gives -1 and the reason in `whyNot`.
int OpenRegularFile(const std::string& path, NativeStat& st, std::string& whyNot) {
  const int fd = OpenForReading(path);
  if (fd < 0 || StatOpen(fd, st) != 0) {
    whyNot = Reason(errno);
  } else if (!IsRegular(st)) {
    whyNot = IsDirectory(st) ? std::strerror(EISDIR) : "Not a regular file";
  } else {
    return fd;
  }
  if (fd >= 0) CloseFile(fd);
  return -1;
}

}  // namespace

namespace {

#ifdef MAP_POPULATE
// Storage of at least this many bytes is mapped with its pages made at once:
// a read into fresh storage otherwise takes a page fault for every 4 KB it
// fills, and a phrase from 100 MB of small sections took 90 ms rather than
// 69 ms.
constexpr std::size_t kMappedFrom = std::size_t{1} << 20;
#endif

}  // namespace

char* FileBytes::Allocate(std::size_t capacity, std::size_t& mapped) {
  mapped = 0;
#ifdef MAP_POPULATE
  if (capacity >= kMappedFrom) {
    void* bytes = mmap(nullptr, capacity, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (bytes == MAP_FAILED) throw std::bad_alloc();
    mapped = capacity;
    return static_cast<char*>(bytes);
  }
#endif
  void* bytes = std::malloc(capacity == 0 ? 1 : capacity);
  if (bytes == nullptr) throw std::bad_alloc();
  return static_cast<char*>(bytes);
}

namespace {

// a + b, for a buffer's size; one that the address space cannot hold is
// out of memory.
std::size_t Sum(std::size_t a, std::size_t b) {
  if (a > std::numeric_limits<std::size_t>::max() - b) throw std::bad_alloc();
  return a + b;
}

}  // namespace

void FileBytes::Release::operator()(char* bytes) const {
#ifdef MAP_POPULATE
  if (mapped != 0) {
    munmap(bytes, mapped);
    return;
  }
#endif
  std::free(bytes);
}

FileBytes FileBytes::WithCapacity(std::size_t capacity) {
  FileBytes made;
  std::size_t mapped = 0;
  char* bytes = Allocate(capacity, mapped);
  made.data_ = std::unique_ptr<char[], Release>(bytes, Release{mapped});
  made.capacity_ = capacity;
  return made;
}

FileBytes::FileBytes(std::string_view bytes) : FileBytes(WithCapacity(bytes.size())) {
  if (!bytes.empty()) std::memcpy(data_.get(), bytes.data(), bytes.size());
  size_ = bytes.size();
}

void FileBytes::Grow(std::size_t capacity) {
#ifdef MREMAP_MAYMOVE
  // Mapped storage grows in place or moves whole, its bytes never copied:
  // the old and the new storage are never held at once.
  if (const std::size_t mapped = data_.get_deleter().mapped; mapped != 0 && capacity > mapped) {
    void* grown = mremap(data_.get(), mapped, capacity, MREMAP_MAYMOVE);
    if (grown == MAP_FAILED) throw std::bad_alloc();
    static_cast<void>(data_.release());  // mremap has moved or kept the mapping
    data_ = std::unique_ptr<char[], Release>(static_cast<char*>(grown), Release{capacity});
    capacity_ = capacity;
    return;
  }
#endif
  FileBytes grown = WithCapacity(capacity);
  if (size_ != 0) std::memcpy(grown.data_.get(), data_.get(), size_);
  grown.size_ = size_;
  *this = std::move(grown);
}

std::int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::optional<FileStamp> StampOf(const std::string& path) {
  NativeStat st{};
  if (StatPath(path, st) != 0 || !IsRegular(st)) return std::nullopt;
  return StampFrom(st);
}

std::string WhyUnreadable(const std::string& path) {
  NativeStat st{};
  std::string whyNot;
  const FileHandle file(OpenRegularFile(path, st, whyNot));
  return whyNot;
}

namespace {

// Reads `fd` to its end into `bytes`, after the bytes already filled there,
// growing the storage when the file holds more than it has room for. False,
// with errno set, when a read fails.
bool ReadToEnd(int fd, FileBytes& bytes) {
  for (;;) {
    const std::size_t filled = bytes.size();
    // The filled bytes are kept by Grow, so the size must be up to date.
    if (filled == bytes.capacity()) bytes.Grow(Sum(bytes.capacity(), bytes.capacity()));
    const long long got = ReadSome(fd, bytes.data() + filled, bytes.capacity() - filled);
    if (got < 0) return false;
    if (got == 0) return true;
    bytes.SetSize(filled + static_cast<std::size_t>(got));
  }
}

enum class Comparison {
  kFailed,   // a read failed; errno tells why
  kMatched,  // every byte of the file is one of `held`, in order, and no more
  kDiffers,  // the file's bytes part from `held` somewhere
};

// Compares the bytes of `fd` with `held`, the `expected` bytes of an earlier
// read, piece by piece. The bytes that match are already in place, so they
// are never copied: on the first difference `held`'s storage moves to
// `bytes`, which then holds the matching bytes and the piece that differs,
// and `ended` tells whether the file ended there. On a match `held` is left
// as it was.
Comparison CompareWithHeld(int fd, FileBytes& held, std::size_t expected, FileBytes& bytes,
                           bool& ended) {
  constexpr std::size_t kPiece = std::size_t{64} << 10;
  const auto piece = std::make_unique_for_overwrite<char[]>(kPiece);
  std::size_t matched = 0;
  for (;;) {
    const long long got = ReadSome(fd, piece.get(), kPiece);
    if (got < 0) return Comparison::kFailed;
    const auto count = static_cast<std::size_t>(got);
    if (count == 0 && matched == expected) return Comparison::kMatched;
    if (count == 0 || matched + count > expected ||
        std::memcmp(piece.get(), held.data() + matched, count) != 0) {
      ended = count == 0;
      bytes = std::move(held);
      bytes.SetSize(matched);
      if (matched + count >= bytes.capacity()) bytes.Grow(Sum(matched + count, expected + 1));
      std::memcpy(bytes.data() + matched, piece.get(), count);
      bytes.SetSize(matched + count);
      return Comparison::kDiffers;
    }
    matched += count;
  }
}

// Storage for a fresh read of about `expected` bytes: `previous`'s when it
// has room and would not waste more than half of it, else new. One byte more
// than expected, so that the read that finds the end needs no growth.
FileBytes StorageFor(FileBytes* previous, std::size_t expected) {
  if (previous != nullptr && previous->capacity() > expected &&
      previous->capacity() / 2 <= expected) {
    FileBytes bytes = std::move(*previous);
    bytes.SetSize(0);
    return bytes;
  }
  return FileBytes::WithCapacity(expected + 1);
}

// ReadWholeFile, except that a file too large for memory ends in
// std::bad_alloc.
std::optional<FileContents> ReadInMemory(const std::string& path, std::string* whyNot,
                                         FileBytes* previous,
                                         const std::function<void()>& whileReading) {
  NativeStat st{};
  std::string reason;
  const FileHandle file(OpenRegularFile(path, st, reason));
  auto fail = [&]() -> std::optional<FileContents> {
    if (whyNot != nullptr) *whyNot = reason;
    return std::nullopt;
  };
  if (file.get() < 0) return fail();
  const FileStamp before = StampFrom(st);
  // More bytes than the address space holds (a 32-bit build's, say) cannot
  // be read whole.
  if (before.size >= std::numeric_limits<std::size_t>::max()) throw std::bad_alloc();
  // The size is a hint only: the file may grow or shrink while it is read.
  const auto expected = static_cast<std::size_t>(before.size);
  auto stampStill = [&] {
    if (whileReading) whileReading();
    const auto after = StampOpen(file.get());
    return after && *after == before;
  };

  FileBytes bytes;
  bool ended = false;
  if (previous != nullptr && previous->size() == expected && expected != 0) {
    switch (CompareWithHeld(file.get(), *previous, expected, bytes, ended)) {
      case Comparison::kFailed:
        reason = Reason(errno);
        return fail();
      case Comparison::kMatched:
        return FileContents{FileBytes(), before, stampStill(), true};
      case Comparison::kDiffers:
        break;
    }
  } else {
    bytes = StorageFor(previous, expected);
  }
  if (!ended && !ReadToEnd(file.get(), bytes)) {
    reason = Reason(errno);
    return fail();
  }
  const bool kept = stampStill() && bytes.size() == expected;
  return FileContents{std::move(bytes), before, kept, false};
}

}  // namespace

std::optional<FileContents> ReadWholeFile(const std::string& path, std::string* whyNot,
                                          FileBytes* previous,
                                          const std::function<void()>& whileReading) {
  try {
    return ReadInMemory(path, whyNot, previous, whileReading);
  } catch (const std::bad_alloc&) {
    if (whyNot != nullptr) *whyNot = kTooLargeForMemory;
    return std::nullopt;
  }
}

std::optional<FileContents> ReadSteadily(const std::string& path, std::string* whyNot,
                                         FileBytes* previous, const SteadyReadHooks& hooks) {
  // A copy over the file, say, takes a few milliseconds to some tens: the
  // pauses between tries, 5, 10, 20 and 40 ms, let one finish.
  constexpr int kTries = 5;
  constexpr std::int64_t kQuietNs = 50'000'000;
  for (int attempt = 0; attempt < kTries; ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(5 << (attempt - 1)));
    // `previous` may have lent its storage to a try that failed.
    FileBytes* earlier = attempt == 0 ? previous : nullptr;
    auto contents = ReadWholeFile(path, whyNot, earlier, hooks.whileReading);
    if (!contents) return contents;
    if (!contents->stampKept) continue;
    // Emptied, and its old bytes still held: a file being truncated, as a
    // copy over it does first.
    if (contents->stamp.size == 0 && contents->stamp.allocated != 0) continue;
    const std::int64_t nowNs = hooks.clock ? hooks.clock() : NowNs();
    if (nowNs - contents->stamp.changedNs >= kTimestampGranularityNs) return contents;
    // Changed so recently that a change in the same tick of the file
    // system's clock may have left the stamp as it was, or that a writer may
    // be between two of its steps: the bytes must read the same once more,
    // once the file has been left alone a while. (A copy over a file of 26 MB
    // left it empty for more than 10 ms while the old bytes were freed.)
    const std::int64_t quietNs = contents->stamp.changedNs + kQuietNs - nowNs;
    if (quietNs > 0) {
      std::this_thread::sleep_for(std::chrono::nanoseconds(std::min(quietNs, kQuietNs)));
    }
    FileBytes& held = contents->matchesPrevious ? *earlier : contents->bytes;
    const bool empty = held.size() == 0;  // compared by its size alone
    const auto again = ReadWholeFile(path, nullptr, empty ? nullptr : &held, hooks.whileReading);
    if (again && again->stampKept && again->stamp == contents->stamp &&
        (empty ? again->bytes.size() == 0 : again->matchesPrevious)) {
      return contents;
    }
  }
  if (whyNot != nullptr) *whyNot = kKeptChanging;
  return std::nullopt;
}

#ifdef _WIN32
std::string ExecutablePath() {
  std::wstring buffer(32768, L'\0');
  const DWORD length =
      GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
  if (length == 0 || length >= buffer.size()) return {};
  buffer.resize(length);
  return Utf8FromWide(buffer);
}
#else
std::string ExecutablePath() {
  std::error_code error;
  const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : path.string();
}
#endif

}  // namespace rugo

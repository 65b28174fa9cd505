#include "cli/StandardInput.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <sys/types.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace rugo {
namespace {

long long ReadSome(char* buffer, std::size_t size) {
#ifdef _WIN32
  // The cap keeps the result within the int that _read returns.
  return _read(0, buffer, static_cast<unsigned>(size > 0x40000000 ? 0x40000000 : size));
#else
  for (;;) {
    const ssize_t got = ::read(STDIN_FILENO, buffer, size);
    // A signal that interrupts the read before any data is no failure: try again.
    if (got >= 0 || errno != EINTR) return got;
  }
#endif
}

// The size of the regular file that standard input reads, or 0 when it is
// none (a pipe, a terminal).
std::size_t SizeOfFileOnInput() {
#ifdef _WIN32
  struct _stati64 st {};
  if (_fstati64(0, &st) != 0 || (st.st_mode & _S_IFREG) == 0) return 0;
#else
  struct stat st {};
  if (fstat(STDIN_FILENO, &st) != 0 || !S_ISREG(st.st_mode)) return 0;
#endif
  const auto size = static_cast<unsigned long long>(st.st_size);
  return size < std::numeric_limits<std::size_t>::max() ? static_cast<std::size_t>(size) : 0;
}

}  // namespace

std::optional<FileBytes> ReadStandardInput(std::string& whyNot) {
#ifdef _WIN32
  // The bytes as they are: no CR LF folded, no Ctrl-Z taken as the end.
  _setmode(0, _O_BINARY);
#endif
  // A file's size is known: room for it and the read that finds its end.
  // Other input grows by half its room at a time, which mapped storage does
  // without a copy (FileBytes::Grow), so that no two copies of it are held.
  FileBytes bytes =
      FileBytes::WithCapacity(std::max(SizeOfFileOnInput() + 1, std::size_t{64} << 10));
  for (;;) {
    if (bytes.size() == bytes.capacity()) bytes.Grow(bytes.capacity() + bytes.capacity() / 2);
    const long long got = ReadSome(bytes.data() + bytes.size(), bytes.capacity() - bytes.size());
    if (got < 0) {
      whyNot = std::strerror(errno);
      return std::nullopt;
    }
    if (got == 0) return bytes;
    bytes.SetSize(bytes.size() + static_cast<std::size_t>(got));
  }
}

}  // namespace rugo

/*
 * Reads standard input to its end into a buffer that doubles as it fills; an error discards what
 * was read and gives the reason from errno.
 */
#include "cli/StandardInput.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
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

}  // namespace

std::optional<FileBytes> ReadStandardInput(std::string& whyNot) {
#ifdef _WIN32
  // The bytes as they are: no CR LF folded, no Ctrl-Z taken as the end.
  _setmode(0, _O_BINARY);
#endif
  FileBytes bytes = FileBytes::WithCapacity(std::size_t{64} << 10);
  for (;;) {
    // Room must remain, since a read of zero bytes returns 0 and would pass for the end.
    if (bytes.size() == bytes.capacity()) bytes.Grow(bytes.capacity() * 2);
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

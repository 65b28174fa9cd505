/*
 * Gives 4 GiB for a 32-bit build, else the soft RLIMIT_AS, or nullopt when that is infinite,
 * unreadable or Windows is used.
 */
#include "tests/support/AddressSpace.h"

#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace rugo::test {

std::optional<std::uint64_t> AddressSpaceLimit() {
  if constexpr (sizeof(void*) == 4) return std::uint64_t{1} << 32;
#ifndef _WIN32
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    return static_cast<std::uint64_t>(limit.rlim_cur);
  }
#endif
  return std::nullopt;
}

}  // namespace rugo::test

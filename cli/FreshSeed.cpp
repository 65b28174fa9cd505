#include "cli/FreshSeed.h"

#include <chrono>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

namespace rugo {

std::uint32_t MixedSeed(std::uint64_t nanoseconds, std::uint32_t processId) {
  // SplitMix64's finaliser. Unmixed, runs close in time would get close
  // seeds, and the random source's first draw from seed s is about 346 s:
  // their first picks would step along a slot instead of scattering.
  std::uint64_t mixed = nanoseconds ^ (std::uint64_t{processId} << 32 | processId);
  mixed = (mixed ^ (mixed >> 30)) * 0xBF58476D1CE4E5B9ull;
  mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EBull;
  mixed ^= mixed >> 31;
  return static_cast<std::uint32_t>(mixed ^ (mixed >> 32));
}

std::uint32_t FreshSeed() {
  const auto since1970 = std::chrono::system_clock::now().time_since_epoch();
  const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(since1970).count();
#ifdef _WIN32
  const auto processId = static_cast<std::uint32_t>(_getpid());
#else
  const auto processId = static_cast<std::uint32_t>(getpid());
#endif
  return MixedSeed(static_cast<std::uint64_t>(nanoseconds), processId);
}

}  // namespace rugo

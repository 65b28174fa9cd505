// The seed of a run without --seed.
#pragma once

#include <cstdint>

namespace rugo {

// A seed that differs from run to run, even for runs started in the same
// second: the clock's nanoseconds mixed with the process id. (The program
// seeds from the clock's second, which --seed gives back.)
std::uint32_t FreshSeed();

// The mix itself: every bit of `nanoseconds` and `processId` reaches every
// bit of the seed, so runs a few nanoseconds or one process id apart get
// unrelated seeds.
std::uint32_t MixedSeed(std::uint64_t nanoseconds, std::uint32_t processId);

}  // namespace rugo

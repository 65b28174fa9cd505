// How much memory a test process can address at most, for tests of files
// larger than that.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace rugo::test {

// The bytes this process can address at most: the whole address space of a
// 32-bit build, or a limit set on it (ulimit -v); nullopt when it is far
// larger than any file a test can make, as in a 64-bit build without limit.
std::optional<std::uint64_t> AddressSpaceLimit();

// Why a test of a file too large for memory does not run here.
inline const char* const kNoAddressSpaceLimit =
    "a 64-bit address space without a limit holds any file a test can make (on Linux ctest runs "
    "this test again under ulimit -v)";

}  // namespace rugo::test

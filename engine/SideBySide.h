// Work shared among threads, for the few passes over a whole word file that
// split into parts standing alone.
#pragma once

#include <cstddef>
#include <functional>

namespace rugo {

// Runs job(0) ... job(jobs - 1) side by side: job 0 on the calling thread,
// each other on a thread of its own, or on the calling thread when no
// thread can be had. Returns when all are done; an exception from a job is
// thrown again here, the lowest job's first.
void RunSideBySide(std::size_t jobs, const std::function<void(std::size_t)>& job);

// How many parts of at least `partBytes` bytes `bytes` bytes make, up to
// `most` and to the processor's threads; at least one.
std::size_t PartsOf(std::size_t bytes, std::size_t partBytes, std::size_t most);

}  // namespace rugo

#include "engine/SideBySide.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace rugo {

void RunSideBySide(std::size_t jobs, const std::function<void(std::size_t)>& job) {
  std::vector<std::exception_ptr> errors(jobs);
  const auto run = [&](std::size_t j) {
    try {
      job(j);
    } catch (...) {
      errors[j] = std::current_exception();
    }
  };
  std::vector<std::thread> threads;
  std::vector<std::size_t> here = {0};  // the jobs run on this thread
  for (std::size_t j = 1; j < jobs; ++j) {
    try {
      threads.emplace_back(run, j);
    } catch (const std::system_error&) {
      here.push_back(j);
    }
  }
  if (jobs > 0) {
    for (const std::size_t j : here) run(j);
  }
  for (std::thread& thread : threads) thread.join();
  for (const std::exception_ptr& error : errors) {
    if (error) std::rethrow_exception(error);
  }
}

std::size_t PartsOf(std::size_t bytes, std::size_t partBytes, std::size_t most) {
  const std::size_t threads = std::max(1U, std::thread::hardware_concurrency());
  return std::clamp<std::size_t>(bytes / partBytes, 1,
                                 std::max<std::size_t>(1, std::min(threads, most)));
}

}  // namespace rugo

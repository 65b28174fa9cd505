#include "engine/SideBySide.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <pthread.h>
#endif

namespace rugo {
namespace {

struct Jobs {
  const std::function<void(std::size_t)>& job;
  std::vector<std::exception_ptr> errors;

  void Run(std::size_t j) {
    try {
      job(j);
    } catch (...) {
      errors[j] = std::current_exception();
    }
  }
};

#ifndef _WIN32
// A job's thread has a stack of 1 MiB rather than the 8 MiB by default: the
// jobs nest few calls, and the C library keeps the stacks of threads that
// have ended for later ones, which under a limit of the address space
// (ulimit -v) left too little of it for a large word file.
constexpr std::size_t kStack = std::size_t{1} << 20;

struct Started {
  Jobs* jobs;
  std::size_t j;
};

void* RunStarted(void* started) {
  const Started& job = *static_cast<const Started*>(started);
  job.jobs->Run(job.j);
  return nullptr;
}

// Runs jobs.Run(0 ... count - 1): job 0 on this thread, each other on a
// thread of its own when one can be had, and here when not.
void RunThreads(Jobs& jobs, std::size_t count) {
  std::vector<Started> started(count);
  std::vector<pthread_t> threads;
  std::vector<std::size_t> here = {0};
  pthread_attr_t attributes;
  const bool haveAttributes = pthread_attr_init(&attributes) == 0;
  if (haveAttributes) pthread_attr_setstacksize(&attributes, kStack);
  for (std::size_t j = 1; j < count; ++j) {
    started[j] = Started{&jobs, j};
    pthread_t thread;
    if (pthread_create(&thread, haveAttributes ? &attributes : nullptr, RunStarted, &started[j]) ==
        0) {
      threads.push_back(thread);
    } else {
      here.push_back(j);  // no thread to be had: run here
    }
  }
  if (haveAttributes) pthread_attr_destroy(&attributes);
  for (const std::size_t j : here) jobs.Run(j);
  for (const pthread_t thread : threads) pthread_join(thread, nullptr);
}
#else
void RunThreads(Jobs& jobs, std::size_t count) {
  std::vector<std::thread> threads;
  std::vector<std::size_t> here = {0};
  for (std::size_t j = 1; j < count; ++j) {
    try {
      threads.emplace_back([&jobs, j] { jobs.Run(j); });
    } catch (const std::system_error&) {
      here.push_back(j);  // no thread to be had: run here
    }
  }
  for (const std::size_t j : here) jobs.Run(j);
  for (std::thread& thread : threads) thread.join();
}
#endif

}  // namespace

void RunSideBySide(std::size_t jobs, const std::function<void(std::size_t)>& job) {
  if (jobs == 0) return;
  Jobs all{job, std::vector<std::exception_ptr>(jobs)};
  RunThreads(all, jobs);
  for (const std::exception_ptr& error : all.errors) {
    if (error) std::rethrow_exception(error);
  }
}

std::size_t PartsOf(std::size_t bytes, std::size_t partBytes, std::size_t most) {
  const std::size_t threads = std::max(1U, std::thread::hardware_concurrency());
  return std::clamp<std::size_t>(bytes / partBytes, 1,
                                 std::max<std::size_t>(1, std::min(threads, most)));
}

}  // namespace rugo

/*
 * Spreads jobs over threads and waits for them all, holding back exceptions until no thread is
 * running.
 */
#include "detect/side_by_side.h"

#include <exception>
#include <thread>
#include <vector>

namespace tarvisk {

void RunSideBySide(std::span<const std::function<void()>> jobs) {
  // One slot per job, so threads write without a lock; the slots are read after the joins.
  std::vector<std::exception_ptr> failures(jobs.size());
  const auto run = [&](std::size_t i) {
    try {
      jobs[i]();
    } catch (...) {
      failures[i] = std::current_exception();
    }
  };
  std::vector<std::thread> threads;
  std::vector<std::size_t> leftOver;
  // Room is reserved before any thread starts: a throw from growing a vector later would destroy
  // running threads and end the program.
  threads.reserve(jobs.size());
  leftOver.reserve(jobs.size());
  for (std::size_t i = 1; i < jobs.size(); ++i) {
    try {
      threads.emplace_back(run, i);
    } catch (...) {  // std::system_error, or no memory for the thread's start
      leftOver.push_back(i);
    }
  }
  if (!jobs.empty()) run(0);
  for (std::size_t i : leftOver) run(i);
  for (std::thread& thread : threads) thread.join();
  // The failure with the lowest job index wins; others are dropped.
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

void ForEachSideBySide(std::size_t count, std::size_t ways, const std::function<void(std::size_t)>& each) {
  std::vector<std::function<void()>> jobs;
  for (std::size_t way = 0; way < ways && way < count; ++way) {
    // `way` is copied because the loop changes it; the rest may be references, since RunSideBySide
    // returns only after the jobs end. Count 5 in 2 ways gives 0, 2, 4 and 1, 3.
    jobs.emplace_back([&, way] {
      for (std::size_t i = way; i < count; i += ways) each(i);
    });
  }
  RunSideBySide(jobs);
}

}  // namespace tarvisk

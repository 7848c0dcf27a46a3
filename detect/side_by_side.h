// Independent pieces of a guess run at once, so that judging a sample and checking it take the time of
// the longer, not of both.
#pragma once

#include <cstddef>
#include <functional>
#include <span>

namespace tarvisk {

// Runs every job, each on a thread of its own but the first, which runs on the caller's; a job whose
// thread the system cannot start (no memory or threads left) runs on the caller's thread too.
// Returns once all are done; an exception of a job is thrown again here, once all are done.
void RunSideBySide(std::span<const std::function<void()>> jobs);

// each(i) for every i below count, in `ways` jobs side by side (i, i + ways, ... in one job).
void ForEachSideBySide(std::size_t count, std::size_t ways, const std::function<void(std::size_t)>& each);

}  // namespace tarvisk

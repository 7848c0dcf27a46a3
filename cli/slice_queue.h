// A bounded first-in-first-out queue between the converter's reading, converting and writing
// threads. Closing it wakes everyone: producers see their push refused, consumers drain what is left
// and then get nothing.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

namespace tarvisk::cli {

template <typename Item>
class BoundedQueue {
 public:
  explicit BoundedQueue(std::size_t capacity) : capacity_(capacity) {}

  // Waits for room; false (and `slice` untouched) once the queue is closed.
  bool Push(Item& slice) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return closed_ || slices_.size() < capacity_; });
    if (closed_) return false;
    slices_.push_back(std::move(slice));
    changed_.notify_all();
    return true;
  }

  // Waits for a slice; nothing once the queue is closed and empty.
  std::optional<Item> Pop() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return closed_ || !slices_.empty(); });
    if (slices_.empty()) return std::nullopt;
    Item slice = std::move(slices_.front());
    slices_.pop_front();
    changed_.notify_all();
    return slice;
  }

  void Close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Item> slices_;
  std::size_t capacity_;
  bool closed_ = false;
};

using SliceQueue = BoundedQueue<std::string>;

// Spent buffers handed back for reuse, so that the steady state allocates nothing.
class BufferPool {
 public:
  std::string Take() {
    std::lock_guard lock(mutex_);
    if (buffers_.empty()) return {};
    std::string buffer = std::move(buffers_.back());
    buffers_.pop_back();
    return buffer;
  }
  // The buffer keeps its size: a reader that resizes it to the same length again pays no fill.
  void Give(std::string buffer) {
    std::lock_guard lock(mutex_);
    buffers_.push_back(std::move(buffer));
  }

 private:
  std::mutex mutex_;
  std::deque<std::string> buffers_;
};

}  // namespace tarvisk::cli

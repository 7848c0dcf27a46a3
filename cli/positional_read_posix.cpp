/*
 * Works on the descriptor beneath each stdio stream, so reads and writes here bypass the stream's
 * own buffer. Reads carry their own offset and leave the shared position alone, which lets threads
 * use one stream together; writes go to the current position and advance it.
 */
#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <thread>

#include "cli/positional_read.h"

namespace tarvisk::cli {

bool CanReadAt(std::FILE* file) {
  struct stat info;
  return ::fstat(::fileno(file), &info) == 0 && S_ISREG(info.st_mode);
}

bool ReadAt(std::FILE* file, std::uint64_t offset, char* buffer, std::size_t size, std::size_t& got) {
  got = 0;
  while (got < size) {
    // A short read resumes where it stopped: if 10 bytes are wanted at offset 100 and 4 arrive,
    // the next call asks for 6 at 104.
    const ssize_t count = ::pread(::fileno(file), buffer + got, size - got, static_cast<off_t>(offset + got));
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return false;
    if (count == 0) break;
    got += static_cast<std::size_t>(count);
  }
  return true;
}

bool WriteAll(std::FILE* file, const char* data, std::size_t size) {
  // Bytes still in the stream's buffer would otherwise land after this block.
  if (std::fflush(file) != 0) return false;
  while (size != 0) {
    const ssize_t count = ::write(::fileno(file), data, size);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    data += count;
    size -= static_cast<std::size_t>(count);
  }
  return true;
}

std::optional<std::uint64_t> FileSize(std::FILE* file) {
  struct stat info;
  if (::fstat(::fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return static_cast<std::uint64_t>(info.st_size);
}

std::optional<std::uint64_t> StreamPosition(std::FILE* file) {
  const off_t position = ::ftello(file);
  if (position < 0) return std::nullopt;
  return static_cast<std::uint64_t>(position);
}

void SetStreamPosition(std::FILE* file, std::uint64_t position) {
  ::fseeko(file, static_cast<off_t>(position), SEEK_SET);
}

unsigned UsableProcessors() {
#ifdef CPU_COUNT
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return static_cast<unsigned>(CPU_COUNT(&set));
#endif
  // hardware_concurrency may return 0 when the count is unknown.
  return std::max(1u, std::thread::hardware_concurrency());
}

namespace {

// The system's limit for a pipe's buffer, as an unprivileged program may set it (Linux); nothing
// where there is none.
std::optional<int> LargestPipeBuffer() {
  std::ifstream limit("/proc/sys/fs/pipe-max-size");
  long bytes = 0;
  if (!(limit >> bytes) || bytes <= 0) return std::nullopt;
  constexpr long kEnough = 16L << 20;  // past this a larger buffer gains nothing
  // Capping before the cast keeps the value within int.
  return static_cast<int>(std::min(bytes, kEnough));
}

}  // namespace

void EnlargePipeBuffer(std::FILE* file) {
#ifdef F_SETPIPE_SZ
  struct stat info;
  if (::fstat(::fileno(file), &info) != 0 || !S_ISFIFO(info.st_mode)) return;
  // Read once per process, at the first pipe.
  static const std::optional<int> largest = LargestPipeBuffer();
  if (!largest) return;
  // A user past the system's total for pipe buffers is refused (EPERM): a smaller one may still do.
  for (int bytes = *largest; bytes > (64 << 10); bytes /= 2) {
    // A buffer already this large is kept, so none is shrunk. From a limit of 1048576 the sizes
    // tried are 1048576, 524288, 262144 and 131072; 65536 ends the loop.
    const int current = ::fcntl(::fileno(file), F_GETPIPE_SZ);
    if (current >= bytes || ::fcntl(::fileno(file), F_SETPIPE_SZ, bytes) >= 0) return;
  }
#else
  static_cast<void>(file);
#endif
}

}  // namespace tarvisk::cli

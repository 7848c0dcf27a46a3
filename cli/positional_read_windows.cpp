#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <io.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <thread>

#include "cli/positional_read.h"

namespace tarvisk::cli {
namespace {

HANDLE HandleOf(std::FILE* file) { return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file))); }

}  // namespace

bool CanReadAt(std::FILE* file) {
  const HANDLE handle = HandleOf(file);
  return handle != INVALID_HANDLE_VALUE && GetFileType(handle) == FILE_TYPE_DISK;
}

// A read with an offset in OVERLAPPED, on a handle opened for plain reading, is a synchronous read
// at that offset.
bool ReadAt(std::FILE* file, std::uint64_t offset, char* buffer, std::size_t size, std::size_t& got) {
  const HANDLE handle = HandleOf(file);
  got = 0;
  while (got < size) {
    OVERLAPPED at{};
    const std::uint64_t position = offset + got;
    at.Offset = static_cast<DWORD>(position & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(position >> 32);
    const auto wanted = static_cast<DWORD>(std::min<std::size_t>(size - got, std::size_t{1} << 30));
    DWORD count = 0;
    if (!ReadFile(handle, buffer + got, wanted, &count, &at)) {
      if (GetLastError() == ERROR_HANDLE_EOF) break;
      errno = EIO;
      return false;
    }
    if (count == 0) break;
    got += count;
  }
  return true;
}

// Through the stream, so that whatever standard output does for a console still happens.
bool WriteAll(std::FILE* file, const char* data, std::size_t size) {
  return std::fwrite(data, 1, size, file) == size;
}

std::optional<std::uint64_t> FileSize(std::FILE* file) {
  struct _stati64 info {};
  if (_fstati64(_fileno(file), &info) != 0 || (info.st_mode & _S_IFMT) != _S_IFREG) return std::nullopt;
  return static_cast<std::uint64_t>(info.st_size);
}

std::optional<std::uint64_t> StreamPosition(std::FILE* file) {
  const __int64 position = _ftelli64(file);
  if (position < 0) return std::nullopt;
  return static_cast<std::uint64_t>(position);
}

void SetStreamPosition(std::FILE* file, std::uint64_t position) {
  _fseeki64(file, static_cast<__int64>(position), SEEK_SET);
}

unsigned UsableProcessors() {
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0) {
    unsigned count = 0;
    for (; process != 0; process &= process - 1) ++count;
    return count;
  }
  return std::max(1u, std::thread::hardware_concurrency());
}

// A Windows pipe's buffer is fixed when it is made.
void EnlargePipeBuffer(std::FILE*) {}

}  // namespace tarvisk::cli

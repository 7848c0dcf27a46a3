#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <io.h>

#include <algorithm>
#include <cerrno>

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

}  // namespace tarvisk::cli

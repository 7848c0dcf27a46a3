#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "cli/positional_read.h"

namespace tarvisk::cli {

bool CanReadAt(std::FILE* file) {
  struct stat info;
  return ::fstat(::fileno(file), &info) == 0 && S_ISREG(info.st_mode);
}

bool ReadAt(std::FILE* file, std::uint64_t offset, char* buffer, std::size_t size, std::size_t& got) {
  got = 0;
  while (got < size) {
    const ssize_t count = ::pread(::fileno(file), buffer + got, size - got, static_cast<off_t>(offset + got));
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return false;
    if (count == 0) break;
    got += static_cast<std::size_t>(count);
  }
  return true;
}

}  // namespace tarvisk::cli

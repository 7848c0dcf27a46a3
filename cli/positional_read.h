// Reading a regular file at any offset, so that several converting threads read their own pieces
// of one input side by side. The POSIX and Windows forms live in positional_read_posix.cpp and
// positional_read_windows.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace tarvisk::cli {

// True when `file` is a regular file that can be read at any offset (not a pipe or a terminal).
bool CanReadAt(std::FILE* file);

// Reads up to `size` bytes at `offset` without moving the stream; `got` is fewer only at the end.
// False (errno set) on failure.
bool ReadAt(std::FILE* file, std::uint64_t offset, char* buffer, std::size_t size, std::size_t& got);

}  // namespace tarvisk::cli

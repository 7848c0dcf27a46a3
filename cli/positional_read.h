// What the converter needs of the streams it reads and writes beyond stdio: reading a regular file
// at any offset, so that several converting threads read their own pieces of one input side by
// side; the file's size and the stream's position, so that a file is read as it was when the
// conversion began; and a pipe's buffer. The POSIX and Windows forms live in
// positional_read_posix.cpp and positional_read_windows.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>

namespace tarvisk::cli {

// True when `file` is a regular file that can be read at any offset (not a pipe or a terminal).
bool CanReadAt(std::FILE* file);

// Reads up to `size` bytes at `offset` without moving the stream; `got` is fewer only at the end.
// False (errno set) on failure, `got` then saying how many bytes came before it.
bool ReadAt(std::FILE* file, std::uint64_t offset, char* buffer, std::size_t size, std::size_t& got);

// The size of the regular file `file` now; nothing for anything else.
std::optional<std::uint64_t> FileSize(std::FILE* file);

// Where the next read of the stream starts (what was read through it so far counted), and setting
// it, for a regular file only.
std::optional<std::uint64_t> StreamPosition(std::FILE* file);
void SetStreamPosition(std::FILE* file, std::uint64_t position);

// Writes the whole block, past the stream's own buffer where the system allows (a block is large
// already: copying it there and cutting it into its size only costs). The stream is flushed of
// anything else first. False (errno set) on failure.
bool WriteAll(std::FILE* file, const char* data, std::size_t size);

// The processors this process may run on (its affinity mask, where the system has one), at least 1.
unsigned UsableProcessors();

// A pipe gets the largest buffer the system allows an unprivileged program: with the default 64 KiB
// one, every write of a slice waits for the reader many times over. Anything else is left alone.
void EnlargePipeBuffer(std::FILE* file);

}  // namespace tarvisk::cli

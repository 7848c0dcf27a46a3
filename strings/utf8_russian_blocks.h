// The common case of reading UTF-8 into Windows-1251, sixteen bytes at a time: blocks that hold only
// ASCII and the two-byte forms of А-я (D0 90-BF, D1 80-8F). Everything else is left to the general
// reader, which calls this again after it.
#pragma once

#include <cstddef>

namespace tarvisk {

// Converts whole blocks from the start of `src` while each holds only such characters, never
// ending inside a character, and stops at the first block that holds anything else (or when
// fewer than 16 bytes are left). Returns the bytes used; `dst` advances by the bytes written,
// which are never more. `dst` has room for 16 bytes more than `src`'s bytes used.
std::size_t ReadRussianUtf8Blocks(const unsigned char* src, std::size_t size, char*& dst);

// Whether the vector form runs on this processor; otherwise ReadRussianUtf8Blocks does nothing and
// returns 0.
bool RussianUtf8BlocksAvailable();

}  // namespace tarvisk

// Whole-file reading and all-or-nothing writing, by wide path.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tarvisk::app {

enum class ReadStatus {
  Ok,
  CannotOpen,   // missing, a folder, no access, or locked by another program
  TooLarge,     // more than kMaxFileBytes
  OutOfMemory,  // fits the limit, but not into memory
  ReadFailed,   // the system reported an error part-way
};

// The largest file loaded: a signed 32-bit byte count.
constexpr std::uint64_t kMaxFileBytes = 0x7FFFFFFF;

struct FileContents {
  ReadStatus status = ReadStatus::CannotOpen;
  std::string bytes;  // what the file holds; when it shrinks while being read, what it still held
};

// Opens an existing file that other programs may read meanwhile, and reads all of it.
FileContents ReadWholeFile(const std::filesystem::path& path);

// What a save came to: written, or the system's error code that says why not.
struct WriteOutcome {
  bool saved = false;
  std::uint32_t systemError = 0;  // as GetLastError gave it; 0 when saved
  explicit operator bool() const { return saved; }
};

// Writes `bytes` to a new file beside `target`, flushes it, then puts it in place of `target`, which
// keeps its attributes and security settings; a link is followed and its target replaced. On failure
// the old file is left exactly as it was and the new one is removed. A file with several names (each
// must see the new text), or one in a folder where no new file may be made, is written over in place
// instead, and only once the whole text is ready. The new file is named "~tarvisk-N-N.tmp"; such files
// left in that folder by saves that never ended (a killed program) are removed once a day old.
WriteOutcome WriteFileReplacing(const std::filesystem::path& target, std::string_view bytes);

// The size of a file by its name; nothing for a missing file or a folder.
std::optional<std::uint64_t> FileSizeByName(const std::filesystem::path& path);

}  // namespace tarvisk::app

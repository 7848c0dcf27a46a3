// Reading whole input files, with a bound, so that an endless or huge one (a device, a wrong name)
// is refused instead of filling the memory.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace tarvisk::cli {

// The most read from a .charset file: a table is 256 short lines, so this is generous.
constexpr std::size_t kCharsetFileLimit = 4u << 20;

// The whole file into `bytes`; on failure the system's reason, or a note that the file holds more
// than `limit` bytes (then nothing more than that has been read).
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string& bytes,
                                         std::size_t limit);

// A byte count for messages: "4 MiB", "64 KiB", "100 bytes".
std::string SizeText(std::size_t bytes);

}  // namespace tarvisk::cli

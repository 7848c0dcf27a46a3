/*
 * Reads a file in chunks of up to 64 KiB into the caller's string, gives up once the total would
 * pass the limit, and words that limit for the message with the size formatter at the end.
 */
#include "cli/file_io.h"

#include <array>
#include <cerrno>
#include <cstring>

#include "cli/failure.h"
#include "cli/platform_io.h"

namespace tarvisk::cli {

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string& bytes,
                                         std::size_t limit) {
  std::FILE* file = OpenForReading(path);
  if (file == nullptr) return std::strerror(errno);
  bytes.clear();
  std::array<char, 64 * 1024> buffer;
  std::size_t count = 0;
  bool tooLarge = false;
  while (!tooLarge && (count = std::fread(buffer.data(), 1, buffer.size(), file)) > 0) {
    // The chunk that would cross the limit is never appended, so a file of exactly `limit` bytes
    // still passes.
    tooLarge = bytes.size() + count > limit;
    if (!tooLarge) bytes.append(buffer.data(), count);
  }
  const bool failed = std::ferror(file) != 0;
  // Taken before fclose, which may itself change errno.
  const std::string reason = failed ? std::strerror(errno) : std::string();
  std::fclose(file);
  if (tooLarge) {
    bytes.clear();
    return Message("it holds more than ", SizeText(limit), ", the most read from such a file");
  }
  if (failed) return reason;
  return std::nullopt;
}

std::string SizeText(std::size_t bytes) {
  // Only exact multiples get the larger unit: 4194304 gives "4 MiB", but 1536 stays "1536 bytes".
  if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return Message(std::to_string(bytes >> 20), " MiB");
  if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return Message(std::to_string(bytes >> 10), " KiB");
  return Message(std::to_string(bytes), " bytes");
}

}  // namespace tarvisk::cli

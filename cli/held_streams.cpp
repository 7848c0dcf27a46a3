/*
 * Opens each stream input once, reads its start ahead and keeps both in a map keyed by path until
 * a conversion asks for them. Hold has to run before Take or Find, which give nullptr for a path
 * it never stored; the pointers they return stay valid while the object lives, as map nodes do not
 * move.
 */
#include "cli/held_streams.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include "cli/platform_io.h"

namespace tarvisk::cli {

HeldStreams::~HeldStreams() {
  for (auto& [input, held] : held_) {
    // Standard input was not opened here, so it is left open.
    if (input != "-" && held.stream != nullptr) std::fclose(held.stream);
  }
}

std::optional<std::string> HeldStreams::Hold(const std::filesystem::path& input, std::size_t limit) {
  if (held_.count(input) != 0) return std::nullopt;
  std::FILE* stream = input == "-" ? BinaryStandardInput() : OpenForReading(input);
  if (stream == nullptr) return std::strerror(errno);
  HeldStream& held = held_[input];
  held.stream = stream;
  held.head.resize(limit);
  const std::size_t count = std::fread(held.head.data(), 1, limit, stream);
  held.head.resize(count);
  if (std::ferror(stream) != 0) return std::strerror(errno);
  // A short read means the end, errors being ruled out above; an input of exactly `limit` bytes
  // still counts as not ended.
  held.ended = count < limit;
  return std::nullopt;
}

HeldStream* HeldStreams::Take(const std::filesystem::path& input) {
  const auto found = held_.find(input);
  if (found == held_.end()) return nullptr;
  HeldStream& held = found->second;
  if (held.taken) held.head.clear();
  held.taken = true;
  return &held;
}

const HeldStream* HeldStreams::Find(const std::filesystem::path& input) const {
  const auto found = held_.find(input);
  return found == held_.end() ? nullptr : &found->second;
}

bool IsStreamInput(const std::filesystem::path& input) {
  if (input == "-") return true;
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(input, error);
  return !error && status.type() != std::filesystem::file_type::regular &&
         status.type() != std::filesystem::file_type::directory;
}

}  // namespace tarvisk::cli

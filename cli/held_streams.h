// Inputs that can be read only once (standard input, a pipe, a device) whose start was read ahead to
// choose a table: the conversion then takes that start from here and the rest from the stream, so
// that nothing is read twice, spooled to disk, or lost.
#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace tarvisk::cli {

// How much of such an input is read ahead and judged.
constexpr std::size_t kStreamHeadLimit = 1u << 20;

struct HeldStream {
  std::FILE* stream = nullptr;
  std::string head;    // the bytes read ahead, still to be converted
  bool ended = false;  // the head is the whole input
  bool taken = false;  // the head has been handed to a conversion already
};

class HeldStreams {
 public:
  HeldStreams() = default;
  ~HeldStreams();
  HeldStreams(const HeldStreams&) = delete;
  HeldStreams& operator=(const HeldStreams&) = delete;

  // Opens `input` ("-": standard input) and reads up to `limit` bytes of it; the system's reason on
  // failure. An input held already is kept as it is.
  std::optional<std::string> Hold(const std::filesystem::path& input, std::size_t limit);
  // The held input, whose head is handed out only once (a second mention reads on from the stream);
  // nullptr for an input not held.
  HeldStream* Take(const std::filesystem::path& input);
  const HeldStream* Find(const std::filesystem::path& input) const;

 private:
  std::map<std::filesystem::path, HeldStream> held_;
};

// True for a name that must be read as a stream: standard input, or anything but a plain file.
bool IsStreamInput(const std::filesystem::path& input);

}  // namespace tarvisk::cli

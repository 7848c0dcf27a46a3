// How the converter reports what went wrong: one line for standard error and the exit code.
#pragma once

#include <string>
#include <string_view>

namespace tarvisk::cli {

constexpr int kExitSuccess = 0;
constexpr int kExitInputOutput = 1;  // a file that cannot be read or written
constexpr int kExitUsage = 2;        // a command line that cannot be used

struct Failure {
  int exitCode = kExitInputOutput;
  std::string message;  // one line, no line end
};

// A message joined from its parts in one buffer (also sidesteps GCC 12's false -Wrestrict alarm on
// "literal" + std::string).
template <typename... Parts>
std::string Message(const Parts&... parts) {
  std::string text;
  (text.append(std::string_view(parts)), ...);
  return text;
}

}  // namespace tarvisk::cli

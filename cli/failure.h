// How the converter reports what went wrong: one line for standard error and the exit code.
#pragma once

#include <string>

namespace tarvisk::cli {

constexpr int kExitSuccess = 0;
constexpr int kExitInputOutput = 1;  // a file that cannot be read or written
constexpr int kExitUsage = 2;        // a command line that cannot be used

struct Failure {
  int exitCode = kExitInputOutput;
  std::string message;  // one line, no line end
};

}  // namespace tarvisk::cli

// The converter's end-to-end tests run the built tarvisk-cli in a scratch folder made afresh for
// each test, with standard input, output and error held in files so that every byte can be compared.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace tarvisk {

// The whole file, or nothing when it cannot be read.
std::string ReadFile(const std::filesystem::path& name);
void WriteFile(const std::filesystem::path& name, std::string_view bytes);

struct RunResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// A run with its inputs and outputs named and its costs bounded, for inputs that may never end: a
// fault then ends in a failed test, not in a machine out of memory or disk.
struct RunBounds {
  std::filesystem::path standardInput;   // empty: nothing
  std::filesystem::path standardOutput;  // empty: read back into RunResult::out
  std::size_t memoryMegabytes = 1024;    // address space, or resident size under AddressSanitizer
  std::size_t fileMegabytes = 256;       // the largest file it may write; writing more fails (EFBIG)
  int seconds = 60;                      // then it is killed and the run reported as timed out
  std::function<void(pid_t)> whileRunning;  // called once the program has started
  uid_t user = 0;  // when not 0 and the tests run as root, the program runs as this user (and group)
};

class CliRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A file in the test's working folder.
  std::filesystem::path Work(const std::string& name) const;

  // Runs the converter in the working folder with `input` on standard input. Standard output goes
  // to `standardOutput` when one is named, and is then left there rather than read back.
  RunResult Run(const std::vector<std::string>& arguments, std::string_view input = {},
                const std::filesystem::path& standardOutput = {});

  // Runs the converter in the working folder within `bounds`; exitCode is 128 + the signal for a
  // program that a signal ended, and -1 for one that ran out of time.
  RunResult RunBounded(const std::vector<std::string>& arguments, const RunBounds& bounds);

  // Runs a shell command line (/bin/sh -c) in the working folder, with the built tarvisk-cli first
  // on PATH, so that a command can be run as a user would type it.
  RunResult RunShell(const std::string& command);

  // The names in the working folder, to see that no temporary file was left behind.
  std::vector<std::string> WorkNames() const;

 private:
  std::filesystem::path dir_;
};

}  // namespace tarvisk

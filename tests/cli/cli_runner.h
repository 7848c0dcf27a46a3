// The converter's end-to-end tests run the built tarvisk-cli in a scratch folder made afresh for
// each test, with standard input, output and error held in files so that every byte can be compared.
#pragma once

#include <filesystem>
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

  // The names in the working folder, to see that no temporary file was left behind.
  std::vector<std::string> WorkNames() const;

 private:
  std::filesystem::path dir_;
};

}  // namespace tarvisk

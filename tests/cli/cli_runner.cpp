#include "tests/cli/cli_runner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

extern char** environ;

namespace tarvisk {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& name) {
  std::ifstream file(name, std::ios::binary);
  std::error_code error;
  std::string bytes(static_cast<std::size_t>(fs::file_size(name, error)), '\0');
  if (error) return {};
  file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

void WriteFile(const fs::path& name, std::string_view bytes) {
  std::ofstream file(name, std::ios::binary);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void CliRunnerTest::SetUp() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  std::replace(name.begin(), name.end(), '/', '_');
  dir_ = fs::temp_directory_path() / ("tarvisk-cli-test-" + std::to_string(::getpid())) / name;
  fs::remove_all(dir_);
  fs::create_directories(dir_ / "work");
}

void CliRunnerTest::TearDown() { fs::remove_all(dir_.parent_path()); }

fs::path CliRunnerTest::Work(const std::string& name) const { return dir_ / "work" / name; }

RunResult CliRunnerTest::Run(const std::vector<std::string>& arguments, std::string_view input,
                             const fs::path& standardOutput) {
  WriteFile(dir_ / "stdin", input);
  const fs::path outPath = standardOutput.empty() ? dir_ / "stdout" : standardOutput;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, (dir_ / "stdin").c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, (dir_ / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addchdir_np(&actions, (dir_ / "work").c_str());
  std::vector<std::string> words = {TARVISK_CLI_PATH};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  RunResult result;
  if (posix_spawn(&child, TARVISK_CLI_PATH, &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    ::waitpid(child, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  if (standardOutput.empty()) result.out = ReadFile(dir_ / "stdout");
  result.err = ReadFile(dir_ / "stderr");
  return result;
}

std::vector<std::string> CliRunnerTest::WorkNames() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir_ / "work")) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace tarvisk

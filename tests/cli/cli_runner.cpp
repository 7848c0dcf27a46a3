/*
 * Starts the program at TARVISK_CLI_PATH as a child process and turns what it did into a
 * RunResult. SetUp makes a folder for the current test with a work folder inside; the child starts
 * in work, while its captured streams and the shell script lie beside it, where WorkNames does not
 * see them. Run waits as long as the program takes, RunBounded sets limits between fork and exec,
 * and RunShell hands a command line to /bin/sh. The runs of a test share the same stdout and
 * stderr files, so the texts are read back before each call returns.
 */
#include "tests/cli/cli_runner.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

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

// Opening for output truncates, so nothing of a longer old file remains. The folder must exist
// already: ofstream creates a file but no folders.
void WriteFile(const fs::path& name, std::string_view bytes) {
  std::ofstream file(name, std::ios::binary);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void CliRunnerTest::SetUp() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  // Parameterised tests have slashes in their names, which would turn one folder name into several
  // nested ones.
  std::replace(name.begin(), name.end(), '/', '_');
  // The process id keeps test programs that run at the same time apart: process 1234 works in
  // tarvisk-cli-test-1234/CliTest.SomeName.
  dir_ = fs::temp_directory_path() / ("tarvisk-cli-test-" + std::to_string(::getpid())) / name;
  // Process ids come round again, so a killed run may have left files here that WorkNames would
  // list.
  fs::remove_all(dir_);
  fs::create_directories(dir_ / "work");
  // What the converter writes for people follows the locale: every test starts in a UTF-8 one.
  ::setenv("LC_ALL", "C.UTF-8", 1);
}

// Removes the folder of the whole process, one level above dir_; this relies on the tests of one
// process running one after another.
void CliRunnerTest::TearDown() { fs::remove_all(dir_.parent_path()); }

fs::path CliRunnerTest::Work(const std::string& name) const { return dir_ / "work" / name; }

RunResult CliRunnerTest::Run(const std::vector<std::string>& arguments, std::string_view input,
                             const fs::path& standardOutput) {
  // With files in place of pipes, a large input and a large output cannot block each other.
  WriteFile(dir_ / "stdin", input);
  const fs::path outPath = standardOutput.empty() ? dir_ / "stdout" : standardOutput;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child carries these actions out in the order added. The files are opened before the change
  // of folder, so a relative standardOutput is taken from the test's own folder, not from work.
  posix_spawn_file_actions_addopen(&actions, 0, (dir_ / "stdin").c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, (dir_ / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addchdir_np(&actions, (dir_ / "work").c_str());
  std::vector<std::string> words = {TARVISK_CLI_PATH};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // argv points into the strings of words, so words must stay unchanged until the child has
  // started.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  RunResult result;
  // When the program cannot be started, exitCode keeps its -1, which no finished program yields.
  if (posix_spawn(&child, TARVISK_CLI_PATH, &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    ::waitpid(child, &status, 0);
    // The shell's convention: a program ended by SIGSEGV (11) gives 139.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  if (standardOutput.empty()) result.out = ReadFile(dir_ / "stdout");
  result.err = ReadFile(dir_ / "stderr");
  return result;
}

namespace {

// In the child between fork and exec: only plain system calls.
[[noreturn]] void StartBounded(const std::vector<char*>& argv, const char* input, const char* output,
                               const char* error, const char* folder, const RunBounds& bounds) {
  // Files and folder are opened with the test's own rights, before the switch of user below. On
  // failure _exit is used, because exit would flush the buffers copied from the test program a
  // second time.
  const int in = ::open(input, O_RDONLY);
  const int out = ::open(output, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int err = ::open(error, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 ||
      ::chdir(folder) != 0) {
    ::_exit(127);
  }
  // The group goes first: once setuid has given up root, setgid would be refused.
  if (bounds.user != 0 && ::geteuid() == 0 && (::setgid(bounds.user) != 0 || ::setuid(bounds.user) != 0)) {
    ::_exit(127);
  }
  const rlim_t megabyte = 1 << 20;
  // Limits survive exec and so bind the converter. The default of 256 megabytes comes to 268435456
  // bytes.
  const rlimit file{bounds.fileMegabytes * megabyte, bounds.fileMegabytes * megabyte};
  ::setrlimit(RLIMIT_FSIZE, &file);
  ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead of killing
  ::signal(SIGPIPE, SIG_DFL);  // the test may ignore it for itself
#ifdef TARVISK_CLI_SANITIZED
  // AddressSanitizer reserves far more address space than any limit allows; it watches the resident
  // size itself instead.
  static char options[64];
  std::snprintf(options, sizeof options, "hard_rss_limit_mb=%zu", bounds.memoryMegabytes);
  ::setenv("ASAN_OPTIONS", options, 1);
#else
  const rlimit memory{bounds.memoryMegabytes * megabyte, bounds.memoryMegabytes * megabyte};
  ::setrlimit(RLIMIT_AS, &memory);
#endif
  ::execv(argv[0], argv.data());
  ::_exit(127);
}

}  // namespace

RunResult CliRunnerTest::RunBounded(const std::vector<std::string>& arguments, const RunBounds& bounds) {
  const fs::path input = bounds.standardInput.empty() ? dir_ / "stdin" : bounds.standardInput;
  if (bounds.standardInput.empty()) WriteFile(input, "");
  const fs::path output = bounds.standardOutput.empty() ? dir_ / "stdout" : bounds.standardOutput;
  const fs::path error = dir_ / "stderr";
  // Paths and arguments are built before the fork, so the child is handed finished pointers.
  const fs::path folder = dir_ / "work";
  std::vector<std::string> words = {TARVISK_CLI_PATH};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  RunResult result;
  const pid_t child = ::fork();
  if (child == 0) StartBounded(argv, input.c_str(), output.c_str(), error.c_str(), folder.c_str(), bounds);
  if (child < 0) return result;
  // The child may not have reached exec yet when the callback gets its id. The deadline is set
  // after the callback returns, so its time is not charged to the program.
  if (bounds.whileRunning) bounds.whileRunning(child);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(bounds.seconds);
  int status = 0;
  while (::waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      // Marks the timeout, so exitCode stays -1 instead of the 137 that SIGKILL would give. What
      // was written until then is still read back.
      status = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (status != -1) result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (bounds.standardOutput.empty()) result.out = ReadFile(output);
  result.err = ReadFile(error);
  return result;
}

RunResult CliRunnerTest::RunShell(const std::string& command) {
  const std::string path = fs::path(TARVISK_CLI_PATH).parent_path().string() + ":" + ::getenv("PATH");
  ::setenv("PATH", path.c_str(), 1);
  // As a script file the command reaches sh exactly as written, without another layer of quoting.
  WriteFile(dir_ / "command.sh", command + "\n");
  // Lends its time limit alone; the memory and file limits are not set for the shell.
  RunBounds bounds;
  bounds.seconds = 60;
  RunResult result;
  const pid_t child = ::fork();
  if (child == 0) {
    const int out = ::open((dir_ / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open((dir_ / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int in = ::open("/dev/null", O_RDONLY);
    if (out < 0 || err < 0 || in < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 ||
        ::chdir((dir_ / "work").c_str()) != 0) {
      ::_exit(127);
    }
    ::execl("/bin/sh", "sh", (dir_ / "command.sh").c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(bounds.seconds);
  while (::waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      // Unlike in RunBounded, a timeout here returns both texts empty.
      return result;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = ReadFile(dir_ / "stdout");
  result.err = ReadFile(dir_ / "stderr");
  return result;
}

std::vector<std::string> CliRunnerTest::WorkNames() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir_ / "work")) names.push_back(entry.path().filename());
  // The iterator promises no order; sorted names can be compared with a literal list.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace tarvisk

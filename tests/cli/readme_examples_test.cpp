// Every tarvisk-cli command the README shows, run as written on small files: the README's indented
// example lines and its `tarvisk-cli ...` code spans, and the examples of --help. A span with a word
// in capitals (NAME, FILE) names a form, not a command, and is left out.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/cli/cli_runner.h"
#include "tests/core/shipped_cases.h"

namespace tarvisk {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;

std::vector<std::string> ReadmeLines() {
  std::ifstream file(TARVISK_README_PATH);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

bool HasPlaceholder(const std::string& command) {
  std::istringstream words(command);
  for (std::string word; words >> word;) {
    const bool capitals = word.size() > 1 && std::all_of(word.begin(), word.end(), [](unsigned char c) {
                            return std::isupper(c) || c == '.';
                          });
    if (capitals) return true;
  }
  return false;
}

// Indented lines and code spans that start with "tarvisk-cli ", and the lines of --help's examples.
std::vector<std::string> ExampleCommands(const std::vector<std::string>& lines) {
  std::vector<std::string> commands;
  std::string prose;
  for (const std::string& line : lines) {
    if (line.rfind("    tarvisk-cli ", 0) == 0 || line.rfind("  tarvisk-cli ", 0) == 0) {
      commands.push_back(line.substr(line.find("tarvisk-cli")));
    } else {
      prose += line + " ";  // a code span may run over a line end
    }
  }
  for (std::size_t at = 0; (at = prose.find("`tarvisk-cli ", at)) != std::string::npos;) {
    const std::size_t end = prose.find('`', at + 1);
    const std::string span = prose.substr(at + 1, end - at - 1);
    if (!HasPlaceholder(span)) commands.push_back(span);
    at = end + 1;
  }
  return commands;
}

class ReadmeExamplesTest : public CliRunnerTest {
 protected:
  // Small files for every name an example uses: broken text where a repair is shown, right text
  // elsewhere, a pair of one length for --learn.
  void WriteFixtures() {
    const std::string koi8 = Bytes(testing::kSentenceCases[0].broken);
    const std::string right = Bytes(testing::kSentence);
    for (const char* name : {"typed.txt", "набрано.txt"}) WriteFile(Work(name), "Ghbdtn? vbh!\r\n");
    for (const char* name : {"letter.txt", "mystery.txt", "mail.txt", "файл.txt", "broken.txt"}) {
      WriteFile(Work(name), koi8);
    }
    WriteFile(Work("in.txt"), right);
    WriteFile(Work("correct.txt"), right);
    // UTF-8 shown by a CP866 console and saved as UTF-8.
    WriteFile(Work("console.log"), "╨Я╤А╨╕╨▓╨╡╤В, ╨╝╨╕╤А!\r\n");
    WriteFile(Work("page.html"), "<p>" + std::string(testing::kSentenceCases[0].broken) + "</p>\n");
  }

  void RunExample(const std::string& command) {
    SCOPED_TRACE(command);
    for (const auto& entry : fs::directory_iterator(Work(""))) fs::remove_all(entry.path());
    WriteFixtures();
    const RunResult result = RunShell(command);
    // --check answers in its exit status: 1 is "needs a repair", not a failure.
    const bool check = command.find("--check") != std::string::npos;
    EXPECT_TRUE(result.exitCode == 0 || (check && result.exitCode == 1)) << result.exitCode << "\n" << result.err;
    if (command.find(" -o ") == std::string::npos && command.find("--out-dir") == std::string::npos &&
        command.find("--save-table") == std::string::npos) {
      EXPECT_FALSE(result.out.empty()) << result.err;
    }
  }
};

TEST_F(ReadmeExamplesTest, EveryReadmeCommandSucceeds) {
  const std::vector<std::string> commands = ExampleCommands(ReadmeLines());
  ASSERT_FALSE(commands.empty()) << "no examples found in " << TARVISK_README_PATH;
  for (const std::string& command : commands) RunExample(command);
}

TEST_F(ReadmeExamplesTest, EveryHelpExampleSucceeds) {
  const RunResult help = Run({"--help"});
  std::vector<std::string> lines;
  std::istringstream stream(help.out.substr(help.out.find("Examples:")));
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  std::vector<std::string> commands;
  for (const std::string& line : lines) {
    if (line.rfind("  tarvisk-cli ", 0) == 0) commands.push_back(line.substr(2));
  }
  ASSERT_FALSE(commands.empty()) << help.out;
  for (const std::string& command : commands) RunExample(command);
}

// The manual page and the bash completion name every option --help lists.
TEST_F(ReadmeExamplesTest, ManualPageAndCompletionNameEveryOption) {
  std::string manual = ReadFile(TARVISK_MANUAL_PATH);
  // roff writes a dash that must stay one as "\-".
  for (std::size_t at; (at = manual.find("\\-")) != std::string::npos;) manual.erase(at, 1);
  const std::string completion = ReadFile(TARVISK_COMPLETION_PATH);
  ASSERT_FALSE(manual.empty());
  ASSERT_FALSE(completion.empty());
  std::istringstream help(Run({"--help"}).out);
  for (std::string line; std::getline(help, line);) {
    const std::size_t at = line.find("--");
    if (line.rfind("  -", 0) != 0 || at == std::string::npos) continue;
    const std::string option = line.substr(at, line.find_first_of(" =", at) - at);
    EXPECT_NE(manual.find("\\fB" + option + "\\fR"), std::string::npos) << option;
    EXPECT_NE(completion.find(option), std::string::npos) << option;
  }
}

}  // namespace
}  // namespace tarvisk

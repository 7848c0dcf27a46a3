// tarvisk-cli as a command among others in a shell: --version and --list, character set names as
// people type them, getopt's attached short values, a UTF-8 byte-order mark, and --guess and --check
// on several inputs in the forms a script reads.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "strings/cp1251.h"
#include "tests/cli/cli_runner.h"
#include "tests/core/shipped_cases.h"

namespace tarvisk {
namespace {

using testing::Bytes;

class ConventionsTest : public CliRunnerTest {};

TEST_F(ConventionsTest, VersionIsOneLine) {
  for (const char* option : {"--version", "-V"}) {
    const RunResult result = Run({option});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "tarvisk-cli " TARVISK_VERSION "\n");
    EXPECT_EQ(result.err, "");
  }
}

// Every line is kind TAB name TAB ...; a script takes the names with grep and cut.
TEST_F(ConventionsTest, ListNamesEveryPresetTableReadingAndCharacterSet) {
  const RunResult result = Run({"--list"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  for (const std::string line : {"preset\tplain\t", "preset\tphonetic-lower\t", "preset\tbest\t",
                                 "table\tkoi8r-shown-as-cp1251\tKOI8-R shown as Windows-1251\tKOI8-R, показанный как Windows-1251\n",
                                 "table\tjcuken-typed-as-qwerty\tTyped with the Latin keyboard layout on\tНабрано в латинской раскладке\n",
                                 "reading\tutf8-twice\t", "encoding\tutf8\tUTF-8\t--from, --to\t",
                                 "encoding\tcp866\tDOS (CP866)\tby name only\tibm866 866"}) {
    EXPECT_NE(result.out.find(line), std::string::npos) << line << "\n" << result.out;
  }
  std::size_t start = 0;
  while (start < result.out.size()) {
    const std::size_t end = result.out.find('\n', start);
    const std::string line = result.out.substr(start, end - start);
    EXPECT_NE(line.find('\t'), std::string::npos) << line;
    start = end + 1;
  }
}

// A folder of one's own has no index of names: its tables are listed by file name all the same.
TEST_F(ConventionsTest, ListNamesTheTablesOfAFolderWithoutAnIndex) {
  std::filesystem::create_directory(Work("mine"));
  WriteFile(Work("mine/b.charset"), "065=B\r\n");
  WriteFile(Work("mine/a.CHARSET.txt"), "not a table");
  WriteFile(Work("mine/a.charset"), "066=A\r\n");
  const RunResult result = Run({"--charsets", "mine", "--list"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.out.find("table\ta\t\t\ntable\tb\t\t\n"), std::string::npos) << result.out;
  EXPECT_EQ(result.out.find("a.CHARSET"), std::string::npos) << result.out;
}

TEST_F(ConventionsTest, CharacterSetNamesAreTakenAsPeopleTypeThem) {
  WriteFile(Work("in.txt"), "\xCF\xF0\xE8");  // "При" in Windows-1251
  for (const std::string name : {"utf8", "UTF-8", "utf-8", "Utf_8", "65001", "CP65001"}) {
    const RunResult result = Run({"--to", name, "in.txt"});
    EXPECT_EQ(result.exitCode, 0) << name << " " << result.err;
    EXPECT_EQ(result.out, "При") << name;
  }
  for (const std::string name : {"cp1251", "CP1251", "windows-1251", "Windows1251", "WIN-1251", "1251"}) {
    const RunResult result = Run({"--from", "utf-8", "--to", name}, "При");
    EXPECT_EQ(result.exitCode, 0) << name << " " << result.err;
    EXPECT_EQ(result.out, "\xCF\xF0\xE8") << name;
  }
  // Known, but not a set the converter reads or writes: the message says what does.
  for (const std::string name : {"koi8-r", "KOI8R", "ibm866", "cp866", "latin1"}) {
    const RunResult result = Run({"--from", name, "in.txt"});
    EXPECT_EQ(result.exitCode, 2) << name;
    EXPECT_NE(result.err.find("--table"), std::string::npos) << result.err;
  }
  EXPECT_EQ(Run({"--to", "ebcdic", "in.txt"}).exitCode, 2);
}

TEST_F(ConventionsTest, ShortOptionsTakeTheirValueInTheSameWord) {
  WriteFile(Work("in.txt"), "abc");
  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
    std::string file;  // where the result went, "" for standard output
  };
  const std::vector<Case> cases = {
      {{"-tphonetic", "-j4", "-w2", "in.txt"}, 0, ""},
      {{"-t", "phonetic", "-j", "4", "-w", "2", "in.txt"}, 0, ""},
      {{"-tphonetic", "-w2", "-oout.txt", "in.txt"}, 0, "out.txt"},
      {{"-tphonetic", "-w2", "--output=out.txt", "in.txt"}, 0, "out.txt"},
      {{"-j0", "in.txt"}, 2, ""},
      {{"-hx"}, 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    std::filesystem::remove(Work("out.txt"));
    const RunResult result = Run(c.arguments);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
    if (c.exitCode != 0) continue;
    EXPECT_EQ(c.file.empty() ? result.out : ReadFile(Work(c.file)), "\xC0\xC1\r\n\xD6\r\n");
  }
}

// An editor's "UTF-8 with BOM": the mark is no text; a UTF-8 result gets it back.
TEST_F(ConventionsTest, AByteOrderMarkIsReadAndDropped) {
  const std::string mark = "\xEF\xBB\xBF";
  struct Case {
    std::vector<std::string> arguments;
    std::string input;
    std::string out;
  };
  const std::vector<Case> cases = {
      {{"--from", "utf8", "--to", "cp1251"}, mark + "При", "\xCF\xF0\xE8"},
      {{"--from", "utf8"}, mark + "При", mark + "При"},
      {{"--from", "utf8"}, "При", "При"},
      {{"--from", "utf8", "--width", "2"}, mark + "При", mark + "Пр\r\nи\r\n"},
      {{"--from", "utf8", "--to", "cp1251"}, mark, ""},
      {{"--from", "utf8", "--to", "cp1251"}, "\xEF\xBB", "\xEF\xBB"},  // a cut mark is two bytes kept
      {{"--from", "utf8", "--to", "cp1251"}, "x" + mark, "x?"},          // not at the start: a character
      {{}, mark + "abc", mark + "abc"},                                   // Windows-1251: bytes as they are
      {{"--table", "best"}, mark + Bytes(testing::kSentence) /* not UTF-8 */, mark + Bytes(testing::kSentence)},
  };
  for (const Case& c : cases) {
    const RunResult result = Run(c.arguments, c.input);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, c.out) << c.input;
    if (c.input == mark + "При") {
      EXPECT_EQ(result.err, "");  // nothing lost, nothing to warn of
    }
  }
  // The guess reads the marked UTF-8 file as UTF-8 without a lost character.
  WriteFile(Work("marked.txt"), mark + testing::kSentence);
  const RunResult guess = Run({"--guess", "marked.txt"});
  EXPECT_EQ(guess.out.rfind("Reads right as UTF-8", 0), 0u) << guess.out;
  EXPECT_EQ(guess.out.find("no code in Windows-1251"), std::string::npos) << guess.out;
}

// --- --guess and --check on several inputs ---------------------------------------------------------

class GuessLinesTest : public CliRunnerTest {
 protected:
  void SetUp() override {
    CliRunnerTest::SetUp();
    WriteFile(Work("right.txt"), Bytes(testing::kSentence));
    WriteFile(Work("koi8.txt"), Bytes(testing::kSentenceCases[0].broken));
    WriteFile(Work("empty.txt"), "");
  }
};

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1) {
    parts.push_back(text.substr(start, end - start));
  }
  if (start < text.size() || separator != '\n') parts.push_back(text.substr(start));
  return parts;
}

// How sure the guess is belongs to the guess; the form around it is what is checked here.
std::string WithoutConfidence(const std::string& line) { return line.substr(0, line.rfind(" (")); }

TEST_F(GuessLinesTest, SeveralInputsGetOneLineEach) {
  const RunResult result = Run({"--guess", "right.txt", "koi8.txt", "empty.txt"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  const std::vector<std::string> lines = Split(result.out, '\n');
  ASSERT_EQ(lines.size(), 3u) << result.out;
  EXPECT_EQ(WithoutConfidence(lines[0]), "right.txt: reads right as it is");
  EXPECT_EQ(lines[1], "koi8.txt: koi8r-shown-as-cp1251.charset (almost certain)");
  EXPECT_EQ(lines[2], "empty.txt: empty");
}

TEST_F(GuessLinesTest, TabSeparatedLinesForScripts) {
  WriteFile(Work("tab\tname.txt"), Bytes(testing::kSentence));
  const RunResult result = Run({"--guess", "--tsv", "koi8.txt", "missing.txt", "empty.txt", "tab\tname.txt"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("'missing.txt'"), std::string::npos) << result.err;
  // input, status, the plan as --plan takes it; then how sure and the gain, which the guess decides.
  const std::vector<std::vector<std::string>> expected = {
      {"koi8.txt", "repair", "table:koi8r-shown-as-cp1251.charset", "almost-certain"},
      {"missing.txt", "error", "", ""},
      {"empty.txt", "empty", "none", ""},
      {"tab\\tname.txt", "reads-right", "none"},
  };
  const std::vector<std::string> lines = Split(result.out, '\n');
  ASSERT_EQ(lines.size(), expected.size()) << result.out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::vector<std::string> fields = Split(lines[i], '\t');
    ASSERT_EQ(fields.size(), 5u) << lines[i];
    for (std::size_t f = 0; f < expected[i].size(); ++f) EXPECT_EQ(fields[f], expected[i][f]) << lines[i];
  }
  EXPECT_GT(std::stod(Split(lines[0], '\t')[4]), 6.0) << lines[0];
  EXPECT_EQ(Split(lines[3], '\t')[4], "0.0") << lines[3];
}

// The plan a --tsv line names repairs the file when given to --plan: one guess, many files.
TEST_F(GuessLinesTest, ThePlanOfALineRepairsTheFile) {
  const std::string line = Run({"--check", "--tsv", "koi8.txt"}).out;
  const std::string plan = Split(line, '\t').at(2);
  const RunResult repaired = Run({"--plan", plan, "koi8.txt"});
  EXPECT_EQ(repaired.exitCode, 0) << repaired.err;
  EXPECT_EQ(repaired.out, Bytes(testing::kSentence));
}

// As black --check: the exit status answers the question, an error outweighing a repair.
TEST_F(GuessLinesTest, CheckAnswersInItsExitStatus) {
  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
  };
  const std::vector<Case> cases = {
      {{"--check", "right.txt"}, 0},
      {{"--check", "right.txt", "empty.txt"}, 0},
      {{"--check", "right.txt", "koi8.txt"}, 1},
      {{"--check", "koi8.txt", "missing.txt"}, 2},
      {{"--check", "--charsets", "nowhere", "right.txt"}, 2},
      {{"--check", "--tsv", "koi8.txt"}, 1},
      {{"--guess", "koi8.txt", "missing.txt"}, 1},
      {{"--guess", "koi8.txt", "right.txt"}, 0},
  };
  for (const Case& c : cases) {
    std::string trace;
    for (const std::string& word : c.arguments) trace += word + " ";
    SCOPED_TRACE(trace);
    const RunResult result = Run(c.arguments);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
  }
  const RunResult one = Run({"--check", "koi8.txt"});
  EXPECT_EQ(one.out, "koi8.txt: koi8r-shown-as-cp1251.charset (almost certain)\n");
  const RunResult standardInput = Run({"--check"}, Bytes(testing::kSentence));
  EXPECT_EQ(WithoutConfidence(standardInput.out), "standard input: reads right as it is");
}

}  // namespace
}  // namespace tarvisk

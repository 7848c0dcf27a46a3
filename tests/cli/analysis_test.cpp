// tarvisk-cli's --guess, --table best and --learn end to end: the built program runs on files in a
// scratch folder with the tables the build put beside it, and its output, messages, exit code and
// written files are checked.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "detect/learn.h"
#include "strings/cp1251.h"
#include "table/charset_file.h"
#include "tests/cli/cli_runner.h"
#include "tests/core/shipped_cases.h"

namespace tarvisk {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;
using testing::ShippedCase;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// The words of a line of --guess: rank, name (one word, or two joined by ", "), score, preview.
struct GuessLine {
  std::string name;
  double score = 0;
  std::string preview;
};

GuessLine ParseGuessLine(const std::string& line) {
  GuessLine parsed;
  std::size_t at = line.find(". ") + 2;
  std::size_t end = line.find("  ", at);
  parsed.name = line.substr(at, end - at);
  at = line.find_first_not_of(' ', end);
  end = line.find(' ', at);
  parsed.score = std::stod(line.substr(at, end - at));
  parsed.preview = end == std::string::npos ? "" : line.substr(end + 2);
  return parsed;
}

class AnalysisTest : public CliRunnerTest {};

// --- --guess -------------------------------------------------------------------------------------

class GuessCase : public AnalysisTest, public ::testing::WithParamInterface<ShippedCase> {};

TEST_P(GuessCase, NamesTheTableThatFixesTheSentenceFirst) {
  WriteFile(Work("broken.txt"), Bytes(GetParam().broken));
  const RunResult result = Run({"--guess", "broken.txt", "--utf8"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.err, "");
  const std::vector<std::string> lines = Lines(result.out);
  ASSERT_EQ(lines.size(), 3u) << result.out;
  const GuessLine best = ParseGuessLine(lines[0]);
  EXPECT_NE(best.name.find(GetParam().file), std::string::npos) << result.out;
  EXPECT_EQ(best.preview, GetParam().correct) << result.out;  // the preview is in the output encoding
  EXPECT_GT(best.score, ParseGuessLine(lines[1]).score) << result.out;
  EXPECT_GE(ParseGuessLine(lines[1]).score, ParseGuessLine(lines[2]).score) << result.out;
}

TEST_P(GuessCase, BestTableConvertsStandardInput) {
  const RunResult result = Run({"--table", "best"}, Bytes(GetParam().broken));
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, Bytes(GetParam().correct));
  EXPECT_NE(result.err.find(GetParam().file), std::string::npos) << result.err;  // says which it took
  EXPECT_EQ(WorkNames(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Shipped, GuessCase, ::testing::ValuesIn(testing::kSentenceCases));

TEST_F(AnalysisTest, GuessReadsStandardInputAndWritesWindows1251ByDefault) {
  const RunResult result = Run({"--guess"}, Bytes(testing::kSentenceCases[0].broken));
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const GuessLine best = ParseGuessLine(Lines(result.out).at(0));
  EXPECT_EQ(best.name, "koi8r-shown-as-cp1251.charset");
  EXPECT_EQ(best.preview, Bytes(testing::kSentence));
}

TEST_F(AnalysisTest, GuessLeavesCorrectTextToThePlainTable) {
  WriteFile(Work("fine.txt"), Bytes(testing::kPangram));
  const RunResult result = Run({"fine.txt", "--guess"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(ParseGuessLine(Lines(result.out).at(0)).name, "plain");
}

TEST_F(AnalysisTest, GuessPreviewIsOneLineOfTheStart) {
  std::string text = "\r\n\t " + Bytes(testing::kSentence) + "\r\n";
  for (int i = 0; i < 1000; ++i) text += Bytes(testing::kPangram) + "\r\n";
  const RunResult result = Run({"--guess"}, text);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  // The first 60 bytes once line ends and blanks are one space, without the space at the cut.
  std::string expected = (Bytes(testing::kSentence) + " " + Bytes(testing::kPangram)).substr(0, 60);
  while (expected.back() == ' ') expected.pop_back();
  EXPECT_EQ(ParseGuessLine(Lines(result.out).at(0)).preview, expected);
}

// A text that changes half-way is judged on pieces from all over it, not on its start alone.
TEST_F(AnalysisTest, GuessSamplesTheWholeOfALargeInput) {
  std::string text;
  while (text.size() < 200 * 1024) text += "Hello, world. This line is English.\r\n";
  while (text.size() < 4 * 1024 * 1024) text += Bytes(testing::kSentenceCases[0].broken) + "\r\n";
  WriteFile(Work("large.txt"), text);
  const RunResult result = Run({"--guess", "large.txt"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(ParseGuessLine(Lines(result.out).at(0)).name, "koi8r-shown-as-cp1251.charset");
}

TEST_F(AnalysisTest, TableBestOnAFileKeepsTheStepsAroundIt) {
  WriteFile(Work("broken.txt"), Bytes(testing::kSentenceCases[0].broken) + "\r\n");
  const RunResult result =
      Run({"--table", "best", "--table", "controls-to-spaces", "broken.txt", "-o", "fixed.txt"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(ReadFile(Work("fixed.txt")), Bytes(testing::kSentence) + "  ");
}

TEST_F(AnalysisTest, TableBestOnCorrectTextChangesNothing) {
  const std::string text = Bytes(testing::kPangram) + "\r\n";
  const RunResult result = Run({"--table", "controls-to-spaces", "--table", "best"}, text);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, Bytes(testing::kPangram) + "  ");  // the step before best still counts
  EXPECT_NE(result.err.find("plain"), std::string::npos) << result.err;
}

TEST_F(AnalysisTest, ShippedTablesAreFoundByTheirName) {
  const std::string broken = Bytes(testing::kSentenceCases[0].broken);
  for (const char* name : {"koi8r-shown-as-cp1251", "koi8r-shown-as-cp1251.charset"}) {
    const RunResult result = Run({"--table", name}, broken);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, Bytes(testing::kSentence)) << name;
  }
  WriteFile(Work("koi8r-shown-as-cp1251.charset"), "");  // a file here of that name comes first
  EXPECT_EQ(Run({"--table", "koi8r-shown-as-cp1251.charset"}, broken).out, broken);
  EXPECT_EQ(Run({"--table", "no-such-table"}, broken).exitCode, 1);
}

TEST_F(AnalysisTest, CharsetsOptionNamesTheFolderOfTables) {
  fs::create_directories(Work("mine"));
  SubstitutionTable latinToA;  // every small Latin letter to а: more Russian than Latin
  for (int code = 1; code < kTableSize; ++code) {
    latinToA.entries[static_cast<std::size_t>(code)] = std::string(1, static_cast<char>(code));
  }
  for (int code = 'a'; code <= 'z'; ++code) latinToA.entries[static_cast<std::size_t>(code)] = "\xE0";
  WriteFile(Work("mine/LATIN.CHARSET"), WriteCharsetFile(latinToA));
  WriteFile(Work("mine/notes.txt"), "not a table");
  const RunResult result = Run({"--charsets", "mine", "--guess"}, "hello");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::vector<std::string> lines = Lines(result.out);
  ASSERT_EQ(lines.size(), 2u) << result.out;  // plain and the one table
  EXPECT_EQ(ParseGuessLine(lines[0]).name, "LATIN.CHARSET");
}

TEST_F(AnalysisTest, AFolderWithoutTablesIsAnError) {
  fs::create_directories(Work("empty"));
  for (const auto& arguments : {std::vector<std::string>{"--charsets", "empty", "--guess"},
                                std::vector<std::string>{"--charsets", "missing", "--table", "best"}}) {
    const RunResult result = Run(arguments, "text");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("no tables in"), std::string::npos) << result.err;
  }
}

// --- --learn -------------------------------------------------------------------------------------

const char kKoi8Pangrams[] =
    "уЯЕЫШ ЦЕ ЕЭЈ ЬФЙИ НСЗЛЙИ ЖТБОГХЪУЛЙИ ВХМПЛ, ДБ ЧЩРЕК ЮБА.\r\n"
    "уяеыш це еэі ьфйи нсзлйи жтбогхъулйи вхмпл, дб чщрек юба.\r\n";

TEST_F(AnalysisTest, LearnRecoversTheKoi8TableFromAPangramPair) {
  const std::string broken = Bytes(kKoi8Pangrams);
  const std::string correct = Bytes(testing::kPangram) + "\r\n" +
                              Bytes("СЪЕШЬ ЖЕ ЕЩЁ ЭТИХ МЯГКИХ ФРАНЦУЗСКИХ БУЛОК, ДА ВЫПЕЙ ЧАЮ.") + "\r\n";
  WriteFile(Work("broken.txt"), broken);
  WriteFile(Work("correct.txt"), correct);
  const RunResult result = Run({"--learn", "broken.txt", "correct.txt", "-o", "learned.charset"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.err, "");
  const std::string file = ReadFile(Work("learned.charset"));
  EXPECT_EQ(file, WriteCharsetFile(LearnTable(broken, correct)->table));
  // Every letter the pangrams hold reads as in the shipped table; it now fixes KOI8-R text.
  const RunResult fixed = Run({"--table", "learned.charset"}, Bytes(testing::kSentenceCases[0].broken));
  EXPECT_EQ(fixed.out, Bytes(testing::kSentence));
}

TEST_F(AnalysisTest, LearnReportsEveryConflictAndStillWritesTheTable) {
  WriteFile(Work("broken.txt"), "abca\nb");
  WriteFile(Work("correct.txt"), Bytes("абвб\nв"));
  const RunResult result = Run({"--learn", "broken.txt", "correct.txt", "-o", "learned.charset"});
  EXPECT_EQ(result.exitCode, 3);
  EXPECT_EQ(Lines(result.err),
            (std::vector<std::string>{
                "tarvisk-cli: byte 97 \"a\" is read as 224 \"а\" once and as 225 \"б\" once; the table takes 224 \"а\"",
                "tarvisk-cli: byte 98 \"b\" is read as 225 \"б\" once and as 226 \"в\" once; the table takes 225 \"б\""}));
  SubstitutionTable learned;
  LoadCharsetFile(ReadFile(Work("learned.charset")), learned, CellWriter{});
  EXPECT_EQ(learned.entries['a'], "\xE0");
  EXPECT_EQ(learned.entries['c'], "\xE2");
  EXPECT_EQ(learned.entries['\n'], "\n");
  EXPECT_EQ(learned.entries['d'], "d");
}

TEST_F(AnalysisTest, LearnRefusesTextsOfDifferentLengthAndWritesNothing) {
  WriteFile(Work("broken.txt"), "abc");
  WriteFile(Work("correct.txt"), Bytes("абвг"));
  const RunResult result = Run({"--learn", "broken.txt", "correct.txt", "-o", "learned.charset"});
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_NE(result.err.find("3 bytes"), std::string::npos) << result.err;
  EXPECT_EQ(WorkNames(), (std::vector<std::string>{"broken.txt", "correct.txt"}));
}

TEST_F(AnalysisTest, LearnNeverWritesItsTableOverOneOfItsTexts) {
  WriteFile(Work("broken.txt"), "abc");
  WriteFile(Work("correct.txt"), "xyz");
  for (const char* output : {"broken.txt", "correct.txt", "./correct.txt"}) {
    const RunResult result = Run({"--learn", "broken.txt", "correct.txt", "-o", output});
    EXPECT_EQ(result.exitCode, 2) << output << ": " << result.err;
    EXPECT_NE(result.err.find("overwrite the input"), std::string::npos) << result.err;
  }
  EXPECT_EQ(ReadFile(Work("broken.txt")), "abc");
  EXPECT_EQ(ReadFile(Work("correct.txt")), "xyz");
  EXPECT_EQ(WorkNames(), (std::vector<std::string>{"broken.txt", "correct.txt"}));
}

// --- the command line ----------------------------------------------------------------------------

TEST_F(AnalysisTest, MisusedOptionsAreUsageErrors) {
  WriteFile(Work("a.txt"), "a");
  const std::vector<std::vector<std::string>> cases = {
      {"--learn", "a.txt", "a.txt"},
      {"--learn", "a.txt"},
      {"--learn", "a.txt", "a.txt", "-o", "t.charset", "--table", "plain"},
      {"--learn", "a.txt", "a.txt", "-o", "t.charset", "a.txt"},
      {"--guess", "a.txt", "a.txt"},
      {"--guess", "a.txt", "--table", "plain"},
      {"--guess", "-o", "out.txt"},
      {"--charsets"},
  };
  for (const auto& arguments : cases) {
    const RunResult result = Run(arguments);
    EXPECT_EQ(result.exitCode, 2) << arguments[0] << " " << result.err;
    EXPECT_EQ(result.err.rfind("tarvisk-cli: ", 0), 0u) << result.err;
    EXPECT_EQ(result.out, "");
  }
  EXPECT_EQ(WorkNames(), std::vector<std::string>{"a.txt"});
}

TEST_F(AnalysisTest, HelpDocumentsTheAnalysisOptions) {
  const RunResult result = Run({"--help"});
  EXPECT_EQ(result.exitCode, 0);
  for (const char* word : {"--guess", "--learn", "BROKEN CORRECT", "--charsets", "best", "sample", "3 "}) {
    EXPECT_NE(result.out.find(word), std::string::npos) << word;
  }
}

}  // namespace
}  // namespace tarvisk

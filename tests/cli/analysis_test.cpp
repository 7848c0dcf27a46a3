// tarvisk-cli's --guess, --table best and --learn end to end: the built program runs on files in a
// scratch folder with the tables the build put beside it, and its output, messages, exit code and
// written files are checked.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "detect/learn.h"
#include "strings/cp1251.h"
#include "table/charset_file.h"
#include "table/presets.h"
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

// A line of the --guess ranking: rank, name (words joined by single spaces), gain in bits, how sure,
// preview; the columns are two spaces apart.
struct GuessLine {
  std::string name;
  double gain = 0;
  std::string sure;
  std::string preview;
};

std::string Column(const std::string& line, std::size_t& at) {
  at = line.find_first_not_of(' ', at);
  const std::size_t end = std::min(line.find("  ", at), line.size());
  std::string column = line.substr(at, end - at);
  at = end;
  return column;
}

GuessLine ParseGuessLine(const std::string& line) {
  GuessLine parsed;
  std::size_t at = line.find(". ") + 2;
  parsed.name = Column(line, at);
  parsed.gain = std::stod(Column(line, at));
  parsed.sure = Column(line, at);
  at = line.find_first_not_of(' ', at);  // a preview never starts with a space
  parsed.preview = at == std::string::npos ? "" : line.substr(at);
  return parsed;
}

// What --guess printed: its verdict, its notes, and the ranked lines.
struct GuessOutput {
  std::string verdict;
  std::string plan;  // the options of the line "Plan: --plan ..."
  std::vector<std::string> notes;
  std::vector<GuessLine> ranked;
};

GuessOutput ParseGuess(const std::string& out) {
  GuessOutput parsed;
  const std::vector<std::string> lines = Lines(out);
  if (!lines.empty()) parsed.verdict = lines[0];
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const bool ranked = !lines[i].empty() && lines[i][0] >= '1' && lines[i][0] <= '9';
    if (ranked) {
      parsed.ranked.push_back(ParseGuessLine(lines[i]));
    } else if (lines[i].rfind("Plan: ", 0) == 0) {
      parsed.plan = lines[i].substr(6);
    } else {
      parsed.notes.push_back(lines[i]);
    }
  }
  return parsed;
}

class AnalysisTest : public CliRunnerTest {};

// --- --guess -------------------------------------------------------------------------------------

class GuessCase : public AnalysisTest, public ::testing::WithParamInterface<ShippedCase> {};

// UTF-8 shown as Windows-1251 and saved so holds the same bytes as a UTF-8 file of the right text,
// which is what reads right as UTF-8 names.
bool IsRightAsUtf8(const ShippedCase& shipped) { return IsUtf8WithNonAscii(Bytes(shipped.broken)); }

TEST_P(GuessCase, NamesTheTableThatFixesTheSentenceFirst) {
  WriteFile(Work("broken.txt"), Bytes(GetParam().broken));
  const RunResult result = Run({"--guess", "broken.txt", "--utf8"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.err, "");
  const GuessOutput guess = ParseGuess(result.out);
  // Tables that give the same text as a better answer are not listed.
  ASSERT_GE(guess.ranked.size(), 2u) << result.out;
  ASSERT_LE(guess.ranked.size(), 3u) << result.out;
  const GuessLine& best = guess.ranked[0];
  if (IsRightAsUtf8(GetParam())) {
    EXPECT_EQ(guess.verdict, "Reads right as UTF-8 (" + best.sure + ")");
    EXPECT_EQ(best.name, "UTF-8 file as it is");
  } else {
    EXPECT_EQ(guess.verdict, "Repair: " + best.name + " (" + best.sure + ")");
    EXPECT_NE(best.name.find(GetParam().file), std::string::npos) << result.out;
  }
  EXPECT_TRUE(best.sure == "likely" || best.sure == "almost certain") << result.out;  // one sentence
  EXPECT_EQ(best.preview, GetParam().correct) << result.out;  // the preview is in the output encoding
  EXPECT_GT(best.gain, guess.ranked[1].gain) << result.out;
  for (std::size_t i = 1; i < guess.ranked.size(); ++i) {
    EXPECT_GE(guess.ranked[i - 1].gain, guess.ranked[i].gain) << result.out;
    EXPECT_EQ(guess.ranked[i].sure, "unlikely");
  }
}

TEST_P(GuessCase, BestTableConvertsStandardInput) {
  const RunResult result = Run({"--table", "best"}, Bytes(GetParam().broken));
  ASSERT_EQ(result.exitCode, 0) << result.err;
  if (IsRightAsUtf8(GetParam())) {
    EXPECT_EQ(result.out, GetParam().correct);  // written back as UTF-8, unchanged
    EXPECT_NE(result.err.find("Reads right as UTF-8"), std::string::npos) << result.err;
  } else {
    EXPECT_EQ(result.out, Bytes(GetParam().correct));
    EXPECT_NE(result.err.find(GetParam().file), std::string::npos) << result.err;  // says which it took
  }
  EXPECT_EQ(WorkNames(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Shipped, GuessCase, ::testing::ValuesIn(testing::kSentenceCases));

// The previews are text for the terminal: in the locale's character set, unless --to names one.
TEST_F(AnalysisTest, GuessReadsStandardInputAndShowsPreviewsInTheTerminalsEncoding) {
  struct Case {
    const char* locale;
    std::vector<std::string> arguments;
    std::string preview;
  };
  const std::string sentence = Bytes(testing::kSentence);
  // Outside UTF-8 the Cyrillic letters cannot be shown; the spaces and punctuation stay.
  std::string ascii = sentence;
  for (char& c : ascii) c = static_cast<unsigned char>(c) < 0x80 ? c : '?';
  const std::vector<Case> cases = {
      {"C.UTF-8", {"--guess"}, testing::kSentence},
      {"C", {"--guess"}, ascii},
      {"C", {"--guess", "--utf8"}, testing::kSentence},
      {"C.UTF-8", {"--guess", "--to", "cp1251"}, sentence},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale + (" " + c.arguments.back()));
    ::setenv("LC_ALL", c.locale, 1);
    const RunResult result = Run(c.arguments, Bytes(testing::kSentenceCases[0].broken));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const GuessLine best = ParseGuess(result.out).ranked.at(0);
    EXPECT_EQ(best.name, "koi8r-shown-as-cp1251.charset");
    const std::string& expected = c.preview;
    EXPECT_EQ(best.preview, expected);
  }
}

// Text that needs nothing is said to, in Windows-1251 and in UTF-8 files alike, Russian or not.
TEST_F(AnalysisTest, GuessSaysWhenTheTextReadsRightAsItIs) {
  struct Case {
    std::string text;
    std::string verdict;
    std::string best;
  };
  const std::vector<Case> cases = {
      {Bytes(testing::kPangram), "Reads right as it is", "as it is"},
      {"Hello world, this is plain English.", "Reads right as it is", "as it is"},
      {"#define MAX_PATH 260\nint main(int argc, char **argv) { return strcmp(argv[1], \"-h\"); }",
       "Reads right as it is", "as it is"},
      {testing::kPangram, "Reads right as UTF-8", "UTF-8 file as it is"},
      {std::string("// ") + testing::kSentence + "\nstatic int count = 0;", "Reads right as UTF-8",
       "UTF-8 file as it is"},
  };
  for (const Case& c : cases) {
    WriteFile(Work("fine.txt"), c.text);
    const RunResult result = Run({"fine.txt", "--guess"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const GuessOutput guess = ParseGuess(result.out);
    EXPECT_EQ(guess.verdict.substr(0, c.verdict.size()), c.verdict) << c.text << "\n" << result.out;
    ASSERT_FALSE(guess.ranked.empty());
    EXPECT_EQ(guess.ranked[0].name, c.best) << result.out;
    EXPECT_EQ(guess.ranked[0].gain, 0) << result.out;
  }
}

// A word typed with the Latin layout on in code or among Russian that reads right: --guess names
// the repair of just those words as a plan, --table best makes it, and the plan does it by name.
TEST_F(AnalysisTest, WordsTypedWithTheWrongLayoutAreRetypedAndNothingElse) {
  struct Case {
    std::string text;
    std::string repaired;
  };
  const std::vector<Case> cases = {
      {"print('jib,rf')\n", "print('" + Bytes("ошибка") + "')\n"},
      {Bytes("Отчёт лежит в gfgrt на сервере, см. report.docx"), Bytes("Отчёт лежит в папке на сервере, см. report.docx")},
  };
  for (const Case& c : cases) {
    WriteFile(Work("typed.txt"), c.text);
    const RunResult guess = Run({"typed.txt", "--guess"});
    ASSERT_EQ(guess.exitCode, 0) << guess.err;
    EXPECT_NE(guess.out.find("Plan: --plan words:jcuken-typed-as-qwerty.charset"), std::string::npos) << guess.out;
    EXPECT_EQ(guess.out.find("almost certain"), std::string::npos) << guess.out;
    const RunResult best = Run({"typed.txt", "--table", "best"});
    EXPECT_EQ(best.exitCode, 0) << best.err;
    EXPECT_EQ(best.out, c.repaired) << best.err;
    const RunResult named = Run({"typed.txt", "--plan", "words:jcuken-typed-as-qwerty.charset"});
    EXPECT_EQ(named.exitCode, 0) << named.err;
    EXPECT_EQ(named.out, c.repaired) << named.err;
  }
}

// A text broken in some lines only: no answer for the whole of it is sure, and --guess lists the
// plan of each part.
TEST_F(AnalysisTest, GuessListsTheRepairOfATextBrokenInParts) {
  const std::string right = Bytes("Загрузка модуля завершена, все настройки прочитаны без ошибок.");
  // "Не удалось открыть файл журнала, повторите попытку позже." in KOI8-R, as Windows-1251 shows it.
  const std::string broken = Bytes("оЕ ХДБМПУШ ПФЛТЩФШ ЖБКМ ЦХТОБМБ, РПЧФПТЙФЕ РПРЩФЛХ РПЪЦЕ.");
  WriteFile(Work("log.txt"), right + "\n" + broken + "\n" + right + "\n");
  const RunResult result = Run({"log.txt", "--guess"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(ParseGuess(result.out).verdict.find("almost certain"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("In parts ("), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("lines 2-2: --plan table:koi8r-shown-as-cp1251.charset"), std::string::npos) << result.out;
}

// --table best repairs a text broken in parts part by part, from a file or a stream, into the very
// text each corpus case should read as, and says so in its one line.
TEST_F(AnalysisTest, TableBestRepairsATextBrokenInPartsPartByPart) {
  const fs::path corpus = fs::path(TARVISK_GUESS_CORPUS_DIR) / "broken";
  for (const char* form : {"parts-koi8r-lines", "parts-utf8-twice-lines", "parts-quoted-mail", "parts-two-files"}) {
    const std::string texts = ReadFile(corpus / (std::string(form) + ".txt"));
    const std::string expected = ReadFile(corpus / (std::string(form) + ".expected.txt"));
    std::size_t at = 0, wantAt = 0, made = 0;
    while (at < texts.size()) {
      const std::size_t end = std::min(texts.find("\f\n", at), texts.size());
      const std::size_t wantEnd = std::min(expected.find("\f\n", wantAt), expected.size());
      const std::string text = texts.substr(at, end - at), want = expected.substr(wantAt, wantEnd - wantAt);
      at = end + 2;
      wantAt = wantEnd + 2;
      if (text.empty()) continue;
      WriteFile(Work("in.txt"), text);
      const RunResult best = Run({"--table", "best", "--to", "cp1251", "in.txt"});
      ASSERT_EQ(best.exitCode, 0) << best.err;
      EXPECT_EQ(best.out, want) << form << ": " << best.err;
      if (best.err.find(": in parts (") == std::string::npos) continue;
      if (++made == 1) {  // from standard input too
        EXPECT_EQ(Run({"--table", "best", "--to", "cp1251"}, text).out, want) << form;
      }
    }
    EXPECT_GT(made, 0u) << form << ": no text was repaired in parts";
  }
}

// Past the sample it judges, --table best does not know where the parts are: it makes the one
// answer throughout, byte for byte as that answer's --plan, and says why.
TEST_F(AnalysisTest, TableBestMakesTheOneAnswerOnATextInPartsLongerThanItsSample) {
  const std::string right = Bytes("Загрузка модуля завершена, все настройки прочитаны без ошибок.\n");
  const std::string broken = Bytes("оЕ ХДБМПУШ ПФЛТЩФШ ЖБКМ ЦХТОБМБ, РПЧФПТЙФЕ РПРЩФЛХ РПЪЦЕ.\n");
  std::string text;  // two files pasted together, each far longer than the sample
  for (int i = 0; i < 1600; ++i) text += right;
  for (int i = 0; i < 1600; ++i) text += broken;
  WriteFile(Work("log.txt"), text);
  const RunResult best = Run({"--table", "best", "--to", "cp1251", "log.txt"});
  ASSERT_EQ(best.exitCode, 0) << best.err;
  EXPECT_NE(best.err.find("a repair in parts is made only on input judged whole"), std::string::npos) << best.err;
  EXPECT_EQ(best.out.size(), text.size()) << best.err;
  const std::string plan = ParseGuess(Run({"--guess", "log.txt"}).out).plan;
  ASSERT_EQ(plan.rfind("--plan ", 0), 0u);
  EXPECT_EQ(best.out, Run({"--plan", plan.substr(7), "--to", "cp1251", "log.txt"}).out);
}

TEST_F(AnalysisTest, GuessPreviewIsOneLineOfTheStart) {
  std::string text = "\r\n\t " + Bytes(testing::kSentence) + "\r\n";
  for (int i = 0; i < 1000; ++i) text += Bytes(testing::kPangram) + "\r\n";
  const RunResult result = Run({"--guess", "--to", "cp1251"}, text);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  // The first 60 bytes once line ends and blanks are one space, without the space at the cut.
  std::string expected = (Bytes(testing::kSentence) + " " + Bytes(testing::kPangram)).substr(0, 60);
  while (expected.back() == ' ') expected.pop_back();
  EXPECT_EQ(ParseGuess(result.out).ranked.at(0).preview, expected);
}

// A text that changes half-way is judged on pieces from all over it, not on its start alone.
TEST_F(AnalysisTest, GuessSamplesTheWholeOfALargeInput) {
  std::string text;
  while (text.size() < 200 * 1024) text += "Hello, world. This line is English.\r\n";
  while (text.size() < 4 * 1024 * 1024) text += Bytes(testing::kSentenceCases[0].broken) + "\r\n";
  WriteFile(Work("large.txt"), text);
  const RunResult result = Run({"--guess", "large.txt"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(ParseGuess(result.out).ranked.at(0).name, "koi8r-shown-as-cp1251.charset");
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
  EXPECT_NE(result.err.find("Reads right as it is"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("left unchanged"), std::string::npos) << result.err;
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

// Every small Latin letter to а: more Russian than Latin.
SubstitutionTable LatinToA() {
  SubstitutionTable latinToA;
  for (int code = 1; code < kTableSize; ++code) {
    latinToA.entries[static_cast<std::size_t>(code)] = std::string(1, static_cast<char>(code));
  }
  for (int code = 'a'; code <= 'z'; ++code) latinToA.entries[static_cast<std::size_t>(code)] = "\xE0";
  return latinToA;
}

TEST_F(AnalysisTest, CharsetsOptionNamesTheFolderOfTables) {
  fs::create_directories(Work("mine"));
  WriteFile(Work("mine/LATIN.CHARSET"), WriteCharsetFile(LatinToA()));
  WriteFile(Work("mine/notes.txt"), "not a table");
  const RunResult result = Run({"--charsets", "mine", "--guess"}, "hello");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const GuessOutput guess = ParseGuess(result.out);
  ASSERT_EQ(guess.ranked.size(), 2u) << result.out;  // as it is, and the one table
  EXPECT_EQ(guess.ranked[1].name, "LATIN.CHARSET");

  // A table of that folder is named with it, so that the plan replays.
  fs::create_directories(Work("phonetic"));
  SubstitutionTable phonetic;
  FillPreset(PresetKind::Plain, phonetic, CellWriter{});
  FillFromPairs(true, phonetic, CellWriter{});
  WriteFile(Work("phonetic/spelled.charset"), WriteCharsetFile(phonetic));
  WriteFile(Work("spelled.txt"), "privet, kak dela? ya segodnya doma, zavtra poedem za gorod.");
  const GuessOutput spelled = ParseGuess(Run({"--charsets", "phonetic", "--guess", "spelled.txt"}).out);
  ASSERT_EQ(spelled.plan, "--plan table:spelled.charset --charsets phonetic");
  EXPECT_EQ(Run({"--plan", "table:spelled.charset", "--charsets", "phonetic", "spelled.txt"}).out,
            Run({"--charsets", "phonetic", "--table", "best", "spelled.txt"}).out);
}

// An empty .charset is the plain table, which repairs nothing: however many NULs the input holds
// (the plain table turns byte 0 into "{0}"), it is never named, and --table best adds nothing to
// the converter's own plain table.
TEST_F(AnalysisTest, AnEmptyTableIsNeverARepair) {
  fs::create_directories(Work("plain"));
  WriteFile(Work("plain/empty.charset"), "");
  const std::string input = Bytes(testing::kSentence) + "\r\n" + std::string(40, '\0');
  WriteFile(Work("in.txt"), input);
  const RunResult guessed = Run({"--charsets", "plain", "--guess", "in.txt"});
  ASSERT_EQ(guessed.exitCode, 0) << guessed.err;
  const GuessOutput guess = ParseGuess(guessed.out);
  EXPECT_EQ(guess.verdict.rfind("Reads right as it is", 0), 0u) << guessed.out;
  EXPECT_EQ(guess.plan, "--plan none");
  for (const GuessLine& line : guess.ranked) EXPECT_EQ(line.name.find("empty"), std::string::npos) << guessed.out;
  const RunResult best = Run({"--charsets", "plain", "--table", "best", "in.txt"});
  EXPECT_EQ(best.out, Run({"in.txt"}).out);
  // NULs alone are nothing to be sure of.
  WriteFile(Work("nuls.bin"), std::string(200, '\0'));
  EXPECT_EQ(ParseGuess(Run({"--guess", "nuls.bin"}).out).verdict.find("almost certain"), std::string::npos);
}

// A FIFO under a table's name would block the reading for ever: only plain files are tables.
TEST_F(AnalysisTest, CharsetsFolderReadsOnlyPlainFiles) {
  fs::create_directories(Work("mine"));
  WriteFile(Work("mine/latin.charset"), WriteCharsetFile(LatinToA()));
  ASSERT_EQ(::mkfifo(Work("mine/fifo.charset").c_str(), 0600), 0);
  fs::create_directories(Work("mine/folder.charset"));
  RunBounds bounds;
  bounds.seconds = 20;
  WriteFile(Work("in.txt"), "hello");
  bounds.standardInput = Work("in.txt");
  const RunResult result = RunBounded({"--charsets", "mine", "--guess"}, bounds);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const GuessOutput guess = ParseGuess(result.out);
  ASSERT_EQ(guess.ranked.size(), 2u) << result.out;  // as it is, and the one table
  EXPECT_EQ(guess.ranked[1].name, "latin.charset");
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

TEST_F(AnalysisTest, AnEmptyInputIsSaidToBeEmpty) {
  const RunResult guess = Run({"--guess"});
  EXPECT_EQ(guess.exitCode, 0) << guess.err;
  EXPECT_EQ(guess.out, "The input is empty: nothing to repair\n");
  const RunResult best = Run({"--table", "best"});
  EXPECT_EQ(best.exitCode, 0) << best.err;
  EXPECT_EQ(best.out, "");
  EXPECT_NE(best.err.find("the input is empty"), std::string::npos) << best.err;
}

// --- plans ---------------------------------------------------------------------------------------

// The repair --guess names is the one --table best makes, and --plan makes it again: every form of
// the guess corpus (the first text of each kind that is not too short), replayed through the
// converter by the plan the guess printed.
TEST_F(AnalysisTest, EveryPrintedPlanReplaysTheGuesssOwnRepair) {
  const std::filesystem::path corpus = std::filesystem::path(TARVISK_GUESS_CORPUS_DIR) / "broken";
  std::vector<std::filesystem::path> forms;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) forms.push_back(entry.path());
  std::sort(forms.begin(), forms.end());
  std::vector<std::string> plans;
  for (const std::filesystem::path& form : forms) {
    const std::string whole = ReadFile(form);
    const std::size_t start = whole.find("\f\n", 400);  // a text well into the file, after a separator
    const std::size_t from = start == std::string::npos ? 0 : start + 2;
    const std::string text = whole.substr(from, whole.find("\f\n", from) - from);
    WriteFile(Work("in.txt"), text);
    const RunResult guessed = Run({"--guess", "in.txt"});
    ASSERT_EQ(guessed.exitCode, 0) << form << ": " << guessed.err;
    const std::string plan = ParseGuess(guessed.out).plan;
    ASSERT_EQ(plan.rfind("--plan ", 0), 0u) << form << ": " << guessed.out;
    const RunResult best = Run({"--table", "best", "in.txt"});
    if (best.err.find(": in parts (") != std::string::npos) continue;  // no --plan form; tested on its own
    const RunResult replayed = Run({"--plan", plan.substr(7), "in.txt"});
    EXPECT_EQ(replayed.exitCode, 0) << form << ": " << replayed.err;
    EXPECT_EQ(replayed.out, best.out) << form << ": " << plan;
    plans.push_back(plan);
  }
  // The corpus holds chains of every kind: each step kind is printed somewhere.
  for (const char* step : {"cp866,utf8", "koi8r,utf8", "cp1252", "latin1", "cp1251,utf8,cp1251,utf8", "table:"}) {
    EXPECT_TRUE(std::any_of(plans.begin(), plans.end(), [&](const std::string& p) { return p.find(step) != std::string::npos; }))
        << step;
  }
}

TEST_F(AnalysisTest, PlanTakesTheStepsItNamesAndRefusesOthers) {
  WriteFile(Work("in.txt"), "\xE2\x95\xA8\xD0\xAF\xE2\x95\xA4\xD0\x90");  // "П" and "р" in UTF-8, shown by a CP866 console
  const RunResult repaired = Run({"--plan", "utf8,cp866,utf8", "in.txt"});
  EXPECT_EQ(repaired.exitCode, 0) << repaired.err;
  EXPECT_EQ(repaired.out, "Пр");
  EXPECT_EQ(Run({"--plan", "utf8,cp866,utf8", "--to", "cp1251", "in.txt"}).out, Bytes("Пр"));
  for (const char* spelling : {"UTF-8,IBM866,utf8", "utf-8,866,65001", "Utf_8,DOS-866,UTF8"}) {
    EXPECT_EQ(Run({"--plan", spelling, "in.txt"}).out, "Пр") << spelling;
  }
  EXPECT_EQ(Run({"--plan", "none", "in.txt"}).out, ReadFile(Work("in.txt")));
  WriteFile(Work("koi8.txt"), Bytes(testing::kSentenceCases[0].broken));
  EXPECT_EQ(Run({"--plan", "table:koi8r-shown-as-cp1251", "koi8.txt"}).out, Bytes(testing::kSentence));
  for (const std::vector<std::string>& wrong :
       {std::vector<std::string>{"--plan", "cp866", "in.txt"}, {"--plan", "utf8,utf8", "in.txt"},
        {"--plan", "utf8", "--from", "utf8", "in.txt"}, {"--plan", "utf8", "--table", "best", "in.txt"}}) {
    const RunResult refused = Run(wrong);
    EXPECT_EQ(refused.exitCode, 2) << wrong[1] << ": " << refused.err;
    EXPECT_NE(refused.err.find("--plan"), std::string::npos) << refused.err;
  }
  EXPECT_EQ(Run({"--plan", "table:no-such-table", "in.txt"}).exitCode, 1);
}

// --- readings: UTF-8 files --------------------------------------------------------------------

// The broken forms of the sentence as a UTF-8 file holds them, and what --table best makes of each
// with no other option: repaired, and written back as UTF-8.
struct Utf8FileCase {
  const char* what;
  std::string file;     // the input file's bytes
  const char* chosen;   // what standard error names
  std::string result;
};

std::string InUtf8File(const char* brokenAsShown) { return Cp1251ToUtf8(Bytes(brokenAsShown)); }

TEST_F(AnalysisTest, TableBestRepairsBrokenTextInAUtf8FileAndWritesUtf8) {
  const std::vector<Utf8FileCase> cases = {
      {"KOI8-R shown as Windows-1251, saved as UTF-8", InUtf8File(testing::kSentenceCases[0].broken),
       "UTF-8 file, then koi8r-shown-as-cp1251", testing::kSentence},
      {"CP866 shown as Windows-1251, saved as UTF-8", InUtf8File(testing::kSentenceCases[2].broken),
       "UTF-8 file, then cp866-shown-as-cp1251", testing::kSentence},
      {"broken twice: UTF-8 shown as Windows-1251, saved as UTF-8",
       InUtf8File(testing::kSentenceCases[5].broken), "UTF-8 file decoded twice", testing::kSentence},
      {"broken twice, saved as UTF-8 each time", Cp1251ToUtf8(InUtf8File(testing::kSentenceCases[5].broken)),
       "UTF-8 file decoded three times", testing::kSentence},
      {"KOI8-R in a Windows-1251 file stays Windows-1251", Bytes(testing::kSentenceCases[0].broken),
       "--table best: koi8r-shown-as-cp1251", Bytes(testing::kSentence)},
      {"right in a UTF-8 file", testing::kSentence, "Reads right as UTF-8", testing::kSentence},
  };
  for (const Utf8FileCase& c : cases) {
    WriteFile(Work("in.txt"), c.file);
    const RunResult result = Run({"--table", "best", "in.txt"});
    EXPECT_EQ(result.exitCode, 0) << c.what << ": " << result.err;
    EXPECT_EQ(result.out, c.result) << c.what;
    EXPECT_NE(result.err.find(c.chosen), std::string::npos) << c.what << ": " << result.err;
  }
}

TEST_F(AnalysisTest, FromAndToForceTheReadingAndTheResult) {
  const std::string utf8File = InUtf8File(testing::kSentenceCases[0].broken);
  WriteFile(Work("in.txt"), utf8File);
  struct Case {
    std::vector<std::string> arguments;
    std::string out;
  };
  const std::vector<Case> cases = {
      {{"--from", "utf8", "--table", "koi8r-shown-as-cp1251", "in.txt"}, testing::kSentence},
      {{"--from", "utf8", "--to", "cp1251", "--table", "koi8r-shown-as-cp1251", "in.txt"}, Bytes(testing::kSentence)},
      {{"--from=utf-8", "in.txt"}, Cp1251ToUtf8(Bytes(testing::kSentenceCases[0].broken))},
      {{"--to", "utf8", "in.txt"}, Cp1251ToUtf8(utf8File)},  // Windows-1251 bytes, each written as UTF-8
      {{"--utf8", "--to", "utf8", "in.txt"}, Cp1251ToUtf8(utf8File)},
      {{"in.txt"}, utf8File},  // without --from the bytes are taken as they are
      {{"--from", "utf8", "--table", "best", "--to", "cp1251", "in.txt"}, Bytes(testing::kSentence)},
  };
  for (const Case& c : cases) {
    const RunResult result = Run(c.arguments);
    EXPECT_EQ(result.exitCode, 0) << c.arguments[0] << ": " << result.err;
    EXPECT_EQ(result.out, c.out) << c.arguments[0] << " " << c.arguments[1];
  }
  // Forced to Windows-1251, the guess cannot read the file as UTF-8.
  const GuessOutput forced = ParseGuess(Run({"--guess", "in.txt", "--from", "cp1251"}).out);
  for (const GuessLine& line : forced.ranked) EXPECT_EQ(line.name.find("UTF-8"), std::string::npos) << line.name;
}

// A character Windows-1251 lacks is never dropped in silence, and bytes that are not UTF-8 are kept.
TEST_F(AnalysisTest, ReadingUtf8CountsWhatWindows1251CannotHold) {
  const std::string text = std::string("Цена 5 \xE2\x82\xAC, \xE4\xB8\xAD\xE6\x96\x87 ") + "\xFF";
  const RunResult result = Run({"--from", "utf8", "--to", "cp1251"}, text);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, Bytes("Цена 5 €, ?? ") + "\xFF");
  EXPECT_NE(result.err.find("2 characters that Windows-1251 has no code for became '?' (U+4E2D, U+6587)"),
            std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("1 byte that is not UTF-8 was kept as it is"), std::string::npos) << result.err;

  const GuessOutput guess = ParseGuess(Run({"--guess"}, "\xD0\x94\xD0\xB0 \xE4\xB8\xAD").out);
  EXPECT_EQ(guess.notes,
            std::vector<std::string>{"Read as UTF-8, 1 character of the sample has no code in Windows-1251"});
}

// --- --learn -------------------------------------------------------------------------------------

const char kKoi8Pangrams[] =
    "уЯЕЫШ ЦЕ ЕЭЈ ЬФЙИ НСЗЛЙИ ЖТБОГХЪУЛЙИ ВХМПЛ, ДБ ЧЩРЕК ЮБА.\r\n"
    "уяеыш це еэі ьфйи нсзлйи жтбогхъулйи вхмпл, дб чщрек юба.\r\n";

TEST_F(AnalysisTest, LearnRecoversTheKoi8TableFromAPangramPair) {
  const std::string broken = Bytes(kKoi8Pangrams);
  const std::string correct =
      Bytes(testing::kPangram) + "\r\n" + Bytes("СЪЕШЬ ЖЕ ЕЩЁ ЭТИХ МЯГКИХ ФРАНЦУЗСКИХ БУЛОК, ДА ВЫПЕЙ ЧАЮ.") + "\r\n";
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
  EXPECT_EQ(
      Lines(result.err),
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
      {"--check", "a.txt", "--table", "plain"},
      {"--tsv", "a.txt"},
      {"--check", "a.txt", "--to", "koi8-r"},
      {"--guess", "a.txt", "--table", "plain"},
      {"--guess", "-o", "out.txt"},
      {"--learn", "a.txt", "a.txt", "-o", "t.charset", "--from", "utf8"},
      {"--from", "latin1", "a.txt"},
      {"--to", "koi8", "a.txt"},
      {"--to"},
      {"--utf8", "--to", "cp1251", "a.txt"},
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
  for (const char* word : {"--guess", "--learn", "BROKEN CORRECT", "--charsets", "best", "sample", "3 ", "--from",
                           "--to", "reads right"}) {
    EXPECT_NE(result.out.find(word), std::string::npos) << word;
  }
}

}  // namespace
}  // namespace tarvisk

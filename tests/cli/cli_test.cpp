// tarvisk-cli end to end: the built program is run on files in a scratch folder, and its output,
// messages, exit code and the files it leaves are compared byte for byte. Expected texts come from
// worked examples and, for large or per-byte inputs, from the core's one-shot functions, which the
// converter's streaming must reproduce exactly.
#include <algorithm>
#include <filesystem>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "strings/cp1251.h"
#include "table/charset_file.h"
#include "table/decode.h"
#include "table/presets.h"
#include "tests/cli/cli_runner.h"
#include "text/capitalize.h"
#include "text/line_split.h"

namespace tarvisk {
namespace {

namespace fs = std::filesystem;

// The table functions take a callback for an int and a text. The tests look at the filled table
// alone, so this one does nothing.
const CellWriter kNoGrid = [](int, std::string_view) {};

// Byte i stands at position i, so one run passes through all 256 table entries, and a wrong one
// shows by its position.
std::string AllBytes() {
  std::string bytes(256, '\0');
  for (int i = 0; i < 256; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<char>(i);
  return bytes;
}

// The table the converter starts from when no --table is given, so it is also the expected table
// for runs without that option. Other tables in these tests are built on top of it.
SubstitutionTable PlainTable() {
  SubstitutionTable table;
  FillPreset(PresetKind::Plain, table, kNoGrid);
  return table;
}

// An empty subclass gives these tests their own suite name, which also becomes part of the scratch
// folder's name.
class CliTest : public CliRunnerTest {};

// --- decoding through each table ---------------------------------------------------------------

struct PresetCase {
  // The word given after --table on the command line.
  const char* spec;
  // Applies the same step to a table through the core, on top of what the table already holds.
  void (*fill)(SubstitutionTable&);
};

// Pairs every keyword with the core call it must match. The lambdas capture nothing, since kNoGrid
// is a namespace constant, and so convert to plain function pointers.
const PresetCase kPresets[] = {
    {"plain", [](SubstitutionTable& t) { FillPreset(PresetKind::Plain, t, kNoGrid); }},
    {"controls-to-spaces", [](SubstitutionTable& t) { FillPreset(PresetKind::ControlsToSpaces, t, kNoGrid); }},
    {"controls-to-spaces-keep-tab-crlf",
     [](SubstitutionTable& t) { FillPreset(PresetKind::ControlsToSpacesKeepTabCrLf, t, kNoGrid); }},
    {"controls-removed-keep-tab-crlf",
     [](SubstitutionTable& t) { FillPreset(PresetKind::ControlsRemovedKeepTabCrLf, t, kNoGrid); }},
    {"phonetic", [](SubstitutionTable& t) { FillFromPairs(false, t, kNoGrid); }},
    {"phonetic-lower", [](SubstitutionTable& t) { FillFromPairs(true, t, kNoGrid); }},
};

TEST_F(CliTest, EveryPresetDecodesAllBytesLikeTheCore) {
  for (const PresetCase& preset : kPresets) {
    SCOPED_TRACE(preset.spec);
    // The preset is applied to a plain table, as the converter does, so entries the preset leaves
    // alone are compared as well.
    SubstitutionTable table = PlainTable();
    preset.fill(table);
    const RunResult result = Run({"--table", preset.spec}, AllBytes());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, Decode(AllBytes(), table));
    // A successful run must be silent: a stray warning on standard error fails the test even when
    // the output is right.
    EXPECT_EQ(result.err, "");
  }
}

TEST_F(CliTest, WorkedExamplesDecode) {
  struct Case {
    std::vector<std::string> arguments;
    // Inputs with a zero byte are built with an explicit length, because a plain literal would end
    // at that byte.
    std::string input;
    std::string expected;
  };
  // A pattern's character k goes to entry k, and the first one also to entry 0: "podst" turns
  // bytes 0 to 5 into p, p, o, d, s, t and leaves byte 6 alone. Hence in ---------L--C the L is
  // entry 10 and the C entry 13, which makes the inserted CR and LF visible. Line breaks in the
  // text count towards the width: at width 5 the first line of "ab\r\ncdefg" is a, b, CR, LF, c.
  // The last line gets its CR LF too, but empty input gives empty output.
  const Case cases[] = {
      {{}, std::string("A\0B\r\nC", 6), "A{0}B\r\nC"},
      {{}, AllBytes().substr(1), AllBytes().substr(1)},
      {{"--table", "phonetic"}, "privet", "\xCF\xD0\xC8\xC6\xC5\xD2"},        // ПРИЖЕТ
      {{"--table", "phonetic-lower"}, "privet", "\xEF\xF0\xE8\xE6\xE5\xF2"},  // прижет
      {{"--table", "phonetic"}, std::string("\0", 1), "{"},
      {{"--table", "pattern:podst"}, std::string("\0\1\2\3\4\5\6", 7), "ppodst\6"},
      {{"--table", "pattern:"}, std::string("a\0b", 3), "ab"},
      // Later steps apply on top of earlier ones: kind 1 keeps the Cyrillic of the phonetic table.
      {{"--table", "phonetic", "--table", "controls-to-spaces"}, "a\tb\r\n", "\xC0 \xC1  "},
      {{"--table", "controls-removed-keep-tab-crlf"}, "a\x01\x1F\tb\r\n", "a\tb\r\n"},
      {{"--width", "3"}, "abcdefg", "abc\r\ndef\r\ng\r\n"},
      {{"--width", "3"}, "abcdef", "abc\r\ndef\r\n"},
      {{"--width", "5"}, "ab\r\ncdefg", "ab\r\nc\r\ndefg\r\n"},
      {{"--width", "1"}, "xy", "x\r\ny\r\n"},
      {{"--width", "0"}, "abc", "abc"},
      {{"--width", "4"}, "", ""},
      {{"--width=2", "--table=phonetic"}, "abc", "\xC0\xC1\r\n\xD6\r\n"},
      {{"--split", "32"}, std::string(70, 'x'),
       std::string(32, 'x') + "\r\n" + std::string(32, 'x') + "\r\n" + std::string(6, 'x') + "\r\n"},
      {{"--split", "2"}, "ab\r\ncd", "ab\r\n\r\n\r\ncd\r\n"},
      {{"--split", "5"}, "", ""},
      {{"--split", "+12"}, "ab", "ab\r\n"},
      {{"--split", "2147483647"}, "abc", "abc\r\n"},
      // The inserted line breaks are decoded like every other byte.
      {{"--split", "2", "--table", "pattern:---------L--C"}, "abc", "abCLcCL"},
      {{"--split", "2", "--width", "3"}, "abc", "ab\r\r\n\nc\r\r\n\n\r\n"},
  };
  for (const Case& c : cases) {
    std::string trace;
    // The arguments are joined into one line, so a failure names the command that caused it.
    for (const auto& a : c.arguments) trace += a + " ";
    SCOPED_TRACE(trace);
    const RunResult result = Run(c.arguments, c.input);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, c.expected);
  }
}

TEST_F(CliTest, CapitalisationWorkedExamples) {
  struct Case {
    const char* rule;
    std::string input;
    std::string expected;
  };
  // The after-period rule also lowers the other letters, and a capital needs a blank after the
  // mark: neither the period in 3.14 nor one followed by a line break raises a letter. The
  // after-space rule drops the spaces themselves, so a text of three spaces comes out empty. The
  // bytes above 0x7F are Cyrillic letters in Windows-1251, which must change case as Latin ones
  // do.
  const Case cases[] = {
      {"after-period", "HELLO WORLD. THIS IS FINE! ok", "Hello world. This is fine! Ok"},
      {"after-space", "hello big  world", "HelloBigWorld"},
      {"after-period", "\xEF\xF0\xE8\xE2\xE5\xF2. \xCC\xC8\xD0", "\xCF\xF0\xE8\xE2\xE5\xF2. \xCC\xE8\xF0"},
      {"after-period", "end.\r\nnext", "End.\r\nnext"},
      {"after-period", "3.14 and more", "3.14 and more"},
      {"after-period", "why? because", "Why? because"},
      {"after-period", "  leading", "  Leading"},
      {"after-space", "  leading", "Leading"},
      {"after-period", "   ", "   "},
      {"after-space", "   ", ""},
      {"after-period", "", ""},
      // Not decoded: byte 0 and the control codes pass as they are.
      {"after-period", std::string("a\0b", 3), std::string("A\0b", 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    const RunResult result = Run({"--capitalize", c.rule}, c.input);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, c.expected);
  }
}

TEST_F(CliTest, SplitComesBeforeCapitalisation) {
  // Splitting gives "ab c" and "d ef", each with CR LF. Then the spaces go and the letters after
  // them rise. The d stays small because a line break now stands before it; in the other order the
  // space before "cd" would be gone before the split counted its four characters.
  const RunResult result = Run({"--split", "4", "--capitalize", "after-space"}, "ab cd ef");
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "AbC\r\ndEf\r\n");
}

// --- streaming equals the one-shot core functions ----------------------------------------------

std::string RandomBytes(std::size_t size, unsigned seed, std::string_view alphabet = {}) {
  // The standard fixes the sequence mt19937 gives for a seed, so a failing input is the same again
  // on the next run and on another machine.
  std::mt19937 generator(seed);
  std::string bytes(size, '\0');
  for (char& byte : bytes) {
    const unsigned value = generator();
    // Without an alphabet all 256 byte values can occur. With one, the remainder picks a position
    // in it, so a character listed twice would come up twice as often.
    byte = alphabet.empty() ? static_cast<char>(value & 0xFF) : alphabet[value % alphabet.size()];
  }
  return bytes;
}

TEST_F(CliTest, LargeInputsStreamToTheSameBytesAsTheWholeText) {
  // Long entries make the converter read in small slices; the splits and line widths then end in
  // the middle of slices and entries.
  SubstitutionTable table = PlainTable();
  // An entry of 600 characters, an empty one and a short one make input and output positions drift
  // apart. Each byte value comes up about 4700 times in the 1200000 random bytes, so this entry
  // alone adds roughly 2.8 million bytes of output.
  SetTableEntry(table, kNoGrid, 'a', std::string(600, 'A'));
  SetTableEntry(table, kNoGrid, 'b', "");
  SetTableEntry(table, kNoGrid, '\n', "<LF>");
  WriteFile(Work("long.charset"), WriteCharsetFile(table));
  // Longer than one megabyte (1048576 bytes), so the input does not fit into a single slice of
  // that size.
  const std::string input = RandomBytes(1200000, 7);
  WriteFile(Work("big.bin"), input);

  struct Case {
    std::vector<std::string> arguments;
    std::string expected;
  };
  // The expected texts are computed by the core in one piece. The split at 100003 makes eleven
  // full lines and a last one of 99967 bytes, so its breaks fall at uneven places in the input.
  // The split at 1 puts CR LF after every byte and triples the text before it is decoded. Runs
  // that differ only in --jobs expect the same bytes, since the number of threads must not show in
  // the result.
  const std::vector<Case> cases = {
      {{"big.bin"}, Decode(input, PlainTable())},
      {{"--table", "long.charset", "big.bin"}, Decode(input, table)},
      {{"--table", "long.charset", "--width", "7", "big.bin"}, DecodeAndWrap(input, table, 7)},
      {{"--table", "long.charset", "--split", "100003", "--width", "80", "big.bin"},
       DecodeAndWrap(SplitIntoLines(input, 100003), table, 80)},
      {{"--split", "1", "big.bin"}, Decode(SplitIntoLines(input, 1), PlainTable())},
      {{"--table", "long.charset", "--utf8", "--width", "3", "big.bin"},
       Cp1251ToUtf8(DecodeAndWrap(input, table, 3))},
      {{"--capitalize", "after-period", "big.bin"}, CapitalizeAfterPeriod(input)},
      {{"--capitalize", "after-space", "big.bin"}, CapitalizeAfterSpace(input)},
      // One thread, and several, whatever this machine has.
      {{"--jobs", "1", "--table", "long.charset", "--width", "7", "big.bin"}, DecodeAndWrap(input, table, 7)},
      {{"--jobs", "4", "--table", "long.charset", "--width", "7", "big.bin"}, DecodeAndWrap(input, table, 7)},
      {{"-j", "3", "--utf8", "big.bin"}, Cp1251ToUtf8(Decode(input, PlainTable()))},
      {{"--jobs=5", "--capitalize", "after-period", "big.bin"}, CapitalizeAfterPeriod(input)},
  };
  for (const Case& c : cases) {
    std::string trace;
    for (const auto& a : c.arguments) trace += a + " ";
    SCOPED_TRACE(trace);
    const RunResult result = Run(c.arguments);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // The sizes are compared first because they are short to print. The contents go through
    // EXPECT_TRUE, which reports a mismatch without dumping megabytes of text.
    EXPECT_EQ(result.out.size(), c.expected.size());
    EXPECT_TRUE(result.out == c.expected);
  }
}

// Whether the next letter is raised depends on what came before it. A period or a space may end
// one slice while its letter begins the next, so a converter that started afresh with each slice
// would differ from the one-shot functions there.
TEST_F(CliTest, CapitalisationStateCarriesAcrossSlices) {
  // The text runs past the one-megabyte slice with sentence marks, spaces and letters all around.
  const std::string input = RandomBytes((1 << 20) + 4096, 11, "aB. !x\xC0\xE0\r\n");
  WriteFile(Work("text.txt"), input);
  EXPECT_TRUE(Run({"--capitalize", "after-period", "text.txt"}).out == CapitalizeAfterPeriod(input));
  EXPECT_TRUE(Run({"--capitalize", "after-space", "text.txt"}).out == CapitalizeAfterSpace(input));
}

// --- charset files -----------------------------------------------------------------------------

TEST_F(CliTest, CharsetFileLoadsOnTopOfTheTable) {
  // Every case is loaded over the plain table. In the first one 065, 066 and 067 replace A, B and
  // C with X, nothing and "long", while D has no line and keeps its plain value: ABCD becomes
  // XlongD.
  struct Case {
    std::string file;
    std::string input;
    std::string expected;
  };
  const Case cases[] = {
      {"065=X\r\n066=\r\n067=long\r\n", "ABCD", "XlongD"},
      {"065=X\n066=Y", "AB", "XY"},                    // LF ends, last line without one
      {"065=X\r066=Y\r", "AB", "XY"},                  // CR ends
      {" 65=X\r\n", "A", "X"},                         // blank in the code field
      {"$41=X\r\n", "A", "X"},                         // hexadecimal code
      {"300=X\r\n-05=Y\r\n", "A", "A"},                // codes out of range are skipped
      {"65=X\r\n", "AB", "B"},                         // value from the fifth character: entry 65 empty
      {"010=[10]\r\n065=[10]\r\n", "A\n", "[10]\n"},  // the escape only at its own code
      {"\r\n", std::string("\0x", 2), "x"},           // an empty line empties entry 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // The same name is rewritten for each case; WriteFile truncates, so no lines of the previous
    // table remain.
    WriteFile(Work("t.charset"), c.file);
    const RunResult result = Run({"--table", "t.charset"}, c.input);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, c.expected);
  }
}

TEST_F(CliTest, SavedTableIsTheCharsetFileOfTheFinalTable) {
  for (const PresetCase& preset : kPresets) {
    SCOPED_TRACE(preset.spec);
    SubstitutionTable table = PlainTable();
    // Fills entries 0 to 3 with x, x, y, z first, so that a preset which leaves some of them alone
    // shows whether the saved file holds the combined table or merely the last step.
    FillFromPattern("xyz", table, kNoGrid);
    preset.fill(table);
    // The input is empty, yet the table must be saved: saving does not depend on there being text
    // to convert.
    const RunResult saved = Run({"--table", "pattern:xyz", "--table", preset.spec, "--save-table", "out.charset"}, "");
    EXPECT_EQ(saved.exitCode, 0) << saved.err;
    EXPECT_TRUE(ReadFile(Work("out.charset")) == WriteCharsetFile(table));
    // Loaded again on a plain table, the saved file decodes as the table it came from.
    const RunResult reloaded = Run({"--table", "out.charset"}, AllBytes());
    // Decoding all byte values compares every entry, so this checks that an entry survives being
    // written and read again, not just that the files look alike.
    EXPECT_TRUE(reloaded.out == Decode(AllBytes(), table));
  }
  // Each round replaced the same file, so one name is expected; another would be a temporary file
  // left behind.
  EXPECT_EQ(WorkNames(), std::vector<std::string>{"out.charset"});
}

TEST_F(CliTest, SaveTableWritesTheNameAsGivenAndReplacesAnOldFile) {
  // The name has no extension, and the listing below shows that none is added to it.
  WriteFile(Work("old"), "old contents");
  const RunResult result = Run({"--save-table", "old"}, "abc");
  EXPECT_EQ(result.exitCode, 0) << result.err;
  // Saving the table does not take the place of converting: the input still goes to standard
  // output.
  EXPECT_EQ(result.out, "abc");
  EXPECT_TRUE(ReadFile(Work("old")) == WriteCharsetFile(PlainTable()));
  EXPECT_EQ(WorkNames(), std::vector<std::string>{"old"});
}

TEST_F(CliTest, ResultNeverReplacesATableItWasConvertedWith) {
  const std::string table = "065=x\r\n";
  WriteFile(Work("t.charset"), table);
  WriteFile(Work("in.txt"), "A");
  fs::create_directories(Work("sub"));
  WriteFile(Work("sub/t.charset"), table);
  // The table and the result are the same file under different spellings, so comparing the
  // arguments as text would not be enough. In the last case the clash comes from --out-dir: the
  // input t.charset would become sub/t.charset, which is the table in use.
  const std::vector<std::vector<std::string>> refused = {
      {"--table", "t.charset", "-o", "t.charset", "in.txt"},
      {"--table", "./t.charset", "-o", "t.charset"},
      {"--table", "sub/t.charset", "--out-dir", "sub", "t.charset"},
  };
  for (const auto& arguments : refused) {
    const RunResult result = Run(arguments, "A");
    // A refusal has status 2, that of a wrong command line. The tables are compared after the loop
    // to show that nothing had been written by then.
    EXPECT_EQ(result.exitCode, 2) << arguments[1] << ": " << result.err;
    EXPECT_NE(result.err.find("would overwrite the charset file"), std::string::npos) << result.err;
  }
  EXPECT_EQ(ReadFile(Work("t.charset")), table);
  EXPECT_EQ(ReadFile(Work("sub/t.charset")), table);

  // A keyword names no file, and a table may be saved over its own file: that edits it in place.
  WriteFile(Work("plain"), "not a table");
  // The keyword wins over a file of the same name: "plain" is the built-in table, so the file
  // plain is an ordinary output and is replaced by the converted A.
  EXPECT_EQ(Run({"--table", "plain", "-o", "plain", "in.txt"}).exitCode, 0);
  EXPECT_EQ(ReadFile(Work("plain")), "A");
  const RunResult saved = Run({"--table", "t.charset", "--save-table", "t.charset", "in.txt"});
  EXPECT_EQ(saved.exitCode, 0) << saved.err;
  EXPECT_EQ(saved.out, "x");
  // The old file held a single line; the saved one starts at entry 0 and also has the entries that
  // came from the plain table, such as 066=B.
  const std::string savedTable = ReadFile(Work("t.charset"));
  EXPECT_NE(savedTable.find("\r\n065=x\r\n066=B\r\n"), std::string::npos);
  EXPECT_EQ(savedTable.rfind("000={0}\r\n", 0), 0u);
}

// --- UTF-8 -------------------------------------------------------------------------------------

TEST_F(CliTest, Utf8OutputAndPattern) {
  const RunResult all = Run({"--utf8"}, AllBytes());
  EXPECT_EQ(all.exitCode, 0) << all.err;
  // The conversion to UTF-8 comes last, after the bytes went through the table, so the table
  // itself works on Windows-1251.
  EXPECT_TRUE(all.out == Cp1251ToUtf8(Decode(AllBytes(), PlainTable())));

  // The pattern "абв" typed in UTF-8 fills entries 0..3 with the Windows-1251 letters.
  const RunResult pattern = Run({"--utf8", "--table", "pattern:\xD0\xB0\xD0\xB1\xD0\xB2"}, std::string("\0\1\2\3", 4));
  EXPECT_EQ(pattern.exitCode, 0) << pattern.err;
  // Six bytes of pattern are three letters. Bytes 0 to 3 give entries а, а, б, в, and each comes
  // out as two bytes again. Taken byte by byte, the pattern would have filled six entries instead.
  EXPECT_EQ(pattern.out, "\xD0\xB0\xD0\xB0\xD0\xB1\xD0\xB2");

  // Without --utf8 the pattern's bytes are Windows-1251 as given.
  const RunResult raw = Run({"--table", "pattern:\xE0\xE1"}, std::string("\0\2", 2));
  EXPECT_EQ(raw.out, "\xE0\xE1");
}

TEST_F(CliTest, Utf8PatternWithoutAWindows1251FormIsRefused) {
  for (const std::string text : {"\xE6\x97\xA5", "\xFF", "a\xD0"}) {  // 日, malformed, cut short
    const RunResult result = Run({"--utf8", "--table", "pattern:" + text}, "abc");
    EXPECT_EQ(result.exitCode, 2);
    // The pattern is refused before any input is converted, so no partial result appears on
    // standard output.
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("Windows-1251"), std::string::npos) << result.err;
  }
}

// --- inputs and outputs ------------------------------------------------------------------------

TEST_F(CliTest, SeveralInputsToOneStreamEachWrappedOnItsOwn) {
  WriteFile(Work("one.txt"), "abcde");
  WriteFile(Work("two.txt"), "fg");
  const RunResult result = Run({"--width", "2", "one.txt", "two.txt"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  // The width count starts again with every input. The e left over from the first file ends its
  // line, and f starts a new one; counted as one text, the result would hold "ef".
  EXPECT_EQ(result.out, "ab\r\ncd\r\ne\r\nfg\r\n");

  // Standard input is read at the place where the dash stands among the names. The double dash is
  // not an input and adds nothing to the output.
  const RunResult withStdin = Run({"one.txt", "-", "--", "two.txt"}, "XY");
  EXPECT_EQ(withStdin.out, "abcdeXYfg");
}

TEST_F(CliTest, DashDashEndsTheOptions) {
  // A file whose name looks like an option. Without the double dash before it the converter would
  // take the name for an option.
  WriteFile(Work("-w"), "abc");
  const RunResult result = Run({"--", "-w"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "abc");
}

TEST_F(CliTest, OutputFileReplacesAnOldOneCompletely) {
  WriteFile(Work("in.txt"), "abc");
  WriteFile(Work("out.txt"), "a much longer old result");
  // The option stands after the input name, so options are accepted there too.
  const RunResult result = Run({"--table", "phonetic", "in.txt", "-o", "out.txt"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "");
  // Three bytes replace 24. Writing over the old file without cutting it would leave the tail of
  // the old text behind.
  EXPECT_EQ(ReadFile(Work("out.txt")), "\xC0\xC1\xD6");
  EXPECT_EQ(WorkNames(), (std::vector<std::string>{"in.txt", "out.txt"}));
}

// As cat and iconv do: an input that cannot be read is reported, the others are converted, and the
// exit status says that something was missing.
TEST_F(CliTest, AnUnreadableInputIsReportedAndTheOthersConverted) {
  WriteFile(Work("in.txt"), "abc");
  fs::create_directory(Work("folder"));
  // With -o a dash stands for standard output, so both kinds of destination go through the same
  // steps.
  for (const std::string output : {"-", "out.txt"}) {
    SCOPED_TRACE(output);
    // Put back before each round, so the second one must replace an old result although two inputs
    // fail.
    WriteFile(Work("out.txt"), "old");
    const RunResult result =
        Run({"--table", "phonetic", "in.txt", "missing.txt", "folder", "in.txt", "-o", output});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("cannot open 'missing.txt'"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("'folder'"), std::string::npos) << result.err;
    // One line for each input that failed, and nothing more for the run as a whole.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 2) << result.err;
    // The name in.txt stands before and after the failing ones; its text must appear twice, which
    // shows that the run went on past the failures.
    EXPECT_EQ(output == "-" ? result.out : ReadFile(Work("out.txt")), "\xC0\xC1\xD6\xC0\xC1\xD6");
  }
  EXPECT_EQ(WorkNames(), (std::vector<std::string>{"folder", "in.txt", "out.txt"}));
}

TEST_F(CliTest, NoInputReadLeavesTheOldOutputFileUntouched) {
  WriteFile(Work("out.txt"), "old");
  // No input at all can be read here. Replacing the old file with an empty one would lose a good
  // result for nothing, so the output must be left alone in that case.
  const RunResult result = Run({"missing.txt", "other.txt", "-o", "out.txt"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("'missing.txt'"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("'other.txt'"), std::string::npos) << result.err;
  EXPECT_EQ(ReadFile(Work("out.txt")), "old");
  EXPECT_EQ(WorkNames(), (std::vector<std::string>{"out.txt"}));
}

TEST_F(CliTest, OutDirWritesOneResultPerInput) {
  fs::create_directories(Work("src/a"));
  fs::create_directories(Work("fixed"));
  WriteFile(Work("src/a/one.txt"), "abc");
  WriteFile(Work("src/two.txt"), "xyz");
  // The results take the last part of the input's path: src/a/one.txt becomes fixed/one.txt, and
  // the folder a is not made again under fixed.
  const RunResult result = Run({"--table", "phonetic-lower", "--out-dir", "fixed", "src/a/one.txt",
                                "src/missing.txt", "src/two.txt"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("src/missing.txt"), std::string::npos) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(ReadFile(Work("fixed/one.txt")), "\xE0\xE1\xF6");
  EXPECT_EQ(ReadFile(Work("fixed/two.txt")), "\xFC\xFB\xE7");
  EXPECT_FALSE(fs::exists(Work("fixed/missing.txt")));
  // Two entries for three inputs: neither an empty file for the missing one nor a temporary file
  // may remain.
  EXPECT_EQ(std::distance(fs::directory_iterator(Work("fixed")), fs::directory_iterator()), 2);
}

// Many files go side by side, one to a thread, and a large one with every thread in its turn; the
// messages come in input order whatever the number of threads, each result is whole.
TEST_F(CliTest, OutDirConvertsManyFilesSideBySideWithMessagesInOrder) {
  fs::create_directories(Work("in"));
  std::vector<std::string> arguments = {"--from", "utf8", "--to", "cp1251", "--out-dir", "out"};
  std::vector<std::string> expectedLines;
  // Holds only inputs that exist, so its size is also the number of files expected in the output
  // folder.
  std::vector<std::pair<std::string, std::string>> results;  // name, converted text
  for (int i = 0; i < 240; ++i) {
    const std::string name = "in/" + std::to_string(i) + ".txt";
    arguments.push_back(name);
    // True for 5, 42, 79, 116, 153, 190 and 227. These seven are never written; they are spread
    // over the list so that their messages fall between those of other files.
    if (i % 37 == 5) {  // missing
      expectedLines.push_back("tarvisk-cli: cannot open '" + name + "': No such file or directory");
      continue;
    }
    // The length varies from file to file, so that threads finish in another order than they
    // started; number 100 begins with 4700 letters.
    std::string text = std::string(static_cast<std::size_t>(i * 97 % 5000), 'a') + "Привет " + std::to_string(i);
    // Converted before the foreign character is appended below; the question mark that replaces it
    // is then added by hand.
    std::string converted = Utf8ToCp1251(text).value();
    if (i % 3 == 0) {  // one character Windows-1251 lacks
      text += "\xE4\xB8\xAD";
      converted += "?";
      expectedLines.push_back("tarvisk-cli: '" + name +
                              "': 1 character that Windows-1251 has no code for became '?' (U+4E2D)");
    }
    // 100 is not a multiple of 3, so this text has no character that Windows-1251 lacks, and no
    // message is expected for it. It grows to at least 5242880 bytes, and the earlier conversion
    // is replaced to match.
    if (i == 100) {  // a large one among them, past what goes side by side
      const std::string line = "Большой файл, строка за строкой.\n";
      while (text.size() < (5u << 20)) text += line;
      converted = Utf8ToCp1251(text).value();
    }
    WriteFile(Work(name), text);
    results.emplace_back(std::to_string(i) + ".txt", converted);
  }
  for (const char* jobs : {"1", "3", "16"}) {
    SCOPED_TRACE(jobs);
    // Emptied for every number of jobs, so a result left by the previous round cannot pass for one
    // of this round.
    fs::remove_all(Work("out"));
    fs::create_directories(Work("out"));
    std::vector<std::string> withJobs = {"--jobs", jobs};
    withJobs.insert(withJobs.end(), arguments.begin(), arguments.end());
    const RunResult result = Run(withJobs);
    // The seven missing inputs are enough for status 1, although the other files are converted.
    EXPECT_EQ(result.exitCode, 1);
    std::vector<std::string> lines;
    std::istringstream err(result.err);
    for (std::string line; std::getline(err, line);) lines.push_back(line);
    // Compares the whole list, so a message that is lost, doubled or out of input order fails,
    // whichever thread finished first.
    EXPECT_EQ(lines, expectedLines);
    // ASSERT stops at the first wrong file, where EXPECT could print hundreds of them.
    for (const auto& [name, converted] : results) ASSERT_EQ(ReadFile(Work("out/" + name)), converted) << name;
    EXPECT_EQ(static_cast<std::size_t>(std::distance(fs::directory_iterator(Work("out")), fs::directory_iterator())),
              results.size());
  }
}

TEST_F(CliTest, OutDirIsMadeWhenTheFolderAboveItExists) {
  WriteFile(Work("in.txt"), "abc");
  for (int run = 0; run < 2; ++run) {  // made the first time, there the second
    const RunResult result = Run({"--table", "phonetic", "--out-dir", "fixed", "in.txt"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(ReadFile(Work("fixed/in.txt")), "\xC0\xC1\xD6");
  }
  // Only the last folder of the path is made. The message names the one that is missing above it,
  // and the listing below shows that it was not made either.
  const RunResult deep = Run({"--out-dir", "made/not", "in.txt"});
  EXPECT_EQ(deep.exitCode, 1);
  EXPECT_NE(deep.err.find("'made' does not exist"), std::string::npos) << deep.err;
  EXPECT_EQ(WorkNames(), (std::vector<std::string>{"fixed", "in.txt"}));
}

TEST_F(CliTest, StandardOutputThatCannotBeWrittenIsAnError) {
  // On Linux each write to /dev/full fails as if the disk were full. Run opens it as the child's
  // standard output and does not read it back, so result.out plays no part here.
  const RunResult result = Run({}, std::string(100000, 'a'), "/dev/full");
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("standard output"), std::string::npos) << result.err;
}

// --- refused command lines and failing files ---------------------------------------------------

// Standard input redirected from a file is that file: a result written over it loses the input as a
// named input would, so it is refused the same way, whatever the output's role.
TEST_F(CliTest, StandardInputFromAFileIsNeverOverwritten) {
  fs::create_directories(Work("folder"));
  WriteFile(Work("a.txt"), "keep me");
  WriteFile(Work("folder/b.txt"), "keep me too");
  WriteFile(Work("b.txt"), "input b");
  struct Case {
    std::vector<std::string> arguments;
    std::string standardInput;
  };
  // The clash is found by the file behind standard input, not by a name, since the program is
  // never given that name. It counts whether standard input is read because no input is named or
  // because of a dash, also next to another input, and for a saved table as well as for a result.
  const std::vector<Case> cases = {
      {{"-o", "a.txt"}, "a.txt"},
      {{"-o", "a.txt", "-"}, "a.txt"},
      {{"-o", "./a.txt", "b.txt", "-"}, "a.txt"},
      {{"--save-table", "a.txt"}, "a.txt"},
      {{"--save-table", "folder/b.txt", "-o", "c.txt"}, "folder/b.txt"},
  };
  for (const Case& c : cases) {
    std::string trace;
    for (const auto& a : c.arguments) trace += a + " ";
    SCOPED_TRACE(trace + "< " + c.standardInput);
    RunBounds bounds;
    // RunBounded opens the named file itself as standard input. Run would copy the text into a
    // file of its own, and there would be no clash to find.
    bounds.standardInput = Work(c.standardInput);
    const RunResult result = RunBounded(c.arguments, bounds);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("would overwrite the input standard input"), std::string::npos) << result.err;
  }
  EXPECT_EQ(ReadFile(Work("a.txt")), "keep me");
  EXPECT_EQ(ReadFile(Work("folder/b.txt")), "keep me too");
  // In the last case only the saved table clashes, while c.txt would be allowed. That it does not
  // exist shows that the refusal came before any output was created.
  EXPECT_FALSE(fs::exists(Work("c.txt")));
  // Another file on standard input is converted as ever.
  RunBounds other;
  other.standardInput = Work("b.txt");
  // The refusal is about being the same file, not about redirection as such: with b.txt on
  // standard input, a.txt may be replaced.
  EXPECT_EQ(RunBounded({"-o", "a.txt"}, other).exitCode, 0);
  EXPECT_EQ(ReadFile(Work("a.txt")), "input b");
}

TEST_F(CliTest, ErrorsNameTheProblemAndExitWithTheirCode) {
  WriteFile(Work("in.txt"), "keep me");
  fs::create_directories(Work("folder"));
  struct Case {
    std::vector<std::string> arguments;
    // 2 for a command line that is refused as it stands, 1 for a file or folder that fails when it
    // is used.
    int exitCode;
    std::string message;  // a part of the one line on standard error
  };
  // The overwriting cases reach one file by several spellings: ../work is the working folder
  // itself, and folder/../in.txt is in.txt again. With --out-dir, two inputs with the same last
  // part clash as well, since both would become folder/in.txt. A mistyped keyword such as phonetik
  // ends with 1, as a charset file that cannot be opened does.
  const Case cases[] = {
      {{"--bogus"}, 2, "'--bogus'"},
      {{"-x"}, 2, "'-x'"},
      {{"--width"}, 2, "--width needs N"},
      {{"--width", "-1"}, 2, "'-1'"},
      {{"--width", "12abc"}, 2, "'12abc'"},
      {{"--width", "99999999999"}, 2, "'99999999999'"},
      {{"--width", ""}, 2, "--width"},
      {{"--split", "0"}, 2, "'0'"},
      {{"--split", "-3"}, 2, "'-3'"},
      {{"--split", "abc"}, 2, "'abc'"},
      {{"--capitalize", "sometimes"}, 2, "'sometimes'"},
      {{"--jobs", "0"}, 2, "--jobs needs a whole number from 1 to 256, not '0'"},
      {{"--jobs", "257"}, 2, "'257'"},
      {{"-j", "many"}, 2, "'many'"},
      {{"--capitalize", "after-period", "--table", "plain"}, 2, "--capitalize cannot"},
      {{"--width", "0", "--capitalize", "after-space"}, 2, "--capitalize cannot"},
      {{"--utf8=yes"}, 2, "--utf8 takes no value"},
      {{"-o", "a", "--out-dir", "folder", "in.txt"}, 2, "cannot be combined"},
      {{"--out-dir", "folder"}, 2, "--out-dir needs input files"},
      {{"--out-dir", "folder", "-"}, 2, "standard input"},
      {{"--out-dir", ".", "in.txt"}, 2, "overwrite the input 'in.txt'"},
      {{"--out-dir", "../work", "in.txt"}, 2, "overwrite the input 'in.txt'"},
      {{"-o", "in.txt", "in.txt"}, 2, "overwrite the input 'in.txt'"},
      {{"-o", "./in.txt", "in.txt"}, 2, "overwrite the input 'in.txt'"},
      {{"--save-table", "in.txt", "in.txt"}, 2, "overwrite the input 'in.txt'"},
      {{"--save-table", "x", "-o", "x", "in.txt"}, 2, "would both write 'x'"},
      {{"--out-dir", "folder", "in.txt", "folder/../in.txt"}, 2, "would both write"},
      {{"--out-dir", "nowhere/deeper", "in.txt"}, 1, "'nowhere'"},
      {{"--out-dir", "in.txt/deeper", "in.txt"}, 1, "'in.txt'"},
      {{"missing.txt"}, 1, "cannot open 'missing.txt'"},
      {{"folder"}, 1, "cannot read 'folder'"},
      {{"--table", "missing.charset"}, 1, "charset file 'missing.charset'"},
      {{"--table", "folder"}, 1, "charset file 'folder'"},
      {{"--table", "phonetik"}, 1, "table name"},
      {{"-o", "nowhere/out.txt", "in.txt"}, 1, "'nowhere/out.txt'"},
      {{"-o", "folder", "in.txt"}, 1, "'folder'"},
      {{"--save-table", "nowhere/t.charset", "in.txt"}, 1, "'nowhere/t.charset'"},
  };
  for (const Case& c : cases) {
    std::string trace;
    for (const auto& a : c.arguments) trace += a + " ";
    SCOPED_TRACE(trace);
    // Text is always waiting on standard input, so a run that wrongly went ahead and converted it
    // would show on standard output.
    const RunResult result = Run(c.arguments, "stdin text");
    EXPECT_EQ(result.exitCode, c.exitCode);
    // Holds for the failing files too: when the table cannot be saved, the converted text is held
    // back as well.
    EXPECT_EQ(result.out, "");
    // Searching backwards from position 0 can match at the very start alone, so this tests for a
    // prefix.
    EXPECT_EQ(result.err.rfind("tarvisk-cli: ", 0), 0u) << result.err;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    // Exactly one line break: the message is a single line, with no usage text after it.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  }
  // Checked once after the loop: none of these runs may have changed the input, left a file in the
  // working folder or put one into the folder inside it.
  EXPECT_EQ(ReadFile(Work("in.txt")), "keep me");
  EXPECT_EQ(WorkNames(), (std::vector<std::string>{"folder", "in.txt"}));
  EXPECT_TRUE(fs::is_empty(Work("folder")));
}

TEST_F(CliTest, HelpDocumentsEveryOption) {
  const RunResult result = Run({"--help"});
  EXPECT_EQ(result.exitCode, 0);
  // These are looked up as plain parts of the text, so the wording and layout of the help can
  // change as long as the words stay.
  for (const char* word : {"--table", "--width", "--split", "--capitalize", "--save-table", "--utf8",
                           "--output", "-o", "--out-dir", "plain", "controls-to-spaces",
                           "controls-to-spaces-keep-tab-crlf", "controls-removed-keep-tab-crlf",
                           "phonetic", "phonetic-lower", "pattern:TEXT", ".charset", "after-period",
                           "after-space", "Exit status"}) {
    EXPECT_NE(result.out.find(word), std::string::npos) << word;
  }
  // The short form must print exactly the same text, to standard output as well.
  EXPECT_EQ(Run({"-h"}).out, result.out);
}

}  // namespace
}  // namespace tarvisk

/*
 * Checks the text form of a substitution table, one "NNN=value" line per code, from writing
 * through line parsing to loading. The writer and the line parser are first pinned to exact bytes
 * and values, then joined in save-and-load round trips. ReadCharsetFile hands over each usable
 * line in turn, while LoadCharsetFile applies the lines to a table and updates a grid. A
 * RecordingGrid keeps the text shown and the number of writes per cell, so the tests can see both
 * wrong values and needless updates. File name completion is tested at the end.
 */
#include "table/charset_file.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "strings/byte_string.h"
#include "table/presets.h"
#include "test_grid.h"

namespace tarvisk {
namespace {

using testing::FillAll;
using testing::RecordingGrid;

using Lines = std::vector<std::pair<int, std::string>>;

// Keeps the lines in file order, with repeated codes left in, so tests can see exactly what the
// reader reports before any later line overrides an earlier one.
Lines ReadAll(std::string_view bytes) {
  Lines lines;
  ReadCharsetFile(bytes, [&](int code, std::string value) { lines.emplace_back(code, value); });
  return lines;
}

SubstitutionTable Preset(PresetKind kind) {
  SubstitutionTable table;
  // The plain fill comes first so that any code the chosen kind leaves alone still has its plain
  // value.
  FillPreset(PresetKind::Plain, table, nullptr);
  FillPreset(kind, table, nullptr);
  return table;
}

TEST(WriteCharsetFile, PlainTableByteForByte) {
  const std::string file = WriteCharsetFile(Preset(PresetKind::Plain));
  // Code 0 is written out by hand because OneByteString(0) is empty and would not give the
  // expected "{0}".
  std::string expected = "000={0}\r\n";
  for (int code = 1; code < 256; ++code) {
    expected += RightJustify(DecimalText(code), 3, '0') + "=";
    // A raw line feed or carriage return here would end the line when the file is read back, so
    // these two values are written as bracketed numbers.
    expected += code == 10 ? "[10]" : code == 13 ? "[13]" : OneByteString(code);
    expected += "\r\n";
  }
  EXPECT_EQ(file, expected);
  EXPECT_NE(file.find("\r\n010=[10]\r\n011=\x0B\r\n012=\x0C\r\n013=[13]\r\n"), std::string::npos);
  EXPECT_NE(file.find("\r\n032= \r\n"), std::string::npos);
  EXPECT_NE(file.find("\r\n065=A\r\n"), std::string::npos);
  EXPECT_EQ(file.substr(file.size() - 7), "255=\xFF\r\n");
}

// The escape depends on the value, not on the code: a single "\n" at code 65 is still written as
// [10]. The two-byte "\r\n" at 67 goes out raw, and the spaces around x are kept.
TEST(WriteCharsetFile, EscapesOnlyALoneLineEndAtAnyCode) {
  SubstitutionTable table;
  table.entries[65] = "\n";
  table.entries[66] = "\r";
  table.entries[67] = "\r\n";
  table.entries[68] = " x ";
  const std::string file = WriteCharsetFile(table);
  EXPECT_NE(file.find("\r\n064=\r\n065=[10]\r\n066=[13]\r\n067=\r\n\r\n068= x \r\n"),
            std::string::npos);
  EXPECT_EQ(file.substr(0, 6), "000=\r\n");
}

// The layout is fixed: the first three characters are the number, the fourth is skipped whatever
// it is, and the rest is the value. So "65=A" reads "65=" as 65, skips the A and has an empty
// value. Codes outside 0 to 255 make the line unusable, while text without a number counts as code
// 0. A bracketed number becomes a line end only at its own code and only as the whole value.
TEST(ParseCharsetLine, Table) {
  struct Case {
    const char* line;
    bool usable;
    int code;
    const char* value;
  };
  const Case cases[] = {
      {"065=A", true, 65, "A"},          {" 65=A", true, 65, "A"},
      {"+65=A", true, 65, "A"},          {"$41=A", true, 65, "A"},
      {"%1=AB", true, 1, "B"},           {"65=A", true, 65, ""},
      {"065xA", true, 65, "A"},          {"065=", true, 65, ""},
      {"065= A ", true, 65, " A "},      {"", true, 0, ""},
      {"text here", true, 0, " here"},    {"0651234", true, 65, "234"},
      {"300=x", false, 0, ""},           {"-05=x", false, 0, ""},
      {"256=x", false, 0, ""},           {"255=x", true, 255, "x"},
      {"010=[10]", true, 10, "\n"},      {"013=[13]", true, 13, "\r"},
      {"065=[10]", true, 65, "[10]"},    {"010=[13]", true, 10, "[13]"},
      {"013=[10]", true, 13, "[10]"},    {"010=[10] ", true, 10, "[10] "},
  };
  for (const Case& c : cases) {
    int code = -1;
    // Both outputs start with values no row expects, so a usable line that leaves one unset fails
    // the test.
    std::string value = "untouched";
    ASSERT_EQ(ParseCharsetLine(c.line, code, value), c.usable) << c.line;
    if (c.usable) {
      EXPECT_EQ(code, c.code) << c.line;
      EXPECT_EQ(value, c.value) << c.line;
    }
  }
}

// CR LF, LF, CR and a zero byte each end a line, and the last line needs no ending. An empty line
// between endings is reported as code 0 with an empty value, so "\n\r" counts as two endings but
// "\r\n" as one.
TEST(ReadCharsetFile, EveryKindOfLineEnd) {
  const Lines expected = {{65, "A"}, {66, "B"}, {67, "C"}};
  struct Case {
    std::string bytes;
    Lines lines;
  };
  // The row with zero bytes gives its length, 18, since the string would otherwise stop at the
  // first one. Its literal is split after "\0" because the digits that follow would be taken into
  // the octal escape.
  const Case cases[] = {
      {"065=A\r\n066=B\r\n067=C\r\n", expected},
      {"065=A\n066=B\n067=C\n", expected},
      {"065=A\r066=B\r067=C\r", expected},
      {"065=A\r\n066=B\n067=C", expected},
      {std::string("065=A\0" "066=B\r067=C\0", 18), expected},
      {"", {}},
      {"\r\n", {{0, ""}}},
      {"065=A\r\n\r\n066=B", {{65, "A"}, {0, ""}, {66, "B"}}},
      {"065=A\n\r066=B", {{65, "A"}, {0, ""}, {66, "B"}}},
      {"065=A\r\r\n066=B", {{65, "A"}, {0, ""}, {66, "B"}}},
      {"300=x\r\n-05=y\r\n065=z", {{65, "z"}}},
      {"010=[10]\r\n013=[13]\r\n032=[10]", {{10, "\n"}, {13, "\r"}, {32, "[10]"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadAll(c.bytes), c.lines) << c.bytes;
}

TEST(LoadCharsetFile, EveryPresetSurvivesASaveAndLoad) {
  std::vector<SubstitutionTable> tables;
  for (int kind = 0; kind < 4; ++kind) tables.push_back(Preset(static_cast<PresetKind>(kind)));
  for (bool lowerCase : {false, true}) {
    SubstitutionTable table = Preset(PresetKind::Plain);
    FillFromPairs(lowerCase, table, nullptr);
    tables.push_back(table);
  }
  SubstitutionTable pattern = Preset(PresetKind::Plain);
  FillFromPattern("podst", pattern, nullptr);
  tables.push_back(pattern);
  for (const SubstitutionTable& saved : tables) {
    SubstitutionTable loaded;
    RecordingGrid grid;
    // Old text in every entry and cell makes any code the load fails to set stand out.
    FillAll(loaded, grid, "stale");
    LoadCharsetFile(WriteCharsetFile(saved), loaded, grid.Writer());
    EXPECT_EQ(loaded.entries, saved.entries);
    for (int k = 0; k < kTableSize; ++k) EXPECT_EQ(grid.shown[k], saved.entries[k]) << k;
  }
}

// A file may name just some codes; the others keep their old value in both table and grid. Code 65
// appears twice here and ends as "z".
TEST(LoadCharsetFile, OnlyNamedCodesChangeAndTheLastLineWins) {
  SubstitutionTable table = Preset(PresetKind::Plain);
  RecordingGrid grid;
  FillAll(table, grid, "#");
  LoadCharsetFile("065=x\r\n066=yy\r\n065=z", table, grid.Writer());
  for (int k = 0; k < kTableSize; ++k) {
    const char* expected = k == 65 ? "z" : k == 66 ? "yy" : "#";
    EXPECT_EQ(table.entries[k], expected) << k;
    EXPECT_EQ(grid.shown[k], expected) << k;
  }
  // Once when filled, once at the end of the load, however many lines name the code.
  EXPECT_EQ(grid.writes[65], 2);
}

// Loading gives what applying the lines one by one gives, with one cell update per named code.
TEST(LoadCharsetFile, SameAsLineByLineWithOneUpdatePerNamedCode) {
  // Codes run from 0 to 299 over and over, so 256 to 299 are refused and the others are named more
  // than a hundred times each. The last line for code 65 is number 39965, so its final value is
  // "v39965".
  std::string manyLines;
  for (int line = 0; line < 40000; ++line)
    manyLines += RightJustify(DecimalText(line % 300), 3, '0') + "=v" + DecimalText(line) + "\r\n";
  const std::string cases[] = {
      manyLines,
      std::string(100000, '\0'),
      std::string(5000, '\n') + "065=A",
      "010=[10]\r\n010=x\r\n013=[13]\r\n065=[10]\r\n",
      std::string("066=\0b\r\r\n 67=c\n$44=D\r-05=no\r\n300=no", 35),
      "no code at all, one long line" + std::string(70000, 'x'),
  };
  for (const std::string& bytes : cases) {
    SubstitutionTable expected = Preset(PresetKind::Plain);
    std::array<bool, kTableSize> named{};
    // The expected table comes from applying each reported line at once. Indexing by code is
    // within bounds because the reader drops codes outside 0 to 255.
    ReadCharsetFile(bytes, [&](int code, std::string value) {
      expected.entries[code] = std::move(value);
      named[code] = true;
    });
    // Must start from the same preset as the expected table, or the entries no line names would
    // differ.
    SubstitutionTable loaded = Preset(PresetKind::Plain);
    RecordingGrid grid;
    LoadCharsetFile(bytes, loaded, grid.Writer());
    EXPECT_EQ(loaded.entries, expected.entries) << bytes.substr(0, 40);
    for (int code = 0; code < kTableSize; ++code) {
      // A code named by thousands of lines still costs one grid write, and a code not named costs
      // none.
      EXPECT_EQ(grid.writes[code], named[code] ? 1 : 0) << code;
      if (named[code]) {
        EXPECT_EQ(grid.shown[code], expected.entries[code]) << code;
      }
    }
  }
}

// Writing escapes a lone line end at any code, but reading undoes it only at its own code. The
// "\n" at 65 therefore returns as the four characters [10], while the one at 10 returns intact.
TEST(LoadCharsetFile, LoneLineEndAtAnotherCodeComesBackAsText) {
  SubstitutionTable table;
  table.entries[65] = "\n";
  table.entries[10] = "\n";
  SubstitutionTable loaded;
  // With nullptr in place of a grid writer, the load fills just the table.
  LoadCharsetFile(WriteCharsetFile(table), loaded, nullptr);
  EXPECT_EQ(loaded.entries[65], "[10]");
  EXPECT_EQ(loaded.entries[10], "\n");
}

// The extension is added, never swapped in, so "table.txt" becomes "table.txt.charset". A name
// that already ends in it, in any mix of case, stays as typed. The bare ".charset" also counts as
// complete, although std::filesystem sees no extension in such a name.
TEST(WithCharsetExtension, Table) {
  struct Case {
    const char* chosen;
    const char* expected;
  };
  const Case cases[] = {
      {"table", "table.charset"},
      {"table.charset", "table.charset"},
      {"TABLE.CHARSET", "TABLE.CHARSET"},
      {"t.ChArSeT", "t.ChArSeT"},
      {"table.txt", "table.txt.charset"},
      {"charset", "charset.charset"},
      {".charse", ".charse.charset"},
      {".charset", ".charset"},
      {"dir/x.charset.bak", "dir/x.charset.bak.charset"},
      {"", ".charset"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WithCharsetExtension(c.chosen), std::filesystem::path(c.expected)) << c.chosen;
  }
}

}  // namespace
}  // namespace tarvisk

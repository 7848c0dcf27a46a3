/*
 * Checks how file bytes become the source text and how a command line is cut into arguments. The
 * text builders replace each byte by the cell at its code, except CR and LF, which pass through
 * whatever their cells hold. The in-place builder is held to the result of the copying one, so the
 * rule itself is tested on the copying one alone.
 */
#include "text/source_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "strings/byte_string.h"
#include "table/presets.h"

namespace tarvisk {
namespace {

std::array<std::string, kTableSize> PlainCells() {
  SubstitutionTable table;
  FillPreset(PresetKind::Plain, table, nullptr);
  return table.entries;
}

TEST(BuildSourceText, PlainCellsReproduceTheFileWithTheZeroMarker) {
  // The length 6 is given because the zero byte would otherwise end the literal after "A". That
  // byte comes out as the three characters of entry 0.
  EXPECT_EQ(BuildSourceText(std::string("A\0B\r\nC", 6), PlainCells()), "A{0}B\r\nC");
  EXPECT_EQ(BuildSourceText("", PlainCells()), "");
}

TEST(BuildSourceText, SweepKeepsOnlyCrAndLfAndUsesCellsForTheRest) {
  std::array<std::string, kTableSize> cells;
  for (int b = 0; b < 256; ++b) cells[b] = "<" + DecimalText(b) + ">";
  for (int b = 0; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    const std::string expected = b == 10 || b == 13 ? byte : cells[b];
    EXPECT_EQ(BuildSourceText(byte, cells), expected) << b;
  }
  cells['x'] = "";
  cells['y'] = "YY";
  // Each x vanishes and each y doubles, while CR and LF stay where they were.
  EXPECT_EQ(BuildSourceText("xyx\rx\ny", cells), "YY\r\nYY");
}

// Only the cells of bytes the file holds count: one-byte cells with other cells empty or long, and
// one empty or long cell among one-byte ones.
TEST(BuildSourceText, CellsOfBytesTheFileLacksDoNotMatter) {
  std::array<std::string, kTableSize> cells;
  cells['a'] = "b";
  cells['c'] = "ddd";
  cells['\r'] = "never";
  struct Case {
    std::string file, text;
  } cases[] = {{"aa\r\na", "bb\r\nb"}, {"ac\na", "bddd\nb"}, {"aea", "bb"}, {"\r\n", "\r\n"}};
  for (const Case& c : cases) EXPECT_EQ(BuildSourceText(c.file, cells), c.text) << c.file;
}

// Built in place, the text is what the copying build gives, one-byte cells or not.
TEST(BuildSourceTextInPlace, SameAsTheCopyingBuild) {
  // Entry 0 is still "{0}" here, so the file with a zero byte grows even with this table. With
  // mixed, "ac\nae" grows from 5 bytes to the 6 of "bddd\nb".
  std::array<std::string, kTableSize> oneByte = PlainCells();
  oneByte['a'] = "b";
  std::array<std::string, kTableSize> mixed = oneByte;
  mixed['c'] = "ddd";
  mixed['e'] = "";
  const std::string files[] = {"", std::string("A\0B\r\nC", 6), "aa\r\na", "ac\nae", "\xC0\xFF\r"};
  for (const auto* cells : {&oneByte, &mixed}) {
    for (const std::string& file : files) {
      std::string text = file;
      BuildSourceTextInPlace(text, *cells);
      EXPECT_EQ(text, BuildSourceText(file, *cells)) << file;
    }
  }
}

// A quote opens a quoted argument only at its start; inside an unquoted one it is an ordinary
// character. The closing quote ends the argument even with no space after it, so "a"b gives a and
// b, and a missing one lets the argument run to the end of the line.
TEST(SplitCommandLine, Table) {
  struct Case {
    const wchar_t* line;
    std::vector<std::wstring> arguments;
  };
  const Case cases[] = {
      {L"tarvisk.exe", {L"tarvisk.exe"}},
      {L"tarvisk.exe file.txt", {L"tarvisk.exe", L"file.txt"}},
      {L"\"C:\\Program Files\\t.exe\" \"my file.txt\" x",
       {L"C:\\Program Files\\t.exe", L"my file.txt", L"x"}},
      {L"t.exe   a  b ", {L"t.exe", L"a", L"b"}},
      {L"t.exe \"\"", {L"t.exe", L""}},
      {L"t.exe \"open ended", {L"t.exe", L"open ended"}},
      {L"t.exe \"a\"b", {L"t.exe", L"a", L"b"}},
      {L"t.exe a\"b c\"", {L"t.exe", L"a\"b", L"c\""}},
      {L"t.exe \x0444\x0430\x0439\x043B.txt", {L"t.exe", L"\x0444\x0430\x0439\x043B.txt"}},
      {L"", {}},
      {L"   ", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.arguments);
}

}  // namespace
}  // namespace tarvisk

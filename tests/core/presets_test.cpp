/*
 * Checks the functions that fill a whole substitution table at once, from a preset, from the
 * phonetic pairs or from a pattern string. Each fill gets a table and a writer, and the
 * RecordingGrid behind that writer notes what the cells were shown, so a test can compare both
 * sides afterwards. Tests of exact results first store "#" in all entries to reveal what a fill
 * leaves alone; tests of fills run in sequence start from the plain table in Fixture.
 */
#include "table/presets.h"

#include <gtest/gtest.h>

#include <string>

#include "strings/byte_string.h"
#include "test_grid.h"

namespace tarvisk {
namespace {

using testing::FillAll;
using testing::RecordingGrid;

// Index i holds the letter for code 0x60 + i, 31 letters up to 0x7E, so 'a' (0x61) finds 0xC0 at
// index 1. kSmalls must keep the same order, because both are read with k - 0x60.
constexpr char kCapitals[] =
    "\xDE\xC0\xC1\xD6\xC4\xC5\xD4\xC3\xD5\xC8\xC9\xCA\xCB\xCC\xCD\xCE"
    "\xCF\xDF\xD0\xD1\xD2\xD3\xC6\xC2\xDC\xDB\xC7\xD8\xDD\xD9\xD7";  // ЮАБЦДЕФГХИЙКЛМНОПЯРСТУЖВЬЫЗШЭЩЧ
constexpr char kSmalls[] =
    "\xFE\xE0\xE1\xF6\xE4\xE5\xF4\xE3\xF5\xE8\xE9\xEA\xEB\xEC\xED\xEE"
    "\xEF\xFF\xF0\xF1\xF2\xF3\xE6\xE2\xFC\xFB\xE7\xF8\xFD\xF9\xF7";  // юабцдефгхийклмнопярстужвьызшэщч

bool IsCapital(int code) { return LowerByte(static_cast<unsigned char>(code)) != code; }

// Cells never written stay empty in the grid, so this comparison needs the whole table to have
// gone through the grid's writer first.
void ExpectGridAgrees(const SubstitutionTable& table, const RecordingGrid& grid) {
  for (int k = 0; k < kTableSize; ++k) EXPECT_EQ(grid.shown[k], table.entries[k]) << "cell " << k;
}

struct Fixture {
  SubstitutionTable table;
  RecordingGrid grid;
  Fixture() { FillPreset(PresetKind::Plain, table, grid.Writer()); }
  void Preset(PresetKind kind) { FillPreset(kind, table, grid.Writer()); }
  void Pairs(bool lowerCase) { FillFromPairs(lowerCase, table, grid.Writer()); }
  void Pattern(std::string_view p) { FillFromPattern(p, table, grid.Writer()); }
};

TEST(PhoneticPairTable, MatchesTheKeyboardLayout) {
  // The table is flat: pair k has its source code at index 2k and its target at 2k + 1. For 'a'
  // (0x61), index 194 holds 0x61 and index 195 holds 0xC0. Code 0 maps to '{', and codes outside
  // 0x60..0x7E map to themselves.
  for (int k = 0; k < kTableSize; ++k) {
    EXPECT_EQ(PhoneticPairTable[2 * k], k) << "from of pair " << k;
    unsigned expectedTo = static_cast<unsigned>(k);
    if (k == 0) expectedTo = '{';
    if (k >= 0x60 && k <= 0x7E) expectedTo = static_cast<unsigned char>(kCapitals[k - 0x60]);
    EXPECT_EQ(PhoneticPairTable[2 * k + 1], expectedTo) << "to of pair " << k;
  }
  EXPECT_EQ(ToLower(kCapitals), kSmalls);
}

TEST(FillPreset, ResultTables) {
  // Each kind on top of a table of "#", so untouched entries show.
  struct Case {
    PresetKind kind;
    // Called for codes from 1 up. Entry 0 is checked apart, since it becomes "{0}" even under the
    // kinds that otherwise touch only control codes.
    std::string (*expected)(int code);
  };
  const Case cases[] = {
      {PresetKind::Plain, [](int k) { return OneByteString(k); }},
      {PresetKind::ControlsToSpaces, [](int k) { return std::string(k < 32 ? " " : "#"); }},
      {PresetKind::ControlsToSpacesKeepTabCrLf,
       [](int k) {
         if (k == 9 || k == 10 || k == 13) return OneByteString(k);
         return std::string(k < 32 ? " " : "#");
       }},
      {PresetKind::ControlsRemovedKeepTabCrLf,
       [](int k) { return std::string(k < 32 && k != 9 && k != 10 && k != 13 ? "" : "#"); }},
  };
  for (const Case& c : cases) {
    SubstitutionTable table;
    RecordingGrid grid;
    FillAll(table, grid, "#");
    FillPreset(c.kind, table, grid.Writer());
    EXPECT_EQ(table.entries[0], "{0}");
    for (int k = 1; k < kTableSize; ++k) {
      EXPECT_EQ(table.entries[k], c.expected(k)) << "kind " << int(c.kind) << " entry " << k;
    }
    ExpectGridAgrees(table, grid);
  }
}

TEST(FillPreset, UnknownKindChangesNothing) {
  Fixture f;
  const SubstitutionTable before = f.table;
  f.Preset(static_cast<PresetKind>(4));
  EXPECT_EQ(f.table.entries, before.entries);
}

TEST(FillPreset, RemoveAfterPlainKeepsTabCrLf) {
  Fixture f;
  f.Preset(PresetKind::ControlsRemovedKeepTabCrLf);
  for (int k = 1; k < 32; ++k) {
    const bool kept = k == 9 || k == 10 || k == 13;
    EXPECT_EQ(f.table.entries[k], kept ? OneByteString(k) : "") << k;
  }
  ExpectGridAgrees(f.table, f.grid);
}

TEST(FillFromPattern, Table) {
  const std::string long300 = [] {
    std::string s;
    for (int i = 0; i < 300; ++i) s += static_cast<char>(1 + i % 250);
    return s;
  }();
  struct Case {
    std::string pattern;
    std::size_t lastWritten;  // entries 0..lastWritten come from the pattern
  };
  // Entry 0 is written even for an empty pattern, which clears it. With 300 characters the fill
  // stops at entry 255, which takes the character at index 254.
  const Case cases[] = {{"podst", 5}, {"", 0}, {"x", 1}, {long300, 255}};
  for (const Case& c : cases) {
    SubstitutionTable table;
    RecordingGrid grid;
    FillAll(table, grid, "#");
    FillFromPattern(c.pattern, table, grid.Writer());
    for (std::size_t k = 0; k < kTableSize; ++k) {
      std::string expected = "#";
      if (k <= c.lastWritten) {
        // The first character goes to entries 0 and 1 alike, and from there entry k takes
        // character k - 1: in "podst" entry 5 takes index 4, the "t".
        const std::size_t at = k == 0 ? 0 : k - 1;
        expected = at < c.pattern.size() ? c.pattern.substr(at, 1) : "";
      }
      EXPECT_EQ(table.entries[k], expected) << "pattern size " << c.pattern.size() << " entry " << k;
    }
    ExpectGridAgrees(table, grid);
  }
}

TEST(FillFromPattern, Podst) {
  Fixture f;
  f.Pattern("podst");
  EXPECT_EQ(f.table.entries[0], "p");
  EXPECT_EQ(f.table.entries[1], "p");
  EXPECT_EQ(f.table.entries[2], "o");
  EXPECT_EQ(f.table.entries[3], "d");
  EXPECT_EQ(f.table.entries[4], "s");
  EXPECT_EQ(f.table.entries[5], "t");
  EXPECT_EQ(f.table.entries[6], OneByteString(6));
}

TEST(FillFromPairs, CapitalsTable) {
  SubstitutionTable table;
  RecordingGrid grid;
  FillAll(table, grid, "#");
  FillFromPairs(false, table, grid.Writer());
  EXPECT_EQ(table.entries[0], "{");
  for (int k = 1; k < kTableSize; ++k) {
    const std::string expected =
        k >= 0x60 && k <= 0x7E ? std::string(1, kCapitals[k - 0x60]) : OneByteString(k);
    EXPECT_EQ(table.entries[k], expected) << k;
  }
  ExpectGridAgrees(table, grid);
  // The second write is the one by FillFromPairs, so the fill must touch each cell exactly once,
  // entry 0 included.
  for (int k = 0; k < kTableSize; ++k) EXPECT_EQ(grid.writes[k], 2) << k;  // once by FillAll
}

TEST(FillFromPairs, LowerCaseTableLeavesEveryCapitalAlone) {
  SubstitutionTable table;
  RecordingGrid grid;
  FillAll(table, grid, "#");
  FillFromPairs(true, table, grid.Writer());
  EXPECT_EQ(table.entries[0], "{");
  int capitals = 0;
  for (int k = 1; k < kTableSize; ++k) {
    std::string expected = OneByteString(k);
    if (k >= 0x60 && k <= 0x7E) expected = std::string(1, kSmalls[k - 0x60]);
    if (IsCapital(k)) {
      expected = "#";
      ++capitals;
    }
    EXPECT_EQ(table.entries[k], expected) << k;
  }
  // 26 Latin capitals, 15 Cyrillic ones in 0x80..0xBF and 32 in 0xC0..0xDF.
  EXPECT_EQ(capitals, 26 + 15 + 32);
  ExpectGridAgrees(table, grid);
}

TEST(FillFromPairs, LowerCaseKeepsWhatTheUserTypedIntoACapital) {
  Fixture f;
  SetTableEntry(f.table, f.grid.Writer(), 0x41, "X");
  f.Pairs(true);
  EXPECT_EQ(f.table.entries[0x41], "X");
  EXPECT_EQ(f.table.entries[0x61], "\xE0");
  EXPECT_EQ(f.table.entries[0xC0], "\xC0");  // a Cyrillic capital keeps its plain entry
  EXPECT_EQ(f.table.entries[0xE0], "\xE0");
  ExpectGridAgrees(f.table, f.grid);
}

// The first fill already maps 'A'..'Z' to themselves and the second skips them, while the entries
// of 'a'..'z' go over to small Cyrillic letters: 'a' changes from 0xC0 to 0xE0.
TEST(FillFromPairs, LowerCaseAfterCapitals) {
  Fixture f;
  f.Pairs(false);
  f.Pairs(true);
  for (int k = 'A'; k <= 'Z'; ++k) EXPECT_EQ(f.table.entries[k], OneByteString(k));
  for (int k = 'a'; k <= 'z'; ++k) EXPECT_EQ(f.table.entries[k], std::string(1, kSmalls[k - 0x60]));
  ExpectGridAgrees(f.table, f.grid);
}

TEST(Presets, RepeatingACommandChangesNothing) {
  for (bool lowerCase : {false, true}) {
    Fixture once;
    once.Pairs(lowerCase);
    Fixture twice;
    twice.Pairs(lowerCase);
    twice.Pairs(lowerCase);
    EXPECT_EQ(twice.table.entries, once.table.entries) << lowerCase;
  }
  for (int kind = 0; kind < 4; ++kind) {
    Fixture once;
    once.Pairs(false);
    once.Preset(static_cast<PresetKind>(kind));
    // The copy takes its own grid along, and Preset asks for a new writer on each call, so the
    // second run writes to the grid of twice and not to that of once.
    Fixture twice = once;
    twice.Preset(static_cast<PresetKind>(kind));
    EXPECT_EQ(twice.table.entries, once.table.entries) << kind;
  }
}

TEST(Presets, SpacesAfterCapitalsKeepTheCyrillicLetters) {
  Fixture f;
  f.Pairs(false);
  f.Preset(PresetKind::ControlsToSpaces);
  EXPECT_EQ(f.table.entries[0], "{0}");
  for (int k = 1; k < 32; ++k) EXPECT_EQ(f.table.entries[k], " ") << k;
  for (int k = 0x60; k <= 0x7E; ++k) EXPECT_EQ(f.table.entries[k], std::string(1, kCapitals[k - 0x60]));
  ExpectGridAgrees(f.table, f.grid);
}

}  // namespace
}  // namespace tarvisk

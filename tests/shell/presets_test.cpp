// The seven preset commands from the menu: the table, the cells and one refreshed output.
#include "tests/shell/app_fixture.h"

#include <functional>

#include "app/shell/commands.h"

namespace tarvisk::test {
namespace {

using Presets = AppFixture;

// The entry of a code that a preset leaves as it is. Codes from 128 up pass through `char` and
// still end as the same single byte.
std::string Own(int code) { return std::string(1, static_cast<char>(code)); }

// Reads the cells back through their windows, so it proves the controls were refreshed along with
// the table. A failed ASSERT ends just this helper, and the calling test goes on.
void ExpectCellsShowEntries(const app::App& app) {
  for (int code = 0; code < 256; ++code) {
    std::wstring wide;
    app::ReadWindowText(app.cells[static_cast<std::size_t>(code)], wide);
    ASSERT_EQ(app::ToBytes(wide), app.table.entries[static_cast<std::size_t>(code)]) << "cell " << code;
  }
}

struct PresetCase {
  const char* name;
  int command;
  std::function<std::string(int)> entry;  // the expected entry of every code after the command
};

// After the Plain preset of start-up.
const PresetCase kPresetCases[] = {
    {"Plain", app::kPlainSetCommand, [](int k) { return k == 0 ? std::string("{0}") : Own(k); }},
    {"ControlsToSpaces", app::kControlsToSpacesCommand,
     [](int k) { return k == 0 ? std::string("{0}") : k < 32 ? std::string(" ") : Own(k); }},
    {"ControlsToSpacesKeepTabCrLf", app::kControlsToSpacesKeepCommand,
     [](int k) {
       if (k == 0) return std::string("{0}");
       if (k == 9 || k == 10 || k == 13 || k >= 32) return Own(k);
       return std::string(" ");
     }},
    {"ControlsRemovedKeepTabCrLf", app::kControlsRemovedKeepCommand,
     [](int k) {
       if (k == 0) return std::string("{0}");
       if (k == 9 || k == 10 || k == 13 || k >= 32) return Own(k);
       // An empty entry drops the byte from the output: the 0x01 in the test's source leaves
       // nothing between "a" and "q".
       return std::string();
     }},
    {"Substitution", app::kSubstitutionCommand,
     [](int k) {
       const std::string pattern = "podst";
       // Codes 0 and 1 both take the first character: 0 and 1 give "p", 2 gives "o", and so on to
       // 5, which gives "t".
       if (k <= 5) return std::string(1, pattern[static_cast<std::size_t>(k == 0 ? 0 : k - 1)]);
       return Own(k);
     }},
    {"PairsUpper", app::kPairsUpperCommand,
     [](int k) {
       if (k == 0) return std::string("{");
       if (k == 'q') return std::string("\xDF");
       if (k == 'a') return std::string("\xC0");
       if (k == '~') return std::string("\xD7");
       // The rest of 0x60 to 0x7E gets "?", which the test loop skips, so in that range 'a', 'q'
       // and '~' are the codes compared with exact values.
       return k >= 0x60 && k <= 0x7E ? std::string("?") : Own(k);
     }},
};

TEST_F(Presets, EachCommandFillsTableAndCellsAndRefreshesOnce) {
  const std::string source = "a\x01q\tZ~\r\n";
  for (const PresetCase& preset : kPresetCases) {
    SCOPED_TRACE(preset.name);
    // The expected entries assume a plain table. Without this reset, entries a command does not
    // write would still hold the previous case's values.
    ChooseCommand(app::kPlainSetCommand);
    PutSourceText(source);
    ChooseCommand(preset.command);
    for (int code = 0; code < 256; ++code) {
      const std::string expected = preset.entry(code);
      if (expected == "?") continue;  // the phonetic letters: checked by their own rows
      ASSERT_EQ(app().table.entries[static_cast<std::size_t>(code)], expected) << "entry " << code;
    }
    ExpectCellsShowEntries(app());
    std::string decoded;
    // The expected output comes from the live table, so skipped entries count here too. `unsigned
    // char` keeps the index within 0 to 255.
    for (unsigned char byte : source) decoded += app().table.entries[byte];
    EXPECT_EQ(TextOf(app().outputPane), decoded);
    EXPECT_TRUE(app().events.empty());
  }
}

TEST_F(Presets, LowerCasePairsKeepTheCapitalsEntriesAndWriteSmallCyrillic) {
  Focus(Cell(0x41));
  // Selects the whole cell so that the typed "X" replaces its entry instead of joining it.
  SendMessageW(Cell(0x41), EM_SETSEL, 0, -1);
  TypeInto(Cell(0x41), "X");
  PutSourceText("Aaqw");
  ChooseCommand(app::kPairsLowerCommand);
  EXPECT_EQ(app().table.entries[0x41], "X");
  EXPECT_EQ(app().table.entries[0x61], "\xE0");
  EXPECT_EQ(app().table.entries[0], "{");
  // "A" keeps the typed X, while "a", "q" and "w" become 0xE0, 0xFF and 0xE2.
  EXPECT_EQ(TextOf(app().outputPane), "X\xE0\xFF\xE2");
  ExpectCellsShowEntries(app());
}

TEST_F(Presets, SubstitutionFromAnEmptyPatternEmptiesOnlyEntryZero) {
  app::SetControlText(app(), app().patternField, "");
  ChooseCommand(app::kSubstitutionCommand);
  // With no first character to take, entry 0 becomes empty, while code 1 keeps its own character.
  EXPECT_EQ(app().table.entries[0], "");
  EXPECT_EQ(TextOf(Cell(0)), "");
  EXPECT_EQ(app().table.entries[1], Own(1));
}

}  // namespace
}  // namespace tarvisk::test

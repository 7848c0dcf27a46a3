// The CAPS LOCK commands write the capitalised source into the output pane, until the next refresh.
#include "tests/shell/app_fixture.h"

#include "app/shell/commands.h"

namespace tarvisk::test {
namespace {

using Capitalize = AppFixture;

struct CapitalizeCase {
  int command;
  const char* source;
  const char* output;
};

TEST_F(Capitalize, WorkedExamplesThroughTheMenu) {
  // In "3.14 and more" the digit after the period uses up the pending capital, so "and" stays
  // small. Leading spaces do not use it up, a line end after the period cancels it, and "!" asks
  // for a capital where "?" does not.
  const CapitalizeCase cases[] = {
      {app::kCapitalizeAfterPeriodCommand, "HELLO WORLD. THIS IS FINE! ok", "Hello world. This is fine! Ok"},
      {app::kCapitalizeAfterSpaceCommand, "hello big  world", "HelloBigWorld"},
      {app::kCapitalizeAfterPeriodCommand, "\xEF\xF0\xE8\xE2\xE5\xF2. \xCC\xC8\xD0",
       "\xCF\xF0\xE8\xE2\xE5\xF2. \xCC\xE8\xF0"},
      {app::kCapitalizeAfterPeriodCommand, "end.\r\nnext", "End.\r\nnext"},
      {app::kCapitalizeAfterPeriodCommand, "3.14 and more", "3.14 and more"},
      {app::kCapitalizeAfterPeriodCommand, "why? because", "Why? because"},
      {app::kCapitalizeAfterPeriodCommand, "  leading", "  Leading"},
      {app::kCapitalizeAfterSpaceCommand, "  leading", "Leading"},
      {app::kCapitalizeAfterPeriodCommand, "   ", "   "},
      {app::kCapitalizeAfterSpaceCommand, "   ", ""},
  };
  for (const CapitalizeCase& c : cases) {
    SCOPED_TRACE(c.source);
    // A marker, so that a command that did nothing cannot pass the row whose expected output is
    // empty.
    app::SetControlText(app(), app().outputPane, "before");
    PutSourceText(c.source);
    ChooseCommand(c.command);
    EXPECT_EQ(TextOf(app().outputPane), c.output);
    EXPECT_EQ(TextOf(app().sourcePane), c.source);
  }
}

// Unlike a source of three spaces, which the space command turns into an empty output, an empty
// source leaves the old output standing.
TEST_F(Capitalize, AnEmptySourceChangesNothing) {
  app::SetControlText(app(), app().outputPane, "kept");
  ChooseCommand(app::kCapitalizeAfterPeriodCommand);
  ChooseCommand(app::kCapitalizeAfterSpaceCommand);
  EXPECT_EQ(TextOf(app().outputPane), "kept");
}

TEST_F(Capitalize, TheResultIsNeitherDecodedNorWrappedAndASliderMoveReplacesIt) {
  PutSourceText("abc def");
  MoveSliderTo(3);
  Focus(Cell(0x61));
  // Selects the whole cell, so the typed letter replaces its "a" instead of joining it.
  SendMessageW(Cell(0x61), EM_SETSEL, 0, -1);
  TypeInto(Cell(0x61), "Z");
  // The table turns "abc def" into "Zbc def", which width 3 cuts into "Zbc", " de" and "f".
  ASSERT_EQ(TextOf(app().outputPane), "Zbc\r\n de\r\nf\r\n");
  ChooseCommand(app::kCapitalizeAfterPeriodCommand);
  // "A" rather than "Z" shows the table was not applied, and the missing line ends show the width
  // was not.
  EXPECT_EQ(TextOf(app().outputPane), "Abc def");
  EXPECT_EQ(app().table.entries[0x61], "Z");
  // Width 0 means no wrapping; the refresh decodes the source again with the edited entry.
  MoveSliderTo(0);
  EXPECT_EQ(TextOf(app().outputPane), "Zbc def");
}

}  // namespace
}  // namespace tarvisk::test

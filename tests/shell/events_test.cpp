// The event source and the loop: which user actions refresh the output, which events the program's
// own text setting raises (none), the slider, the close request, the Edit commands and the Tab keys.
#include "tests/shell/app_fixture.h"

#include <commctrl.h>

#include <cstring>
#include "app/shell/commands.h"
#include "app/table/table_commands.h"

namespace tarvisk::test {
namespace {

using Events = AppFixture;
using app::Event;
using app::EventKind;

// The range 0 to -1 covers the whole text, so the next typed character or paste replaces the
// contents instead of joining them.
void SelectAll(HWND control) { SendMessageW(control, EM_SETSEL, 0, -1); }

// Entry 65 belongs to the letter A. The source has three of them, and each becomes "xy", while B,
// the carriage return and the line feed stand for themselves: "ABA\r\nA" gives "xyBxy\r\nxy". The
// empty queue shows that nothing is left over for a later pass of the loop.
TEST_F(Events, TypingIntoCell65ReplacesEntry65AndRefreshesBeforeTheLoopWaits) {
  PutSourceText("ABA\r\nA");
  Focus(Cell(65));
  SelectAll(Cell(65));
  TypeInto(Cell(65), "xy");
  EXPECT_EQ(app().table.entries[65], "xy");
  EXPECT_EQ(TextOf(app().outputPane), "xyBxy\r\nxy");
  EXPECT_TRUE(app().events.empty());
}

TEST_F(Events, EmptyingACellRemovesItsByteFromTheOutput) {
  PutSourceText("ABAB");
  Focus(Cell(66));
  SelectAll(Cell(66));
  // The edit control takes the character code 8 as Backspace. The whole text is selected, so one
  // message empties the cell.
  SendMessageW(Cell(66), WM_CHAR, VK_BACK, 1);
  Pump();
  EXPECT_EQ(app().table.entries[66], "");
  EXPECT_EQ(TextOf(app().outputPane), "AA");
}

TEST_F(Events, TypingIntoCellZeroRefreshesButLeavesEntryZero) {
  PutSourceText("abc");
  // Setting the source text alone refreshes nothing. The empty pane here is what lets the last
  // check prove that typing into the cell caused the refresh.
  ASSERT_EQ(TextOf(app().outputPane), "");
  Focus(Cell(0));
  SelectAll(Cell(0));
  TypeInto(Cell(0), "Q");
  EXPECT_EQ(TextOf(Cell(0)), "Q");
  // The control shows "Q", yet the table keeps "{0}": in cell 0 the visible text and the entry may
  // differ.
  EXPECT_EQ(app().table.entries[0], "{0}");
  EXPECT_EQ(TextOf(app().outputPane), "abc");
}

TEST_F(Events, TypingInTheSourcePaneWaitsForACellEventOrTheSlider) {
  Focus(app().sourcePane);
  TypeInto(app().sourcePane, "hello");
  EXPECT_EQ(TextOf(app().sourcePane), "hello");
  EXPECT_EQ(TextOf(app().outputPane), "");
  Focus(Cell(5));  // the cell's focus events refresh
  EXPECT_EQ(TextOf(app().outputPane), "hello");
  Focus(app().sourcePane);
  // The output already holds "hello", so an unwanted refresh would show up as an added exclamation
  // mark.
  TypeInto(app().sourcePane, "!");
  EXPECT_EQ(TextOf(app().outputPane), "hello");
  // Position 0 wraps nothing, so the output equals the source text exactly.
  MoveSliderTo(0);
  EXPECT_EQ(TextOf(app().outputPane), "hello!");
}

TEST_F(Events, EditingThePatternFieldRefreshesNothing) {
  PutSourceText("abc");
  Focus(app().patternField);
  TypeInto(app().patternField, "z");
  EXPECT_EQ(TextOf(app().outputPane), "");
}

// The queue is read straight after the four calls with no pump between, so an event raised by one
// of them would still be waiting.
TEST_F(Events, TextsSetByTheProgramRaiseNoEvents) {
  app::SetControlText(app(), Cell(70), "zz");
  app::SetControlText(app(), app().patternField, "pattern");
  app::SetControlText(app(), app().sourcePane, "source");
  app::SetControlText(app(), app().outputPane, "output");
  EXPECT_TRUE(app().events.empty());
  ChooseCommand(app::kPlainSetCommand);  // 256 cells set, one refresh
  EXPECT_TRUE(app().events.empty());
  // Code 70 is the letter F, so the preset has replaced the "zz" set above. The output pane
  // likewise goes from "output" to the source text, which shows that the refresh took place.
  EXPECT_EQ(TextOf(Cell(70)), "F");
  EXPECT_EQ(TextOf(app().outputPane), "source");
}

// Only the newest waiting event is compared. Of change, change, update, change, the second is
// dropped, but the fourth is kept because an update now stands between it and its equal, which
// leaves three.
TEST_F(Events, AnEventEqualToTheLastWaitingOneIsNotQueuedAgain) {
  const Event change{EventKind::Control, 65, EN_CHANGE, {}};
  const Event update{EventKind::Control, 65, EN_UPDATE, {}};
  app::QueueEvent(app(), change);
  app::QueueEvent(app(), change);
  app::QueueEvent(app(), update);
  app::QueueEvent(app(), change);
  ASSERT_EQ(app().events.size(), 3u);
  EXPECT_EQ(app().events[0], change);
  EXPECT_EQ(app().events[1], update);
  EXPECT_EQ(app().events[2], change);
  // Drops the made-up events so that the loop does not act on them.
  app().events.clear();
}

// SetFocus delivers its focus messages before it returns, so the queue can be examined without
// pumping.
TEST_F(Events, FocusEventsAreQueuedForEveryEditControl) {
  // Events from the window's creation would otherwise stand in front of the one that the test
  // expects first.
  app().events.clear();
  SetFocus(Cell(7));
  SetFocus(app().patternField);
  ASSERT_GE(app().events.size(), 2u);
  EXPECT_EQ(app().events.front(), (Event{EventKind::Control, 7, app::kFocusGainedCode, {}}));
  // The loss of focus is searched for rather than expected at a fixed index, because other focus
  // events may be queued around it.
  bool lost = false;
  for (const Event& event : app().events) lost |= event == Event{EventKind::Control, 7, app::kFocusLostCode, {}};
  EXPECT_TRUE(lost);
  Pump();
}

// The position is also the wrap width in characters, and 0 means no wrapping.
struct SliderCase {
  int position;
  const wchar_t* title;
  const wchar_t* tooltip;
  const char* output;  // of the source "abcdefg"
};

// At width 3 the seven letters become "abc", "def" and "g", each ended by a line break, the short
// last one too. A width above 7 gives one line with its break, and width 0 gives the text with no
// break added.
TEST_F(Events, SliderSetsTitleTooltipAndWrapsTheOutput) {
  PutSourceText("abcdefg");
  const SliderCase cases[] = {
      {32, L"Tarvisk 1.3.2d, w:32", L"32", "abcdefg\r\n"},
      {3, L"Tarvisk 1.3.2d, w:3", L"3", "abc\r\ndef\r\ng\r\n"},
      {80, L"Tarvisk 1.3.2d, w:80", L"80", "abcdefg\r\n"},
      {0, L"Tarvisk 1.3.2d, w:0", L"0", "abcdefg"},
  };
  // The cases share one window and run in order, so going from 3 to 80 also shows that the output
  // is made afresh from the source, not from the text wrapped before.
  for (const SliderCase& slider : cases) {
    SCOPED_TRACE(slider.position);
    MoveSliderTo(slider.position);
    EXPECT_EQ(WideTextOf(app().window), slider.title);
    EXPECT_EQ(TooltipOf(app().widthSlider), slider.tooltip);
    EXPECT_EQ(TextOf(app().outputPane), slider.output);
    EXPECT_EQ(app().sliderWidth, slider.position);
  }
}

TEST_F(Events, CloseRequestAndExitEndTheLoopWithoutDestroyingTheWindow) {
  PostMessageW(app().window, WM_CLOSE, 0, 0);
  Pump();
  EXPECT_TRUE(app().quit);
  // The default handling of WM_CLOSE destroys the window. That it still exists shows that the
  // request only sets the flag.
  EXPECT_TRUE(IsWindow(app().window));
  // Cleared so that the next check can succeed only if the Exit command sets it again.
  app().quit = false;
  ChooseCommand(app::kExitCommand);
  EXPECT_TRUE(app().quit);
}

// Press and release are both sent before the loop runs, so Escape is already up again when Pump
// starts.
TEST_F(Events, AnEscapePressThatHasAlreadyEndedDoesNotQuit) {
  INPUT keys[2] = {};
  keys[0].type = keys[1].type = INPUT_KEYBOARD;
  keys[0].ki.wVk = keys[1].ki.wVk = VK_ESCAPE;
  keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, keys, sizeof(INPUT));
  // WM_NULL has no effect of its own. It gives the loop a message to handle even if the key
  // messages go to another window.
  PostMessageW(app().window, WM_NULL, 0, 0);
  Pump();
  EXPECT_FALSE(app().quit);
}

TEST_F(Events, UnknownCommandNumbersDoNothing) {
  PutSourceText("abc");
  ChooseCommand(17);
  ChooseCommand(999);
  EXPECT_FALSE(app().quit);
  // The source holds "abc", so an unknown command that still caused a refresh would be seen here.
  EXPECT_EQ(TextOf(app().outputPane), "");
}

// ---- Edit commands on the focused control

DWORD SelectionEnd(HWND control) {
  // The positions are fetched through pointers because the message's return value has only 16 bits
  // for each of them.
  DWORD start = 0, end = 0;
  SendMessageW(control, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return end;
}

// Replaces whatever the clipboard holds. The owner must be a real window: after EmptyClipboard
// under a null owner, SetClipboardData fails.
void PutOnClipboard(HWND owner, const std::wstring& text) {
  ASSERT_TRUE(OpenClipboard(owner));
  EmptyClipboard();
  // CF_UNICODETEXT has no length of its own and ends at a null character, so one more character is
  // allocated and copied.
  const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  std::memcpy(GlobalLock(memory), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
  GlobalUnlock(memory);
  // From here the clipboard owns the memory, so it must not be freed in this function.
  SetClipboardData(CF_UNICODETEXT, memory);
  CloseClipboard();
}

// The expected ends are text lengths: "A" is 1, "podst" 5 and "some text" 9. Cell 0 holds the
// three characters of "{0}", so an end of 0 means that the command left it alone.
TEST_F(Events, SelectAllSelectsTheFocusedControlsTextButNotInCellZero) {
  struct Case {
    HWND control;
    DWORD expectedEnd;
  };
  app::SetControlText(app(), app().sourcePane, "some text");
  const Case cases[] = {{Cell(65), 1}, {app().patternField, 5}, {app().sourcePane, 9}, {Cell(0), 0}};
  for (const Case& c : cases) {
    Focus(c.control);
    // Puts the caret at the start, so that a selection found afterwards comes from the command.
    SendMessageW(c.control, EM_SETSEL, 0, 0);
    ChooseCommand(app::kSelectAllCommand);
    EXPECT_EQ(SelectionEnd(c.control), c.expectedEnd) << GetDlgCtrlID(c.control);
  }
}

TEST_F(Events, CtrlAIsCommand16AndDoesNothingInCellZero) {
  Focus(Cell(66));
  SendMessageW(Cell(66), EM_SETSEL, 0, 0);
  PressKey('A', Modifier::Control);
  EXPECT_EQ(SelectionEnd(Cell(66)), 1u);
  // The unchanged text shows that the key combination was taken as a command and did not also type
  // over the selection.
  EXPECT_EQ(TextOf(Cell(66)), "B");
  Focus(Cell(0));
  SendMessageW(Cell(0), EM_SETSEL, 0, 0);
  PressKey('A', Modifier::Control);
  EXPECT_EQ(SelectionEnd(Cell(0)), 0u);
  EXPECT_EQ(TextOf(Cell(0)), "{0}");
}

TEST_F(Events, EditCommandsDoNothingWithoutAFocusedControl) {
  SetFocus(nullptr);
  Pump();
  ASSERT_EQ(app::FocusedControlNumber(app()), app::kNoControl);
  // With text on the clipboard, a paste that went to some control after all would leave a trace in
  // the checks below.
  PutOnClipboard(app().window, L"pasted");
  for (int command : {app::kPasteCommand, app::kCutCommand, app::kCopyCommand, app::kSelectAllCommand})
    ChooseCommand(command);
  // Compares the whole table with its starting state, where each byte stands for itself and entry
  // 0 is "{0}".
  for (int code = 0; code < 256; ++code) ASSERT_EQ(app().table.entries[static_cast<std::size_t>(code)],
                                                    code == 0 ? "{0}" : std::string(1, static_cast<char>(code)));
  EXPECT_EQ(TextOf(app().patternField), "podst");
}

// The pasted letter U+0416 is byte C6 in Windows-1251, the form in which the program's texts are
// compared.
TEST_F(Events, PasteIntoPatternFieldChangesItButNotTheOutput) {
  PutSourceText("abc");
  Focus(app().patternField);
  SelectAll(app().patternField);
  PutOnClipboard(app().window, L"\x0416uk");
  // Taken after the focus change and just before the paste, so that the comparison covers the
  // paste alone.
  const std::string outputBefore = TextOf(app().outputPane);
  ChooseCommand(app::kPasteCommand);
  EXPECT_EQ(TextOf(app().patternField), "\xC6uk");
  EXPECT_EQ(TextOf(app().outputPane), outputBefore);
}

TEST_F(Events, PasteAndCutInACellAreUserEditsThatTheEntryFollows) {
  PutSourceText("ACA");
  Focus(Cell(67));
  SelectAll(Cell(67));
  PutOnClipboard(app().window, L"\x044F");
  ChooseCommand(app::kPasteCommand);
  EXPECT_EQ(app().table.entries[67], "\xFF");
  // The literal is split because a hexadecimal escape would otherwise take the following A as one
  // more digit.
  EXPECT_EQ(TextOf(app().outputPane), "A\xFF" "A");
  // The paste left the caret behind the new character, and a cut without a selection removes
  // nothing.
  SelectAll(Cell(67));
  ChooseCommand(app::kCutCommand);
  EXPECT_EQ(app().table.entries[67], "");
  EXPECT_EQ(TextOf(app().outputPane), "AA");
  // The clipboard now holds the character just cut, so a paste that worked in cell 0 would replace
  // "{0}".
  Focus(Cell(0));
  SelectAll(Cell(0));
  ChooseCommand(app::kPasteCommand);  // the menu's paste does nothing in cell 0
  EXPECT_EQ(TextOf(Cell(0)), "{0}");
}

TEST_F(Events, CtrlVInCellZeroIsTheControlsOwnPaste) {
  Focus(Cell(0));
  SelectAll(Cell(0));
  PutOnClipboard(app().window, L"zero");
  // The message goes straight to the control and past the Edit command, so the text changes here
  // although the menu's paste leaves this cell alone.
  SendMessageW(Cell(0), WM_PASTE, 0, 0);  // what the edit control does for its own Ctrl+V
  Pump();
  EXPECT_EQ(TextOf(Cell(0)), "zero");
  EXPECT_EQ(app().table.entries[0], "{0}");
}

// ---- The code page boundary

TEST_F(Events, All255NonZeroBytesSurviveACellAndAPane) {
  std::string everyByte;
  // Starts at 1 because a zero byte would end the control's text.
  for (int code = 1; code < 256; ++code) {
    const std::string one(1, static_cast<char>(code));
    everyByte += one;
    app::SetControlText(app(), Cell(100), one);
    ASSERT_EQ(TextOf(Cell(100)), one) << "byte " << code;
  }
  app::SetControlText(app(), app().sourcePane, everyByte);
  EXPECT_EQ(TextOf(app().sourcePane), everyByte);
  app::RefreshOutput(app());  // the Plain preset: every byte to itself
  const std::string output = TextOf(app().outputPane);
  // Equal lengths are required first, because the loop below uses one index for both strings.
  ASSERT_EQ(output.size(), everyByte.size());
  // The string begins with byte 1, so index i holds byte i + 1.
  for (std::size_t i = 0; i < output.size(); ++i) ASSERT_EQ(output[i], everyByte[i]) << "byte " << i + 1;
}

TEST_F(Events, CharactersOutsideTheCodePageBecomeWhatTheCodePageMakesOfThem) {
  Focus(app().sourcePane);
  PutOnClipboard(app().window, L"a\x4E2D\x00E9\x03A9z");  // CJK, e acute, Greek omega
  SendMessageW(app().sourcePane, WM_PASTE, 0, 0);
  Pump();
  // A paste into the source pane does not refresh by itself, so the slider is moved. At width 0 no
  // line breaks are added to the count below.
  MoveSliderTo(0);
  const std::string output = TextOf(app().outputPane);
  // Five characters must give five bytes. What the middle three turn into is left to the code
  // page, so just the two plain letters are compared.
  ASSERT_EQ(output.size(), 5u);
  EXPECT_EQ(output.front(), 'a');
  EXPECT_EQ(output.back(), 'z');
}

TEST_F(Events, TheFocusedControlGetsTheFocusBackWhenTheWindowIsActivatedAgain) {
  Focus(Cell(10));
  SendMessageW(app().window, WM_ACTIVATE, WA_INACTIVE, 0);
  // Takes the focus away by hand, so that the cell can have it at the end only if activation gave
  // it back.
  SetFocus(nullptr);
  SendMessageW(app().window, WM_ACTIVATE, WA_ACTIVE, 0);
  Pump();
  EXPECT_EQ(app::FocusedControlNumber(app()), 10);
}

// The first round trip makes cell 10 the control to return to. The second starts with the focus on
// the window itself, which must replace that memory, or cell 10 would get the focus again.
TEST_F(Events, AWindowLeftWithNoControlFocusedGivesNoOlderControlTheFocusBack) {
  Focus(Cell(10));
  SendMessageW(app().window, WM_ACTIVATE, WA_INACTIVE, 0);
  SendMessageW(app().window, WM_ACTIVATE, WA_ACTIVE, 0);
  ASSERT_EQ(app::FocusedControlNumber(app()), 10);
  SetFocus(app().window);
  SendMessageW(app().window, WM_ACTIVATE, WA_INACTIVE, 0);
  SendMessageW(app().window, WM_ACTIVATE, WA_ACTIVE, 0);
  Pump();
  EXPECT_EQ(app::FocusedControlNumber(app()), app::kNoControl);
}

// ---- Tab and Shift+Tab

struct TabCase {
  int from;
  app::FocusStep step;
  int to;
};

// The ring runs source pane, output pane, slider, pattern field, cells 0 to 255, then the source
// pane again. The cases cover the wrap in both directions and the joints between the panes and the
// cells.
TEST_F(Events, TabAndShiftTabMoveInCreationOrderAndWrapAround) {
  const TabCase cases[] = {
      {app::kSourcePaneId, app::FocusStep::Next, app::kOutputPaneId},
      {app::kOutputPaneId, app::FocusStep::Next, app::kWidthSliderId},
      {app::kWidthSliderId, app::FocusStep::Next, app::kPatternFieldId},
      {app::kPatternFieldId, app::FocusStep::Next, 0},
      {0, app::FocusStep::Next, 1},
      {255, app::FocusStep::Next, app::kSourcePaneId},
      {app::kSourcePaneId, app::FocusStep::Previous, 255},
      {0, app::FocusStep::Previous, app::kPatternFieldId},
      {app::kOutputPaneId, app::FocusStep::Previous, app::kSourcePaneId},
  };
  for (const TabCase& c : cases) {
    Focus(app::ControlWindow(app(), c.from));
    // The step is not handed to the program. It only decides whether Shift is held with the key.
    PressKey(VK_TAB, c.step == app::FocusStep::Next ? Modifier::None : Modifier::Shift);
    EXPECT_EQ(app::FocusedControlNumber(app()), c.to) << "from " << c.from;
  }
}

TEST_F(Events, TabWithoutAFocusedControlGoesToTheFirstOrLast) {
  // The main window has the focus itself here, which counts as no control being focused.
  SetFocus(app().window);
  Pump();
  PressKey(VK_TAB);
  EXPECT_EQ(app::FocusedControlNumber(app()), app::kSourcePaneId);
  SetFocus(app().window);
  Pump();
  PressKey(VK_TAB, Modifier::Shift);
  EXPECT_EQ(app::FocusedControlNumber(app()), 255);
}

TEST_F(Events, TabNeverInsertsATabIntoAPaneAndSelectsNothing) {
  // Gives the pane that Tab enters some text, so that there is something a selection could cover.
  app::SetControlText(app(), app().outputPane, "text");
  Focus(app().sourcePane);
  PressKey(VK_TAB);
  EXPECT_EQ(TextOf(app().sourcePane), "");
  EXPECT_EQ(app::FocusedControlNumber(app()), app::kOutputPaneId);
  DWORD start = 1, end = 1;
  SendMessageW(app().outputPane, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  // Equal ends mean a bare caret with nothing selected.
  EXPECT_EQ(start, end);
}

}  // namespace
}  // namespace tarvisk::test

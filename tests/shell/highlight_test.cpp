// The caret highlight: which cell a tick shows white on blue, that nothing else changes, and the
// source pane's block caret.
#include "tests/shell/app_fixture.h"

#include "app/shell/commands.h"
#include "app/table/table_commands.h"

namespace tarvisk::test {
namespace {

using Highlight = AppFixture;

constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);

struct Colours {
  COLORREF text;
  COLORREF background;
};

// The colours the main window hands a cell when the cell asks before painting.
Colours ColoursOf(const app::App& app, int code) {
  // A memory device context takes the place of the one used for painting. The window sets its
  // colours in it while handling the message, and they are read back without anything being drawn.
  const HDC dc = CreateCompatibleDC(nullptr);
  SendMessageW(app.window, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
               reinterpret_cast<LPARAM>(app.cells[static_cast<std::size_t>(code)]));
  const Colours colours{GetTextColor(dc), GetBkColor(dc)};
  DeleteDC(dc);
  return colours;
}

// Asks for all 256 cells, so a cell left highlighted by mistake appears in the list beside the
// right one.
std::vector<int> HighlightedCells(const app::App& app) {
  std::vector<int> cells;
  for (int code = 0; code < 256; ++code) {
    const Colours colours = ColoursOf(app, code);
    if (colours.background == kBlue && colours.text == kWhite) cells.push_back(code);
  }
  return cells;
}

class HighlightTick : public Highlight {
 protected:
  // Posts the timer's message instead of waiting for the timer, then lets the loop handle it and
  // the repainting that follows.
  void Tick() {
    PostMessageW(app().window, WM_TIMER, app::kHighlightTimerId, 0);
    Pump();
  }
  // The focus comes first because the highlight follows the focused pane. An anchor behind the
  // caret makes a selection from right to left.
  void PutCaret(HWND pane, int anchor, int caret) {
    Focus(pane);
    SendMessageW(pane, EM_SETSEL, static_cast<WPARAM>(anchor), caret);
  }
};

TEST_F(HighlightTick, CaretBeforeAShowsCell65AndOnlyThat) {
  app::SetControlText(app(), app().sourcePane, "xAy");
  PutCaret(app().sourcePane, 1, 1);
  Tick();
  EXPECT_EQ(HighlightedCells(app()), std::vector<int>{65});
  // A cell that is not highlighted keeps the system's normal window colours.
  const Colours other = ColoursOf(app(), 66);
  EXPECT_EQ(other.background, GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(other.text, GetSysColor(COLOR_WINDOWTEXT));
}

TEST_F(HighlightTick, CaretBeforeALineBreakShowsCell13) {
  app::SetControlText(app(), app().sourcePane, "ab\r\ncd");
  // Index 2 is the carriage return, code 13. Index 4, used below, lies behind the two-character
  // line break, on the letter c.
  PutCaret(app().sourcePane, 2, 2);
  Tick();
  EXPECT_EQ(HighlightedCells(app()), std::vector<int>{13});
  PutCaret(app().sourcePane, 4, 4);
  Tick();
  EXPECT_EQ(HighlightedCells(app()), std::vector<int>{'c'});
}

TEST_F(HighlightTick, RightToLeftSelectionUsesItsLowestIndex) {
  app::SetControlText(app(), app().sourcePane, "xAyBz");
  // The selection runs from 4 back to 1. Index 1 is the A, while index 4 would give the z.
  PutCaret(app().sourcePane, 4, 1);
  Tick();
  EXPECT_EQ(HighlightedCells(app()), std::vector<int>{65});
}

TEST_F(HighlightTick, NothingChangesWhenNoCharacterIsFoundOrTheFocusIsElsewhere) {
  app::SetControlText(app(), app().sourcePane, "xAy");
  PutCaret(app().sourcePane, 1, 1);
  Tick();
  // With a cell already highlighted, the checks below can tell an unchanged highlight from a
  // cleared one.
  ASSERT_EQ(HighlightedCells(app()), std::vector<int>{65});

  PutCaret(app().sourcePane, 3, 3);  // at the end
  Tick();
  EXPECT_EQ(HighlightedCells(app()), std::vector<int>{65});
  PutCaret(app().outputPane, 0, 0);  // empty pane
  Tick();
  EXPECT_EQ(HighlightedCells(app()), std::vector<int>{65});
  for (HWND elsewhere : {Cell(66), app().widthSlider, app().patternField}) {
    Focus(elsewhere);
    Tick();
    EXPECT_EQ(HighlightedCells(app()), std::vector<int>{65});
  }
}

TEST_F(HighlightTick, InTheOutputPaneTheDecodedCharactersCellIsShown) {
  app::SetControlText(app(), app().sourcePane, "A");
  Focus(Cell(65));
  SendMessageW(Cell(65), EM_SETSEL, 0, -1);
  TypeInto(Cell(65), "Q");
  ASSERT_EQ(TextOf(app().outputPane), "Q");
  PutCaret(app().outputPane, 0, 0);
  Tick();
  // The caret stands before the decoded Q, so cell 81 is shown and not cell 65, from which the Q
  // came.
  EXPECT_EQ(HighlightedCells(app()), std::vector<int>{'Q'});
}

TEST_F(HighlightTick, EveryPositionOfAWrappedParagraphShowsItsOwnCharacter) {
  // No line breaks: the pane wraps the words itself, so display lines and characters must agree.
  std::string text;
  // Numbers of one and two digits and runs of three spaces vary the word lengths, so lines break
  // at uneven places. The byte EE lies above 127.
  for (int i = 0; i < 40; ++i) text += "w\xEE" "rd" + std::to_string(i) + (i % 7 == 0 ? "   " : " ");
  text += "\r\nend";
  app::SetControlText(app(), app().sourcePane, text);
  Focus(app().sourcePane);
  // Stops before the position behind the last character, where there is nothing to show.
  for (std::size_t index = 0; index < text.size(); ++index) {
    SendMessageW(app().sourcePane, EM_SETSEL, index, static_cast<LPARAM>(index));
    app::HighlightCaretCharacter(app());
    // The cast keeps byte EE at 238; as a signed char it would be negative and match no cell.
    ASSERT_EQ(app().highlightedCell, static_cast<unsigned char>(text[index])) << "index " << index;
  }
}

TEST_F(HighlightTick, TheHighlightTimerTicksOnItsOwn) {
  app::SetControlText(app(), app().sourcePane, "xAy");
  PutCaret(app().sourcePane, 1, 1);
  // Waits for the program's own timer, at most a few periods; the test asserts no duration.
  const ULONGLONG giveUpAt = GetTickCount64() + 10 * app::kHighlightPeriodMs;
  while (app().highlightedCell != 65 && GetTickCount64() < giveUpAt) {
    // Returns as soon as a message arrives, or after 50 milliseconds, so the time limit is checked
    // even when nothing comes.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    app::ProcessPending(app());
  }
  EXPECT_EQ(HighlightedCells(app()), std::vector<int>{65});
}

// Only asks whether an update region exists. The region stays as it is, so asking does not change
// the answer.
bool HasPendingPaint(HWND window) { return GetUpdateRect(window, nullptr, FALSE) != 0; }

TEST_F(HighlightTick, OnlyTheCellsWhoseColoursChangeAreRepainted) {
  app::SetControlText(app(), app().sourcePane, "AB");
  PutCaret(app().sourcePane, 0, 0);
  Tick();
  ASSERT_EQ(app().highlightedCell, 65);
  // Tick has pumped the loop, so earlier repainting is done and the checks start with no cell
  // waiting.
  for (int code = 0; code < 256; ++code) ASSERT_FALSE(HasPendingPaint(Cell(code))) << code;

  app::HighlightCaretCharacter(app());  // the same character again
  for (int code = 0; code < 256; ++code) EXPECT_FALSE(HasPendingPaint(Cell(code))) << code;

  SendMessageW(app().sourcePane, EM_SETSEL, 1, 1);
  // Called directly instead of through Tick, whose pump would paint the cells before they could be
  // examined. Moving from A to B takes the colours from cell 65 and gives them to 66.
  app::HighlightCaretCharacter(app());
  for (int code = 0; code < 256; ++code)
    EXPECT_EQ(HasPendingPaint(Cell(code)), code == 65 || code == 66) << code;
  Pump();
}

// ---- The block caret of the source pane

TEST_F(Highlight, SourcePaneEventsMakeTheEightBySixteenBlockCaret) {
  Focus(app().sourcePane);
  GUITHREADINFO info{};
  // The call fails unless the structure's size is filled in first.
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetGUIThreadInfo(GetCurrentThreadId(), &info));
  EXPECT_EQ(info.hwndCaret, app().sourcePane);
  EXPECT_EQ(info.rcCaret.right - info.rcCaret.left, 8);
  EXPECT_EQ(info.rcCaret.bottom - info.rcCaret.top, 16);
  EXPECT_EQ(GetCaretBlinkTime(), 500u);
}

TEST_F(Highlight, LosingTheFocusToACellMakesTheCaretAgainInTheSourcePane) {
  Focus(app().sourcePane);
  Focus(Cell(10));
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetGUIThreadInfo(GetCurrentThreadId(), &info));
  // The focus is in cell 10, yet the thread's caret still belongs to the source pane.
  EXPECT_EQ(info.hwndCaret, app().sourcePane);
  EXPECT_EQ(info.rcCaret.right - info.rcCaret.left, 8);
}


// The block caret is made where the pane's caret stands, not at its top-left corner: after a paste, a
// text set by the program, or a key.
TEST_F(Highlight, TheBlockCaretStandsWhereThePanesCaretIs) {
  const HWND pane = app().sourcePane;
  Focus(pane);
  app::SetControlText(app(), pane, "first line\r\nsecond line\r\nthird");
  const auto caretPoint = [&] {
    DWORD start = 0;
    SendMessageW(pane, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
    const LRESULT at = SendMessageW(pane, EM_POSFROMCHAR, start, 0);
    // The coordinates are packed into two 16-bit halves. The casts to short keep the sign of a
    // position scrolled out of view.
    return POINT{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
  };
  const auto expectBlockCaretAtTheCaret = [&](const char* after) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetGUIThreadInfo(GetCurrentThreadId(), &info));
    EXPECT_EQ(info.hwndCaret, pane) << after;
    EXPECT_EQ(info.rcCaret.right - info.rcCaret.left, 8) << after;
    const POINT expected = caretPoint();
    EXPECT_EQ(info.rcCaret.top, expected.y) << after;
    // One pixel of difference is allowed sideways, none in height.
    EXPECT_NEAR(info.rcCaret.left, expected.x, 1) << after;
  };
  ASSERT_TRUE(OpenClipboard(app().window));
  EmptyClipboard();
  const std::wstring pasted = L"pasted\r\ntext";
  const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (pasted.size() + 1) * sizeof(wchar_t));
  std::copy(pasted.c_str(), pasted.c_str() + pasted.size() + 1, static_cast<wchar_t*>(GlobalLock(memory)));
  GlobalUnlock(memory);
  SetClipboardData(CF_UNICODETEXT, memory);
  CloseClipboard();
  // The first line and its break take 12 characters, so 15 lies behind "sec" on the second line.
  // The 12 pasted characters then move the caret to 27, behind "text" on a new line, well away
  // from the corner.
  SendMessageW(pane, EM_SETSEL, 15, 15);
  ChooseCommand(13);  // Paste
  expectBlockCaretAtTheCaret("a paste");
  PressKey(VK_END);
  expectBlockCaretAtTheCaret("End");
  PressKey(VK_DOWN);
  expectBlockCaretAtTheCaret("Down");
}

}  // namespace
}  // namespace tarvisk::test

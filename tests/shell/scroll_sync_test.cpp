// Scrolling one pane with its scroll bar brings the other to the same first line.
#include "tests/shell/app_fixture.h"

#include <commctrl.h>

#include "app/table/table_commands.h"

namespace tarvisk::test {
namespace {

class ScrollSync : public AppFixture {
 protected:
  void ClickScrollBar(HWND pane, int request, int times = 1) {
    for (int i = 0; i < times; ++i) SendMessageW(pane, WM_VSCROLL, MAKEWPARAM(request, 0), 0);
    // Moves nothing itself, but lets the other pane catch up with the last step; without it that
    // pane would stay one step behind.
    SendMessageW(pane, WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
    Pump();
  }
  void FillBothPanes(std::size_t sourceLines, std::size_t outputLines) {
    app::SetControlText(app(), app().sourcePane, RussianLines(sourceLines, 40));
    app::SetControlText(app(), app().outputPane, RussianLines(outputLines, 40));
  }
};

TEST_F(ScrollSync, ALineDownClickOnEitherPaneLeavesBothAtTheSameFirstLine) {
  FillBothPanes(200, 200);
  ClickScrollBar(app().sourcePane, SB_LINEDOWN);
  EXPECT_EQ(FirstVisibleLine(app().sourcePane), 1);
  EXPECT_EQ(FirstVisibleLine(app().outputPane), 1);
  ClickScrollBar(app().outputPane, SB_LINEDOWN, 3);
  EXPECT_EQ(FirstVisibleLine(app().outputPane), 4);
  EXPECT_EQ(FirstVisibleLine(app().sourcePane), 4);
}

TEST_F(ScrollSync, TheOtherPaneFollowsOneMessageBehindUntilTheEnd) {
  FillBothPanes(200, 200);
  SendMessageW(app().sourcePane, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
  SendMessageW(app().sourcePane, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
  EXPECT_EQ(FirstVisibleLine(app().sourcePane), 2);
  // The output holds the line the source had before its second message: 1, not 2.
  EXPECT_EQ(FirstVisibleLine(app().outputPane), 1);
  SendMessageW(app().sourcePane, WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
  EXPECT_EQ(FirstVisibleLine(app().outputPane), 2);
}

TEST_F(ScrollSync, AShorterOutputPaneStopsAtItsLastLine) {
  FillBothPanes(300, 30);
  ClickScrollBar(app().sourcePane, SB_PAGEDOWN, 20);
  EXPECT_GT(FirstVisibleLine(app().sourcePane), 100);
  // The output went as far as it can go. Windows lets an edit control scroll until its last line is
  // at the top; Wine stops when the last line reaches the bottom. Either way, no further.
  const int outputFirst = FirstVisibleLine(app().outputPane);
  EXPECT_GT(outputFirst, 0);
  // Asks for far more lines than the 30 there are, so an unchanged first line proves the pane was
  // already at its limit.
  SendMessageW(app().outputPane, EM_LINESCROLL, 0, 1000);
  EXPECT_EQ(FirstVisibleLine(app().outputPane), outputFirst);
}

TEST_F(ScrollSync, RefreshKeepsTheOutputsLineAndDoesNotMoveTheSourcePane) {
  app::SetControlText(app(), app().sourcePane, RussianLines(200, 40));
  app::RefreshOutput(app());
  SendMessageW(app().outputPane, EM_LINESCROLL, 0, 40);  // as the mouse wheel would: not mirrored
  ASSERT_EQ(FirstVisibleLine(app().outputPane), 40);
  ASSERT_EQ(FirstVisibleLine(app().sourcePane), 0);
  Focus(Cell(0xE5));  // a cell event refreshes
  // Selects the cell's whole text, so that the typing replaces it instead of adding to it.
  SendMessageW(Cell(0xE5), EM_SETSEL, 0, -1);
  TypeInto(Cell(0xE5), "EE");  // a new output text
  // Guards the test: had the output text not changed, a kept line would prove nothing.
  ASSERT_NE(TextOf(app().outputPane), TextOf(app().sourcePane));
  EXPECT_EQ(FirstVisibleLine(app().outputPane), 40);
  EXPECT_EQ(FirstVisibleLine(app().sourcePane), 0);
}

TEST_F(ScrollSync, ARefreshWithTheSameResultKeepsThePaneAsItIs) {
  app::SetControlText(app(), app().sourcePane, RussianLines(200, 40));
  app::RefreshOutput(app());
  // Replacing an edit control's text resets its selection and scroll position, so both surviving
  // shows the text was left alone.
  SendMessageW(app().outputPane, EM_SETSEL, 10, 20);
  SendMessageW(app().outputPane, EM_LINESCROLL, 0, 25);
  app::RefreshOutput(app());
  EXPECT_EQ(FirstVisibleLine(app().outputPane), 25);
  DWORD start = 0, end = 0;
  SendMessageW(app().outputPane, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 10u);
  EXPECT_EQ(end, 20u);
}

TEST_F(ScrollSync, AScrollOfAnotherWindowIsNotMirrored) {
  FillBothPanes(200, 200);
  const HWND stranger = CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VSCROLL | ES_MULTILINE, 0, 0, 100, 100,
                                        app().window, nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(stranger, nullptr);
  SetWindowTextW(stranger, app::ToWide(RussianLines(100, 10)).c_str());
  // The window now runs the panes' procedure without being a pane, so only its identity can keep
  // the scroll from being mirrored.
  const LONG_PTR previous = SetWindowLongPtrW(stranger, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&app::PaneScrollProc));
  SetPropW(stranger, L"oldproc", reinterpret_cast<HANDLE>(previous));
  SendMessageW(stranger, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
  SendMessageW(stranger, WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
  // The window's own scroll must still work: one line down from 0 gives 1.
  EXPECT_EQ(SendMessageW(stranger, EM_GETFIRSTVISIBLELINE, 0, 0), 1);
  EXPECT_EQ(FirstVisibleLine(app().sourcePane), 0);
  EXPECT_EQ(FirstVisibleLine(app().outputPane), 0);
  DestroyWindow(stranger);
}

TEST_F(ScrollSync, BothPanesKeepTheirPreviousProcedureInOldproc) {
  for (HWND pane : {app().sourcePane, app().outputPane}) {
    EXPECT_EQ(GetWindowLongPtrW(pane, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&app::PaneScrollProc));
    EXPECT_NE(GetPropW(pane, L"oldproc"), nullptr);
  }
}

}  // namespace
}  // namespace tarvisk::test

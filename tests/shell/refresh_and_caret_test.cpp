// A refresh that would change nothing sets nothing; the window appears once start-up has made every
// control and read its file; and a cell typed into after the source pane's events took the caret
// gets it back.
#include "tests/shell/app_fixture.h"

#include <fstream>
#include <functional>

#include "app/panes/text_view.h"
#include "app/table/table_commands.h"

namespace tarvisk::test {
namespace {

using Refresh = AppFixture;

LRESULT RevisionOf(HWND pane) { return SendMessageW(pane, app::kTextViewRevisionMessage, 0, 0); }

TEST_F(Refresh, WithTheSameTableWidthAndSourceTheOutputIsNotSetAgain) {
  app::SetControlText(app(), app().sourcePane, RussianLines(50, 40));
  app::RefreshOutput(app());
  const LRESULT set = RevisionOf(app().outputPane);
  Focus(Cell(10));  // cell events refresh, with nothing changed
  Focus(Cell(11));
  EXPECT_EQ(RevisionOf(app().outputPane), set);

  struct Change {
    const char* what;
    std::function<void()> make;
  };
  const Change changes[] = {
      {"a table entry of a letter in the text", [&] { Focus(Cell(0xE5)); TypeInto(Cell(0xE5), "b"); }},
      {"the width", [&] { MoveSliderTo(7); }},
      {"the source, typed", [&] { Focus(app().sourcePane); TypeInto(app().sourcePane, "x"); Focus(Cell(12)); }},
      {"the output, typed", [&] { Focus(app().outputPane); TypeInto(app().outputPane, "x"); Focus(Cell(13)); }},
  };
  for (const Change& change : changes) {
    const LRESULT before = RevisionOf(app().outputPane);
    change.make();
    app::RefreshOutput(app());
    EXPECT_NE(RevisionOf(app().outputPane), before) << change.what;
    const LRESULT after = RevisionOf(app().outputPane);
    app::RefreshOutput(app());
    EXPECT_EQ(RevisionOf(app().outputPane), after) << change.what;
  }
  EXPECT_EQ(TextOf(app().outputPane).substr(0, 3), TextOf(app().sourcePane).substr(0, 3));
}

// Records what stood when the main window was first shown: whether the source pane had taken its
// text, and how many cells there were.
class ShowOrder {
 public:
  ShowOrder() { hook_ = SetWindowsHookExW(WH_CALLWNDPROC, &ShowOrder::OnMessage, nullptr, GetCurrentThreadId()); }
  ~ShowOrder() { UnhookWindowsHookEx(hook_); }
  ShowOrder(const ShowOrder&) = delete;
  ShowOrder& operator=(const ShowOrder&) = delete;

  static inline bool shown = false;
  static inline bool textBeforeShown = false;
  static inline int cellsBeforeShown = 0;

 private:
  static LRESULT CALLBACK OnMessage(int code, WPARAM wParam, LPARAM lParam) {
    const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
    const bool setsText = message->message == WM_SETTEXT || message->message == app::kTextViewTakeTextMessage;
    if (code == HC_ACTION && setsText && GetDlgCtrlID(message->hwnd) == app::kSourcePaneId && !shown)
      textBeforeShown = true;
    const bool child = (GetWindowLongPtrW(message->hwnd, GWL_STYLE) & WS_CHILD) != 0;
    if (code == HC_ACTION && message->message == WM_CREATE && child && !shown && GetDlgCtrlID(message->hwnd) < kTableSize)
      ++cellsBeforeShown;
    if (code == HC_ACTION && message->message == WM_SHOWWINDOW && message->wParam && !GetParent(message->hwnd))
      shown = shown || GetWindow(message->hwnd, GW_CHILD) != nullptr;  // the main window, not the tooltip
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }
  HHOOK hook_ = nullptr;
};

class ShownComplete : public AppFixture {
 protected:
  void SetUp() override { MakeWorkFolder(); }
};

// Start-up shows the window once every control stands and the start-up file is read, so that the
// loop runs from the moment the window is seen and a key pressed then counts.
TEST_F(ShownComplete, TheWindowAppearsWithEveryCellAndTheStartUpFileInPlace) {
  std::ofstream(workFolder() / "scrolly.txt", std::ios::binary) << RussianLines(100, 40);
  {
    ShowOrder order;
    Start();
  }
  EXPECT_TRUE(ShowOrder::shown);
  EXPECT_TRUE(ShowOrder::textBeforeShown);
  EXPECT_EQ(ShowOrder::cellsBeforeShown, kTableSize);
  EXPECT_TRUE(IsWindowVisible(app().window));
  EXPECT_EQ(TextOf(app().sourcePane), RussianLines(100, 40));
}

using CellCaret = AppFixture;

HWND CaretWindow() {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  GetGUIThreadInfo(GetCurrentThreadId(), &info);
  return info.hwndCaret;
}

TEST_F(CellCaret, TypingInACellGivesItTheCaretTheSourcePaneTook) {
  Focus(app().sourcePane);
  Focus(Cell(66));
  ASSERT_EQ(CaretWindow(), app().sourcePane);  // the focus change's events make it there
  SendMessageW(Cell(66), EM_SETSEL, 0, -1);
  TypeInto(Cell(66), "q");
  EXPECT_EQ(CaretWindow(), Cell(66));
  TypeInto(app().patternField, "");  // nothing typed: nothing changes
  EXPECT_EQ(CaretWindow(), Cell(66));
}

TEST_F(CellCaret, TypingInTheOutputPaneGivesItTheCaretBack) {
  Focus(app().sourcePane);
  Focus(app().outputPane);
  ASSERT_EQ(CaretWindow(), app().sourcePane);
  TypeInto(app().outputPane, "q");
  EXPECT_EQ(CaretWindow(), app().outputPane);
}

}  // namespace
}  // namespace tarvisk::test

// A refresh that would change nothing sets nothing; the window is painted before the start-up file
// is read; and a cell typed into after the source pane's events took the caret gets it back.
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

// Records whether any window of the program was painted before the source pane took its text.
class PaintOrder {
 public:
  PaintOrder() { hook_ = SetWindowsHookExW(WH_CALLWNDPROC, &PaintOrder::OnMessage, nullptr, GetCurrentThreadId()); }
  ~PaintOrder() { UnhookWindowsHookEx(hook_); }
  PaintOrder(const PaintOrder&) = delete;
  PaintOrder& operator=(const PaintOrder&) = delete;
  static inline bool paintedBeforeText = false;
  static inline bool sawText = false;
  static inline bool painted = false;

 private:
  static LRESULT CALLBACK OnMessage(int code, WPARAM wParam, LPARAM lParam) {
    const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && message->message == WM_PAINT) painted = true;
    const bool setsText = message->message == WM_SETTEXT || message->message == app::kTextViewTakeTextMessage;
    if (code == HC_ACTION && setsText &&
        GetDlgCtrlID(message->hwnd) == app::kSourcePaneId && !sawText) {
      sawText = true;
      paintedBeforeText = painted;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }
  HHOOK hook_ = nullptr;
};

class PaintFirst : public AppFixture {
 protected:
  void SetUp() override { MakeWorkFolder(); }
};

TEST_F(PaintFirst, TheWindowIsPaintedBeforeTheStartUpFileIsRead) {
  std::ofstream(workFolder() / "scrolly.txt", std::ios::binary) << RussianLines(100, 40);
  {
    PaintOrder order;
    Start();
  }
  EXPECT_TRUE(PaintOrder::sawText);
  EXPECT_TRUE(PaintOrder::paintedBeforeText);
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

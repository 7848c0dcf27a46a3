// The panes' text view beside a real Edit control with the panes' styles, size and font: the same
// scripted steps, message by message, must give the same answers wherever the program relies on them.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "app/panes/text_view.h"
#include "app/shell/app.h"
#include "app/shell/main_window.h"
#include "table/decode.h"
#include "table/presets.h"
#include "tests/shell/app_fixture.h"

namespace tarvisk::test {
namespace {

constexpr int kEditId = 1;
constexpr int kViewId = 2;

std::vector<std::pair<int, int>>& Notifications() {
  static std::vector<std::pair<int, int>> seen;
  return seen;
}

LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && lParam) Notifications().emplace_back(LOWORD(wParam), HIWORD(wParam));
  return DefWindowProcW(window, message, wParam, lParam);
}

HFONT CreateCourier() {
  const HDC display = CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr);
  const int height = -MulDiv(8, GetDeviceCaps(display, LOGPIXELSY), 72);
  DeleteDC(display);
  return CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"Courier");
}

// A long paragraph of Russian words, no line breaks.
std::string Paragraph(std::size_t bytes) {
  std::string text = RussianLines(bytes / 40 + 1, 40);
  std::string joined;
  for (char c : text)
    if (c != '\r' && c != '\n') joined += c;
  joined.resize(bytes);
  return joined;
}

std::string Wrapped(const std::string& source, int width) {
  SubstitutionTable table;
  FillPreset(PresetKind::Plain, table, {});
  return DecodeAndWrap(source, table, width);
}

std::string Replaced(std::string text, char from, const std::string& to) {
  std::string result;
  for (char c : text) result += c == from ? to : std::string(1, c);
  return result;
}

struct TextCase {
  const char* name;
  std::string bytes;
  // Wine's Edit control guesses where a line of a long paragraph breaks from the width of the whole
  // rest of the paragraph and never breaks at or past that guess, so it may break a word earlier
  // than it needs to. The view breaks after the last word that fits, as Windows does; for such a
  // text the view must have no more lines, each of them the longest that fits.
  bool wineGuessesBreaks = false;
};

// Wine's Edit control cuts a word longer than the line one character before the edge (its loop
// stops one step late); the view cuts where the next character no longer fits, as Windows does.
const TextCase kLongWord{"a word longer than the line", std::string(300, 'x') + " end"};

std::vector<TextCase> TextCases() {
  const std::string lines = RussianLines(40, 40);
  return {
      {"empty", ""},
      {"short right-aligned", "abc"},
      {"CR LF lines", lines},
      {"long paragraph", Paragraph(3000), true},
      {"width 0", Wrapped(Paragraph(2000), 0)},
      {"width 1", Wrapped(Paragraph(300), 1)},
      {"width 3", Wrapped(Paragraph(900), 3)},
      {"width 80", Wrapped(Paragraph(3000), 80)},
      {"CR only", Replaced(lines, '\n', ""), true},
      {"LF only", Replaced(lines, '\r', "")},
      {"byte 0 markers", "ab{0}cd{0}\r\n{0}{0}\r\n" + Paragraph(200) + "{0}"},
      {"runs of blanks", "a" + std::string(120, ' ') + "b" + std::string(70, ' ') + "c  d"},
      {"ends with a line break", "one\r\ntwo\r\n"},
      {"empty lines", "\r\n\r\n\r\nx\r\n\r\n"},
  };
}

class TextViewVsEdit : public testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = ParentProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"TarviskTextViewTest";
    RegisterClassW(&windowClass);
    parent_ = CreateWindowExW(0, L"TarviskTextViewTest", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1100, 400,
                              nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(parent_, nullptr);
    font_ = CreateCourier();
    edit_ = MakePane(kEditId, 0);
    view_ = MakePane(kViewId, 520);
    ASSERT_TRUE(app::MakeTextView(view_));
    for (HWND pane : {edit_, view_}) {
      SendMessageW(pane, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
      SendMessageW(pane, EM_SETLIMITTEXT, 0, 0);
    }
    Notifications().clear();
  }
  void TearDown() override {
    DestroyWindow(parent_);
    DeleteObject(font_);
    SetKeyboardState(std::array<BYTE, 256>{}.data());
  }

  HWND MakePane(int id, int x) {
    return CreateWindowExW(WS_EX_CLIENTEDGE, L"Edit", L"", app::kPaneStyle, x, 0, 500, 300, parent_,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
  }

  // Sends the same message to both and expects the same answer.
  LRESULT Same(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    const LRESULT fromEdit = SendMessageW(edit_, message, wParam, lParam);
    const LRESULT fromView = SendMessageW(view_, message, wParam, lParam);
    EXPECT_EQ(fromView, fromEdit) << "message 0x" << std::hex << message << " wParam " << std::dec << wParam;
    return fromEdit;
  }
  void SetBoth(const std::string& bytes) {
    const std::wstring wide = app::ToWide(bytes);
    for (HWND pane : {edit_, view_}) SetWindowTextW(pane, wide.c_str());
  }
  std::wstring TextOf(HWND pane) {
    std::wstring text;
    app::ReadWindowText(pane, text);
    return text;
  }
  void ExpectSameText() { EXPECT_EQ(TextOf(view_), TextOf(edit_)); }
  void ExpectSameSelection() {
    DWORD editStart = 0, editEnd = 0, viewStart = 0, viewEnd = 0;
    SendMessageW(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&editStart), reinterpret_cast<LPARAM>(&editEnd));
    SendMessageW(view_, EM_GETSEL, reinterpret_cast<WPARAM>(&viewStart), reinterpret_cast<LPARAM>(&viewEnd));
    EXPECT_EQ(viewStart, editStart);
    EXPECT_EQ(viewEnd, editEnd);
  }
  // The notification codes each pane sent since the last call.
  std::set<int> CodesOf(int id) {
    std::set<int> codes;
    for (const auto& [from, code] : Notifications())
      if (from == id) codes.insert(code);
    return codes;
  }
  void ExpectSameNotifications() {
    EXPECT_EQ(CodesOf(kViewId), CodesOf(kEditId));
    Notifications().clear();
  }
  void KeyBoth(UINT key, bool shift = false, bool control = false) {
    std::array<BYTE, 256> keys{};
    if (shift) keys[VK_SHIFT] = keys[VK_LSHIFT] = 0x80;
    if (control) keys[VK_CONTROL] = keys[VK_LCONTROL] = 0x80;
    SetKeyboardState(keys.data());
    for (HWND pane : {edit_, view_}) {
      SendMessageW(pane, WM_KEYDOWN, key, 1);
      SendMessageW(pane, WM_KEYUP, key, 1 | (3LL << 30));
    }
    SetKeyboardState(std::array<BYTE, 256>{}.data());
  }
  void CharBoth(wchar_t character) {
    for (HWND pane : {edit_, view_}) SendMessageW(pane, WM_CHAR, character, 1);
  }
  void ExpectSameLines(const std::string& name) {
    SCOPED_TRACE(name);
    const LRESULT count = Same(EM_GETLINECOUNT);
    for (LRESULT line = 0; line < count; ++line) {
      const LRESULT start = Same(EM_LINEINDEX, static_cast<WPARAM>(line));
      Same(EM_LINELENGTH, static_cast<WPARAM>(start));
      if (HasFailure()) return;
    }
    const auto length = static_cast<WPARAM>(GetWindowTextLengthW(edit_));
    for (WPARAM position = 0; position <= length && !HasFailure(); ++position) Same(EM_LINEFROMCHAR, position);
  }

  // The width the edit control gives a piece of a line, where a lone CR takes no room.
  int WidthOf(std::wstring_view piece) {
    std::wstring text(piece);
    std::erase(text, L'\r');
    const HDC dc = GetDC(view_);
    const HGDIOBJ old = SelectObject(dc, font_);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(view_, dc);
    return size.cx;
  }
  void ExpectLongestLinesThatFit(const std::string& name) {
    SCOPED_TRACE(name);
    const LRESULT count = SendMessageW(view_, EM_GETLINECOUNT, 0, 0);
    EXPECT_LE(count, SendMessageW(edit_, EM_GETLINECOUNT, 0, 0));
    RECT format{};
    SendMessageW(view_, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    const std::wstring text = TextOf(view_);
    for (LRESULT line = 0; line + 1 < count; ++line) {
      const auto start = static_cast<std::size_t>(SendMessageW(view_, EM_LINEINDEX, line, 0));
      const auto next = static_cast<std::size_t>(SendMessageW(view_, EM_LINEINDEX, line + 1, 0));
      EXPECT_LE(WidthOf(std::wstring_view(text).substr(start, next - start)), format.right - format.left) << line;
      const std::size_t nextWordEnd = text.find_first_of(L" \r", next);
      const std::size_t longer = (nextWordEnd == std::wstring::npos ? text.size() : nextWordEnd + 1) - start;
      EXPECT_GT(WidthOf(std::wstring_view(text).substr(start, longer)), format.right - format.left) << line;
      EXPECT_EQ(SendMessageW(view_, EM_LINEFROMCHAR, next, 0), line + 1);
      EXPECT_EQ(SendMessageW(view_, EM_LINEFROMCHAR, next - 1, 0), line);
    }
  }

  // The clipboard holding `bytes` (Windows-1251) as text.
  void PutOnClipboard(const std::string& bytes) {
    const std::wstring wide = app::ToWide(bytes);
    ASSERT_TRUE(OpenClipboard(parent_));
    EmptyClipboard();
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (wide.size() + 1) * sizeof(wchar_t));
    std::copy(wide.c_str(), wide.c_str() + wide.size() + 1, static_cast<wchar_t*>(GlobalLock(memory)));
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
  }
  // The vertical scroll bar's range and position as a user sees them: the thumb's place and size.
  struct ScrollState {
    int maximum, position;
    bool operator==(const ScrollState&) const = default;
  };
  static ScrollState ScrollOf(HWND pane) {
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(pane, SB_VERT, &info);
    return ScrollState{info.nMax, info.nPos};
  }
  // Where each pane draws its caret when it has the focus, in its own client coordinates.
  std::pair<POINT, POINT> CaretsWhenFocused() {
    POINT fromEdit{}, fromView{};
    SetFocus(edit_);
    GetCaretPos(&fromEdit);
    SetFocus(view_);
    GetCaretPos(&fromView);
    return {fromEdit, fromView};
  }
  void ExpectSameCaretPlace() {
    const auto [fromEdit, fromView] = CaretsWhenFocused();
    EXPECT_EQ(fromView.y, fromEdit.y);
    EXPECT_NEAR(fromView.x, fromEdit.x, 2);
  }

  HWND parent_ = nullptr;
  HWND edit_ = nullptr;
  HWND view_ = nullptr;
  HFONT font_ = nullptr;
};

TEST_F(TextViewVsEdit, TheFormatRectangleAndTheLineCountOfAnEmptyPaneAreTheEditControls) {
  RECT fromEdit{}, fromView{};
  SendMessageW(edit_, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&fromEdit));
  SendMessageW(view_, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&fromView));
  EXPECT_EQ(fromView.left, fromEdit.left);
  EXPECT_EQ(fromView.top, fromEdit.top);
  EXPECT_EQ(fromView.right, fromEdit.right);
  EXPECT_EQ(fromView.bottom, fromEdit.bottom);
  Same(EM_GETLINECOUNT);
  Same(EM_GETFIRSTVISIBLELINE);
  EXPECT_EQ(GetWindowLongPtrW(view_, GWL_STYLE), GetWindowLongPtrW(edit_, GWL_STYLE));
}

TEST_F(TextViewVsEdit, EveryTextHasTheSameLinesStartsLengthsAndLineOfEveryPosition) {
  for (const TextCase& text : TextCases()) {
    SetBoth(text.bytes);
    ExpectSameText();
    if (text.wineGuessesBreaks) {
      ExpectLongestLinesThatFit(text.name);
    } else {
      ExpectSameLines(text.name);
    }
    // Setting a text notifies nothing. (Wine's Edit control sends EN_VSCROLL for a text longer than
    // it shows, as it scrolls to the text's end and back; Windows' sends none.)
    EXPECT_EQ(CodesOf(kViewId), std::set<int>{}) << text.name;
    Notifications().clear();
  }
}

TEST_F(TextViewVsEdit, AWordLongerThanTheLineIsCutWhereTheNextCharacterNoLongerFits) {
  SetBoth(kLongWord.bytes);
  RECT format{};
  SendMessageW(view_, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
  const LRESULT viewFirst = SendMessageW(view_, EM_LINELENGTH, 0, 0);
  const LRESULT editFirst = SendMessageW(edit_, EM_LINELENGTH, 0, 0);
  EXPECT_EQ(viewFirst, editFirst + 1);
  // The view's first line fits, and one character more would not.
  const HDC dc = GetDC(view_);
  const HGDIOBJ old = SelectObject(dc, font_);
  SIZE fits{}, tooWide{};
  const std::wstring word(static_cast<std::size_t>(viewFirst) + 1, L'x');
  GetTextExtentPoint32W(dc, word.c_str(), static_cast<int>(viewFirst), &fits);
  GetTextExtentPoint32W(dc, word.c_str(), static_cast<int>(viewFirst) + 1, &tooWide);
  SelectObject(dc, old);
  ReleaseDC(view_, dc);
  EXPECT_LE(fits.cx, format.right - format.left);
  EXPECT_GT(tooWide.cx, format.right - format.left);
}

TEST_F(TextViewVsEdit, ScrollingByLinesAndByTheScrollBarWithinTheText) {
  SetBoth(RussianLines(200, 40) + Paragraph(2000));
  for (LPARAM lines : {5, 17, -3, 40, -100}) {
    Same(EM_LINESCROLL, 0, lines);
    Same(EM_GETFIRSTVISIBLELINE);
  }
  for (WPARAM request : {SB_LINEDOWN, SB_PAGEDOWN, SB_LINEUP, SB_PAGEDOWN, SB_PAGEUP, SB_ENDSCROLL}) {
    for (HWND pane : {edit_, view_}) SendMessageW(pane, WM_VSCROLL, MAKEWPARAM(request, 0), 0);
    Same(EM_GETFIRSTVISIBLELINE);
  }
  EXPECT_EQ(CodesOf(kViewId), CodesOf(kEditId));
}

TEST_F(TextViewVsEdit, ScrollingStopsAtTheEndOfTheText) {
  SetBoth(RussianLines(100, 40));
  const auto count = SendMessageW(view_, EM_GETLINECOUNT, 0, 0);
  for (HWND pane : {edit_, view_}) SendMessageW(pane, EM_LINESCROLL, 0, 100000);
  const auto editFirst = SendMessageW(edit_, EM_GETFIRSTVISIBLELINE, 0, 0);
  const auto viewFirst = SendMessageW(view_, EM_GETFIRSTVISIBLELINE, 0, 0);
  // Windows lets the last line come up to the top, and so does the view; Wine's Edit control stops
  // when the last line reaches the bottom.
  EXPECT_EQ(viewFirst, count - 1);
  EXPECT_LE(editFirst, viewFirst);
  EXPECT_GT(editFirst, 0);
}

TEST_F(TextViewVsEdit, SelectTypeDeleteAndUndo) {
  SetBoth("first line\r\nsecond line\r\n" + Paragraph(400));
  for (HWND pane : {edit_, view_}) SetFocus(pane);
  Notifications().clear();
  Same(EM_SETSEL, 3, 8);
  ExpectSameSelection();
  for (wchar_t character : std::wstring(L"\x416\x44B\x43B x")) CharBoth(character);  // Russian and Latin
  ExpectSameText();
  ExpectSameSelection();
  ExpectSameNotifications();
  Same(EM_CANUNDO);
  Same(EM_UNDO);
  ExpectSameText();
  Same(EM_UNDO);
  ExpectSameText();
  Same(EM_SETSEL, 10, 10);  // just before the CR LF
  KeyBoth(VK_DELETE);
  ExpectSameText();
  ExpectSameSelection();
  CharBoth(L'\b');
  CharBoth(L'\r');
  ExpectSameText();
  ExpectSameSelection();
  ExpectSameNotifications();
  // The lines an edit left are the lines of the same text laid out anew. (Wine's Edit control guesses
  // where the last line of a paragraph breaks and may break it a word early, so it is no reference
  // here.)
  const HWND fresh = MakePane(3, 0);
  ASSERT_TRUE(app::MakeTextView(fresh));
  SendMessageW(fresh, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
  SetWindowTextW(fresh, TextOf(view_).c_str());
  const LRESULT count = SendMessageW(view_, EM_GETLINECOUNT, 0, 0);
  ASSERT_EQ(SendMessageW(fresh, EM_GETLINECOUNT, 0, 0), count);
  for (LRESULT line = 0; line < count; ++line)
    EXPECT_EQ(SendMessageW(fresh, EM_LINEINDEX, line, 0), SendMessageW(view_, EM_LINEINDEX, line, 0)) << line;
  DestroyWindow(fresh);
}

TEST_F(TextViewVsEdit, ArrowsHomeEndAndShiftSelectionMoveAlike) {
  SetBoth("one two three\r\nfour five\r\n\r\nsix");
  struct Step {
    UINT key;
    bool shift;
    bool control;
  };
  const Step steps[] = {{VK_RIGHT, false, false}, {VK_RIGHT, true, false}, {VK_END, true, false},
                        {VK_RIGHT, false, false}, {VK_RIGHT, false, false}, {VK_HOME, false, false},
                        {VK_END, false, false},   {VK_LEFT, false, false}, {VK_HOME, true, true},
                        {VK_END, false, true},    {VK_LEFT, true, false}, {VK_LEFT, false, false}};
  Same(EM_SETSEL, 0, 0);
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << "key " << step.key << " shift " << step.shift << " ctrl " << step.control);
    KeyBoth(step.key, step.shift, step.control);
    ExpectSameSelection();
  }
}

TEST_F(TextViewVsEdit, PasteCutCopyAndClearTakeTheClipboardAlike) {
  SetBoth("abc def ghi");
  ASSERT_TRUE(OpenClipboard(parent_));
  EmptyClipboard();
  const std::wstring pasted = L"\x41F\x440\x438\x432\x435\x442\r\nnext";
  const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (pasted.size() + 1) * sizeof(wchar_t));
  std::copy(pasted.c_str(), pasted.c_str() + pasted.size() + 1, static_cast<wchar_t*>(GlobalLock(memory)));
  GlobalUnlock(memory);
  SetClipboardData(CF_UNICODETEXT, memory);
  CloseClipboard();
  Same(EM_SETSEL, 4, 7);
  Same(WM_PASTE);
  ExpectSameText();
  ExpectSameSelection();
  ExpectSameNotifications();
  Same(EM_SETSEL, 0, 3);
  Same(WM_CUT);
  ExpectSameText();
  Same(EM_SETSEL, 0, 2);
  Same(WM_CLEAR);
  ExpectSameText();
  Same(EM_UNDO);
  ExpectSameText();
  ExpectSameNotifications();
}

TEST_F(TextViewVsEdit, TheTextReadsTheSameThroughTheAnsiMessages) {
  SetBoth("\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0!\r\n" + Paragraph(100));
  char fromEdit[512] = {}, fromView[512] = {};
  const LRESULT editLength = SendMessageA(edit_, WM_GETTEXT, sizeof fromEdit, reinterpret_cast<LPARAM>(fromEdit));
  const LRESULT viewLength = SendMessageA(view_, WM_GETTEXT, sizeof fromView, reinterpret_cast<LPARAM>(fromView));
  EXPECT_EQ(viewLength, editLength);
  EXPECT_STREQ(fromView, fromEdit);
  EXPECT_EQ(SendMessageA(view_, WM_GETTEXTLENGTH, 0, 0), SendMessageA(edit_, WM_GETTEXTLENGTH, 0, 0));
  wchar_t shortEdit[5] = {}, shortView[5] = {};
  EXPECT_EQ(SendMessageW(view_, WM_GETTEXT, 5, reinterpret_cast<LPARAM>(shortView)),
            SendMessageW(edit_, WM_GETTEXT, 5, reinterpret_cast<LPARAM>(shortEdit)));
  EXPECT_STREQ(shortView, shortEdit);
}


// Paste a long text, go to its end, select all and paste a short one: the pane shows the short text
// as the Edit control does (its end, the thumb at the top), never an empty pane.
TEST_F(TextViewVsEdit, ALongTextReplacedByAShortOneShowsTheShortOneAsTheEditControlDoes) {
  const std::string shortTexts[] = {RussianLines(12, 40), RussianLines(2, 40), "one\r\ntwo",
                                    RussianLines(30, 40)};
  for (const std::string& shorter : shortTexts) {
    SCOPED_TRACE(shorter.size());
    SetBoth(RussianLines(1000, 40));
    KeyBoth(VK_END, false, true);
    Same(EM_GETFIRSTVISIBLELINE);
    Same(EM_SETSEL, 0, -1);
    PutOnClipboard(shorter);
    Same(WM_PASTE);
    ExpectSameText();
    ExpectSameSelection();
    Same(EM_GETFIRSTVISIBLELINE);
    EXPECT_EQ(ScrollOf(view_), ScrollOf(edit_));
    ExpectSameCaretPlace();
  }
}

TEST_F(TextViewVsEdit, SettingTheTextAfterScrollingPutsTheCaretAndTheViewAtTheStart) {
  SetBoth(RussianLines(300, 40));
  KeyBoth(VK_END, false, true);
  SetBoth(RussianLines(5, 40));
  ExpectSameSelection();
  Same(EM_GETFIRSTVISIBLELINE);
  EXPECT_EQ(ScrollOf(view_), ScrollOf(edit_));
  ExpectSameCaretPlace();
  KeyBoth(VK_END, false, true);
  SetBoth("");
  ExpectSameSelection();
  Same(EM_GETFIRSTVISIBLELINE);
  ExpectSameCaretPlace();
}

// End on a line the wrapping ends stays at the end of that line (where the caret is drawn, and what
// Shift+Home then selects); Home goes back to its start.
TEST_F(TextViewVsEdit, EndAndHomeOnWrappedLinesStayOnTheirLine) {
  SetBoth(Wrapped(Paragraph(600), 0) + "\r\nlast");
  ASSERT_GT(SendMessageW(edit_, EM_GETLINECOUNT, 0, 0), 3);
  const auto secondLine = static_cast<WPARAM>(SendMessageW(edit_, EM_LINEINDEX, 1, 0));
  Same(EM_SETSEL, secondLine + 2, secondLine + 2);
  struct Step {
    UINT key;
    bool shift;
  };
  const Step steps[] = {{VK_END, false}, {VK_HOME, true}, {VK_END, false}, {VK_END, false}, {VK_HOME, false},
                        {VK_END, true},  {VK_DOWN, false}, {VK_END, false}, {VK_UP, false},  {VK_HOME, false}};
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << "key " << step.key << " shift " << step.shift);
    KeyBoth(step.key, step.shift);
    ExpectSameSelection();
    ExpectSameCaretPlace();
  }
}

// Ctrl+Left and Ctrl+Right stop at a line's start and end before they go on to the next word, across
// line breaks and across the lines that wrapping makes.
TEST_F(TextViewVsEdit, CtrlArrowsStopAtLineBreaksFirst) {
  const std::string texts[] = {"one two\r\nthree four\r\n\r\n  five six  \r\nseven",
                               Wrapped(Paragraph(500), 0) + "\r\nend of it"};
  for (const std::string& text : texts) {
    SetBoth(text);
    const auto length = static_cast<WPARAM>(GetWindowTextLengthW(edit_));
    for (bool shift : {false, true}) {
      Same(EM_SETSEL, length, length);
      for (int step = 0; step < 60 && !HasFailure(); ++step) {
        KeyBoth(VK_LEFT, shift, true);
        ExpectSameSelection();
      }
      Same(EM_SETSEL, 0, 0);
      for (int step = 0; step < 60 && !HasFailure(); ++step) {
        KeyBoth(VK_RIGHT, shift, true);
        ExpectSameSelection();
      }
    }
  }
}

// After a paste the caret stands after the pasted text, where the Edit control draws it.
TEST_F(TextViewVsEdit, TheCaretAfterAPasteStandsAfterThePastedText) {
  SetBoth(RussianLines(20, 40));
  Same(EM_SETSEL, 50, 60);
  PutOnClipboard("abc\r\ndef ghi");
  Same(WM_PASTE);
  ExpectSameSelection();
  ExpectSameCaretPlace();
}

}  // namespace
}  // namespace tarvisk::test

// The panes' text view: the Edit control's messages over a platform-free text model that lays out
// only by line index, and paint that draws only the rows in the update rectangle.
#include "app/panes/text_view.h"

#include <algorithm>
#include <memory>
#include <string>

#include "textview/text_model.h"

namespace tarvisk::app {

namespace {

using textview::Extend;
using textview::Move;
using textview::TextModel;

// Turns an existing edit window into a text view by swapping its window procedure. The View hung
// on the window as a property carries the state between messages, while text, selection, caret and
// undo live in its TextModel. Handlers change the model first and then go through a common tail:
// AfterUserEdit for edits, AfterSelectionMove for the selection, ApplyFormat for a new font or
// size. These bring the top line, the scroll bars and the invalid area back in step. Lines not
// needed yet are laid out from a timer until the layout is complete.
constexpr wchar_t kViewProperty[] = L"TarviskTextView";
constexpr int kDefaultCaretWidth = 1;
// A big text's lines past those in view are laid out a slice at a time between messages.
constexpr UINT_PTR kLayoutTimer = 0x7A11;
constexpr UINT kLayoutTimerMs = 10;
// Handed to LayOutMore at each tick: 1 << 20 is 1,048,576. A larger slice finishes a text in fewer
// ticks but holds up the thread's messages longer each time.
constexpr std::size_t kLayoutSliceUnits = std::size_t{1} << 20;

// The context menu of an edit control (Windows-1251 texts shown through the W API as UTF-16).
// Отменить, Вырезать, Копировать, Вставить, Удалить, Выделить все
constexpr const wchar_t* kMenuUndo = L"\x41E\x442\x43C\x435\x43D\x438\x442\x44C";
constexpr const wchar_t* kMenuCut = L"\x412\x44B\x440\x435\x437\x430\x442\x44C";
constexpr const wchar_t* kMenuCopy = L"\x41A\x43E\x43F\x438\x440\x43E\x432\x430\x442\x44C";
constexpr const wchar_t* kMenuPaste = L"\x412\x441\x442\x430\x432\x438\x442\x44C";
constexpr const wchar_t* kMenuDelete = L"\x423\x434\x430\x43B\x438\x442\x44C";
// A hex escape takes in every hex digit that follows it, so a digit or a letter from a to f can't
// stand straight after one; the space here ends the escape before it.
constexpr const wchar_t* kMenuSelectAll = L"\x412\x44B\x434\x435\x43B\x438\x442\x44C \x432\x441\x435";

// One per window. MakeTextView creates it, the window property holds the only lasting pointer to
// it, and TextViewProc deletes it on WM_NCDESTROY. The numbers set here only serve until the first
// Relayout.
struct View {
  HWND window = nullptr;
  // The procedure that TextViewProc replaced; it still gets the border, theme and destruction
  // messages and timers that aren't the view's.
  WNDPROC editProc = nullptr;
  TextModel model;
  // Null stands for the system font. The handle belongs to whoever sent WM_SETFONT; nothing here
  // deletes it.
  HFONT font = nullptr;
  // Rows are found by dividing by this, so MeasureFont never lets it fall below 1.
  int lineHeight = 16;
  int averageCharWidth = 8;
  int leftMargin = 0;
  int rightMargin = 0;
  // Where text is drawn, in client coordinates: the client area less edge and margins, cut to a
  // whole number of rows.
  RECT format{};
  // The wrapped line shown in the first row, counted from 0. It has to be a line the layout has,
  // which ClampTopLine sees to.
  std::size_t topLine = 0;
  // The selection is painted, and the caret placed, only while this is set.
  bool focused = false;
  bool dragging = false;
  // Wheel movement too small for a whole notch, kept with its sign for the next wheel message.
  int wheelRemainder = 0;
  // Goes up by one with each SetText and each user edit, so a caller can tell by comparing two
  // values whether the text may have changed.
  LRESULT revision = 0;
};

View* ViewOf(HWND window) { return static_cast<View*>(GetPropW(window, kViewProperty)); }

std::size_t VisibleRows(const View& view) {
  // At least 1 even in a window lower than one row, so a page move still moves and
  // ScrollCaretIntoView has a row to put the caret in.
  return static_cast<std::size_t>(std::max<LONG>(1, (view.format.bottom - view.format.top) / view.lineHeight));
}

// ---- Notifications

void Notify(const View& view, WORD code) {
  const auto id = static_cast<WORD>(GetWindowLongPtrW(view.window, GWLP_ID));
  // Sent, not posted: the parent runs its handler before this returns and may send messages back
  // to the view, so the view's state should be in order before the call.
  SendMessageW(GetParent(view.window), WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(view.window));
}

// ---- Metrics and format

// Each character's advance as the edit control's layout takes it: A + B + C of a TrueType glyph.
void MeasureCharacters(HWND window, HFONT font, wchar_t first, std::uint16_t* into, std::size_t count) {
  const HDC dc = GetDC(window);
  const HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
  TEXTMETRICW text{};
  GetTextMetricsW(dc, &text);
  const bool scalable = (text.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE)) != 0;
  // The range is inclusive: 256 characters from 0x100 end at 0x1FF.
  const auto last = static_cast<UINT>(first + count - 1);
  std::vector<INT> widths(count, text.tmAveCharWidth);
  std::vector<ABC> glyphs(count);
  // ABC widths exist only for TrueType fonts. When they can't be had, plain widths are tried, and
  // when those fail too each character gets the average width.
  if (scalable && GetCharABCWidthsW(dc, first, last, glyphs.data())) {
    // The B part is unsigned while A and C may be negative, so B is cast before adding: -1 + 8 - 1
    // gives 6.
    for (std::size_t i = 0; i < count; ++i) widths[i] = glyphs[i].abcA + static_cast<int>(glyphs[i].abcB) + glyphs[i].abcC;
  } else if (!GetCharWidth32W(dc, first, last, widths.data())) {
    std::fill(widths.begin(), widths.end(), text.tmAveCharWidth);
  }
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  // The layout takes 16-bit widths, so a negative sum becomes 0 and a large one stops at 0xFFFE
  // instead of wrapping.
  for (std::size_t i = 0; i < count; ++i) into[i] = static_cast<std::uint16_t>(std::clamp(widths[i], 0, 0xFFFE));
}

// Besides the metrics it returns, this sets the view's line height, average width and margins,
// which UpdateFormat needs next. The wrap width is still missing here; ApplyFormat fills it in.
textview::Metrics MeasureFont(View& view) {
  textview::Metrics metrics;
  const HDC dc = GetDC(view.window);
  const HGDIOBJ old = SelectObject(dc, view.font ? view.font : GetStockObject(SYSTEM_FONT));
  TEXTMETRICW text{};
  GetTextMetricsW(dc, &text);
  view.lineHeight = std::max<LONG>(1, text.tmHeight);
  view.averageCharWidth = std::max<LONG>(1, text.tmAveCharWidth);
  // A TrueType font gets the edit control's narrow margins; a raster font none.
  const bool scalable = (text.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE)) != 0;
  // The window and font are captured by value, so widths measured later still come from the font
  // these metrics were made for. That font has to exist as long as the metrics are in use.
  metrics.measureBlock = [window = view.window, font = view.font](wchar_t first, std::uint16_t* into,
                                                                  std::size_t count) {
    MeasureCharacters(window, font, first, into, count);
  };
  // Half an average character, at least 1: an average width of 7 gives margins of 3.
  view.leftMargin = view.rightMargin = scalable ? std::max<LONG>(1, text.tmAveCharWidth / 2) : 0;
  SelectObject(dc, old);
  ReleaseDC(view.window, dc);
  metrics.averageCharWidth = view.averageCharWidth;
  // Tab stops stand 8 average characters apart, 56 pixels for an average width of 7.
  metrics.tabWidth = 8 * view.averageCharWidth;
  return metrics;
}

void UpdateFormat(View& view) {
  RECT client{};
  GetClientRect(view.window, &client);
  // Inside a sunken edge the edit control keeps one pixel free all round, then its margins.
  if (GetWindowLongPtrW(view.window, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) InflateRect(&client, -1, -1);
  view.format = client;
  view.format.left += view.leftMargin;
  // In a window narrower than its margins the right edge stops at the left one, so the width is 0
  // and never negative.
  view.format.right = std::max(view.format.left, client.right - view.rightMargin);
  // A partly visible last row is left out: a height of 100 with rows of 16 gives 6 rows and a
  // bottom 96 below the top. A window too low for one row still gets one.
  const LONG rows = std::max<LONG>(1, (client.bottom - client.top) / view.lineHeight);
  view.format.bottom = view.format.top + rows * view.lineHeight;
}

// ---- Scrolling and the caret

std::size_t LastTopLine(const View& view) { return view.model.layout().LineCount() - 1; }

// `top` if the text has that line, else the last line; lays out only as far as `top`.
std::size_t ClampTopLine(const View& view, std::size_t top) {
  // The full line count is asked for only when `top` doesn't exist.
  return view.model.layout().HasLine(top) ? top : LastTopLine(view);
}

// While the layout is unfinished the range is its estimate; the idle slices correct it.
void UpdateScrollBars(const View& view) {
  SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL, 0, 0, 0, 0, 0};
  // The range includes both ends, so 100 lines run from 0 to 99.
  info.nMax = static_cast<int>(view.model.layout().EstimatedLineCount()) - 1;
  info.nPage = static_cast<UINT>(VisibleRows(view));
  info.nPos = static_cast<int>(view.topLine);
  SetScrollInfo(view.window, SB_VERT, &info, TRUE);
  // Wrapped lines never need scrolling sideways: the bar stays, disabled, as the edit control's does.
  const int width = static_cast<int>(view.format.right - view.format.left);
  // The page is as wide as the whole range, which leaves nothing to scroll and makes Windows
  // disable the bar.
  SCROLLINFO sideways{sizeof sideways, SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL, 0, std::max(0, width - 1),
                      static_cast<UINT>(std::max(1, width)), 0, 0};
  SetScrollInfo(view.window, SB_HORZ, &sideways, TRUE);
}

void ScheduleLayout(const View& view) {
  // Calling this again while the timer runs is harmless: the same window and id replace the timer,
  // they don't add a second one.
  if (!view.model.layout().Complete()) SetTimer(view.window, kLayoutTimer, kLayoutTimerMs, nullptr);
}

void LayOutSlice(const View& view) {
  const bool complete = view.model.layout().LayOutMore(kLayoutSliceUnits);
  // Done after the last slice too, so the bar ends up with the final line count in place of an
  // estimate.
  UpdateScrollBars(view);
  if (complete) KillTimer(view.window, kLayoutTimer);
}

POINT PointOf(const View& view, std::size_t position) {
  const std::size_t line = view.model.layout().LineOf(position);
  const auto row = static_cast<long long>(line) - static_cast<long long>(view.topLine);
  return POINT{view.format.left + view.model.ViewX(position),
               view.format.top + static_cast<LONG>(row * view.lineHeight)};
}

bool OwnsCaret(const View& view) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  // A thread has one caret for all its windows, so the system is asked which window holds it; the
  // focused flag alone doesn't tell.
  return GetGUIThreadInfo(GetCurrentThreadId(), &info) && info.hwndCaret == view.window;
}

// Moves the view's own caret only: the thread's one caret may stand in another window.
void PlaceCaret(const View& view) {
  if (!view.focused || !OwnsCaret(view)) return;
  const POINT at = PointOf(view, view.model.caret());
  // A caret after the last character of a full line would stand on the right edge, outside the
  // format; it is held on the last pixel column inside.
  SetCaretPos(std::min<LONG>(at.x, view.format.right - 1), at.y);
}

void CreateOwnCaret(const View& view) {
  // The order counts. PlaceCaret does nothing until this window owns the caret, and a new caret is
  // hidden until ShowCaret, so it first appears at its proper place.
  CreateCaret(view.window, nullptr, kDefaultCaretWidth, view.lineHeight);
  PlaceCaret(view);
  ShowCaret(view.window);
}

// A user's action in a focused view that another window's events left without a caret gets one.
void ReclaimCaret(const View& view) {
  if (view.focused && !OwnsCaret(view)) CreateOwnCaret(view);
}

void ScrollTo(View& view, std::size_t top) {
  top = ClampTopLine(view, top);
  // With the top unchanged nothing is repainted and the caret isn't moved; a caller that needs the
  // caret placed does it itself.
  if (top == view.topLine) return;
  // Set before the calls below, as the scroll bar's position and the caret's row are both worked
  // out from it.
  view.topLine = top;
  InvalidateRect(view.window, nullptr, FALSE);
  UpdateScrollBars(view);
  PlaceCaret(view);
}

void ScrollBy(View& view, long long lines) {
  // Signed arithmetic, so going up past the first line gives a negative number that becomes 0 and
  // doesn't wrap to a huge line.
  const long long top = static_cast<long long>(view.topLine) + lines;
  ScrollTo(view, static_cast<std::size_t>(std::max<long long>(0, top)));
}

void ScrollCaretIntoView(View& view) {
  const std::size_t line = view.model.layout().LineOf(view.model.caret());
  const std::size_t rows = VisibleRows(view);
  if (line < view.topLine) ScrollTo(view, line);
  else if (line >= view.topLine + rows) ScrollTo(view, line - rows + 1);
  // Needed even after a scroll was ruled out, since the caret may have moved within the visible
  // rows.
  PlaceCaret(view);
}

// Wraps the text to the format's width with the given character widths.
void ApplyFormat(View& view, textview::Metrics metrics) {
  // The format comes first because its width is the wrap width, and it depends on the margins
  // already being set for the font.
  UpdateFormat(view);
  metrics.wrapWidth = static_cast<int>(view.format.right - view.format.left);
  view.model.SetMetrics(std::move(metrics));
  // Wider wrapping can leave fewer lines than the old top line. The line number is kept, not the
  // character that stood there.
  view.topLine = ClampTopLine(view, view.topLine);
  UpdateScrollBars(view);
  ScheduleLayout(view);
  InvalidateRect(view.window, nullptr, FALSE);
}

// A new font: new widths, margins and line height, and a caret of the new height.
void Relayout(View& view) {
  ApplyFormat(view, MeasureFont(view));
  // A caret's height is fixed when it is created, so it has to be made anew. One that belongs to
  // another window is left alone.
  if (view.focused && OwnsCaret(view)) {
    DestroyCaret();
    CreateOwnCaret(view);
  }
}

// A new size: the same widths wrapped to the new width.
void Rewrap(View& view) {
  // The metrics are passed by value, so the present ones are copied before SetMetrics puts the new
  // ones in. Only the wrap width differs.
  ApplyFormat(view, view.model.layout().metrics());
  PlaceCaret(view);
}

// ---- Painting

HBRUSH ColoursFromParent(const View& view, HDC dc) {
  const auto brush = reinterpret_cast<HBRUSH>(
      SendMessageW(GetParent(view.window), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
                   reinterpret_cast<LPARAM>(view.window)));
  if (brush) return brush;
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(COLOR_WINDOW));
  return GetSysColorBrush(COLOR_WINDOW);
}

// Draws [from, to) of a line without tabs in it at the view's x of `from`.
void DrawRun(const View& view, HDC dc, std::size_t line, std::size_t from, std::size_t to, int y) {
  const std::wstring_view text = view.model.text();
  const int left = view.format.left + view.model.LineLeft(line);
  // Each turn draws the characters up to the next tab and then the tab's gap, so several tabs in a
  // row are simply turns without characters.
  while (from < to) {
    std::size_t end = from;
    while (end < to && text[end] != L'\t') ++end;
    const int x = left + view.model.layout().XOf(text, line, from);
    if (end > from) {
      // Each character exactly where the layout put it, whatever the font's own spacing would be.
      std::vector<INT> advances(end - from);
      // A carriage return gets no width, so it can't push what follows it to the right.
      for (std::size_t i = from; i < end; ++i)
        advances[i - from] = text[i] == L'\r' ? 0 : view.model.layout().CharWidth(text[i]);
      ExtTextOutW(dc, x, y, ETO_CLIPPED, &view.format, text.data() + from, static_cast<UINT>(end - from),
                  advances.data());
    }
    if (end < to) {  // a tab: the background up to its stop
      // A tab's width depends on where it starts, so its end is read from the layout as the x of
      // the next character.
      const int stop = left + view.model.layout().XOf(text, line, end + 1);
      RECT gap{x + view.model.layout().XOf(text, line, end) - view.model.layout().XOf(text, line, from), y, stop,
               y + view.lineHeight};
      // The fill uses the current background colour even in transparent mode, which carries the
      // highlight across selected tabs.
      ExtTextOutW(dc, 0, 0, ETO_OPAQUE | ETO_CLIPPED, &gap, nullptr, 0, nullptr);
      ++end;
    }
    from = end;
  }
}

void PaintLine(const View& view, HDC dc, std::size_t line, int y, COLORREF text, COLORREF background) {
  const textview::LineLayout& layout = view.model.layout();
  const std::size_t start = layout.LineStart(line);
  const std::size_t end = layout.LineEnd(view.model.text(), line);
  // Both ends are brought inside this line, so a selection over several lines falls into one part
  // for each. A line it doesn't reach gets an empty part and is drawn in one go.
  const std::size_t selectedFrom = std::clamp(view.model.SelectionStart(), start, end);
  const std::size_t selectedTo = std::clamp(view.model.SelectionEnd(), start, end);
  const bool showSelection = view.focused && selectedFrom < selectedTo;
  if (!showSelection) return DrawRun(view, dc, line, start, end, y);
  DrawRun(view, dc, line, start, selectedFrom, y);
  SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
  // Paint set the mode to transparent, which would leave the highlight colour out behind the
  // characters.
  SetBkMode(dc, OPAQUE);
  DrawRun(view, dc, line, selectedFrom, selectedTo, y);
  // The rest of the line, and the lines after it, need the parent's colours back.
  SetTextColor(dc, text);
  SetBkColor(dc, background);
  DrawRun(view, dc, line, selectedTo, end, y);
}

void Paint(View& view) {
  PAINTSTRUCT paint{};
  const HDC dc = BeginPaint(view.window, &paint);
  // The caller returns 0 for WM_PAINT all the same.
  if (!dc) return;
  const HBRUSH brush = ColoursFromParent(view, dc);
  // WM_ERASEBKGND only claims to have erased, so this fill is what removes the old contents,
  // margins and the strip below the last row included.
  FillRect(dc, &paint.rcPaint, brush);
  const HGDIOBJ oldFont = view.font ? SelectObject(dc, view.font) : nullptr;
  SetBkMode(dc, TRANSPARENT);
  const COLORREF text = GetTextColor(dc);
  const COLORREF background = GetBkColor(dc);
  // An update that starts above the format gives a negative row, raised here to 0.
  const LONG firstRow = std::max<LONG>(0, (paint.rcPaint.top - view.format.top) / view.lineHeight);
  // The bottom edge isn't part of the rectangle, hence the 1 taken off: a bottom of 48 with rows
  // of 16 ends at row 2, not 3.
  const LONG lastRow = (std::min(paint.rcPaint.bottom, view.format.bottom) - view.format.top - 1) / view.lineHeight;
  for (LONG row = firstRow; row <= lastRow; ++row) {
    const std::size_t line = view.topLine + static_cast<std::size_t>(row);
    // The text may end before the rows do; the rest has only the background.
    if (!view.model.layout().HasLine(line)) break;
    PaintLine(view, dc, line, view.format.top + row * view.lineHeight, text, background);
    SetBkMode(dc, TRANSPARENT);
  }
  // The view's font must not stay selected when the device context is given back.
  if (oldFont) SelectObject(dc, oldFont);
  EndPaint(view.window, &paint);
}

// ---- Edits

void AfterUserEdit(View& view) {
  // For changes already made in the model. The parent is told last, because its handlers run
  // inside Notify and may read the text, the revision or the scroll position.
  ++view.revision;
  ScrollCaretIntoView(view);
  UpdateScrollBars(view);
  ScheduleLayout(view);
  InvalidateRect(view.window, nullptr, FALSE);
  Notify(view, EN_UPDATE);
  Notify(view, EN_CHANGE);
}

// Read from the style each time, so a change made by EM_SETREADONLY counts at once.
bool IsReadOnly(const View& view) { return (GetWindowLongPtrW(view.window, GWL_STYLE) & ES_READONLY) != 0; }

void ReplaceByUser(View& view, std::wstring_view with, TextModel::Undoable undoable) {
  bool truncated = false;
  // Doesn't test for read-only: Clear, Paste and OnChar do so before calling, while EM_REPLACESEL
  // replaces in a read-only view too. When the limit cuts the text short, EN_MAXTEXT follows the
  // change notices, or comes alone if nothing changed.
  const bool changed = view.model.ReplaceSelection(with, undoable, &truncated);
  if (changed) AfterUserEdit(view);
  if (truncated) Notify(view, EN_MAXTEXT);
}

void AfterSelectionMove(View& view) {
  // The highlight may have changed on several lines, so the whole window is repainted. The text is
  // the same, so neither the revision nor the parent hears of it.
  ScrollCaretIntoView(view);
  InvalidateRect(view.window, nullptr, FALSE);
}

void Copy(const View& view) {
  const std::wstring_view selected = view.model.SelectedText();
  // With nothing selected the clipboard keeps what it had.
  if (selected.empty() || !OpenClipboard(view.window)) return;
  EmptyClipboard();
  // The clipboard takes movable memory, and the text needs a terminator: 3 characters take 4
  // places, 8 bytes.
  const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (selected.size() + 1) * sizeof(wchar_t));
  if (memory) {
    if (auto* target = static_cast<wchar_t*>(GlobalLock(memory))) {
      std::copy(selected.begin(), selected.end(), target);
      target[selected.size()] = L'\0';
      GlobalUnlock(memory);
      // On success the memory belongs to the system and must not be freed here; only a refused
      // block is still ours.
      if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
    } else {
      GlobalFree(memory);
    }
  }
  CloseClipboard();
}

void Clear(View& view) {
  if (!IsReadOnly(view)) ReplaceByUser(view, {}, TextModel::Undoable::Yes);
}

void Cut(View& view) {
  // Tested before Copy, so a cut that can't remove anything doesn't replace the clipboard's
  // contents either.
  if (IsReadOnly(view) || view.model.SelectionStart() == view.model.SelectionEnd()) return;
  Copy(view);
  Clear(view);
}

void Paste(View& view) {
  if (IsReadOnly(view) || !OpenClipboard(view.window)) return;
  std::wstring pasted;
  if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
      // The handle stays the clipboard's, so the text is copied out. The block's size bounds the
      // search for the terminator, in case there is none.
      pasted.assign(text, wcsnlen(text, GlobalSize(data) / sizeof(wchar_t)));
      GlobalUnlock(data);
    }
  }
  // Closed before the edit, because that notifies the parent, whose handler may want the clipboard
  // itself.
  CloseClipboard();
  ReplaceByUser(view, pasted, TextModel::Undoable::Yes);
}

bool UndoByUser(View& view) {
  // The model's undo is tried only in a writable view; when it has nothing to undo, no notice is
  // sent.
  if (IsReadOnly(view) || !view.model.Undo()) return false;
  AfterUserEdit(view);
  return true;
}

// ---- Keyboard and mouse

bool KeyDown(UINT key) { return GetKeyState(static_cast<int>(key)) < 0; }

void MoveBy(View& view, Move move) {
  // Shift keeps the anchor and stretches the selection. The row count gives the page moves their
  // length.
  view.model.MoveCaret(move, KeyDown(VK_SHIFT) ? Extend::Yes : Extend::No, VisibleRows(view));
  AfterSelectionMove(view);
}

void OnKeyDown(View& view, WPARAM key) {
  // Comes first, so the moves below find a caret to place.
  ReclaimCaret(view);
  const bool control = KeyDown(VK_CONTROL);
  const bool shift = KeyDown(VK_SHIFT);
  switch (key) {
    case VK_LEFT: return MoveBy(view, control ? Move::WordLeft : Move::Left);
    case VK_RIGHT: return MoveBy(view, control ? Move::WordRight : Move::Right);
    // With Ctrl the view scrolls by a line and the caret stays at its place in the text.
    case VK_UP: return control ? ScrollBy(view, -1) : MoveBy(view, Move::Up);
    case VK_DOWN: return control ? ScrollBy(view, 1) : MoveBy(view, Move::Down);
    case VK_HOME: return MoveBy(view, control ? Move::TextStart : Move::Home);
    case VK_END: return MoveBy(view, control ? Move::TextEnd : Move::End);
    case VK_PRIOR: return MoveBy(view, Move::PageUp);
    case VK_NEXT: return MoveBy(view, Move::PageDown);
    case VK_DELETE:
      // Shift+Delete cuts, and Cut makes its own read-only test.
      if (shift) return Cut(view);
      if (IsReadOnly(view)) return;
      // At the end of the text there may be nothing to delete; then no change is reported.
      if (view.model.DeleteForward()) AfterUserEdit(view);
      return;
    case VK_INSERT:
      if (shift) return Paste(view);
      if (control) return Copy(view);
      return;
    default: return;
  }
}

void OnChar(View& view, wchar_t character) {
  ReclaimCaret(view);
  switch (character) {
    case 0x01: view.model.Select(0, -1); return AfterSelectionMove(view);  // Ctrl+A
    case 0x03: return Copy(view);                                          // Ctrl+C
    case 0x16: return Paste(view);                                         // Ctrl+V
    case 0x18: return Cut(view);                                           // Ctrl+X
    case 0x1A: UndoByUser(view); return;                                   // Ctrl+Z
    default: break;
  }
  // Select all and copy were handled above, so they work in a read-only view as well.
  if (IsReadOnly(view)) return;
  if (character == L'\b') {
    if (view.model.DeleteBackward()) AfterUserEdit(view);
    return;
  }
  // Enter arrives as a single carriage return but goes into the text as the usual two-character
  // line break.
  if (character == L'\r') return ReplaceByUser(view, L"\r\n", TextModel::Undoable::Yes);
  // Other control characters, such as Escape at 0x1B, would go into the text as they are; only the
  // tab is let through.
  if (character < L' ' && character != L'\t') return;
  ReplaceByUser(view, std::wstring_view(&character, 1), TextModel::Undoable::Yes);
}

std::size_t PositionAtPoint(const View& view, POINT point) {
  // Division rounds towards 0, so a point 5 pixels above the format would count as row 0. It is
  // made -1 instead, the line just above the view, however far up it lies.
  const long long row = (point.y - view.format.top) < 0 ? -1 : (point.y - view.format.top) / view.lineHeight;
  // Held between the first and the last line, so a point below the text picks a place on the last
  // line.
  const auto line = ClampTopLine(view, static_cast<std::size_t>(std::max<long long>(0, static_cast<long long>(view.topLine) + row)));
  return view.model.PositionAtView(line, point.x - view.format.left);
}

POINT PointOfLParam(LPARAM lParam) {
  // Each half is read as signed: during a captured drag the mouse can be left of or above the
  // window, and 0xFFFB means -5.
  return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

void OnButtonDown(View& view, LPARAM lParam) {
  // Taking the focus first runs OnSetFocus, which creates the caret that the selection move below
  // then places.
  if (GetFocus() != view.window) SetFocus(view.window);
  ReclaimCaret(view);
  const auto at = static_cast<long long>(PositionAtPoint(view, PointOfLParam(lParam)));
  // Shift keeps the old anchor, so the click stretches the selection; otherwise anchor and caret
  // both go to the clicked place.
  const long long anchor = KeyDown(VK_SHIFT) ? static_cast<long long>(view.model.anchor()) : at;
  view.model.Select(anchor, at);
  view.dragging = true;
  // The capture brings mouse moves from outside the window too, which OnMouseMove needs for
  // scrolling.
  SetCapture(view.window);
  AfterSelectionMove(view);
}

void OnMouseMove(View& view, LPARAM lParam) {
  if (!view.dragging) return;
  const POINT point = PointOfLParam(lParam);
  // One line for each mouse message beyond the edge. The position below is looked up afterwards,
  // so it belongs to the new top line.
  if (point.y < view.format.top) ScrollBy(view, -1);
  if (point.y >= view.format.bottom) ScrollBy(view, 1);
  const auto at = static_cast<long long>(PositionAtPoint(view, point));
  view.model.Select(static_cast<long long>(view.model.anchor()), at);
  AfterSelectionMove(view);
}

void OnButtonUp(View& view) {
  // A button release that ends no drag of this view must not release a capture it didn't take.
  if (!view.dragging) return;
  view.dragging = false;
  ReleaseCapture();
}

void OnDoubleClick(View& view, LPARAM lParam) {
  const auto [first, second] = textview::WordAround(view.model.text(), PositionAtPoint(view, PointOfLParam(lParam)));
  // The anchor goes to the word's start, so a drag that follows a double click stretches the
  // selection from there.
  view.model.Select(static_cast<long long>(first), static_cast<long long>(second));
  view.dragging = true;
  SetCapture(view.window);
  AfterSelectionMove(view);
}

void OnWheel(View& view, WPARAM wParam) {
  // Used if the system setting can't be read.
  UINT linesPerNotch = 3;
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &linesPerNotch, 0);
  // Fine wheels send parts of a notch: with a notch of 120, a first 60 scrolls nothing and a
  // second 60 makes one notch. After -150, one notch back is taken and -30 remains.
  view.wheelRemainder += static_cast<short>(HIWORD(wParam));
  const int notches = view.wheelRemainder / WHEEL_DELTA;
  view.wheelRemainder -= notches * WHEEL_DELTA;
  if (linesPerNotch == WHEEL_PAGESCROLL) linesPerNotch = static_cast<UINT>(VisibleRows(view));
  // A positive turn is away from the user and moves towards the start of the text, hence the
  // minus.
  ScrollBy(view, -static_cast<long long>(notches) * linesPerNotch);
}

void OnVerticalScroll(View& view, WPARAM wParam) {
  const auto rows = static_cast<long long>(VisibleRows(view));
  switch (LOWORD(wParam)) {
    case SB_LINEUP: Notify(view, EN_VSCROLL); return ScrollBy(view, -1);
    case SB_LINEDOWN: Notify(view, EN_VSCROLL); return ScrollBy(view, 1);
    case SB_PAGEUP: Notify(view, EN_VSCROLL); return ScrollBy(view, -rows);
    case SB_PAGEDOWN: Notify(view, EN_VSCROLL); return ScrollBy(view, rows);
    case SB_TOP: Notify(view, EN_VSCROLL); return ScrollTo(view, 0);
    // Finding the last line needs the full line count, so the rest of the layout is done here if
    // it isn't yet.
    case SB_BOTTOM: Notify(view, EN_VSCROLL); return ScrollTo(view, LastTopLine(view));
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      SCROLLINFO info{sizeof info, SIF_TRACKPOS, 0, 0, 0, 0, 0};
      GetScrollInfo(view.window, SB_VERT, &info);
      // The track position holds 32 bits; the message's own HIWORD only 16.
      const int position = info.nTrackPos ? info.nTrackPos : HIWORD(wParam);
      Notify(view, EN_VSCROLL);
      return ScrollTo(view, static_cast<std::size_t>(std::max(0, position)));
    }
    default: return;  // SB_ENDSCROLL moves nothing
  }
}

// Starts at 1, because TrackPopupMenu returns 0 when the menu is closed without a choice.
enum MenuCommand : UINT { kUndoItem = 1, kCutItem, kCopyItem, kPasteItem, kDeleteItem, kSelectAllItem };

void OnContextMenu(View& view, LPARAM lParam) {
  if (GetFocus() != view.window) SetFocus(view.window);
  POINT at = PointOfLParam(lParam);
  // The menu wants screen coordinates. The mouse's already are; the caret's are the client's and
  // have to be converted.
  if (lParam == -1) {  // from the keyboard: at the caret
    at = PointOf(view, view.model.caret());
    ClientToScreen(view.window, &at);
  }
  const bool selected = view.model.SelectionStart() != view.model.SelectionEnd();
  const bool writable = !IsReadOnly(view);
  const bool canPaste = IsClipboardFormatAvailable(CF_UNICODETEXT) != 0;
  // Also true for an empty text, 0 == 0, so there the item for selecting all is grey.
  const bool everything = view.model.SelectionEnd() - view.model.SelectionStart() == view.model.text().size();
  const HMENU menu = CreatePopupMenu();
  if (!menu) return;
  const auto add = [menu](UINT id, const wchar_t* text, bool enabled) {
    AppendMenuW(menu, MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED), id, text);
  };
  add(kUndoItem, kMenuUndo, writable && view.model.CanUndo());
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  add(kCutItem, kMenuCut, writable && selected);
  add(kCopyItem, kMenuCopy, selected);
  add(kPasteItem, kMenuPaste, writable && canPaste);
  add(kDeleteItem, kMenuDelete, writable && selected);
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  add(kSelectAllItem, kMenuSelectAll, !everything);
  // With TPM_RETURNCMD the choice comes back as the result and no WM_COMMAND is sent for it.
  const UINT chosen = static_cast<UINT>(TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD,
                                                       at.x, at.y, 0, view.window, nullptr));
  // The choice is already a plain number, so the menu can go before the command runs and no branch
  // below has to free it.
  DestroyMenu(menu);
  switch (chosen) {
    case kUndoItem: UndoByUser(view); return;
    case kCutItem: return Cut(view);
    case kCopyItem: return Copy(view);
    case kPasteItem: return Paste(view);
    case kDeleteItem: return Clear(view);
    case kSelectAllItem: view.model.Select(0, -1); return AfterSelectionMove(view);
    default: return;
  }
}

// ---- Focus

void OnSetFocus(View& view) {
  // Set before the caret is created, as PlaceCaret does nothing in an unfocused view.
  view.focused = true;
  CreateOwnCaret(view);
  // The selection shows only with the focus, so gaining it changes the picture.
  InvalidateRect(view.window, nullptr, FALSE);
  Notify(view, EN_SETFOCUS);
}

void OnKillFocus(View& view) {
  view.focused = false;
  // A drag can't go on without the focus; mouse moves that still arrive are then ignored.
  view.dragging = false;
  DestroyCaret();
  InvalidateRect(view.window, nullptr, FALSE);
  Notify(view, EN_KILLFOCUS);
}

// ---- Text and line queries

LRESULT SetText(View& view, std::wstring text) {
  view.model.SetText(std::move(text));
  ++view.revision;
  // The old top line may not exist in the new text, and the calls below read it.
  view.topLine = 0;
  UpdateScrollBars(view);
  ScheduleLayout(view);
  InvalidateRect(view.window, nullptr, FALSE);
  PlaceCaret(view);
  return TRUE;
}

LRESULT GetText(const View& view, WPARAM capacity, wchar_t* buffer) {
  // Not even a terminator can be written here.
  if (!buffer || capacity == 0) return 0;
  const std::wstring_view text = view.model.text();
  // The terminator counts towards the capacity: capacity 1 copies nothing and writes only the
  // terminator.
  const std::size_t copied = std::min<std::size_t>(text.size(), capacity - 1);
  std::copy_n(text.data(), copied, buffer);
  buffer[copied] = L'\0';
  return static_cast<LRESULT>(copied);
}

LRESULT GetSelection(const View& view, WPARAM startOut, LPARAM endOut) {
  const std::size_t start = view.model.SelectionStart();
  const std::size_t end = view.model.SelectionEnd();
  // Either pointer may be null. The 32-bit values are written even when the packed result below is
  // -1.
  if (startOut) *reinterpret_cast<DWORD*>(startOut) = static_cast<DWORD>(start);
  if (endOut) *reinterpret_cast<DWORD*>(endOut) = static_cast<DWORD>(end);
  if (start > 0xFFFF || end > 0xFFFF) return -1;
  return MAKELRESULT(start, end);
}

std::size_t LineOfArgument(const View& view, WPARAM wParam) {
  // Positions are read as signed 32-bit numbers, so -1 works however the caller widened it.
  const auto position = static_cast<long long>(static_cast<int>(wParam));
  if (position < 0) return view.model.layout().LineOf(view.model.SelectionStart());
  return view.model.layout().LineOf(static_cast<std::size_t>(position));
}

LRESULT LineIndex(const View& view, WPARAM wParam) {
  const auto line = static_cast<long long>(static_cast<int>(wParam));
  if (line < 0) return static_cast<LRESULT>(view.model.layout().LineStart(view.model.layout().LineOf(view.model.caret())));
  // HasLine comes before LineStart, so a line the text lacks is never looked up.
  if (!view.model.layout().HasLine(static_cast<std::size_t>(line))) return -1;
  return static_cast<LRESULT>(view.model.layout().LineStart(static_cast<std::size_t>(line)));
}

LRESULT LineLength(const View& view, WPARAM wParam) {
  const textview::LineLayout& layout = view.model.layout();
  const std::wstring_view text = view.model.text();
  const auto position = static_cast<long long>(static_cast<int>(wParam));
  if (position < 0) {  // the unselected characters on the lines of the selection
    const std::size_t start = view.model.SelectionStart();
    const std::size_t end = view.model.SelectionEnd();
    // Counted from the start of the first selected line to the selection, then from the selection
    // to the end of its last line.
    const std::size_t before = start - layout.LineStart(layout.LineOf(start));
    const std::size_t after = layout.LineEnd(text, layout.LineOf(end)) - std::min(end, layout.LineEnd(text, layout.LineOf(end)));
    return static_cast<LRESULT>(before + after);
  }
  // A position equal to the size is allowed: it is the place after the last character, on the last
  // line.
  if (static_cast<std::size_t>(position) > text.size()) return 0;
  const std::size_t line = layout.LineOf(static_cast<std::size_t>(position));
  return static_cast<LRESULT>(layout.LineEnd(text, line) - layout.LineStart(line));
}

LRESULT GetLine(const View& view, WPARAM wParam, LPARAM lParam) {
  auto* buffer = reinterpret_cast<wchar_t*>(lParam);
  const textview::LineLayout& layout = view.model.layout();
  if (!buffer || !layout.HasLine(wParam)) return 0;
  // Must be read before copy_n, which overwrites the WORD that holds it.
  const std::size_t capacity = *reinterpret_cast<const WORD*>(buffer);
  const std::size_t start = layout.LineStart(wParam);
  const std::size_t length = std::min(layout.LineEnd(view.model.text(), wParam) - start, capacity);
  std::copy_n(view.model.text().data() + start, length, buffer);
  // When the line fills the buffer there is no room for a terminator, and the returned length is
  // all the caller has.
  if (length < capacity) buffer[length] = L'\0';
  return static_cast<LRESULT>(length);
}

LRESULT PositionFromChar(const View& view, WPARAM wParam) {
  if (wParam > view.model.text().size()) return -1;
  const POINT at = PointOf(view, wParam);
  // Halves of 16 bits keep the sign of a point outside the view, if the caller reads them as
  // signed.
  return MAKELRESULT(static_cast<WORD>(at.x), static_cast<WORD>(at.y));
}

LRESULT CharFromPosition(const View& view, LPARAM lParam) {
  const std::size_t position = PositionAtPoint(view, PointOfLParam(lParam));
  const std::size_t line = view.model.layout().LineOf(position);
  return MAKELRESULT(static_cast<WORD>(position), static_cast<WORD>(line));
}

LRESULT Scroll(View& view, WPARAM request) {
  const std::size_t before = view.topLine;
  const auto rows = static_cast<long long>(VisibleRows(view));
  switch (request) {
    case SB_LINEUP: ScrollBy(view, -1); break;
    case SB_LINEDOWN: ScrollBy(view, 1); break;
    case SB_PAGEUP: ScrollBy(view, -rows); break;
    case SB_PAGEDOWN: ScrollBy(view, rows); break;
    default: return FALSE;
  }
  // The difference after clamping, not the distance asked for: one line up gives -1, stored as
  // 0xFFFF, and at the first line gives 0.
  const auto moved = static_cast<long long>(view.topLine) - static_cast<long long>(before);
  return MAKELRESULT(static_cast<WORD>(moved), TRUE);
}

void SetFont(View& view, WPARAM font, LPARAM redraw) {
  view.font = reinterpret_cast<HFONT>(font);
  // Comes after the handle is stored, since the measuring reads it from the view.
  Relayout(view);
  if (redraw) InvalidateRect(view.window, nullptr, TRUE);
}

LRESULT HandleEditMessage(View& view, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kTextViewRevisionMessage: return view.revision;
    // Takes over the caller's string without copying its characters; the pointer must be valid in
    // this process.
    case kTextViewTakeTextMessage: return SetText(view, std::move(*reinterpret_cast<std::wstring*>(lParam)));
    // The pointer returned leads into the model's text, so it must be used before the next change.
    case kTextViewTextMessage:
      *reinterpret_cast<std::size_t*>(wParam) = view.model.text().size();
      return reinterpret_cast<LRESULT>(view.model.text().data());
    case EM_GETSEL: return GetSelection(view, wParam, lParam);
    case EM_SETSEL:
      // As the edit control reads them: two signed 32-bit numbers.
      view.model.Select(static_cast<int>(wParam), static_cast<int>(lParam));
      AfterSelectionMove(view);
      return TRUE;
    case EM_REPLACESEL:
      ReplaceByUser(view, lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"",
                    wParam ? TextModel::Undoable::Yes : TextModel::Undoable::No);
      return 0;
    case EM_GETFIRSTVISIBLELINE: return static_cast<LRESULT>(view.topLine);
    case EM_LINESCROLL: ScrollBy(view, static_cast<LONG>(lParam)); return TRUE;
    case EM_SCROLL: return Scroll(view, wParam);
    case EM_SCROLLCARET: ScrollCaretIntoView(view); return TRUE;
    case EM_GETLINECOUNT: return static_cast<LRESULT>(view.model.layout().LineCount());
    case EM_LINEFROMCHAR: return static_cast<LRESULT>(LineOfArgument(view, wParam));
    case EM_LINEINDEX: return LineIndex(view, wParam);
    case EM_LINELENGTH: return LineLength(view, wParam);
    case EM_GETLINE: return GetLine(view, wParam, lParam);
    case EM_POSFROMCHAR: return PositionFromChar(view, wParam);
    case EM_CHARFROMPOS: return CharFromPosition(view, lParam);
    case EM_GETRECT:
      if (lParam) *reinterpret_cast<RECT*>(lParam) = view.format;
      return 0;
    case EM_GETMARGINS: return MAKELRESULT(view.leftMargin, view.rightMargin);
    case EM_SETLIMITTEXT: view.model.SetLimit(wParam); return 0;
    case EM_GETLIMITTEXT: return static_cast<LRESULT>(view.model.limit());
    case EM_GETMODIFY: return view.model.modified();
    case EM_SETMODIFY: view.model.SetModified(wParam != 0); return 0;
    case EM_CANUNDO: return view.model.CanUndo();
    case EM_UNDO:
    case WM_UNDO: return UndoByUser(view);
    case EM_EMPTYUNDOBUFFER: view.model.EmptyUndo(); return 0;
    case EM_GETTHUMB: return static_cast<LRESULT>(view.topLine);
    case EM_GETHANDLE: return 0;  // the text is not kept in a local memory handle
    case EM_SETREADONLY: {
      // Only the read-only bit is changed; the other style bits are read and written back.
      const LONG_PTR style = GetWindowLongPtrW(view.window, GWL_STYLE);
      SetWindowLongPtrW(view.window, GWL_STYLE, wParam ? style | ES_READONLY : style & ~static_cast<LONG_PTR>(ES_READONLY));
      return TRUE;
    }
    // What is left goes to DefWindowProcW and not to the edit control's procedure, which doesn't
    // hold the text the view shows.
    default: return DefWindowProcW(view.window, message, wParam, lParam);
  }
}

LRESULT HandleMessage(View& view, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: Paint(view); return 0;
    case WM_TIMER:
      // The window may have timers that the edit control's procedure knows about.
      if (wParam != kLayoutTimer) return CallWindowProcW(view.editProc, view.window, message, wParam, lParam);
      LayOutSlice(view);
      return 0;
    case WM_ERASEBKGND: return TRUE;  // the paint fills the background itself
    case WM_SETTEXT: {
      const auto* text = reinterpret_cast<const wchar_t*>(lParam);
      return SetText(view, text ? std::wstring(text) : std::wstring());
    }
    case WM_GETTEXT: return GetText(view, wParam, reinterpret_cast<wchar_t*>(lParam));
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(view.model.text().size());
    case WM_SETFONT: SetFont(view, wParam, lParam); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(view.font);
    case WM_SIZE: Rewrap(view); return 0;
    case WM_SETFOCUS: OnSetFocus(view); return 0;
    case WM_KILLFOCUS: OnKillFocus(view); return 0;
    // Asks a dialog to leave arrows, Tab, Enter and Escape to the view rather than use them for
    // moving between controls.
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS | DLGC_WANTALLKEYS;
    case WM_KEYDOWN: OnKeyDown(view, wParam); return 0;
    case WM_CHAR: OnChar(view, static_cast<wchar_t>(wParam)); return 0;
    case WM_LBUTTONDOWN: OnButtonDown(view, lParam); return 0;
    case WM_LBUTTONDBLCLK: OnDoubleClick(view, lParam); return 0;
    case WM_MOUSEMOVE: OnMouseMove(view, lParam); return 0;
    case WM_LBUTTONUP: OnButtonUp(view); return 0;
    // Another window may take the capture before the button is released; the drag then ends here.
    case WM_CAPTURECHANGED: view.dragging = false; return 0;
    case WM_MOUSEWHEEL: OnWheel(view, wParam); return 0;
    case WM_VSCROLL: OnVerticalScroll(view, wParam); return 0;
    case WM_HSCROLL: return 0;  // wrapped lines: nothing to scroll sideways
    case WM_CONTEXTMENU: OnContextMenu(view, lParam); return 0;
    case WM_COPY: Copy(view); return 0;
    case WM_CUT: Cut(view); return 0;
    case WM_PASTE: Paste(view); return 0;
    case WM_CLEAR: Clear(view); return 0;
    default: return HandleEditMessage(view, message, wParam, lParam);
  }
}

LRESULT CALLBACK TextViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  View* view = ViewOf(window);
  if (!view) return DefWindowProcW(window, message, wParam, lParam);
  // Read while the View still exists; the WM_NCDESTROY branch uses it after the delete.
  const WNDPROC editProc = view->editProc;
  // The edit control's own look of its border, and its clean-up, stay its own.
  if (message == WM_NCPAINT || message == WM_DESTROY || message == WM_THEMECHANGED)
    return CallWindowProcW(editProc, window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    // After this a late message finds no View and gets the default handling.
    RemovePropW(window, kViewProperty);
    delete view;
    return CallWindowProcW(editProc, window, message, wParam, lParam);
  }
  try {
    // An exception must not leave a window procedure, and in a noexcept function it would end the
    // program.
    return HandleMessage(*view, message, wParam, lParam);
  } catch (...) {
    // Out of memory for the text: the view keeps what it had and the program goes on.
    return 0;
  }
}

}  // namespace

bool MakeTextView(HWND edit) {
  auto view = std::make_unique<View>();
  view->window = edit;
  // Comes before the swap below, so the first message to reach TextViewProc already finds its
  // View. On failure nothing has been changed and the View is freed.
  if (!SetPropW(edit, kViewProperty, view.get())) return false;
  view->editProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(edit, GWLP_WNDPROC));
  // Ownership passes to the window; from now on only WM_NCDESTROY frees the View.
  View* kept = view.release();
  SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TextViewProc));
  // Last, because it sets scroll bars and may cause messages that the new procedure should already
  // receive.
  Relayout(*kept);
  return true;
}

}  // namespace tarvisk::app

// Twice a second the cell of the character at the caret of the focused pane is shown white on blue;
// and the source pane's block caret.
#include <optional>

#include "app/panes/text_view.h"
#include "app/table/table_commands.h"
#include "strings/byte_string.h"

namespace tarvisk::app {

namespace {

constexpr COLORREF kHighlightBackground = RGB(0, 0, 255);
constexpr COLORREF kHighlightText = RGB(255, 255, 255);
constexpr int kCaretWidth = 8;
constexpr int kCaretHeight = 16;
constexpr UINT kCaretBlinkMs = 500;
constexpr LRESULT kLongestReadableLine = 0xFFFF;  // EM_GETLINE takes its buffer size as a WORD

HWND FocusedPane(const App& app) {
  const int focused = FocusedControlNumber(app);
  if (focused == kSourcePaneId) return app.sourcePane;
  if (focused == kOutputPaneId) return app.outputPane;
  return nullptr;
}

// The character read through the pane's own text buffer, which the panes' text view and the edit
// control hand out for exactly this; a copy of the whole text only where neither does.
std::optional<wchar_t> CharacterOfBuffer(HWND pane, std::size_t index) {
  std::size_t length = 0;
  if (const auto* text = reinterpret_cast<const wchar_t*>(
          SendMessageW(pane, kTextViewTextMessage, reinterpret_cast<WPARAM>(&length), 0)))
    return index < length ? std::optional<wchar_t>(text[index]) : std::nullopt;
  const auto buffer = reinterpret_cast<HLOCAL>(SendMessageW(pane, EM_GETHANDLE, 0, 0));
  if (buffer && LocalSize(buffer) > (index + 1) * sizeof(wchar_t)) {
    if (const auto* text = static_cast<const wchar_t*>(LocalLock(buffer))) {
      const wchar_t character = text[index];
      LocalUnlock(buffer);
      return character;
    }
  }
  std::wstring text;
  ReadWindowText(pane, text);
  if (index >= text.size()) return std::nullopt;
  return text[index];
}

// The character at `index` read from its display line alone, so a tick costs the same for a text of
// any length. A line break, or the blanks where the pane wraps a line, are no part of its line's text.
std::optional<wchar_t> CharacterAt(HWND pane, DWORD index) {
  if (static_cast<int>(index) >= GetWindowTextLengthW(pane)) return std::nullopt;
  const LRESULT line = SendMessageW(pane, EM_LINEFROMCHAR, index, 0);
  const LRESULT lineStart = SendMessageW(pane, EM_LINEINDEX, static_cast<WPARAM>(line), 0);
  const LRESULT lineLength = SendMessageW(pane, EM_LINELENGTH, static_cast<WPARAM>(lineStart), 0);
  const LRESULT offset = static_cast<LRESULT>(index) - lineStart;
  if (lineStart < 0 || offset < 0 || offset >= lineLength || lineLength > kLongestReadableLine)
    return CharacterOfBuffer(pane, index);
  std::wstring buffer(static_cast<std::size_t>(lineLength) + 1, L'\0');
  buffer[0] = static_cast<wchar_t>(buffer.size());
  const LRESULT copied = SendMessageW(pane, EM_GETLINE, static_cast<WPARAM>(line),
                                      reinterpret_cast<LPARAM>(buffer.data()));
  if (offset >= copied) return CharacterOfBuffer(pane, index);
  return buffer[static_cast<std::size_t>(offset)];
}

void RepaintCell(const App& app, int cell) {
  if (cell >= 0 && cell < kTableSize) InvalidateRect(app.cells[static_cast<std::size_t>(cell)], nullptr, TRUE);
}

// Only the cells whose colours change are repainted: a tick that finds the same cell again changes
// nothing on screen.
void HighlightCell(App& app, int cell) {
  if (cell == app.highlightedCell) return;
  const int previous = app.highlightedCell;
  app.highlightedCell = cell;
  RepaintCell(app, previous);
  RepaintCell(app, cell);
}

}  // namespace

void HighlightCaretCharacter(App& app) {
  const HWND pane = FocusedPane(app);
  if (!pane) return;
  DWORD start = 0;
  SendMessageW(pane, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
  const std::optional<wchar_t> character = CharacterAt(pane, start);
  if (!character) return;  // an earlier highlight stays
  const int code = static_cast<int>(ByteCode(ToBytes(std::wstring_view(&*character, 1))));
  HighlightCell(app, code);
}

bool ColourCell(const App& app, HWND control, HDC dc, LRESULT& brush) {
  if (app.highlightedCell < 0 || !control ||
      control != app.cells[static_cast<std::size_t>(app.highlightedCell)])
    return false;
  SetTextColor(dc, kHighlightText);
  SetBkColor(dc, kHighlightBackground);
  SetDCBrushColor(dc, kHighlightBackground);
  brush = reinterpret_cast<LRESULT>(GetStockObject(DC_BRUSH));
  return true;
}

namespace {

bool OwnsCaret(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  return GetGUIThreadInfo(GetCurrentThreadId(), &info) && info.hwndCaret == window;
}

int LineHeightOf(HWND control) {
  const HDC dc = GetDC(control);
  const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return metrics.tmHeight;
}

// Where the field's caret stands: before the character at its selection's end, or after the last.
POINT CaretPointOf(HWND field) {
  DWORD end = 0;
  SendMessageW(field, EM_GETSEL, 0, reinterpret_cast<LPARAM>(&end));
  const LRESULT at = SendMessageW(field, EM_POSFROMCHAR, end, 0);
  if (at != -1) return POINT{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
  if (end == 0) return POINT{1, 1};
  // Past the last character some systems answer -1: measure that character from where it starts.
  const LRESULT last = SendMessageW(field, EM_POSFROMCHAR, end - 1, 0);
  std::wstring text;
  ReadWindowText(field, text);
  SIZE size{};
  const HDC dc = GetDC(field);
  const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(field, WM_GETFONT, 0, 0)));
  if (end - 1 < text.size()) GetTextExtentPoint32W(dc, &text[end - 1], 1, &size);
  SelectObject(dc, old);
  ReleaseDC(field, dc);
  return POINT{static_cast<short>(LOWORD(last)) + size.cx, static_cast<short>(HIWORD(last))};
}

}  // namespace

void GiveFocusedFieldItsCaret(App& app, int control) {
  const HWND field = ControlWindow(app, control);
  if (!field || field != GetFocus() || field == app.sourcePane || field == app.outputPane || OwnsCaret(field))
    return;
  DestroyCaret();
  CreateCaret(field, nullptr, 1, LineHeightOf(field));
  const POINT at = CaretPointOf(field);
  SetCaretPos(at.x, at.y);
  ShowCaret(field);
}

void RecreateSourceCaret(App& app) {
  DestroyCaret();
  CreateCaret(app.sourcePane, nullptr, ScaleToDpi(kCaretWidth, app.dpi), ScaleToDpi(kCaretHeight, app.dpi));
  // A new caret stands at the window's corner: it goes where the pane draws its own.
  POINT at{};
  if (SendMessageW(app.sourcePane, kTextViewCaretPointMessage, 0, reinterpret_cast<LPARAM>(&at))) SetCaretPos(at.x, at.y);
  SetCaretBlinkTime(kCaretBlinkMs);
  ShowCaret(nullptr);
}

}  // namespace tarvisk::app

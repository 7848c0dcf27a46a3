// Painting the text view: only the rows in the update rectangle, each character where the layout put it,
// in the colours the parent hands an edit control.
#include <algorithm>
#include <vector>

#include "app/panes/view.h"

namespace tarvisk::app::panes {

namespace {

// Repaints the damaged part of the view. Paint fills the update rectangle with the parent's brush,
// works out which rows it touches and hands each to PaintLine, which splits the line at the ends
// of the selection and leaves the drawing to DrawRun. The text and background colours travel in
// the device context: the parent's reply sets them, and PaintLine swaps them for the selected part
// and puts them back.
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
  while (from < to) {
    std::size_t end = from;
    while (end < to && text[end] != L'\t') ++end;
    const int x = left + view.model.layout().XOf(text, line, from);
    if (end > from) {
      // Each character exactly where the layout put it, whatever the font's own spacing would be.
      std::vector<INT> advances(end - from);
      for (std::size_t i = from; i < end; ++i)
        advances[i - from] = text[i] == L'\r' ? 0 : view.model.layout().CharWidth(text[i]);
      ExtTextOutW(dc, x, y, ETO_CLIPPED, &view.format, text.data() + from, static_cast<UINT>(end - from),
                  advances.data());
    }
    if (end < to) {  // a tab: the background up to its stop
      const int stop = left + view.model.layout().XOf(text, line, end + 1);
      // The gap starts where the characters just drawn end, at left + XOf(end), since x already
      // holds left + XOf(from).
      RECT gap{x + view.model.layout().XOf(text, line, end) - view.model.layout().XOf(text, line, from), y, stop,
               y + view.lineHeight};
      // With no string, ETO_OPAQUE fills the rectangle with the current background colour, so a
      // selected tab shows the highlight.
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
  // A selection outside this line clamps to an empty range. For a line from 10 to 20 and a
  // selection from 15 to 40, the selected part is 15 to 20.
  const std::size_t selectedFrom = std::clamp(view.model.SelectionStart(), start, end);
  const std::size_t selectedTo = std::clamp(view.model.SelectionEnd(), start, end);
  const bool showSelection = view.focused && selectedFrom < selectedTo;
  if (!showSelection) return DrawRun(view, dc, line, start, end, y);
  DrawRun(view, dc, line, start, selectedFrom, y);
  SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
  SetBkMode(dc, OPAQUE);
  DrawRun(view, dc, line, selectedFrom, selectedTo, y);
  SetTextColor(dc, text);
  SetBkColor(dc, background);
  DrawRun(view, dc, line, selectedTo, end, y);
}

}  // namespace

void Paint(View& view) {
  PAINTSTRUCT paint{};
  const HDC dc = BeginPaint(view.window, &paint);
  if (!dc) return;
  const HBRUSH brush = ColoursFromParent(view, dc);
  FillRect(dc, &paint.rcPaint, brush);
  const HGDIOBJ oldFont = view.font ? SelectObject(dc, view.font) : nullptr;
  SetBkMode(dc, TRANSPARENT);
  // Read only after ColoursFromParent, whose message lets the parent set them in this device
  // context.
  const COLORREF text = GetTextColor(dc);
  const COLORREF background = GetBkColor(dc);
  const LONG firstRow = std::max<LONG>(0, (paint.rcPaint.top - view.format.top) / view.lineHeight);
  // The 1 taken off keeps out a row that only begins at the bottom edge: with rows of 16 from top
  // 0 and a bottom of 32, (32 - 1) / 16 gives row 1.
  const LONG lastRow = (std::min(paint.rcPaint.bottom, view.format.bottom) - view.format.top - 1) / view.lineHeight;
  for (LONG row = firstRow; row <= lastRow; ++row) {
    const std::size_t line = view.topLine + static_cast<std::size_t>(row);
    if (!view.model.layout().HasLine(line)) break;
    PaintLine(view, dc, line, view.format.top + row * view.lineHeight, text, background);
    // PaintLine leaves the mode opaque after a line with a selection.
    SetBkMode(dc, TRANSPARENT);
  }
  if (oldFont) SelectObject(dc, oldFont);
  EndPaint(view.window, &paint);
}

}  // namespace tarvisk::app::panes

// The text view's geometry: the font's metrics, the format rectangle, the caret, the first line in
// view and the scroll bars, and the layout of a big text a slice at a time.
#include <algorithm>
#include <vector>

#include "app/panes/view.h"
#include "textview/caret_scroll.h"

namespace tarvisk::app::panes {

namespace {

constexpr int kDefaultCaretWidth = 1;
constexpr UINT kLayoutTimerMs = 10;
constexpr std::size_t kLayoutSliceUnits = std::size_t{1} << 20;

// ---- Metrics and format

// Each character's advance as the edit control's layout takes it: A + B + C of a TrueType glyph.
void MeasureCharacters(HWND window, HFONT font, wchar_t first, std::uint16_t* into, std::size_t count) {
  const HDC dc = GetDC(window);
  const HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
  TEXTMETRICW text{};
  GetTextMetricsW(dc, &text);
  const bool scalable = (text.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE)) != 0;
  const auto last = static_cast<UINT>(first + count - 1);
  std::vector<INT> widths(count, text.tmAveCharWidth);
  std::vector<ABC> glyphs(count);
  if (scalable && GetCharABCWidthsW(dc, first, last, glyphs.data())) {
    for (std::size_t i = 0; i < count; ++i) widths[i] = glyphs[i].abcA + static_cast<int>(glyphs[i].abcB) + glyphs[i].abcC;
  } else if (!GetCharWidth32W(dc, first, last, widths.data())) {
    std::fill(widths.begin(), widths.end(), text.tmAveCharWidth);
  }
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  for (std::size_t i = 0; i < count; ++i) into[i] = static_cast<std::uint16_t>(std::clamp(widths[i], 0, 0xFFFE));
}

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
  metrics.measureBlock = [window = view.window, font = view.font](wchar_t first, std::uint16_t* into,
                                                                  std::size_t count) {
    MeasureCharacters(window, font, first, into, count);
  };
  view.leftMargin = view.rightMargin = scalable ? std::max<LONG>(1, text.tmAveCharWidth / 2) : 0;
  SelectObject(dc, old);
  ReleaseDC(view.window, dc);
  metrics.averageCharWidth = view.averageCharWidth;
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
  view.format.right = std::max(view.format.left, client.right - view.rightMargin);
  const LONG rows = std::max<LONG>(1, (client.bottom - client.top) / view.lineHeight);
  view.format.bottom = view.format.top + rows * view.lineHeight;
}

bool OwnsCaret(const View& view) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  return GetGUIThreadInfo(GetCurrentThreadId(), &info) && info.hwndCaret == view.window;
}

// Wraps the text to the format's width with the given character widths.
void ApplyFormat(View& view, textview::Metrics metrics) {
  UpdateFormat(view);
  metrics.wrapWidth = static_cast<int>(view.format.right - view.format.left);
  view.model.SetMetrics(std::move(metrics));
  view.topLine = ClampTopLine(view, view.topLine);
  UpdateScrollBars(view);
  ScheduleLayout(view);
  InvalidateRect(view.window, nullptr, FALSE);
}

}  // namespace

// ---- Scrolling and the caret

std::size_t LastTopLine(const View& view) { return view.model.layout().LineCount() - 1; }

std::size_t ClampTopLine(const View& view, std::size_t top) {
  return view.model.layout().HasLine(top) ? top : LastTopLine(view);
}

// While the layout is unfinished the range is its estimate; the idle slices correct it.
void UpdateScrollBars(const View& view) {
  SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL, 0, 0, 0, 0, 0};
  info.nMax = static_cast<int>(view.model.layout().EstimatedLineCount()) - 1;
  info.nPage = static_cast<UINT>(VisibleRows(view));
  info.nPos = static_cast<int>(view.topLine);
  SetScrollInfo(view.window, SB_VERT, &info, TRUE);
  // Wrapped lines never need scrolling sideways: the bar stays, disabled, as the edit control's does.
  const int width = static_cast<int>(view.format.right - view.format.left);
  SCROLLINFO sideways{sizeof sideways, SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL, 0, std::max(0, width - 1),
                      static_cast<UINT>(std::max(1, width)), 0, 0};
  SetScrollInfo(view.window, SB_HORZ, &sideways, TRUE);
}

void ScheduleLayout(const View& view) {
  if (!view.model.layout().Complete()) SetTimer(view.window, kLayoutTimer, kLayoutTimerMs, nullptr);
}

void LayOutSlice(const View& view) {
  const bool complete = view.model.layout().LayOutMore(kLayoutSliceUnits);
  UpdateScrollBars(view);
  if (complete) KillTimer(view.window, kLayoutTimer);
}

POINT PointOf(const View& view, std::size_t position) {
  const std::size_t line = view.model.layout().LineOf(position);
  const auto row = static_cast<long long>(line) - static_cast<long long>(view.topLine);
  return POINT{view.format.left + view.model.ViewX(position),
               view.format.top + static_cast<LONG>(row * view.lineHeight)};
}

POINT CaretPoint(const View& view) {
  const auto row = static_cast<long long>(view.model.CaretLine()) - static_cast<long long>(view.topLine);
  const LONG x = view.format.left + view.model.CaretViewX();
  return POINT{std::min<LONG>(x, view.format.right - 1), view.format.top + static_cast<LONG>(row * view.lineHeight)};
}

// Moves the view's own caret only: the thread's one caret may stand in another window.
void PlaceCaret(const View& view) {
  if (!view.focused || !OwnsCaret(view)) return;
  const POINT at = CaretPoint(view);
  SetCaretPos(at.x, at.y);
}

void CreateOwnCaret(const View& view) {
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
  if (top == view.topLine) return;
  view.topLine = top;
  InvalidateRect(view.window, nullptr, FALSE);
  UpdateScrollBars(view);
  PlaceCaret(view);
}

void ScrollBy(View& view, long long lines) {
  const long long top = static_cast<long long>(view.topLine) + lines;
  ScrollTo(view, static_cast<std::size_t>(std::max<long long>(0, top)));
}

void ScrollCaretIntoView(View& view) {
  ScrollTo(view, textview::TopLineShowingCaret(view.model.layout(), view.topLine, view.model.CaretLine(),
                                               VisibleRows(view)));
  PlaceCaret(view);
}

// A new font: new widths, margins and line height, and a caret of the new height.
void Relayout(View& view) {
  ApplyFormat(view, MeasureFont(view));
  if (view.focused && OwnsCaret(view)) {
    DestroyCaret();
    CreateOwnCaret(view);
  }
}

// A new size: the same widths wrapped to the new width.
void Rewrap(View& view) {
  ApplyFormat(view, view.model.layout().metrics());
  PlaceCaret(view);
}

}  // namespace tarvisk::app::panes

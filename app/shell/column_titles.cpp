// The list view's header asks its parent, the list view, to draw an owner-drawn title: a subclass of
// the list view answers.
#include "app/shell/column_titles.h"

#include <commctrl.h>

#include <array>

#include "app/shell/dpi.h"

namespace tarvisk::app {

namespace {

// The subclass goes onto the list view first, and then each column's format gains the owner-draw
// flag, so no title is marked before something can draw it. From then on a WM_DRAWITEM from the
// header reaches the subclass procedure, which reads the title back from the header and paints it
// across the item's rectangle. Nothing is stored between paints, and the subclass leaves with the
// list.
constexpr UINT_PTR kTitlesSubclassId = 0x7469;
constexpr int kLongestTitle = 256;

void DrawTitle(const DRAWITEMSTRUCT& draw) {
  std::array<wchar_t, kLongestTitle> text{};
  HDITEMW item{};
  item.mask = HDI_TEXT;
  item.pszText = text.data();
  item.cchTextMax = static_cast<int>(text.size());
  if (!SendMessageW(draw.hwndItem, HDM_GETITEMW, draw.itemID, reinterpret_cast<LPARAM>(&item))) return;
  const auto font = reinterpret_cast<HFONT>(SendMessageW(draw.hwndItem, WM_GETFONT, 0, 0));
  const HGDIOBJ previousFont = font ? SelectObject(draw.hDC, font) : nullptr;
  SetTextColor(draw.hDC, GetSysColor(COLOR_BTNTEXT));
  SetBkMode(draw.hDC, TRANSPARENT);
  // The header's own margin beside a title: three edge widths.
  const int margin = 3 * SystemMetricForDpi(SM_CXEDGE, WindowDpi(draw.hwndItem));
  // At 96 DPI, with an edge of 2 pixels, 6 pixels are kept free on each side; a longer title ends
  // in an ellipsis.
  RECT area = draw.rcItem;
  area.left += margin;
  area.right -= margin;
  DrawTextW(draw.hDC, text.data(), -1, &area, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
  // The device context is lent for this message, so the header's font must not stay selected in
  // it.
  if (previousFont) SelectObject(draw.hDC, previousFont);
}

LRESULT CALLBACK ListTitlesProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) noexcept {
  if (message == WM_DRAWITEM) {
    const auto& draw = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    // Owner-drawn items of other control types go on to the default handling.
    if (draw.CtlType == ODT_HEADER) {
      DrawTitle(draw);
      return TRUE;
    }
  }
  if (message == WM_NCDESTROY) RemoveWindowSubclass(list, ListTitlesProc, kTitlesSubclassId);
  return DefSubclassProc(list, message, wParam, lParam);
}

}  // namespace

bool DrawColumnTitlesWhole(HWND list) {
  const auto header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  if (!header || !SetWindowSubclass(list, ListTitlesProc, kTitlesSubclassId, 0)) return false;
  const int count = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
  for (int index = 0; index < count; ++index) {
    HDITEMW item{};
    item.mask = HDI_FORMAT;
    // The format is read first so that setting the flag keeps the column's alignment and other
    // bits.
    if (!SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item))) continue;
    item.fmt |= HDF_OWNERDRAW;
    SendMessageW(header, HDM_SETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  }
  InvalidateRect(header, nullptr, TRUE);
  return true;
}

}  // namespace tarvisk::app

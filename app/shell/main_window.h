// The main window's geometry and the layout of its controls.
#pragma once

#include "app/shell/app.h"

#include <commctrl.h>

#include <optional>

namespace tarvisk::app {

constexpr int kClientWidth = 1000;
constexpr int kClientHeight = 555;
constexpr DWORD kMainWindowStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

// Every edit control, one-line field or pane.
constexpr DWORD kEditStyle = WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | ES_AUTOHSCROLL;
// Both alignment bits together: the edit control then shows the panes right-aligned and word-wrapped.
constexpr DWORD kPaneStyleBits = WS_VSCROLL | WS_HSCROLL | ES_AUTOVSCROLL | ES_MULTILINE | ES_RIGHT | ES_CENTER;
static_assert(kPaneStyleBits == 0x300047);
constexpr DWORD kPaneStyle = kEditStyle | kPaneStyleBits;
constexpr DWORD kSliderStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
constexpr int kSliderMaximum = 80;

struct ControlLayout {
  int number;
  const wchar_t* windowClass;
  int x, y, width, height;
  DWORD style;
  DWORD extendedStyle;
};

constexpr ControlLayout kSourcePaneLayout{kSourcePaneId, L"Edit", 0, 0, 500, 300, kPaneStyle, WS_EX_CLIENTEDGE};
constexpr ControlLayout kOutputPaneLayout{kOutputPaneId, L"Edit", 500, 0, 500, 300, kPaneStyle, WS_EX_CLIENTEDGE};
constexpr ControlLayout kWidthSliderLayout{kWidthSliderId, TRACKBAR_CLASSW, 490, 310, 500, 20, kSliderStyle, 0};
constexpr ControlLayout kPatternFieldLayout{kPatternFieldId, L"Edit", 10, 510, 700, 20, kEditStyle,
                                            WS_EX_CLIENTEDGE};

constexpr int kGridColumns = 32;
constexpr int kCellPitch = 22;
constexpr ControlLayout CellLayout(int code) {
  return ControlLayout{code, L"Edit", 8 + kCellPitch * (code % kGridColumns), 330 + kCellPitch * (code / kGridColumns),
                       20, 20, kEditStyle, WS_EX_CLIENTEDGE};
}
static_assert(CellLayout(255).x + 20 == 710 && CellLayout(255).y + 20 == 504, "the grid ends at 710, 504");

// The outer size for the client area of the layout at `dpi`, with no menu.
SIZE MainWindowOuterSize(int dpi = kLayoutDpi);
// Made at the screen's centre, still hidden.
bool CreateMainWindow(App& app);
void ShowMainWindow(App& app);
bool CreateTooltipControl(App& app);
// Creates a control at its layout's place at the window's DPI, with the default GUI font, appends it
// to the tab order, and gives an edit control its focus events. Null when the window cannot be made.
HWND CreateControl(App& app, const ControlLayout& layout);
// The layout of a control by its number; nothing for a number no control has.
std::optional<ControlLayout> LayoutOfControl(int number);
// A layout's place in the client area at `dpi`.
RECT PlaceAtDpi(const ControlLayout& layout, int dpi);

// The panes' font, "Courier" of 8 points at `dpi`. Null when it cannot be made.
HFONT CreatePaneFont(int dpi);
// The font every control but the panes has: the default GUI font, at the window's DPI.
HFONT GuiFont(const App& app);

// The window moved to a monitor of another DPI (WM_DPICHANGED): it takes the place Windows suggests,
// and every control its place and font at the new DPI, the menu its font and sizes.
void ApplyDpi(App& app, int dpi, const RECT& suggested);

}  // namespace tarvisk::app

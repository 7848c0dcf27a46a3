// The window's pixels at its monitor's DPI. The layout is given in pixels at 96 DPI; the window scales
// every coordinate, size and font by its DPI / 96 when it is made and when it moves to a monitor of
// another DPI. The system's per-DPI calls (Windows 10 1607 and later) are looked up when first used,
// so that the program still starts on older Windows, where the system's one DPI holds for every window.
#pragma once

#include <windows.h>

namespace tarvisk::app {

constexpr int kLayoutDpi = 96;

// `pixels` of the layout at `dpi`, rounded as MulDiv rounds.
int ScaleToDpi(int pixels, int dpi);

// The DPI that windows without one of their own are drawn at, and that of a window (its monitor's).
int SystemDpi();
int WindowDpi(HWND window);

// GetSystemMetrics, SPI_GETNONCLIENTMETRICS and AdjustWindowRectEx as they are at `dpi`. At the
// system's DPI they are the plain calls.
int SystemMetricForDpi(int index, int dpi);
bool NonClientMetricsForDpi(NONCLIENTMETRICSW& metrics, int dpi);
bool AdjustWindowRectForDpi(RECT& rect, DWORD style, DWORD extendedStyle, int dpi);

}  // namespace tarvisk::app

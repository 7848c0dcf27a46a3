// The per-DPI system calls, found at run time, with what older Windows offers in their place.
#include "app/shell/dpi.h"

#include <initializer_list>

namespace tarvisk::app {

namespace {

// Each per-DPI call is looked up by name once and the pointer kept in a static of the function
// that uses it; null means the call does not exist and sends that function to its fallback.
// SystemDpi is the base of the rest: WindowDpi returns it when a window gives no DPI, and the
// metric functions compare against it to choose between the plain call and the per-DPI one.
template <typename Function>
Function User32Function(const char* name) {
  const HMODULE user32 = GetModuleHandleW(L"user32.dll");
  if (!user32) return nullptr;
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name)));
}

using DpiForSystemFunction = UINT(WINAPI*)();
using DpiForWindowFunction = UINT(WINAPI*)(HWND);
using MetricForDpiFunction = int(WINAPI*)(int, UINT);
using ParametersForDpiFunction = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);
using AdjustForDpiFunction = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);

// A negative height (a character height) keeps its sign: -12 at 96 DPI becomes -18 at 144.
void ScaleFontHeight(LOGFONTW& font, int dpi, int from) { font.lfHeight = MulDiv(font.lfHeight, dpi, from); }

}  // namespace

// MulDiv rounds to the nearest integer, so 7 pixels at 144 DPI, exactly 10.5, become 11.
int ScaleToDpi(int pixels, int dpi) { return dpi == kLayoutDpi ? pixels : MulDiv(pixels, dpi, kLayoutDpi); }

int SystemDpi() {
  static const auto dpiForSystem = User32Function<DpiForSystemFunction>("GetDpiForSystem");
  if (dpiForSystem) return static_cast<int>(dpiForSystem());
  const HDC screen = GetDC(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : kLayoutDpi;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : kLayoutDpi;
}

int WindowDpi(HWND window) {
  static const auto dpiForWindow = User32Function<DpiForWindowFunction>("GetDpiForWindow");
  // Zero stands for a missing call, a null window or one the system rejects; all three take the
  // system's DPI.
  const int dpi = dpiForWindow && window ? static_cast<int>(dpiForWindow(window)) : 0;
  return dpi > 0 ? dpi : SystemDpi();
}

int SystemMetricForDpi(int index, int dpi) {
  const int system = SystemDpi();
  if (dpi == system) return GetSystemMetrics(index);
  static const auto metricForDpi = User32Function<MetricForDpiFunction>("GetSystemMetricsForDpi");
  if (metricForDpi) return metricForDpi(index, static_cast<UINT>(dpi));
  // Scales from the system's DPI, not from 96, because the plain metric is already at the
  // system's: 17 at 96 DPI gives 26 at 144.
  return MulDiv(GetSystemMetrics(index), dpi, system);
}

bool NonClientMetricsForDpi(NONCLIENTMETRICSW& metrics, int dpi) {
  // The size must be set before either system call, since they read it to tell which version of
  // the structure they fill.
  metrics.cbSize = sizeof metrics;
  const int system = SystemDpi();
  if (dpi != system) {
    static const auto parametersForDpi = User32Function<ParametersForDpiFunction>("SystemParametersInfoForDpi");
    if (parametersForDpi &&
        parametersForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, static_cast<UINT>(dpi)))
      return true;
  }
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return false;
  // Also reached when the per-DPI call exists but failed. The values are then the system's, so the
  // fonts and the menu height are scaled here; the other fields stay as read.
  if (dpi != system) {
    for (LOGFONTW* font : {&metrics.lfCaptionFont, &metrics.lfSmCaptionFont, &metrics.lfMenuFont,
                           &metrics.lfStatusFont, &metrics.lfMessageFont})
      ScaleFontHeight(*font, dpi, system);
    metrics.iMenuHeight = MulDiv(metrics.iMenuHeight, dpi, system);
  }
  return true;
}

bool AdjustWindowRectForDpi(RECT& rect, DWORD style, DWORD extendedStyle, int dpi) {
  if (dpi != SystemDpi()) {
    static const auto adjustForDpi = User32Function<AdjustForDpiFunction>("AdjustWindowRectExForDpi");
    if (adjustForDpi && adjustForDpi(&rect, style, FALSE, extendedStyle, static_cast<UINT>(dpi))) return true;
  }
  // The fallback adds the frame at the system's DPI. FALSE leaves out room for a menu bar.
  return AdjustWindowRectEx(&rect, style, FALSE, extendedStyle) != 0;
}

}  // namespace tarvisk::app

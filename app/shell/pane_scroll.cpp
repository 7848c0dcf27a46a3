// Scrolling one pane with its scroll bar brings the other pane to the same first line.
#include "app/shell/app.h"

namespace tarvisk::app {

namespace {

constexpr wchar_t kOldProcProperty[] = L"oldproc";

// The pane's own scroll request is handled after this, so the other pane follows one message behind;
// the SB_ENDSCROLL that closes every scroll-bar action brings both to the same line.
void MirrorScroll(HWND window) {
  App* app = AppOfWindow(GetParent(window));
  if (!app) return;
  HWND other = nullptr;
  if (window == app->sourcePane) other = app->outputPane;
  if (window == app->outputPane) other = app->sourcePane;
  if (!other) return;
  const LRESULT thisFirst = SendMessageW(window, EM_GETFIRSTVISIBLELINE, 0, 0);
  const LRESULT otherFirst = SendMessageW(other, EM_GETFIRSTVISIBLELINE, 0, 0);
  SendMessageW(other, EM_LINESCROLL, 0, thisFirst - otherFirst);
}

}  // namespace

LRESULT CALLBACK PaneScrollProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto previous = reinterpret_cast<WNDPROC>(GetPropW(window, kOldProcProperty));
  if (message == WM_NCDESTROY) RemovePropW(window, kOldProcProperty);
  if (message == WM_VSCROLL) MirrorScroll(window);
  if (!previous) return DefWindowProcW(window, message, wParam, lParam);
  return CallWindowProcW(previous, window, message, wParam, lParam);
}

}  // namespace tarvisk::app

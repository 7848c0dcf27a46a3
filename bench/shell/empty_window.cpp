// The floor of the start-up benchmark: the least a Win32 program of ours does to show a window and
// take messages, built as tarvisk.exe is (same toolchain, static, same manifest). It ends on WM_CLOSE.
// Built twice: empty_window.exe, and empty_window_dlls.exe (TARVISK_LOAD_DLLS), which also loads and
// starts the system DLLs tarvisk.exe imports (OLE, the common controls and dialogs, the shell), so
// that their share of start-up shows apart from the program's own.
#include <windows.h>

#ifdef TARVISK_LOAD_DLLS
#include <ole2.h>
#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>
#endif

namespace {

constexpr wchar_t kClassName[] = L"TarviskEmptyWindow";

LRESULT CALLBACK EmptyWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

#ifdef TARVISK_LOAD_DLLS
void StartTheDlls(HINSTANCE instance) {
  OleInitialize(nullptr);
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  // Never run (the instance is never null): they only make the program import both DLLs.
  if (!instance) {
    GetOpenFileNameW(nullptr);
    DragQueryFileW(nullptr, 0, nullptr, 0);
  }
}
#endif

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
#ifdef TARVISK_LOAD_DLLS
  StartTheDlls(instance);
#endif
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = EmptyWindowProc;
  windowClass.hInstance = instance;
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  windowClass.lpszClassName = kClassName;
  if (!RegisterClassW(&windowClass)) return 1;
  const HWND window =
      CreateWindowExW(0, kClassName, L"empty", WS_OVERLAPPEDWINDOW, 0, 0, 900, 600, nullptr, nullptr, instance, nullptr);
  if (!window) return 1;
  ShowWindow(window, SW_SHOWNORMAL);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}

// Waiting from outside for a program's window to finish starting: the window is visible, holds its
// last control, and its thread answers a sent message (it answers only once it takes messages, that is
// once its loop runs). Shared by the end-to-end helper and the start-up benchmark.
#pragma once

#include <windows.h>

namespace tarvisk::ready {

// Milliseconds on a steady clock.
inline double NowMs() {
  static const double perMs = [] {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(frequency.QuadPart) / 1000.0;
  }();
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  return static_cast<double>(counter.QuadPart) / perMs;
}

struct Found {
  DWORD process = 0;  // 0: any process
  const wchar_t* windowClass = nullptr;
  HWND window = nullptr;
};

inline BOOL CALLBACK MatchWindow(HWND window, LPARAM found) {
  auto& wanted = *reinterpret_cast<Found*>(found);
  wchar_t name[128] = {};
  GetClassNameW(window, name, 128);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (!IsWindowVisible(window) || lstrcmpW(name, wanted.windowClass) != 0) return TRUE;
  if (wanted.process && owner != wanted.process) return TRUE;
  wanted.window = window;
  return FALSE;
}

// A visible top-level window of that class (of that process, unless 0), or null.
inline HWND FindVisible(const wchar_t* windowClass, DWORD process) {
  Found found{process, windowClass, nullptr};
  EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&found));
  return found.window;
}

// When each stage was reached, in NowMs(); 0 when it was not within the deadline.
struct Stages {
  HWND window = nullptr;
  double visible = 0;
  double answered = 0;
};

// Waits until `deadline` (NowMs) for the window, then for its child `lastChild` (0: none to wait for),
// then for an answer to WM_NULL sent after that.
inline Stages WaitUntilReady(const wchar_t* windowClass, DWORD process, int lastChild, double deadline) {
  Stages stages;
  while (!(stages.window = FindVisible(windowClass, process))) {
    if (NowMs() > deadline) return stages;
    Sleep(1);
  }
  stages.visible = NowMs();
  while (lastChild && !GetDlgItem(stages.window, lastChild)) {
    if (NowMs() > deadline || !IsWindow(stages.window)) return stages;
    Sleep(1);
  }
  while (NowMs() < deadline) {
    DWORD_PTR ignored = 0;
    const auto wait = static_cast<UINT>(deadline - NowMs()) + 1;
    if (SendMessageTimeoutW(stages.window, WM_NULL, 0, 0, SMTO_NORMAL, wait, &ignored)) {
      stages.answered = NowMs();
      return stages;
    }
    if (!IsWindow(stages.window)) return stages;
  }
  return stages;
}

}  // namespace tarvisk::ready

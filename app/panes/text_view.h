// The two panes' text view: a window of the Edit class whose procedure is ours from its creation on,
// so it keeps the Edit control's class, styles, messages and notifications while it lays out and
// paints only the lines in view (the Edit control wraps a long paragraph in quadratic time).
#pragma once

#include <windows.h>

namespace tarvisk::app {

// Takes over a multi-line Edit window just created (before it holds any text or font). The Edit
// control's own procedure sees nothing more but the window's destruction. False when it failed.
bool MakeTextView(HWND edit);

// Answered with a number that changes whenever the view's text changes, set or edited: the program
// knows from it, without reading the text back, that a pane still holds what it put there.
constexpr UINT kTextViewRevisionMessage = WM_APP + 0x2A0;
// Sets the text from the program, as WM_SETTEXT does, but takes it over from the std::wstring that
// lParam points to instead of copying a text of many megabytes. Answers TRUE; any other window 0.
constexpr UINT kTextViewTakeTextMessage = WM_APP + 0x2A1;
// The view's own text, without a copy: answers a pointer to it and stores its length in the
// std::size_t that wParam points to. Valid until the text next changes.
constexpr UINT kTextViewTextMessage = WM_APP + 0x2A2;
// Where the view draws its caret, in client coordinates: answers TRUE and stores it in the POINT
// that lParam points to; any other window 0. A caret another part of the program makes for the
// view's window goes there.
constexpr UINT kTextViewCaretPointMessage = WM_APP + 0x2A3;

}  // namespace tarvisk::app

// The two panes' text view: a window of the Edit class whose procedure is ours from its creation on,
// so it keeps the Edit control's class, styles, messages and notifications while it lays out and
// paints only the lines in view (the Edit control wraps a long paragraph in quadratic time).
#pragma once

#include <windows.h>

namespace tarvisk::app {

// Takes over a multi-line Edit window just created (before it holds any text or font). The Edit
// control's own procedure sees nothing more but the window's destruction. False when it failed.
bool MakeTextView(HWND edit);

}  // namespace tarvisk::app

// The text view's state and what its files share: each file holds one family of the Edit control's
// messages (caret and scrolling, painting, editing and the clipboard, keys and mouse, queries and
// dispatch) over one View per window. Private to app/panes/.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "textview/text_model.h"

namespace tarvisk::app::panes {

using textview::Extend;
using textview::Move;
using textview::TextModel;

// A big text's lines past those in view are laid out a slice at a time between messages.
constexpr UINT_PTR kLayoutTimer = 0x7A11;

struct View {
  HWND window = nullptr;
  WNDPROC editProc = nullptr;
  TextModel model;
  HFONT font = nullptr;
  int lineHeight = 16;
  int averageCharWidth = 8;
  int leftMargin = 0;
  int rightMargin = 0;
  RECT format{};
  std::size_t topLine = 0;
  bool focused = false;
  bool dragging = false;
  int wheelRemainder = 0;
  LRESULT revision = 0;
};

inline std::size_t VisibleRows(const View& view) {
  return static_cast<std::size_t>(std::max<LONG>(1, (view.format.bottom - view.format.top) / view.lineHeight));
}

inline void Notify(const View& view, WORD code) {
  const auto id = static_cast<WORD>(GetWindowLongPtrW(view.window, GWLP_ID));
  SendMessageW(GetParent(view.window), WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(view.window));
}

// Caret and scrolling (caret_and_scrolling.cpp).
std::size_t LastTopLine(const View& view);
// `top` if the text has that line, else the last line; lays out only as far as `top`.
std::size_t ClampTopLine(const View& view, std::size_t top);
void UpdateScrollBars(const View& view);
void ScheduleLayout(const View& view);
void LayOutSlice(const View& view);
POINT PointOf(const View& view, std::size_t position);
// Where the caret is drawn: on the line End left it on, at most one pixel inside the format's right.
POINT CaretPoint(const View& view);
// Moves the view's own caret only: the thread's one caret may stand in another window.
void PlaceCaret(const View& view);
void CreateOwnCaret(const View& view);
// A user's action in a focused view that another window's events left without a caret gets one.
void ReclaimCaret(const View& view);
void ScrollTo(View& view, std::size_t top);
void ScrollBy(View& view, long long lines);
void ScrollCaretIntoView(View& view);
// A new font: new widths, margins and line height, and a caret of the new height.
void Relayout(View& view);
// A new size: the same widths wrapped to the new width.
void Rewrap(View& view);

// Painting (painting.cpp).
void Paint(View& view);

// Editing and the clipboard (editing_and_clipboard.cpp).
void AfterUserEdit(View& view);
bool IsReadOnly(const View& view);
void ReplaceByUser(View& view, std::wstring_view with, TextModel::Undoable undoable);
void AfterSelectionMove(View& view);
void Copy(const View& view);
void Clear(View& view);
void Cut(View& view);
void Paste(View& view);
bool UndoByUser(View& view);

// Keys and mouse, and focus (keys_and_mouse.cpp).
void OnKeyDown(View& view, WPARAM key);
void OnChar(View& view, wchar_t character);
std::size_t PositionAtPoint(const View& view, POINT point);
POINT PointOfLParam(LPARAM lParam);
void OnButtonDown(View& view, LPARAM lParam);
void OnMouseMove(View& view, LPARAM lParam);
void OnButtonUp(View& view);
void OnDoubleClick(View& view, LPARAM lParam);
void OnWheel(View& view, WPARAM wParam);
void OnVerticalScroll(View& view, WPARAM wParam);
void OnContextMenu(View& view, LPARAM lParam);
void OnSetFocus(View& view);
void OnKillFocus(View& view);

}  // namespace tarvisk::app::panes

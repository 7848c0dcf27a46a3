// Keys, the mouse, the context menu and the focus of the text view.
#include <algorithm>

#include "app/panes/view.h"

namespace tarvisk::app::panes {

namespace {

// The context menu of an edit control (Windows-1251 texts shown through the W API as UTF-16).
// Отменить, Вырезать, Копировать, Вставить, Удалить, Выделить все
constexpr const wchar_t* kMenuUndo = L"\x41E\x442\x43C\x435\x43D\x438\x442\x44C";
constexpr const wchar_t* kMenuCut = L"\x412\x44B\x440\x435\x437\x430\x442\x44C";
constexpr const wchar_t* kMenuCopy = L"\x41A\x43E\x43F\x438\x440\x43E\x432\x430\x442\x44C";
constexpr const wchar_t* kMenuPaste = L"\x412\x441\x442\x430\x432\x438\x442\x44C";
constexpr const wchar_t* kMenuDelete = L"\x423\x434\x430\x43B\x438\x442\x44C";
constexpr const wchar_t* kMenuSelectAll = L"\x412\x44B\x434\x435\x43B\x438\x442\x44C \x432\x441\x435";

// GetKeyState sets the top bit of its SHORT while the key is down, which makes the value negative.
// It reports the state as of the message being handled, not the instant of the call.
bool KeyDown(UINT key) { return GetKeyState(static_cast<int>(key)) < 0; }

// Shift keeps the selection's anchor and moves only the caret end. The row count gives the page
// moves their distance.
void MoveBy(View& view, Move move) {
  view.model.MoveCaret(move, KeyDown(VK_SHIFT) ? Extend::Yes : Extend::No, VisibleRows(view));
  AfterSelectionMove(view);
}

// Numbered from 1 because TrackPopupMenu returns 0 when the menu is dismissed without a choice.
enum MenuCommand : UINT { kUndoItem = 1, kCutItem, kCopyItem, kPasteItem, kDeleteItem, kSelectAllItem };

}  // namespace

// ---- Keyboard and mouse

void OnKeyDown(View& view, WPARAM key) {
  ReclaimCaret(view);
  const bool control = KeyDown(VK_CONTROL);
  const bool shift = KeyDown(VK_SHIFT);
  switch (key) {
    case VK_LEFT: return MoveBy(view, control ? Move::WordLeft : Move::Left);
    case VK_RIGHT: return MoveBy(view, control ? Move::WordRight : Move::Right);
    // With Ctrl held, Up and Down scroll the view by one line and leave the caret and selection
    // where they are.
    case VK_UP: return control ? ScrollBy(view, -1) : MoveBy(view, Move::Up);
    case VK_DOWN: return control ? ScrollBy(view, 1) : MoveBy(view, Move::Down);
    case VK_HOME: return MoveBy(view, control ? Move::TextStart : Move::Home);
    case VK_END: return MoveBy(view, control ? Move::TextEnd : Move::End);
    case VK_PRIOR: return MoveBy(view, Move::PageUp);
    case VK_NEXT: return MoveBy(view, Move::PageDown);
    case VK_DELETE:
      if (shift) return Cut(view);
      if (IsReadOnly(view)) return;
      if (view.model.DeleteForward()) AfterUserEdit(view);
      return;
    case VK_INSERT:
      // Shift is tested first, so Ctrl+Shift+Insert pastes rather than copies.
      if (shift) return Paste(view);
      if (control) return Copy(view);
      return;
    default: return;
  }
}

// Ctrl with a letter arrives here as the letter's code less 0x40: V is 0x56, so Ctrl+V is 0x16.
// These codes are handled before the read-only test, so selecting all and copying still work in a
// read-only view; the editing commands make that test themselves.
void OnChar(View& view, wchar_t character) {
  ReclaimCaret(view);
  switch (character) {
    case 0x01: view.model.Select(0, -1); return AfterSelectionMove(view);  // Ctrl+A
    case 0x03: return Copy(view);                                          // Ctrl+C
    case 0x16: return Paste(view);                                         // Ctrl+V
    case 0x18: return Cut(view);                                           // Ctrl+X
    case 0x1A: UndoByUser(view); return;                                   // Ctrl+Z
    default: break;
  }
  if (IsReadOnly(view)) return;
  if (character == L'\b') {
    if (view.model.DeleteBackward()) AfterUserEdit(view);
    return;
  }
  // Enter arrives as a lone carriage return, but a line break goes into the text as the CR LF
  // pair.
  if (character == L'\r') return ReplaceByUser(view, L"\r\n", TextModel::Undoable::Yes);
  // The remaining control codes, such as Escape, insert nothing; Tab is the one let through as
  // text.
  if (character < L' ' && character != L'\t') return;
  ReplaceByUser(view, std::wstring_view(&character, 1), TextModel::Undoable::Yes);
}

std::size_t PositionAtPoint(const View& view, POINT point) {
  // Integer division rounds toward zero, so a point 5 pixels above the format would give -5 / 16 =
  // 0, the top row itself. Any point above therefore counts as row -1, the line just before the
  // top one; 40 pixels below the top with 16-pixel lines gives row 2.
  const long long row = (point.y - view.format.top) < 0 ? -1 : (point.y - view.format.top) / view.lineHeight;
  const auto line = ClampTopLine(view, static_cast<std::size_t>(std::max<long long>(0, static_cast<long long>(view.topLine) + row)));
  return view.model.PositionAtView(line, point.x - view.format.left);
}

// The halves are read as signed: with the mouse captured, or on a monitor left of or above the
// primary one, coordinates go negative, and 0xFFFB must mean -5 rather than 65531.
POINT PointOfLParam(LPARAM lParam) {
  return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

void OnButtonDown(View& view, LPARAM lParam) {
  // Taking the focus creates the caret through OnSetFocus; ReclaimCaret then covers a view that
  // was focused already but had lost its caret to another window.
  if (GetFocus() != view.window) SetFocus(view.window);
  ReclaimCaret(view);
  const auto at = static_cast<long long>(PositionAtPoint(view, PointOfLParam(lParam)));
  // A plain click starts a new selection at the point, while Shift+click stretches the current one
  // from its existing anchor.
  const long long anchor = KeyDown(VK_SHIFT) ? static_cast<long long>(view.model.anchor()) : at;
  view.model.Select(anchor, at);
  view.dragging = true;
  SetCapture(view.window);
  AfterSelectionMove(view);
}

void OnMouseMove(View& view, LPARAM lParam) {
  if (!view.dragging) return;
  const POINT point = PointOfLParam(lParam);
  // Past the top or bottom edge each mouse message scrolls one line. This comes before the hit
  // test, so the position is worked out against the new top line.
  if (point.y < view.format.top) ScrollBy(view, -1);
  if (point.y >= view.format.bottom) ScrollBy(view, 1);
  const auto at = static_cast<long long>(PositionAtPoint(view, point));
  view.model.Select(static_cast<long long>(view.model.anchor()), at);
  AfterSelectionMove(view);
}

void OnButtonUp(View& view) {
  // A release that ends no drag is ignored, so capture is given up only where this view's own
  // button handling took it.
  if (!view.dragging) return;
  view.dragging = false;
  ReleaseCapture();
}

void OnDoubleClick(View& view, LPARAM lParam) {
  const auto [first, second] = textview::WordAround(view.model.text(), PositionAtPoint(view, PointOfLParam(lParam)));
  view.model.Select(static_cast<long long>(first), static_cast<long long>(second));
  // The drag stays open after the word is selected, so moving before the release goes on extending
  // the selection from the model's anchor.
  view.dragging = true;
  SetCapture(view.window);
  AfterSelectionMove(view);
}

void OnWheel(View& view, WPARAM wParam) {
  UINT linesPerNotch = 3;
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &linesPerNotch, 0);
  // Fine-grained wheels send less than WHEEL_DELTA (120) at a time, so the rest is carried over: a
  // delta of 200 scrolls one notch and keeps 80, and a further 40 completes the next.
  view.wheelRemainder += static_cast<short>(HIWORD(wParam));
  const int notches = view.wheelRemainder / WHEEL_DELTA;
  view.wheelRemainder -= notches * WHEEL_DELTA;
  // WHEEL_PAGESCROLL is a marker with the largest UINT value, not a line count, so it has to be
  // replaced before the multiplication.
  if (linesPerNotch == WHEEL_PAGESCROLL) linesPerNotch = static_cast<UINT>(VisibleRows(view));
  // A positive delta means the wheel turned away from the user, which scrolls toward the start,
  // hence the minus sign. Widening first keeps the product signed; int times UINT would wrap for
  // negative notches.
  ScrollBy(view, -static_cast<long long>(notches) * linesPerNotch);
}

void OnVerticalScroll(View& view, WPARAM wParam) {
  const auto rows = static_cast<long long>(VisibleRows(view));
  switch (LOWORD(wParam)) {
    case SB_LINEUP: Notify(view, EN_VSCROLL); return ScrollBy(view, -1);
    case SB_LINEDOWN: Notify(view, EN_VSCROLL); return ScrollBy(view, 1);
    case SB_PAGEUP: Notify(view, EN_VSCROLL); return ScrollBy(view, -rows);
    case SB_PAGEDOWN: Notify(view, EN_VSCROLL); return ScrollBy(view, rows);
    case SB_TOP: Notify(view, EN_VSCROLL); return ScrollTo(view, 0);
    case SB_BOTTOM: Notify(view, EN_VSCROLL); return ScrollTo(view, LastTopLine(view));
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      SCROLLINFO info{sizeof info, SIF_TRACKPOS, 0, 0, 0, 0, 0};
      GetScrollInfo(view.window, SB_VERT, &info);
      // The track position holds 32 bits; the message's own HIWORD only 16.
      const int position = info.nTrackPos ? info.nTrackPos : HIWORD(wParam);
      Notify(view, EN_VSCROLL);
      return ScrollTo(view, static_cast<std::size_t>(std::max(0, position)));
    }
    default: return;  // SB_ENDSCROLL moves nothing
  }
}

void OnContextMenu(View& view, LPARAM lParam) {
  if (GetFocus() != view.window) SetFocus(view.window);
  POINT at = PointOfLParam(lParam);
  // The keyboard sends -1 in place of a point. CaretPoint works in client coordinates, while the
  // mouse's point and TrackPopupMenu use screen coordinates, so only this case is converted.
  if (lParam == -1) {  // from the keyboard: at the caret
    at = CaretPoint(view);
    ClientToScreen(view.window, &at);
  }
  const bool selected = view.model.SelectionStart() != view.model.SelectionEnd();
  const bool writable = !IsReadOnly(view);
  const bool canPaste = IsClipboardFormatAvailable(CF_UNICODETEXT) != 0;
  // An empty text also counts as wholly selected (0 == 0), which greys the select-all item.
  const bool everything = view.model.SelectionEnd() - view.model.SelectionStart() == view.model.text().size();
  const HMENU menu = CreatePopupMenu();
  if (!menu) return;
  const auto add = [menu](UINT id, const wchar_t* text, bool enabled) {
    AppendMenuW(menu, MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED), id, text);
  };
  add(kUndoItem, kMenuUndo, writable && view.model.CanUndo());
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  add(kCutItem, kMenuCut, writable && selected);
  add(kCopyItem, kMenuCopy, selected);
  add(kPasteItem, kMenuPaste, writable && canPaste);
  add(kDeleteItem, kMenuDelete, writable && selected);
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  add(kSelectAllItem, kMenuSelectAll, !everything);
  // TPM_RETURNCMD hands the choice back here instead of posting WM_COMMAND, so the menu can be
  // destroyed before the command runs.
  const UINT chosen = static_cast<UINT>(TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD,
                                                       at.x, at.y, 0, view.window, nullptr));
  DestroyMenu(menu);
  switch (chosen) {
    case kUndoItem: UndoByUser(view); return;
    case kCutItem: return Cut(view);
    case kCopyItem: return Copy(view);
    case kPasteItem: return Paste(view);
    case kDeleteItem: return Clear(view);
    case kSelectAllItem: view.model.Select(0, -1); return AfterSelectionMove(view);
    default: return;
  }
}

// ---- Focus

void OnSetFocus(View& view) {
  // Set before the caret is made, since PlaceCaret does nothing in a view not marked as focused.
  view.focused = true;
  CreateOwnCaret(view);
  InvalidateRect(view.window, nullptr, FALSE);
  Notify(view, EN_SETFOCUS);
}

void OnKillFocus(View& view) {
  // With this cleared, later scrolling or relayout leaves alone the caret that the next focused
  // window creates.
  view.focused = false;
  view.dragging = false;
  DestroyCaret();
  InvalidateRect(view.window, nullptr, FALSE);
  Notify(view, EN_KILLFOCUS);
}

}  // namespace tarvisk::app::panes

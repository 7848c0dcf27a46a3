// The panes' text view: the Edit control's messages over a platform-free text model that lays out
// only by line index, and paint that draws only the rows in the update rectangle. Here: the text and
// line queries, and the window procedure that sends each message to the file of its family.
#include "app/panes/text_view.h"

#include <algorithm>
#include <memory>
#include <string>

#include "app/panes/view.h"

namespace tarvisk::app::panes {

// Answers the messages sent to a subclassed edit window from the view's own text model.
// TextViewProc finds the View by the window property, passes a few messages to the edit control's
// own procedure and sends the rest through HandleMessage, which falls through to HandleEditMessage
// and at last to DefWindowProcW. MakeTextView sets this up, and the View then lives until
// WM_NCDESTROY. Queries read the model and its line layout; setting the text also refreshes the
// scroll bars, the caret and the painted area.
constexpr wchar_t kViewProperty[] = L"TarviskTextView";

namespace {

View* ViewOf(HWND window) { return static_cast<View*>(GetPropW(window, kViewProperty)); }

// ---- Text and line queries

LRESULT SetText(View& view, std::wstring text) {
  // The top line goes back to 0 before the scroll bars and the caret are updated, as both are
  // worked out from it. The parent gets no EN_CHANGE for text set this way.
  view.model.SetText(std::move(text));
  ++view.revision;
  view.topLine = 0;
  UpdateScrollBars(view);
  ScheduleLayout(view);
  InvalidateRect(view.window, nullptr, FALSE);
  PlaceCaret(view);
  return TRUE;
}

LRESULT GetText(const View& view, WPARAM capacity, wchar_t* buffer) {
  if (!buffer || capacity == 0) return 0;
  const std::wstring_view text = view.model.text();
  // One place is kept for the terminator: capacity 5 and a text of 7 characters copy 4 and return
  // 4.
  const std::size_t copied = std::min<std::size_t>(text.size(), capacity - 1);
  std::copy_n(text.data(), copied, buffer);
  buffer[copied] = L'\0';
  return static_cast<LRESULT>(copied);
}

LRESULT GetSelection(const View& view, WPARAM startOut, LPARAM endOut) {
  const std::size_t start = view.model.SelectionStart();
  const std::size_t end = view.model.SelectionEnd();
  if (startOut) *reinterpret_cast<DWORD*>(startOut) = static_cast<DWORD>(start);
  if (endOut) *reinterpret_cast<DWORD*>(endOut) = static_cast<DWORD>(end);
  // Two 16-bit halves can't hold a position above 65535; the caller then has the full values from
  // the pointers, which are filled before this test.
  if (start > 0xFFFF || end > 0xFFFF) return -1;
  return MAKELRESULT(start, end);
}

std::size_t LineOfArgument(const View& view, WPARAM wParam) {
  // The cast to int makes 0xFFFFFFFF and a 64-bit -1 the same -1, which asks for the line where
  // the selection starts.
  const auto position = static_cast<long long>(static_cast<int>(wParam));
  if (position < 0) return view.model.layout().LineOf(view.model.SelectionStart());
  return view.model.layout().LineOf(static_cast<std::size_t>(position));
}

LRESULT LineIndex(const View& view, WPARAM wParam) {
  const auto line = static_cast<long long>(static_cast<int>(wParam));
  if (line < 0) return static_cast<LRESULT>(view.model.layout().LineStart(view.model.layout().LineOf(view.model.caret())));
  // A line past the end answers -1; a negative one was taken above as the caret's line.
  if (!view.model.layout().HasLine(static_cast<std::size_t>(line))) return -1;
  return static_cast<LRESULT>(view.model.layout().LineStart(static_cast<std::size_t>(line)));
}

LRESULT LineLength(const View& view, WPARAM wParam) {
  const textview::LineLayout& layout = view.model.layout();
  const std::wstring_view text = view.model.text();
  const auto position = static_cast<long long>(static_cast<int>(wParam));
  if (position < 0) {  // the unselected characters on the lines of the selection
    const std::size_t start = view.model.SelectionStart();
    const std::size_t end = view.model.SelectionEnd();
    const std::size_t before = start - layout.LineStart(layout.LineOf(start));
    // For a line from 0 to 10 with 3 to 7 selected, 3 before and 3 after give 6. The min keeps the
    // unsigned difference at 0 when the selection ends beyond LineEnd.
    const std::size_t after = layout.LineEnd(text, layout.LineOf(end)) - std::min(end, layout.LineEnd(text, layout.LineOf(end)));
    return static_cast<LRESULT>(before + after);
  }
  if (static_cast<std::size_t>(position) > text.size()) return 0;
  const std::size_t line = layout.LineOf(static_cast<std::size_t>(position));
  return static_cast<LRESULT>(layout.LineEnd(text, line) - layout.LineStart(line));
}

LRESULT GetLine(const View& view, WPARAM wParam, LPARAM lParam) {
  auto* buffer = reinterpret_cast<wchar_t*>(lParam);
  const textview::LineLayout& layout = view.model.layout();
  if (!buffer || !layout.HasLine(wParam)) return 0;
  // The caller puts the buffer's size in its first WORD, so it has to be read before the copy
  // writes over it.
  const std::size_t capacity = *reinterpret_cast<const WORD*>(buffer);
  const std::size_t start = layout.LineStart(wParam);
  const std::size_t length = std::min(layout.LineEnd(view.model.text(), wParam) - start, capacity);
  std::copy_n(view.model.text().data() + start, length, buffer);
  // A line that fills the buffer gets no terminator; the caller goes by the returned length.
  if (length < capacity) buffer[length] = L'\0';
  return static_cast<LRESULT>(length);
}

LRESULT PositionFromChar(const View& view, WPARAM wParam) {
  if (wParam > view.model.text().size()) return -1;
  const POINT at = PointOf(view, wParam);
  // A position scrolled out above has a negative y, which survives as a signed 16-bit half: -16
  // becomes 0xFFF0.
  return MAKELRESULT(static_cast<WORD>(at.x), static_cast<WORD>(at.y));
}

LRESULT CharFromPosition(const View& view, LPARAM lParam) {
  const std::size_t position = PositionAtPoint(view, PointOfLParam(lParam));
  const std::size_t line = view.model.layout().LineOf(position);
  return MAKELRESULT(static_cast<WORD>(position), static_cast<WORD>(line));
}

LRESULT Scroll(View& view, WPARAM request) {
  const std::size_t before = view.topLine;
  const auto rows = static_cast<long long>(VisibleRows(view));
  switch (request) {
    case SB_LINEUP: ScrollBy(view, -1); break;
    case SB_LINEDOWN: ScrollBy(view, 1); break;
    case SB_PAGEUP: ScrollBy(view, -rows); break;
    case SB_PAGEDOWN: ScrollBy(view, rows); break;
    default: return FALSE;
  }
  // Measured from the top line itself, because ScrollBy stops at the ends of the text: a page of
  // 20 rows with 5 lines left moves, and reports, 5.
  const auto moved = static_cast<long long>(view.topLine) - static_cast<long long>(before);
  return MAKELRESULT(static_cast<WORD>(moved), TRUE);
}

void SetFont(View& view, WPARAM font, LPARAM redraw) {
  // Only the handle is kept, so the font has to outlive its use here. Null means the system font.
  view.font = reinterpret_cast<HFONT>(font);
  Relayout(view);
  if (redraw) InvalidateRect(view.window, nullptr, TRUE);
}

LRESULT HandleEditMessage(View& view, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kTextViewRevisionMessage: return view.revision;
    // The caller's string is moved from, so lParam must point to a std::wstring whose content it
    // no longer needs.
    case kTextViewTakeTextMessage: return SetText(view, std::move(*reinterpret_cast<std::wstring*>(lParam)));
    // Hands out the model's characters without copying: wParam receives the length, and the
    // pointer is to be used before the text changes.
    case kTextViewTextMessage:
      *reinterpret_cast<std::size_t*>(wParam) = view.model.text().size();
      return reinterpret_cast<LRESULT>(view.model.text().data());
    case kTextViewCaretPointMessage:
      *reinterpret_cast<POINT*>(lParam) = CaretPoint(view);
      return TRUE;
    case EM_GETSEL: return GetSelection(view, wParam, lParam);
    case EM_SETSEL:
      // As the edit control reads them: two signed 32-bit numbers.
      view.model.Select(static_cast<int>(wParam), static_cast<int>(lParam));
      AfterSelectionMove(view);
      return TRUE;
    case EM_REPLACESEL:
      ReplaceByUser(view, lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"",
                    wParam ? TextModel::Undoable::Yes : TextModel::Undoable::No);
      return 0;
    case EM_GETFIRSTVISIBLELINE: return static_cast<LRESULT>(view.topLine);
    // Only the vertical count in lParam is used, as wrapped lines have nothing to scroll sideways.
    case EM_LINESCROLL: ScrollBy(view, static_cast<LONG>(lParam)); return TRUE;
    case EM_SCROLL: return Scroll(view, wParam);
    case EM_SCROLLCARET: ScrollCaretIntoView(view); return TRUE;
    case EM_GETLINECOUNT: return static_cast<LRESULT>(view.model.layout().LineCount());
    case EM_LINEFROMCHAR: return static_cast<LRESULT>(LineOfArgument(view, wParam));
    case EM_LINEINDEX: return LineIndex(view, wParam);
    case EM_LINELENGTH: return LineLength(view, wParam);
    case EM_GETLINE: return GetLine(view, wParam, lParam);
    case EM_POSFROMCHAR: return PositionFromChar(view, wParam);
    case EM_CHARFROMPOS: return CharFromPosition(view, lParam);
    case EM_GETRECT:
      if (lParam) *reinterpret_cast<RECT*>(lParam) = view.format;
      return 0;
    case EM_GETMARGINS: return MAKELRESULT(view.leftMargin, view.rightMargin);
    case EM_SETLIMITTEXT: view.model.SetLimit(wParam); return 0;
    case EM_GETLIMITTEXT: return static_cast<LRESULT>(view.model.limit());
    case EM_GETMODIFY: return view.model.modified();
    case EM_SETMODIFY: view.model.SetModified(wParam != 0); return 0;
    case EM_CANUNDO: return view.model.CanUndo();
    case EM_UNDO:
    case WM_UNDO: return UndoByUser(view);
    case EM_EMPTYUNDOBUFFER: view.model.EmptyUndo(); return 0;
    case EM_GETTHUMB: return static_cast<LRESULT>(view.topLine);
    case EM_GETHANDLE: return 0;  // the text is not kept in a local memory handle
    // The window style is where the read-only state is kept; the view has no flag of its own.
    case EM_SETREADONLY: {
      const LONG_PTR style = GetWindowLongPtrW(view.window, GWL_STYLE);
      SetWindowLongPtrW(view.window, GWL_STYLE, wParam ? style | ES_READONLY : style & ~static_cast<LONG_PTR>(ES_READONLY));
      return TRUE;
    }
    default: return DefWindowProcW(view.window, message, wParam, lParam);
  }
}

LRESULT HandleMessage(View& view, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: Paint(view); return 0;
    case WM_TIMER:
      // Any other timer goes to the edit control's own procedure.
      if (wParam != kLayoutTimer) return CallWindowProcW(view.editProc, view.window, message, wParam, lParam);
      LayOutSlice(view);
      return 0;
    case WM_ERASEBKGND: return TRUE;  // the paint fills the background itself
    case WM_SETTEXT: {
      const auto* text = reinterpret_cast<const wchar_t*>(lParam);
      return SetText(view, text ? std::wstring(text) : std::wstring());
    }
    case WM_GETTEXT: return GetText(view, wParam, reinterpret_cast<wchar_t*>(lParam));
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(view.model.text().size());
    case WM_SETFONT: SetFont(view, wParam, lParam); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(view.font);
    case WM_SIZE: Rewrap(view); return 0;
    case WM_SETFOCUS: OnSetFocus(view); return 0;
    case WM_KILLFOCUS: OnKillFocus(view); return 0;
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS | DLGC_WANTALLKEYS;
    case WM_KEYDOWN: OnKeyDown(view, wParam); return 0;
    case WM_CHAR: OnChar(view, static_cast<wchar_t>(wParam)); return 0;
    case WM_LBUTTONDOWN: OnButtonDown(view, lParam); return 0;
    case WM_LBUTTONDBLCLK: OnDoubleClick(view, lParam); return 0;
    case WM_MOUSEMOVE: OnMouseMove(view, lParam); return 0;
    case WM_LBUTTONUP: OnButtonUp(view); return 0;
    // Losing the capture to another window ends the drag, so later mouse moves don't go on
    // selecting.
    case WM_CAPTURECHANGED: view.dragging = false; return 0;
    case WM_MOUSEWHEEL: OnWheel(view, wParam); return 0;
    case WM_VSCROLL: OnVerticalScroll(view, wParam); return 0;
    case WM_HSCROLL: return 0;  // wrapped lines: nothing to scroll sideways
    case WM_CONTEXTMENU: OnContextMenu(view, lParam); return 0;
    case WM_COPY: Copy(view); return 0;
    case WM_CUT: Cut(view); return 0;
    case WM_PASTE: Paste(view); return 0;
    case WM_CLEAR: Clear(view); return 0;
    default: return HandleEditMessage(view, message, wParam, lParam);
  }
}

LRESULT CALLBACK TextViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  View* view = ViewOf(window);
  if (!view) return DefWindowProcW(window, message, wParam, lParam);
  // Copied out first, because WM_NCDESTROY needs it after the View is deleted.
  const WNDPROC editProc = view->editProc;
  // The edit control's own look of its border, and its clean-up, stay its own.
  if (message == WM_NCPAINT || message == WM_DESTROY || message == WM_THEMECHANGED)
    return CallWindowProcW(editProc, window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    // The property goes before the View does, so ViewOf can't return a freed pointer.
    RemovePropW(window, kViewProperty);
    delete view;
    return CallWindowProcW(editProc, window, message, wParam, lParam);
  }
  try {
    return HandleMessage(*view, message, wParam, lParam);
  } catch (...) {
    // Out of memory for the text: the view keeps what it had and the program goes on.
    return 0;
  }
}

}  // namespace

}  // namespace tarvisk::app::panes

namespace tarvisk::app {

bool MakeTextView(HWND edit) {
  using panes::View;
  auto view = std::make_unique<View>();
  view->window = edit;
  // The property has to be there before the procedure is swapped, since TextViewProc without a
  // View hands everything to DefWindowProcW. If it can't be set, the unique_ptr frees the View and
  // the edit control is left as it was.
  if (!SetPropW(edit, panes::kViewProperty, view.get())) return false;
  view->editProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(edit, GWLP_WNDPROC));
  // From here the window owns the View, and WM_NCDESTROY deletes it.
  View* kept = view.release();
  SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&panes::TextViewProc));
  // Measures the font and wraps to the present size, so the view has valid metrics before its
  // first WM_SIZE or WM_SETFONT.
  panes::Relayout(*kept);
  return true;
}

}  // namespace tarvisk::app

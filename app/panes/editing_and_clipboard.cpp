// Edits by the user and the clipboard: typing, deleting, undo, cut, copy and paste, each followed by the
// notifications the Edit control sends.
#include <algorithm>

#include "app/panes/view.h"

namespace tarvisk::app::panes {

// Every successful edit in this file ends here. The two notifications go last, EN_UPDATE before
// EN_CHANGE, so a handler finds the revision, caret and scroll bars already up to date.
void AfterUserEdit(View& view) {
  ++view.revision;
  ScrollCaretIntoView(view);
  UpdateScrollBars(view);
  ScheduleLayout(view);
  InvalidateRect(view.window, nullptr, FALSE);
  Notify(view, EN_UPDATE);
  Notify(view, EN_CHANGE);
}

bool IsReadOnly(const View& view) { return (GetWindowLongPtrW(view.window, GWL_STYLE) & ES_READONLY) != 0; }

// The two results are tested separately, so one call can send EN_CHANGE and then EN_MAXTEXT, or
// EN_MAXTEXT alone when nothing changed.
void ReplaceByUser(View& view, std::wstring_view with, TextModel::Undoable undoable) {
  bool truncated = false;
  const bool changed = view.model.ReplaceSelection(with, undoable, &truncated);
  if (changed) AfterUserEdit(view);
  if (truncated) Notify(view, EN_MAXTEXT);
}

void AfterSelectionMove(View& view) {
  ScrollCaretIntoView(view);
  InvalidateRect(view.window, nullptr, FALSE);
}

void Copy(const View& view) {
  const std::wstring_view selected = view.model.SelectedText();
  if (selected.empty() || !OpenClipboard(view.window)) return;
  EmptyClipboard();
  const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (selected.size() + 1) * sizeof(wchar_t));
  if (memory) {
    if (auto* target = static_cast<wchar_t*>(GlobalLock(memory))) {
      std::copy(selected.begin(), selected.end(), target);
      target[selected.size()] = L'\0';
      GlobalUnlock(memory);
      // Once SetClipboardData succeeds the system owns the block, so it is freed here only on
      // failure.
      if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
    } else {
      GlobalFree(memory);
    }
  }
  CloseClipboard();
}

void Clear(View& view) {
  if (!IsReadOnly(view)) ReplaceByUser(view, {}, TextModel::Undoable::Yes);
}

void Cut(View& view) {
  // Tested before Copy, so a refused cut leaves the clipboard as it was.
  if (IsReadOnly(view) || view.model.SelectionStart() == view.model.SelectionEnd()) return;
  Copy(view);
  Clear(view);
}

void Paste(View& view) {
  if (IsReadOnly(view) || !OpenClipboard(view.window)) return;
  std::wstring pasted;
  if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
      // The block's size bounds the search for the terminator: 10 bytes without one give at most 5
      // characters.
      pasted.assign(text, wcsnlen(text, GlobalSize(data) / sizeof(wchar_t)));
      GlobalUnlock(data);
    }
  }
  // Closed before the edit, because the edit's notifications run other code that should not find
  // the clipboard held open.
  CloseClipboard();
  ReplaceByUser(view, pasted, TextModel::Undoable::Yes);
}

bool UndoByUser(View& view) {
  if (IsReadOnly(view) || !view.model.Undo()) return false;
  AfterUserEdit(view);
  return true;
}

}  // namespace tarvisk::app::panes

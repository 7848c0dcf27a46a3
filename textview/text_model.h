// The text of one view with its selection, its one-step undo and its display lines: what a
// multi-line edit control holds, without any window. The window in app/ paints it and feeds it keys.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "textview/line_layout.h"

namespace tarvisk::textview {

// Where a key moves the caret.
enum class Move { Left, Right, Up, Down, Home, End, WordLeft, WordRight, TextStart, TextEnd, PageUp, PageDown };
enum class Extend { No, Yes };  // Shift held: the selection grows from its anchor

class TextModel {
 public:
  static constexpr std::size_t kMaximumLimit = 0x7FFFFFFE;

  std::wstring_view text() const { return text_; }
  const LineLayout& layout() const { return layout_; }
  void SetMetrics(Metrics metrics);

  // The program's own text setting: selection at the start, nothing to undo.
  void SetText(std::wstring text);

  std::size_t anchor() const { return anchor_; }
  std::size_t caret() const { return caret_; }
  std::size_t SelectionStart() const { return std::min(anchor_, caret_); }
  std::size_t SelectionEnd() const { return std::max(anchor_, caret_); }
  std::wstring_view SelectedText() const;
  // As EM_SETSEL takes them: a negative anchor removes the selection, a negative caret means the end.
  void Select(long long anchor, long long caret);
  void MoveCaret(Move move, Extend extend, std::size_t pageRows = 1);

  // Replaces the selection; false when nothing changed. Text past the limit is cut off, and
  // `truncated` says so.
  enum class Undoable { No, Yes };
  bool ReplaceSelection(std::wstring_view with, Undoable undoable, bool* truncated = nullptr);
  // Delete and Backspace with no selection remove the character after or before the caret (a CR LF
  // as one); with a selection they remove it.
  bool DeleteForward();
  bool DeleteBackward();

  bool CanUndo() const { return undo_.valid; }
  bool Undo();
  void EmptyUndo() { undo_ = {}; }

  std::size_t limit() const { return limit_; }
  void SetLimit(std::size_t limit) { limit_ = limit == 0 ? kMaximumLimit : limit; }
  bool modified() const { return modified_; }
  void SetModified(bool modified) { modified_ = modified; }

  // The x of a position in the view's line, with the lines right-aligned to the wrap width.
  int LineLeft(std::size_t line) const;
  int ViewX(std::size_t position) const;
  std::size_t PositionAtView(std::size_t line, int x) const;

  // The line the caret is drawn on and its x there. Where the wrapping ends a line, its end is also
  // the next line's start: End, Up and Down leave the caret at the end of the line they went to, as
  // the edit control does, and any other move or edit puts it at the next line's start.
  std::size_t CaretLine() const;
  int CaretViewX() const;

 private:
  void Replace(std::size_t at, std::size_t removed, std::wstring_view inserted);
  void RecordRemoval(std::size_t at, std::wstring_view removed);
  void RecordInsertion(std::size_t at, std::size_t length);
  std::size_t PositionAfter(std::size_t position) const;
  std::size_t PositionBefore(std::size_t position) const;
  std::size_t Clamp(long long position) const;
  bool EndsWrappedLine(std::size_t line, std::size_t position) const;
  std::size_t WordLeft(std::size_t line) const;
  std::size_t WordRight(std::size_t line) const;

  struct UndoStep {
    bool valid = false;
    std::size_t at = 0;
    std::size_t insertedLength = 0;  // what the edit put in at `at`
    std::wstring removed;            // what it took out
  };

  std::wstring text_;
  LineLayout layout_;
  std::size_t anchor_ = 0;
  std::size_t caret_ = 0;
  bool caretAfterWrap_ = false;  // the caret is drawn at the end of the line before its position's
  UndoStep undo_;
  std::size_t limit_ = 30000;
  bool modified_ = false;
};

}  // namespace tarvisk::textview

/*
 * Keeps an editable text, its selection, one undo step and its line layout in step. Edits go
 * through Replace, which prepares the layout, changes text_ and then updates the layout, in that
 * order, because the layout holds a view of text_. ReplaceSelection records the undo step before
 * it calls Replace, and Undo applies that step and stores its reverse. Lines are placed flush
 * right within wrapWidth, so view x and line x differ by LineLeft. A position where a line wraps
 * belongs to two lines, and caretAfterWrap_ tells which one shows the caret.
 */
#include "textview/text_model.h"

#include <algorithm>

namespace tarvisk::textview {

void TextModel::SetMetrics(Metrics metrics) {
  layout_.SetMetrics(std::move(metrics));
  layout_.Rebuild(text_);
}

void TextModel::SetText(std::wstring text) {
  text_ = std::move(text);
  // Must follow the assignment, since the layout views text_; the undo step is dropped below
  // because its positions refer to the old text.
  layout_.Rebuild(text_);
  anchor_ = caret_ = 0;
  caretAfterWrap_ = false;
  undo_ = {};
  modified_ = false;
}

std::wstring_view TextModel::SelectedText() const {
  return std::wstring_view(text_).substr(SelectionStart(), SelectionEnd() - SelectionStart());
}

std::size_t TextModel::Clamp(long long position) const {
  // A negative position means the text's end, so Select(0, -1) selects everything.
  if (position < 0) return text_.size();
  return std::min(static_cast<std::size_t>(position), text_.size());
}

void TextModel::Select(long long anchor, long long caret) {
  caretAfterWrap_ = false;
  if (anchor < 0) {  // EM_SETSEL with -1: no selection, the caret stays where it is
    anchor_ = caret_;
    return;
  }
  anchor_ = Clamp(anchor);
  caret_ = Clamp(caret);
}

std::size_t TextModel::PositionAfter(std::size_t position) const {
  if (position >= text_.size()) return text_.size();
  // CR LF is passed as one step: in "a", CR LF, "b" position 1 goes to 3, and PositionBefore takes
  // 3 back to 1.
  return position + std::max<std::size_t>(BreakLength(text_, position), 1);
}

std::size_t TextModel::PositionBefore(std::size_t position) const {
  if (position == 0) return 0;
  if (position >= 2 && text_[position - 1] == L'\n' && text_[position - 2] == L'\r') return position - 2;
  return position - 1;
}

int TextModel::LineLeft(std::size_t line) const {
  return layout_.metrics().wrapWidth - layout_.LineWidth(text_, line);
}

// Goes by the position alone, so a wrap position counts as the start of the later line; CaretViewX
// honours caretAfterWrap_ instead.
int TextModel::ViewX(std::size_t position) const {
  const std::size_t line = layout_.LineOf(position);
  return LineLeft(line) + layout_.XOf(text_, line, position);
}

std::size_t TextModel::PositionAtView(std::size_t line, int x) const {
  return layout_.PositionAt(text_, line, x - LineLeft(line));
}

bool TextModel::EndsWrappedLine(std::size_t line, std::size_t position) const {
  // HasLine has to come first, as LineStart needs a line that exists.
  return position > layout_.LineStart(line) && layout_.HasLine(line + 1) && layout_.LineStart(line + 1) == position;
}

std::size_t TextModel::CaretLine() const {
  const std::size_t line = layout_.LineOf(caret_);
  return caretAfterWrap_ && line > 0 && EndsWrappedLine(line - 1, caret_) ? line - 1 : line;
}

int TextModel::CaretViewX() const {
  const std::size_t line = CaretLine();
  return LineLeft(line) + layout_.XOf(text_, line, caret_);
}

// Within a line, to the start of the word before the caret; from the line's start, to the end of the
// line before (the edit control stops there first).
std::size_t TextModel::WordLeft(std::size_t line) const {
  const std::size_t start = layout_.LineStart(line);
  if (caret_ == start) return line == 0 ? caret_ : layout_.LineEnd(text_, line - 1);
  // The search sees only this line's text before the caret, so it cannot leave the line.
  return start + PreviousWordStart(std::wstring_view(text_).substr(start, caret_ - start), caret_ - start);
}

// Within a line, to the start of the next word, or the line's end; from the end, to the next line.
std::size_t TextModel::WordRight(std::size_t line) const {
  const std::size_t start = layout_.LineStart(line);
  const std::size_t end = layout_.LineEnd(text_, line);
  if (caret_ >= end) return layout_.HasLine(line + 1) ? layout_.LineStart(line + 1) : caret_;
  return start + NextWordStart(std::wstring_view(text_).substr(start, end - start), caret_ - start);
}

void TextModel::MoveCaret(Move move, Extend extend, std::size_t pageRows) {
  const std::size_t line = CaretLine();
  // LineCount completes a lazy layout, whichever move is made.
  const std::size_t lastLine = layout_.LineCount() - 1;
  bool afterWrap = caretAfterWrap_;
  const auto toLine = [&](std::size_t target) {
    // The target is found by the caret's x in the view, since lines begin at different x. That x
    // is taken from the present caret on each move; no column is remembered.
    const std::size_t position = PositionAtView(target, CaretViewX());
    afterWrap = EndsWrappedLine(target, position);
    return position;
  };
  std::size_t to = caret_;
  switch (move) {
    case Move::Left: to = PositionBefore(caret_); break;
    case Move::Right: to = PositionAfter(caret_); break;
    case Move::Up: to = line == 0 ? caret_ : toLine(line - 1); break;
    case Move::Down: to = line == lastLine ? caret_ : toLine(line + 1); break;
    case Move::PageUp: to = toLine(line - std::min(line, pageRows)); break;
    case Move::PageDown: to = toLine(std::min(lastLine, line + pageRows)); break;
    case Move::Home: to = layout_.LineStart(line); break;
    case Move::End: to = layout_.LineEnd(text_, line); break;
    case Move::WordLeft: to = WordLeft(line); break;
    case Move::WordRight: to = WordRight(line); break;
    case Move::TextStart: to = 0; break;
    case Move::TextEnd: to = text_.size(); break;
  }
  const bool staysOnLine = move == Move::Up || move == Move::Down || move == Move::PageUp || move == Move::PageDown;
  if (move == Move::End) afterWrap = EndsWrappedLine(line, to);
  // Up on the first line and Down on the last leave the caret in place, so they keep the old flag;
  // moves outside these groups clear it.
  caretAfterWrap_ = staysOnLine || move == Move::End ? afterWrap : false;
  caret_ = to;
  if (extend == Extend::No) anchor_ = caret_;
}

void TextModel::Replace(std::size_t at, std::size_t removed, std::wstring_view inserted) {
  // Has to run while the layout's view still shows the old text; Update relies on the old starts
  // through the change.
  layout_.LayOutThrough(at + removed);
  text_.replace(at, removed, inserted);
  layout_.Update(text_, at, removed, inserted.size());
  caretAfterWrap_ = false;
  modified_ = true;
}

bool TextModel::ReplaceSelection(std::wstring_view with, Undoable undoable, bool* truncated) {
  const std::size_t at = SelectionStart();
  const std::size_t removed = SelectionEnd() - at;
  // Compared before subtracting, so a text already over the limit gives 0. With limit_ 10, 8 units
  // and 3 removed, 5 stay and 5 more fit.
  const std::size_t room = limit_ > text_.size() - removed ? limit_ - (text_.size() - removed) : 0;
  if (truncated) *truncated = with.size() > room;
  with = with.substr(0, std::min(with.size(), room));
  // Nothing changes, so the undo step and modified_ stay as they are; `truncated` has been set
  // already.
  if (removed == 0 && with.empty()) return false;
  if (undoable == Undoable::Yes) {
    // SelectedText views text_, so it is recorded before Replace. The removal comes first, and the
    // insertion at the same place then joins its step.
    RecordRemoval(at, SelectedText());
    RecordInsertion(at, with.size());
  } else {
    // The recorded positions would no longer fit the text after an unrecorded edit.
    undo_ = {};
  }
  Replace(at, removed, with);
  anchor_ = caret_ = at + with.size();
  return true;
}

// Deletions that go on where the last one ended (Delete held down, Backspace after Backspace) and
// typing that goes on where the last edit put the caret are undone together, as in the edit control.
void TextModel::RecordRemoval(std::size_t at, std::wstring_view removed) {
  if (removed.empty()) return;
  const bool onlyRemoved = undo_.valid && undo_.insertedLength == 0 && !undo_.removed.empty();
  if (onlyRemoved && at == undo_.at) {
    undo_.removed += removed;
  } else if (onlyRemoved && at + removed.size() == undo_.at) {
    undo_.removed.insert(0, removed);
    undo_.at = at;
  } else {
    undo_ = UndoStep{true, at, 0, std::wstring(removed)};
  }
}

void TextModel::RecordInsertion(std::size_t at, std::size_t length) {
  if (length == 0) return;
  // Typing at 7 and then at 8 continues, as 8 is 7 + 1, and the length becomes 2. An equal
  // position also joins a removal just recorded there.
  const bool continues =
      undo_.valid && (at == undo_.at || (undo_.insertedLength > 0 && at == undo_.at + undo_.insertedLength));
  if (continues) {
    undo_.insertedLength += length;
  } else {
    undo_ = UndoStep{true, at, length, {}};
  }
}

bool TextModel::DeleteForward() {
  // At the text's end the selection stays empty and ReplaceSelection returns false.
  if (anchor_ == caret_) anchor_ = PositionAfter(caret_);
  return ReplaceSelection({}, Undoable::Yes);
}

bool TextModel::DeleteBackward() {
  if (anchor_ == caret_) anchor_ = PositionBefore(caret_);
  return ReplaceSelection({}, Undoable::Yes);
}

bool TextModel::Undo() {
  if (!undo_.valid) return false;
  const UndoStep step = std::move(undo_);
  // Copied before Replace takes these units out of text_.
  const std::wstring inserted = text_.substr(step.at, step.insertedLength);
  // Called directly, so limit_ is not applied and nothing is recorded.
  Replace(step.at, step.insertedLength, step.removed);
  // Undo again puts back what this undo took out.
  undo_ = UndoStep{true, step.at, step.removed.size(), inserted};
  // The text put back ends up selected, with the caret at its end.
  anchor_ = step.at;
  caret_ = step.at + step.removed.size();
  return true;
}

}  // namespace tarvisk::textview

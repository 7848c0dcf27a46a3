// The display lines of a text as a multi-line edit control with word wrap shows them: where each line
// starts, kept as an index that an edit updates from the line before it until the old lines are met
// again, so a keystroke never lays out the whole text.
//
// Positions count UTF-16 units from 0. A line ends at a line break (CR LF, two positions, or a lone
// LF), or where the next word no longer fits the width. A lone CR is no line break: it takes no room
// and a line may wrap after it, as after a blank.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvisk::textview {

// Widths in pixels of the characters of the view's font, and the width the lines are wrapped to.
struct Metrics {
  static constexpr std::uint16_t kUnmeasured = 0xFFFF;
  static constexpr std::size_t kBlock = 256;
  // By UTF-16 unit. Entries still kUnmeasured are asked of `measureBlock` a block of kBlock units at
  // a time when a text first holds one of them, so a font costs only the characters it shows.
  std::vector<std::uint16_t> charWidths = std::vector<std::uint16_t>(0x10000, kUnmeasured);
  std::function<void(wchar_t first, std::uint16_t* widths, std::size_t count)> measureBlock;
  int wrapWidth = 0;          // the width lines are wrapped to; 0 or less: no wrapping
  int averageCharWidth = 8;   // a width at or below it does not wrap either, as the edit control does
  int tabWidth = 64;          // tab stops every tabWidth pixels
};

class LineLayout {
 public:
  void SetMetrics(Metrics metrics);
  const Metrics& metrics() const { return metrics_; }
  // The width of one character, measured now if it was not yet.
  int CharWidth(wchar_t character) const;

  // A big text is laid out only as far as it is asked about, and the rest in slices when the view
  // is idle, so setting it never holds the window up. The layout keeps a view of the text it was
  // last given, which must stay unchanged until the next Rebuild or Update.
  static constexpr std::size_t kEagerUnits = std::size_t{1} << 18;

  // Lays out the text anew: at once up to about kEagerUnits units, the rest when asked.
  void Rebuild(std::wstring_view text);
  // `text` is the text after [at, at + removed) of the old one was replaced by `inserted` units.
  void Update(std::wstring_view text, std::size_t at, std::size_t removed, std::size_t inserted);
  // Lays out about `units` more units; true when every line is known.
  bool LayOutMore(std::size_t units) const;
  bool Complete() const { return complete_; }
  // The line count as far as known, and an estimate of the whole from the part laid out.
  std::size_t KnownLineCount() const { return starts_.size(); }
  std::size_t EstimatedLineCount() const;
  // Lays out the lines through `position`; an edit there needs them before the text changes.
  void LayOutThrough(std::size_t position) const;
  // Whether the text has that line, laying out only up to it.
  bool HasLine(std::size_t line) const;

  std::size_t LineCount() const;
  std::size_t LineStart(std::size_t line) const;
  // The line a position belongs to; a position inside or just before a line break is on the line the
  // break ends, a position past the end is on the last line.
  std::size_t LineOf(std::size_t position) const;
  // The end of a line's characters: its line break or the start of the next line when it is wrapped.
  std::size_t LineEnd(std::wstring_view text, std::size_t line) const;

  // Widths in pixels from the line's start: of the whole line, and up to a position on it.
  int LineWidth(std::wstring_view text, std::size_t line) const;
  int XOf(std::wstring_view text, std::size_t line, std::size_t position) const;
  // The position on a line nearest to x pixels from the line's start.
  std::size_t PositionAt(std::wstring_view text, std::size_t line, int x) const;

 private:
  int Advance(wchar_t character, int x) const;
  bool Wraps() const;
  // The line that starts at `start`, read up to its break or the first character that does not fit.
  struct Scan {
    std::size_t next;        // the next line's start; none after the last line
    std::size_t lookedUpTo;  // every position the line depends on is below this (the last line: none)
  };
  Scan ScanLine(std::wstring_view text, std::size_t start) const;

  // Lays out further until `enough` says so or every line is known.
  template <class Enough>
  void LayOutUntil(Enough enough) const;

  mutable Metrics metrics_;  // its width table fills as characters are met
  std::wstring_view text_;
  // The starts of the lines laid out so far; every line when complete_.
  mutable std::vector<std::uint32_t> starts_{0};
  mutable bool complete_ = true;
};

// Line breaks and word boundaries, as the edit control's keys and wrapping see them.
std::size_t BreakLength(std::wstring_view text, std::size_t at);      // 2 for CR LF, 1 for LF, else 0
bool IsBlank(wchar_t character);
// A line may wrap before `position`: a word starts there after blanks.
bool IsWordStart(std::wstring_view text, std::size_t position);
// Ctrl+Left and Ctrl+Right: the start of the word before `position`, or of the next word after it.
std::size_t PreviousWordStart(std::wstring_view text, std::size_t position);
std::size_t NextWordStart(std::wstring_view text, std::size_t position);
// The word a double click at `position` selects: [first, second).
std::pair<std::size_t, std::size_t> WordAround(std::wstring_view text, std::size_t position);

}  // namespace tarvisk::textview

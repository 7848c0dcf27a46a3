// The text view's layout and model, without a window: wrapping, the line index and its updates,
// caret moves and the one-step undo of the edit control.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "textview/caret_scroll.h"
#include "textview/line_layout.h"
#include "textview/text_model.h"

namespace tarvisk::textview {
namespace {

// Every character 10 pixels wide; lines of `columns` characters.
Metrics Columns(int columns) {
  Metrics metrics;
  std::fill(metrics.charWidths.begin(), metrics.charWidths.end(), std::uint16_t{10});
  // The width is an exact multiple of the character width, so a line of exactly `columns`
  // characters still fits: at 5 columns "aaaa " fills its 50 pixels.
  metrics.wrapWidth = columns * 10;
  metrics.averageCharWidth = 10;
  metrics.tabWidth = 80;
  return metrics;
}

// Reading LineCount has to finish an incomplete layout, since the big-text test compares these
// starts with KnownLineCount and with a whole layout.
std::vector<std::size_t> Starts(const LineLayout& layout) {
  std::vector<std::size_t> starts;
  for (std::size_t line = 0; line < layout.LineCount(); ++line) starts.push_back(layout.LineStart(line));
  return starts;
}

struct WrapCase {
  const char* name;
  std::wstring text;
  int columns;
  std::vector<std::size_t> starts;
};

TEST(LineLayout, LinesStartWhereTheEditControlStartsThem) {
  // In the tab cases b is drawn from pixel 80 to 90. At 10 columns the blank after it ends at 100
  // and fits, so cc starts a line at 4; at 9 columns it would pass 90, and b goes down with it, to
  // 2.
  const WrapCase cases[] = {
      {"empty", L"", 10, {0}},
      {"CR LF is one break of two positions", L"ab\r\ncd", 10, {0, 4}},
      {"a lone LF breaks too", L"ab\ncd", 10, {0, 3}},
      {"a lone CR does not", L"ab\rcd", 10, {0}},
      {"a break at the end leaves an empty last line", L"ab\r\n", 10, {0, 4}},
      {"words wrap, blanks stay on the line they end", L"aaa bbb ccc", 8, {0, 8}},
      {"a word that fits exactly", L"aaaa bbbb", 5, {0, 5}},
      {"a word longer than the line is cut", L"aaaaaaaaaaaa", 5, {0, 5, 10}},
      {"blanks that do not fit are cut", L"aaaa      b", 5, {0, 5, 10}},
      {"a line may wrap after a lone CR", L"aaa\rbbb", 5, {0, 4}},
      {"no wrapping at or below the average width", L"aaaa bbbb", 1, {0}},
      {"a tab reaches the next stop", L"a\tb cc", 10, {0, 4}},
      {"a word whose blank does not fit goes down", L"a\tb cc", 9, {0, 2}},
  };
  for (const WrapCase& c : cases) {
    LineLayout layout;
    layout.SetMetrics(Columns(c.columns));
    layout.Rebuild(c.text);
    EXPECT_EQ(Starts(layout), c.starts) << c.name;
  }
}

TEST(LineLayout, PositionsBelongToTheLineTheirBreakEnds) {
  LineLayout layout;
  layout.SetMetrics(Columns(10));
  const std::wstring text = L"ab\r\ncd\r\n";
  layout.Rebuild(text);
  const std::size_t lines[] = {0, 0, 0, 0, 1, 1, 1, 1, 2};
  for (std::size_t position = 0; position <= text.size(); ++position)
    EXPECT_EQ(layout.LineOf(position), lines[position]) << position;
  // LineEnd stops before the break, at 2 and not 4; a position past the text counts as on the last
  // line.
  EXPECT_EQ(layout.LineEnd(text, 0), 2u);
  EXPECT_EQ(layout.LineEnd(text, 2), 8u);
  EXPECT_EQ(layout.LineOf(100), 2u);
}

// Any edit leaves the lines that laying out the new text from scratch gives.
TEST(LineLayout, RandomEditsKeepTheIndexEqualToARebuild) {
  std::mt19937 random(7);
  // Lone CR and LF pieces can meet to form a CR LF or land inside one and split it, and the empty
  // piece makes steps that only delete or change nothing.
  const std::wstring pieces[] = {L"a", L"bb ", L" ", L"\r\n", L"\n", L"\r", L"word ", L"longerword", L"\t", L""};
  for (int columns : {1, 3, 7, 20}) {
    std::wstring text = L"start of a text\r\nwith lines";
    LineLayout layout;
    layout.SetMetrics(Columns(columns));
    layout.Rebuild(text);
    for (int step = 0; step < 800; ++step) {
      const std::size_t at = random() % (text.size() + 1);
      // About one step in three removes up to 14 units, cut to what follows `at`, so the length
      // given to Update is what replace really took out.
      const std::size_t removed = random() % 3 == 0 ? std::min<std::size_t>(text.size() - at, random() % 15) : 0;
      const std::wstring& inserted = pieces[random() % std::size(pieces)];
      text.replace(at, removed, inserted);
      // Update takes the text as it is after the edit, with the place and both lengths, so the
      // replace has to come first.
      layout.Update(text, at, removed, inserted.size());
      LineLayout fresh;
      fresh.SetMetrics(Columns(columns));
      fresh.Rebuild(text);
      ASSERT_EQ(Starts(layout), Starts(fresh)) << "columns " << columns << " step " << step;
    }
  }
}

// A random text of words, blanks and line breaks longer than the layout lays out at once.
std::wstring BigText(std::mt19937& random, std::size_t size) {
  const std::wstring pieces[] = {L"a", L"bb ", L" ", L"\r\n", L"\n", L"\r", L"word ", L"longerword", L"\t"};
  std::wstring text;
  while (text.size() < size) text += pieces[random() % std::size(pieces)];
  return text;
}

// A big text is laid out as far as asked and the rest in slices, and every answer is the one a
// whole layout gives, edits while it is unfinished included.
TEST(LineLayout, ABigTextIsLaidOutWhenAskedAndEditsKeepItExact) {
  std::mt19937 random(11);
  const std::wstring text = BigText(random, 3 * LineLayout::kEagerUnits);
  LineLayout whole;
  whole.SetMetrics(Columns(7));
  whole.Rebuild(text);
  const std::vector<std::size_t> starts = Starts(whole);

  LineLayout lazy;
  lazy.SetMetrics(Columns(7));
  lazy.Rebuild(text);
  ASSERT_FALSE(lazy.Complete());
  EXPECT_LT(lazy.KnownLineCount(), starts.size());
  EXPECT_NEAR(static_cast<double>(lazy.EstimatedLineCount()), static_cast<double>(starts.size()), starts.size() * 0.1);
  // Asking for the middle lays out only part of the text: the answer matches the whole layout
  // while Complete stays false.
  const std::size_t middle = text.size() / 2;
  EXPECT_EQ(lazy.LineStart(lazy.LineOf(middle)), starts[whole.LineOf(middle)]);
  EXPECT_FALSE(lazy.Complete());
  // starts.size() is one past the last line's index, and saying that no such line exists takes
  // laying out the text to its end.
  EXPECT_FALSE(lazy.HasLine(starts.size()));
  EXPECT_TRUE(lazy.Complete());
  EXPECT_EQ(Starts(lazy), starts);

  LineLayout sliced;
  sliced.SetMetrics(Columns(7));
  sliced.Rebuild(text);
  int slices = 0;
  while (!sliced.LayOutMore(LineLayout::kEagerUnits / 4)) ++slices;
  EXPECT_GE(slices, 4);
  EXPECT_EQ(Starts(sliced), starts);

  // Edits before, inside and past the part laid out, then the whole compared with a fresh layout.
  for (int trial = 0; trial < 12; ++trial) {
    TextModel model;
    model.SetMetrics(Columns(7));
    model.SetLimit(0);
    model.SetText(text);
    for (int step = 0; step < 6; ++step) {
      const std::size_t size = model.text().size();
      // Every third trial edits only the first 64 positions and the others anywhere, so edits can
      // fall on both sides of the point the layout has reached.
      const std::size_t at = trial % 3 == 0 ? random() % 64 : random() % (size + 1);
      const std::size_t removed = std::min<std::size_t>(size - at, random() % 20);
      model.Select(static_cast<long long>(at), static_cast<long long>(at + removed));
      model.ReplaceSelection(step % 2 ? L"new words\r\n" : L"x", TextModel::Undoable::Yes);
      // Undoing the fourth edit sends its reverse through the layout too, before two more edits.
      if (step == 3) model.Undo();
    }
    LineLayout fresh;
    fresh.SetMetrics(Columns(7));
    fresh.Rebuild(model.text());
    ASSERT_EQ(Starts(model.layout()), Starts(fresh)) << "trial " << trial;
  }
}

TEST(LineLayout, ALineIsRightAlignedAndPositionsMapToPixels) {
  TextModel model;
  model.SetMetrics(Columns(10));
  model.SetText(L"abc\r\nabcdef");
  // The view is 100 pixels wide and "abc" takes 30, so the line starts at 70 and position 1 lies
  // one character further, at 80.
  EXPECT_EQ(model.LineLeft(0), 70);
  EXPECT_EQ(model.ViewX(1), 80);
  // "abcdef" takes 60 pixels and starts at 40. Pixel 44 is 4 into the a, nearer its start, and 46
  // is 6 into it, nearer the b; the results count from the start of the text, where this line
  // begins at 5.
  EXPECT_EQ(model.PositionAtView(1, 44), 5u);    // left of the text: its start
  EXPECT_EQ(model.PositionAtView(1, 46), 6u);    // nearer the second character's start
  EXPECT_EQ(model.PositionAtView(1, 200), 11u);  // past the end
}

TEST(TextModel, KeysMoveTheCaretOverCrLfAsOneAndShiftExtends) {
  TextModel model;
  model.SetMetrics(Columns(10));
  model.SetText(L"one two\r\nthree");
  model.Select(7, 7);
  struct Step {
    Move move;
    Extend extend;
    std::size_t anchor, caret;
  };
  // Each step goes on from the caret the one before left. Up and Down keep the pixel, not the
  // column: position 9 is drawn at 50 and "one two" starts at 30, so Up lands two characters in,
  // at 2.
  const Step steps[] = {
      {Move::Right, Extend::No, 9, 9},     {Move::Left, Extend::Yes, 9, 7},  {Move::End, Extend::No, 7, 7},
      {Move::Home, Extend::No, 0, 0},      {Move::WordRight, Extend::No, 4, 4}, {Move::TextEnd, Extend::No, 14, 14},
      {Move::WordLeft, Extend::No, 9, 9},  {Move::Up, Extend::No, 2, 2},     {Move::Down, Extend::Yes, 2, 9},
  };
  for (const Step& step : steps) {
    model.MoveCaret(step.move, step.extend);
    EXPECT_EQ(model.anchor(), step.anchor) << static_cast<int>(step.move);
    EXPECT_EQ(model.caret(), step.caret) << static_cast<int>(step.move);
  }
}

// "aaaa " "bbbb " "cccc": two lines that the wrapping ends, then the last.
TEST(TextModel, EndOnAWrappedLineKeepsTheCaretAtThatLinesEnd) {
  TextModel model;
  model.SetMetrics(Columns(5));
  model.SetText(L"aaaa bbbb cccc");
  model.Select(1, 1);
  struct Step {
    Move move;
    Extend extend;
    std::size_t anchor, caret, line;
  };
  const Step steps[] = {
      {Move::End, Extend::No, 5, 5, 0},   {Move::Home, Extend::Yes, 5, 0, 0}, {Move::End, Extend::No, 5, 5, 0},
      {Move::Down, Extend::No, 10, 10, 1}, {Move::Home, Extend::No, 5, 5, 1}, {Move::End, Extend::No, 10, 10, 1},
      {Move::Right, Extend::No, 11, 11, 2}, {Move::End, Extend::No, 14, 14, 2}, {Move::Up, Extend::No, 10, 10, 1},
      {Move::Left, Extend::No, 9, 9, 1},
  };
  for (const Step& step : steps) {
    model.MoveCaret(step.move, step.extend);
    EXPECT_EQ(model.anchor(), step.anchor) << static_cast<int>(step.move);
    EXPECT_EQ(model.caret(), step.caret) << static_cast<int>(step.move);
    EXPECT_EQ(model.CaretLine(), step.line) << static_cast<int>(step.move);
  }
  // At a wrapped line's end the caret is drawn right of its last character, not at the next line's start.
  model.Select(0, 0);
  model.MoveCaret(Move::End, Extend::No);
  EXPECT_EQ(model.CaretViewX(), 50);
  model.Select(5, 5);
  EXPECT_EQ(model.CaretLine(), 1u);
  EXPECT_EQ(model.CaretViewX(), 0);
}

TEST(TextModel, CtrlArrowsStopAtEachLineStartAndEndBeforeTheNextWord) {
  TextModel model;
  model.SetMetrics(Columns(40));
  model.SetText(L"one two\r\nthree four\r\n\r\n  five six  \r\nseven");
  model.Select(42, 42);
  // 35 is a line's end after its trailing blanks, 23 a line's start before its indent and 21 the
  // empty line; the second 0 shows the caret staying at the start of the text.
  for (std::size_t expected : {37, 35, 30, 25, 23, 21, 19, 15, 9, 7, 4, 0, 0}) {
    model.MoveCaret(Move::WordLeft, Extend::No);
    EXPECT_EQ(model.caret(), expected);
  }
  for (std::size_t expected : {4, 7, 9, 15, 19, 21, 23, 25, 30, 35, 37, 42, 42}) {
    model.MoveCaret(Move::WordRight, Extend::No);
    EXPECT_EQ(model.caret(), expected);
  }
}

TEST(TopLineShowingCaret, ScrollsJustEnoughAndNeverLeavesRowsEmptyBelowTheLastLine) {
  LineLayout layout;
  layout.SetMetrics(Columns(10));
  std::wstring text;
  for (int line = 0; line < 30; ++line) text += L"line\r\n";  // 31 lines, the last one empty
  layout.Rebuild(text);
  struct Case {
    std::size_t top, caretLine, rows, expected;
  };
  const Case cases[] = {
      {0, 5, 10, 0},    // in view already
      {0, 12, 10, 3},   // below: the caret's line becomes the bottom row
      {20, 4, 10, 4},   // above: it becomes the top row
      {25, 30, 10, 21}, // the last line would stand high: back until it is the bottom row
      {28, 29, 40, 0},  // the whole text fits
      {0, 30, 40, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TopLineShowingCaret(layout, c.top, c.caretLine, c.rows), c.expected)
        << c.top << " " << c.caretLine << " " << c.rows;
}

TEST(TextModel, TypingIsUndoneAtOnceAndUndoAgainRedoes) {
  TextModel model;
  model.SetMetrics(Columns(20));
  model.SetText(L"abc");
  model.Select(3, 3);
  for (wchar_t c : std::wstring(L"xyz")) model.ReplaceSelection(std::wstring(1, c), TextModel::Undoable::Yes);
  EXPECT_EQ(model.text(), L"abcxyz");
  ASSERT_TRUE(model.Undo());
  EXPECT_EQ(model.text(), L"abc");
  // The undo is a single step that swaps back and forth, so the second call puts the typing back,
  // all three insertions at once, and leaves it selected from 3 to 6.
  ASSERT_TRUE(model.Undo());
  EXPECT_EQ(model.text(), L"abcxyz");
  EXPECT_EQ(model.SelectionStart(), 3u);
  EXPECT_EQ(model.SelectionEnd(), 6u);
}

TEST(TextModel, BackspacesAndDeletesInARowAreOneUndo) {
  TextModel model;
  model.SetMetrics(Columns(20));
  model.SetText(L"abcdef");
  model.Select(4, 4);
  // The two backspaces take d and c, then the delete takes the e that now follows the caret; one
  // Undo brings back all three.
  model.DeleteBackward();
  model.DeleteBackward();
  model.DeleteForward();
  EXPECT_EQ(model.text(), L"abf");
  model.Undo();
  EXPECT_EQ(model.text(), L"abcdef");
}

TEST(TextModel, TheLimitCutsInsertedTextAndSaysSo) {
  TextModel model;
  model.SetMetrics(Columns(20));
  model.SetText(L"ab");
  model.SetLimit(4);
  bool truncated = false;
  model.Select(2, 2);
  // The limit of 4 leaves room for two units, so only "cd" goes in; the call still returns true
  // and reports the cut through the flag.
  EXPECT_TRUE(model.ReplaceSelection(L"cdef", TextModel::Undoable::Yes, &truncated));
  EXPECT_TRUE(truncated);
  EXPECT_EQ(model.text(), L"abcd");
  model.SetLimit(0);
  EXPECT_EQ(model.limit(), TextModel::kMaximumLimit);
}

TEST(TextModel, SelectTakesTheEditControlsArguments) {
  TextModel model;
  model.SetMetrics(Columns(20));
  model.SetText(L"abcdef");
  // An end of -1 reaches the end of the text. The caret goes to the second argument, so 5 to 2
  // selects backwards; a start of -1 leaves nothing selected, and positions past the text are cut
  // to 6.
  model.Select(0, -1);
  EXPECT_EQ(model.SelectedText(), L"abcdef");
  model.Select(5, 2);
  EXPECT_EQ(model.SelectionStart(), 2u);
  EXPECT_EQ(model.caret(), 2u);
  model.Select(-1, 0);
  EXPECT_EQ(model.SelectionStart(), model.SelectionEnd());
  model.Select(100, 200);
  EXPECT_EQ(model.caret(), 6u);
}

TEST(Words, DoubleClickAndCtrlArrowsFindWords) {
  const std::wstring text = L"one  two\r\nthree";
  // The range takes in the blanks after the word but stops before a line break, so "two" ends at
  // 8.
  EXPECT_EQ(WordAround(text, 1), (std::pair<std::size_t, std::size_t>{0, 5}));
  EXPECT_EQ(WordAround(text, 6), (std::pair<std::size_t, std::size_t>{5, 8}));
  EXPECT_EQ(NextWordStart(text, 0), 5u);
  // From 10, the start of "three", this passes over the break to "two" and, unlike Move::WordLeft,
  // does not stop at the line's end.
  EXPECT_EQ(PreviousWordStart(text, 10), 5u);
  EXPECT_EQ(PreviousWordStart(text, 0), 0u);
}

}  // namespace
}  // namespace tarvisk::textview

/*
 * Finds where display lines start and answers line, position and pixel questions from that sorted
 * index. ScanLine decides where a line ends, and LayOutUntil repeats it from the last known start
 * until the caller's condition holds, so const queries may extend the index. Before an edit the
 * old text must be laid out through the end of the replaced range; Update then rescans from the
 * first affected line and reuses the old starts, shifted, once a new start meets one. Methods that
 * take a text expect the one the layout was last given, because starts_ belongs to it.
 */
#include "textview/line_layout.h"

#include <algorithm>

namespace tarvisk::textview {

namespace {
constexpr std::size_t kNoLine = static_cast<std::size_t>(-1);
}

std::size_t BreakLength(std::wstring_view text, std::size_t at) {
  if (at >= text.size()) return 0;
  if (text[at] == L'\n') return 1;
  return text[at] == L'\r' && at + 1 < text.size() && text[at + 1] == L'\n' ? 2 : 0;
}

bool IsBlank(wchar_t character) { return character == L' ' || character == L'\t'; }

bool IsWordStart(std::wstring_view text, std::size_t position) {
  if (position == 0 || position >= text.size() || IsBlank(text[position])) return false;
  // In "ab  cd" only position 4 is a word start.
  return IsBlank(text[position - 1]) || text[position - 1] == L'\r';
}

namespace {
bool IsBreakCharacter(wchar_t character) { return character == L'\r' || character == L'\n'; }
bool IsGap(wchar_t character) { return IsBlank(character) || IsBreakCharacter(character); }
}  // namespace

std::size_t PreviousWordStart(std::wstring_view text, std::size_t position) {
  position = std::min(position, text.size());
  while (position > 0 && IsGap(text[position - 1])) --position;
  while (position > 0 && !IsGap(text[position - 1])) --position;
  return position;
}

std::size_t NextWordStart(std::wstring_view text, std::size_t position) {
  while (position < text.size() && !IsGap(text[position])) ++position;
  while (position < text.size() && IsBlank(text[position])) ++position;
  if (position < text.size() && IsBreakCharacter(text[position]) && position + 1 <= text.size()) {
    // A line break is a stop of its own, as the edit control makes it.
    if (position == 0 || !IsBreakCharacter(text[position - 1])) return position;
    while (position < text.size() && IsGap(text[position])) ++position;
  }
  return position;
}

std::pair<std::size_t, std::size_t> WordAround(std::wstring_view text, std::size_t position) {
  position = std::min(position, text.size());
  std::size_t first = position;
  while (first > 0 && !IsBreakCharacter(text[first - 1]) && !IsWordStart(text, first)) --first;
  std::size_t second = position;
  // The first character is stepped over untested, since a position that is itself a word start
  // would end the loop at once. In "ab cd ef" position 3 gives [3, 6), with the blank after the
  // word.
  if (second < text.size() && !IsBreakCharacter(text[second])) ++second;
  while (second < text.size() && !IsBreakCharacter(text[second]) && !IsWordStart(text, second)) ++second;
  return {first, second};
}

void LineLayout::SetMetrics(Metrics metrics) {
  // Advance divides by tabWidth. The known line starts are not touched here; they follow new
  // metrics only after a Rebuild.
  metrics.tabWidth = std::max(metrics.tabWidth, 1);
  metrics_ = std::move(metrics);
}

int LineLayout::CharWidth(wchar_t character) const {
  // A reference into the table, so filling the block below also sets the value returned.
  std::uint16_t& width = metrics_.charWidths[static_cast<std::uint16_t>(character)];
  if (width == Metrics::kUnmeasured) {
    // Rounds down to the block's first unit: 0x0141 gives 0x0100.
    const std::size_t first = static_cast<std::uint16_t>(character) / Metrics::kBlock * Metrics::kBlock;
    std::uint16_t* block = metrics_.charWidths.data() + first;
    if (metrics_.measureBlock) metrics_.measureBlock(static_cast<wchar_t>(first), block, Metrics::kBlock);
    // Entries that stayed unmeasured get the average width, so the block is not asked for again on
    // the next call.
    for (std::size_t i = 0; i < Metrics::kBlock; ++i)
      if (block[i] == Metrics::kUnmeasured) block[i] = static_cast<std::uint16_t>(metrics_.averageCharWidth);
  }
  return width;
}

int LineLayout::Advance(wchar_t character, int x) const {
  // With tabWidth 64 a tab at x 70 reaches the stop at 128 and takes 58 pixels; at a stop it takes
  // a full 64.
  if (character == L'\t') return (x / metrics_.tabWidth + 1) * metrics_.tabWidth - x;
  if (character == L'\r') return 0;  // a lone CR shows nothing and takes no room
  return CharWidth(character);
}

bool LineLayout::Wraps() const {
  return metrics_.wrapWidth > 0 && metrics_.wrapWidth > metrics_.averageCharWidth;
}

// With a wrap width of 40 and characters 10 wide, "ab cde" fails at i 4, where x would become 50;
// the last word start is 3, so the next line starts there. A line takes at least one character
// even if that is too wide, so the layout moves forward.
LineLayout::Scan LineLayout::ScanLine(std::wstring_view text, std::size_t start) const {
  const bool wraps = Wraps();
  int x = 0;
  std::size_t lastWordStart = 0;
  std::size_t i = start;
  for (; i < text.size(); ++i) {
    if (const std::size_t breakLength = BreakLength(text, i)) return Scan{i + breakLength, i + breakLength};
    if (!wraps) continue;
    // Noted before the width test, so a word whose first character does not fit wraps as a whole.
    if (i > start && IsWordStart(text, i)) lastWordStart = i;
    const int advance = Advance(text[i], x);
    if (x + advance > metrics_.wrapWidth) break;
    x += advance;
  }
  // The text ended without a break, so this line is the last. After a final line break one more,
  // empty line is scanned and ends here: "a" and LF gives the starts 0 and 2, for "a" and CR LF 0
  // and 3.
  if (i == text.size()) return Scan{kNoLine, kNoLine};
  // The blanks before a word stay on the line they end; a word longer than the line is cut.
  const std::size_t next = lastWordStart > start ? lastWordStart : std::max(i, start + 1);
  // BreakLength may look one past i, so i + 1 counts as read too.
  return Scan{next, i + 2};
}

template <class Enough>
void LineLayout::LayOutUntil(Enough enough) const {
  while (!complete_ && !enough()) {
    const std::size_t next = ScanLine(text_, starts_.back()).next;
    if (next == kNoLine) complete_ = true;
    else starts_.push_back(static_cast<std::uint32_t>(next));
  }
}

void LineLayout::Rebuild(std::wstring_view text) {
  text_ = text;
  starts_.assign(1, 0);
  complete_ = false;
  // The condition is tested between lines, so a single long line is still scanned to its end.
  LayOutUntil([this] { return starts_.back() >= kEagerUnits; });
}

bool LineLayout::LayOutMore(std::size_t units) const {
  const std::size_t until = starts_.back() + units;
  LayOutUntil([&] { return starts_.back() >= until; });
  return complete_;
}

std::size_t LineLayout::EstimatedLineCount() const {
  if (complete_) return starts_.size();
  // The last known line is still open and does not count. With 11 starts, the last at 1000, and
  // 500 units left, the estimate is 11 + 500 * 10 / 1000 = 16.
  const std::size_t known = starts_.size() - 1;
  // Avoids a division by zero while only the first line is known.
  const std::size_t laidUnits = std::max<std::size_t>(starts_.back(), 1);
  const std::size_t rest = text_.size() - starts_.back();
  return starts_.size() + static_cast<std::size_t>(static_cast<double>(rest) * static_cast<double>(known) /
                                                   static_cast<double>(laidUnits));
}

bool LineLayout::HasLine(std::size_t line) const {
  LayOutUntil([&] { return starts_.size() > line; });
  return starts_.size() > line;
}

std::size_t LineLayout::LineCount() const {
  LayOutUntil([] { return false; });
  return starts_.size();
}

std::size_t LineLayout::LineStart(std::size_t line) const {
  // Called to extend the index; the line must exist, since the access below is unchecked.
  HasLine(line);
  return starts_[line];
}

void LineLayout::Update(std::wstring_view text, std::size_t at, std::size_t removed, std::size_t inserted) {
  // The old text's lines through the change were laid out before it changed (LayOutThrough), so
  // the old starts used here are known ones; past them a lazy layout goes on from the new text.
  text_ = text;
  // Tells later whether an old start that is not found never existed or was just not laid out yet.
  const bool wasComplete = complete_;
  // A line depends on the text up to the first character that did not fit on it, which may lie in
  // the next line: the layout starts at the first line that looked as far as the change.
  std::size_t line = LineOf(at);
  while (line > 0 && ScanLine(text, starts_[line - 1]).lookedUpTo > at) --line;
  const auto delta = static_cast<std::int64_t>(inserted) - static_cast<std::int64_t>(removed);
  // Starts before this lie in the inserted text and cannot match an old one.
  const std::size_t changedEnd = at + inserted;
  std::vector<std::uint32_t> fresh;
  std::size_t resumeAt = starts_.size();  // the first old line that stays, shifted by delta
  for (std::size_t start = starts_[line];;) {
    start = ScanLine(text, start).next;
    if (start == kNoLine) {
      complete_ = true;
      break;
    }
    if (start >= changedEnd) {
      // When 2 units at 10 became 5, delta is 3 and changedEnd 15; a new start at 20 is looked up
      // as 17. If 17 was a line start, the text from there on is unchanged, so the later starts
      // only need shifting.
      const auto old = static_cast<std::int64_t>(start) - delta;
      const auto found = std::lower_bound(starts_.begin() + static_cast<std::ptrdiff_t>(line) + 1, starts_.end(),
                                          static_cast<std::uint32_t>(std::max<std::int64_t>(old, 0)));
      if (found != starts_.end() && static_cast<std::int64_t>(*found) == old) {
        resumeAt = static_cast<std::size_t>(found - starts_.begin());
        break;
      }
      // Past the last known old start there is nothing to meet, and going on would lay out the
      // whole rest for one edit.
      if (!wasComplete && old >= static_cast<std::int64_t>(starts_.back())) {
        fresh.push_back(static_cast<std::uint32_t>(start));  // the rest is laid out when asked
        break;
      }
    }
    fresh.push_back(static_cast<std::uint32_t>(start));
  }
  // Shifted before the erase, because resumeAt is an index into the old arrangement. If no old
  // start was met, resumeAt is the size and every old start after `line` is dropped.
  for (std::size_t i = resumeAt; i < starts_.size(); ++i)
    starts_[i] = static_cast<std::uint32_t>(static_cast<std::int64_t>(starts_[i]) + delta);
  starts_.erase(starts_.begin() + static_cast<std::ptrdiff_t>(line) + 1,
                starts_.begin() + static_cast<std::ptrdiff_t>(resumeAt));
  starts_.insert(starts_.begin() + static_cast<std::ptrdiff_t>(line) + 1, fresh.begin(), fresh.end());
}

void LineLayout::LayOutThrough(std::size_t position) const {
  LayOutUntil([&] { return starts_.back() > position; });
}

std::size_t LineLayout::LineOf(std::size_t position) const {
  LayOutThrough(position);
  const auto after = std::upper_bound(starts_.begin(), starts_.end(), position);
  return static_cast<std::size_t>(after - starts_.begin()) - 1;
}

std::size_t LineLayout::LineEnd(std::wstring_view text, std::size_t line) const {
  if (!HasLine(line + 1)) return text.size();
  std::size_t next = starts_[line + 1];
  if (next > 0 && text[next - 1] == L'\n') {
    --next;
    // The bound keeps the end from falling before the line's start when a CR there belongs to the
    // line before.
    if (next > starts_[line] && text[next - 1] == L'\r') --next;
  }
  return next;
}

int LineLayout::LineWidth(std::wstring_view text, std::size_t line) const {
  return XOf(text, line, LineEnd(text, line));
}

int LineLayout::XOf(std::wstring_view text, std::size_t line, std::size_t position) const {
  const std::size_t end = std::min(position, LineEnd(text, line));
  int x = 0;
  // Summed from the line's start because a tab's width depends on the x it begins at.
  for (std::size_t i = starts_[line]; i < end; ++i) x += Advance(text[i], x);
  return x;
}

std::size_t LineLayout::PositionAt(std::wstring_view text, std::size_t line, int x) const {
  const std::size_t end = LineEnd(text, line);
  int at = 0;
  for (std::size_t i = starts_[line]; i < end; ++i) {
    const int advance = Advance(text[i], at);
    // The left half of a character gives its own position, the right half the next: one 8 wide at
    // 0 takes x up to 3, and 4 goes on. A negative x gives the line's start.
    if (x < at + (advance + 1) / 2) return i;
    at += advance;
  }
  return end;
}

}  // namespace tarvisk::textview

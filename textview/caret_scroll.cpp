#include "textview/caret_scroll.h"

#include <algorithm>

namespace tarvisk::textview {

std::size_t TopLineShowingCaret(const LineLayout& layout, std::size_t top, std::size_t caretLine, std::size_t rows) {
  rows = std::max<std::size_t>(rows, 1);
  if (caretLine < top) top = caretLine;
  else if (caretLine >= top + rows) top = caretLine - rows + 1;
  // Only as far as the view reaches is laid out to know whether rows stay empty.
  if (top > 0 && !layout.HasLine(top + rows - 1)) top = layout.LineCount() - std::min(layout.LineCount(), rows);
  return top;
}

}  // namespace tarvisk::textview

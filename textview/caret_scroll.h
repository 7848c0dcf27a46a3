// Where a view's first visible line goes when the caret is scrolled into view, as the edit control
// scrolls after an edit or a caret move.
#pragma once

#include <cstddef>

#include "textview/line_layout.h"

namespace tarvisk::textview {

// Just far enough to show the caret's line in `rows` rows; and where the text's last line would then
// leave rows empty below it although lines above the view could fill them (a long text replaced by a
// short one), back so far that the last line is the bottom row, or to the top when the text fits.
std::size_t TopLineShowingCaret(const LineLayout& layout, std::size_t top, std::size_t caretLine, std::size_t rows);

}  // namespace tarvisk::textview

// Column titles of a report list view drawn by the program. The header control draws a title into a
// box exactly as wide as the title's text extent, which cuts a glyph that reaches past its advance
// (under Wine, the last letter of "Исправление"); drawn here, a title has its whole column to reach
// into, measured and drawn with the header's own font.
#pragma once

#include <windows.h>

namespace tarvisk::app {

// Makes every column title of `list` (its columns added already) drawn by the program. False when the
// list cannot take it; its titles are then the header's own.
bool DrawColumnTitlesWhole(HWND list);

}  // namespace tarvisk::app

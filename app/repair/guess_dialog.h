// The "Подбор набора" dialog: the ranked repairs of the source text, one to choose.
#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tarvisk::app {

struct GuessRow {
  std::wstring repair;    // the whole chain in words
  std::wstring sureness;  // how sure the guess is, in words
  std::wstring preview;   // the first line of the source so repaired
  std::wstring heading;   // the line above the list while this row is selected: what it says
};

struct GuessChoice {
  std::vector<GuessRow> rows;             // every answer, the best first
  std::vector<std::size_t> worthALook;    // the rows listed at first; "Показать все" lists every one
  std::wstring notice;                    // said after every heading (what the pane itself lost), or empty
  std::size_t selected = 0;               // the row selected when the dialog opens
};

// The list control's id, for reading the dialog from outside (tests).
constexpr int kGuessListId = 1001;
constexpr int kGuessShowAllId = 1002;

// The row chosen (an index into rows) with Enter, OK or a double click; nothing after Escape, Cancel
// or the close box.
std::optional<std::size_t> AskGuessChoice(HWND owner, const GuessChoice& choice);

}  // namespace tarvisk::app

// The "Подбор набора" dialog: the ranked repairs of the source text, one to choose.
#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tarvisk::app {

struct GuessRow {
  std::wstring repair;    // the reading and the table, in words
  std::wstring sureness;  // how sure the guess is, in words
  std::wstring preview;   // the first line of the source so repaired
};

struct GuessChoice {
  std::wstring heading;  // the line above the list: whether the text reads right as it is
  std::vector<GuessRow> rows;
  std::size_t selected = 0;  // the row selected when the dialog opens
};

// The list control's id, for reading the dialog from outside (tests).
constexpr int kGuessListId = 1001;

// The row chosen with Enter, OK or a double click; nothing after Escape, Cancel or the close box.
std::optional<std::size_t> AskGuessChoice(HWND owner, const GuessChoice& choice);

}  // namespace tarvisk::app

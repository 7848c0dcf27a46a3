// A stand-in for the window's grid of cells: remembers what each cell was last shown.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "table/substitution_table.h"

namespace tarvisk::testing {

struct RecordingGrid {
  std::array<std::string, kTableSize> shown;
  std::array<int, kTableSize> writes{};
  int totalWrites = 0;

  CellWriter Writer() {
    return [this](int code, std::string_view text) {
      shown.at(static_cast<std::size_t>(code)) = std::string(text);
      ++writes.at(static_cast<std::size_t>(code));
      ++totalWrites;
    };
  }
};

// Every entry stored through SetTableEntry, so table and grid start in agreement.
inline void FillAll(SubstitutionTable& table, RecordingGrid& grid, const std::string& text) {
  for (int code = 0; code < kTableSize; ++code) SetTableEntry(table, grid.Writer(), code, text);
}

}  // namespace tarvisk::testing

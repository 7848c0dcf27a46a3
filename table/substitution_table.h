// The table of 256 replacement strings, one per byte code, and the one rule that writes an entry and
// its on-screen cell together.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace tarvisk {

constexpr int kTableSize = 256;

struct SubstitutionTable {
  std::array<std::string, kTableSize> entries;  // entry i replaces byte i; any length, empty included
};

// Shows `text` in cell `code` (the window's grid); empty where there is no grid (the converter).
using CellWriter = std::function<void(int code, std::string_view text)>;

// Stores `text` as entry `code` and shows it in cell `code`. Raises no change handling.
void SetTableEntry(SubstitutionTable& table, const CellWriter& cells, int code, std::string text);

}  // namespace tarvisk

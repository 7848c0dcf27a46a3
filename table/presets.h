// Built-in ways of filling the whole table at once.
#pragma once

#include <array>
#include <string_view>

#include "table/substitution_table.h"

namespace tarvisk {

enum class PresetKind {
  Plain = 0,                        // every code to itself
  ControlsToSpaces = 1,             // 1..31 to a space
  ControlsToSpacesKeepTabCrLf = 2,  // 1..31 but 9, 10, 13 to a space
  ControlsRemovedKeepTabCrLf = 3,   // 1..31 but 9, 10, 13 emptied
};

// Latin keyboard letters to phonetic Cyrillic capitals: 256 (from, to) byte pairs, from first.
extern const std::array<unsigned char, 2 * kTableSize> PhoneticPairTable;

// Every kind ends by setting entry 0 to the marker "{0}".
void FillPreset(PresetKind kind, SubstitutionTable& table, const CellWriter& cells);

// Entries 0..min(L,255) from the pattern's characters; entries 0 and 1 both get the first.
void FillFromPattern(std::string_view pattern, SubstitutionTable& table, const CellWriter& cells);

// The phonetic pairs, capitals or lower-cased. Writes the table entry of each pair first and then
// cell k from the current entry k, so that table and grid agree at the end.
void FillFromPairs(bool lowerCase, SubstitutionTable& table, const CellWriter& cells);

}  // namespace tarvisk

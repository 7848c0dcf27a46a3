/*
 * Writes one table entry and passes the stored text to its cell; codes outside 0..255 change
 * neither.
 */
#include "table/substitution_table.h"

#include <utility>

namespace tarvisk {

void SetTableEntry(SubstitutionTable& table, const CellWriter& cells, int code, std::string text) {
  if (code < 0 || code >= kTableSize) return;
  std::string& entry = table.entries[static_cast<std::size_t>(code)];
  entry = std::move(text);
  if (cells) cells(code, entry);
}

}  // namespace tarvisk

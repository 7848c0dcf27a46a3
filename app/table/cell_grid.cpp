// The grid of 256 cells that shows and edits the substitution table.
#include "app/shell/main_window.h"
#include "app/table/table_commands.h"
#include "strings/byte_string.h"

namespace tarvisk::app {

// Keeps one cell per byte code in step with app.table: app.cellWriter carries the program's
// changes to the cells through SetCellText, and OnCellChanged reads a changed cell back before
// refreshing the output.
void CreateCellGrid(App& app) {
  for (int code = 0; code < kTableSize; ++code) {
    const HWND cell = CreateControl(app, CellLayout(code));
    app.cells[static_cast<std::size_t>(code)] = cell;
    // The failed cell stays null in app.cells, which is how CreateCells learns of the failure.
    if (!cell) return;
    SetTooltipText(app, cell, DecimalText(code) + ":" + OneByteString(static_cast<unsigned>(code)));
  }
}

void SetCellText(App& app, int code, std::string_view bytes) {
  const HWND cell = app.cells[static_cast<std::size_t>(code)];
  if (GetControlText(cell) != bytes) SetControlText(app, cell, bytes);
}

void SetTableEntry(App& app, int code, std::string text) {
  tarvisk::SetTableEntry(app.table, app.cellWriter, code, std::move(text));
}

void OnCellChanged(App& app, int cell) {
  // Stored directly, without app.cellWriter, because the cell already holds this text.
  app.table.entries[static_cast<std::size_t>(cell)] = GetControlText(app.cells[static_cast<std::size_t>(cell)]);
  RefreshOutput(app);
}

}  // namespace tarvisk::app

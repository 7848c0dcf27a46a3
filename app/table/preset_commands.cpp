// The menu commands that fill the whole table from a preset, each followed by one refresh.
#include "app/shell/commands.h"
#include "app/table/table_commands.h"
#include "table/presets.h"

namespace tarvisk::app {

namespace {

// False means the command is none of these presets and the table is untouched, so the caller skips
// the refresh.
bool FillTableForCommand(App& app, int command) {
  switch (command) {
    case kPlainSetCommand: FillPreset(PresetKind::Plain, app.table, app.cellWriter); return true;
    case kControlsToSpacesCommand: FillPreset(PresetKind::ControlsToSpaces, app.table, app.cellWriter); return true;
    case kControlsToSpacesKeepCommand:
      FillPreset(PresetKind::ControlsToSpacesKeepTabCrLf, app.table, app.cellWriter);
      return true;
    case kControlsRemovedKeepCommand:
      FillPreset(PresetKind::ControlsRemovedKeepTabCrLf, app.table, app.cellWriter);
      return true;
    // The pattern is read from its field when the command runs, as Windows-1251 bytes.
    case kSubstitutionCommand:
      FillFromPattern(GetControlText(app.patternField), app.table, app.cellWriter);
      return true;
    // Only the flag separates the two pair commands: false for upper, true for lower.
    case kPairsUpperCommand: FillFromPairs(false, app.table, app.cellWriter); return true;
    case kPairsLowerCommand: FillFromPairs(true, app.table, app.cellWriter); return true;
    default: return false;
  }
}

}  // namespace

void RunPresetCommand(App& app, int command) {
  // Refreshing after the whole fill decodes the source at most once, not per cell; if entries,
  // source, width and output are all unchanged, RefreshOutput returns early.
  if (FillTableForCommand(app, command)) RefreshOutput(app);
}

}  // namespace tarvisk::app

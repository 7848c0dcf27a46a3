// Building the table from the --table arguments, in order, on top of the Plain preset.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "cli/failure.h"
#include "cli/options.h"
#include "table/substitution_table.h"

namespace tarvisk::cli {

// The table as the window has it at start-up, with every step applied in turn; the first step that
// cannot be applied gives the failure instead. `utf8` says the pattern text is UTF-8.
std::optional<SubstitutionTable> BuildTable(const std::vector<TableStep>& steps, bool utf8,
                                            Failure& failure);

struct PresetName {
  std::string_view name;         // as --table takes it
  std::string_view description;  // Windows-1251
};

// The presets --table takes by name, in the window's order.
std::vector<PresetName> PresetNames();

// True when the step is read from a .charset file rather than being a table name or a pattern.
bool ReadsCharsetFile(const TableStep& step);

}  // namespace tarvisk::cli

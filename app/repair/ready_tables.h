// The ready tables beside the program, as the repair commands use them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/shell/app.h"

namespace tarvisk::app {

// True (and says so) when no table was found because the folder itself is missing.
bool ReportMissingTablesFolder(App& app);
// The file's bytes, or nothing when it cannot be read now.
std::optional<std::string> ReadReadyTable(const ReadyTable& table);
// One message naming every table that could not be read; none for an empty list.
void ReportUnreadableTables(App& app, const std::vector<const ReadyTable*>& tables);
// Loads a .charset file's lines into the table and the cells, as "Открыть набор..." does.
void ApplyTableFile(App& app, std::string_view bytes);

}  // namespace tarvisk::app

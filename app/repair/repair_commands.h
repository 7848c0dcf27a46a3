// The "Исправить" menu: the guess, the ready tables, and texts opened and saved as they are or in UTF-8.
#pragma once

#include "app/shell/app.h"

namespace tarvisk::app {

enum class TextEncoding { Cp1251, Utf8 };
void GuessTable(App& app);
void OpenTextFile(App& app, TextEncoding encoding);
// The same for a chosen file when it is big enough to be read on a thread of its own; false when not.
bool OpenTextInBackground(App& app, const std::filesystem::path& chosen, TextEncoding encoding);
void SourceFromUtf8(App& app);
void SaveResult(App& app, TextEncoding encoding);
void ResultToSource(App& app);
void LoadReadyTable(App& app, int index);
// Fills app.readyTables from the tables folder: the tables its index names, in its order, then any
// other .charset file there. Nothing when the folder is missing; its commands say so when used.
void FindReadyTables(App& app);

}  // namespace tarvisk::app

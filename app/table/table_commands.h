// The table commands: the cells, the presets, charset files, splitting and capitalising the source,
// and loading a file into the source pane (from the command line or a drop), with the refresh of the
// output pane that follows each.
#pragma once

#include <windows.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "app/shell/app.h"

namespace tarvisk::app {

void RefreshOutput(App& app);

// The cells: the grid of 256, an entry set from the program, a cell the user changed, and the colours
// of a cell for WM_CTLCOLOREDIT (false for a control in default colours).
void CreateCellGrid(App& app);
void SetTableEntry(App& app, int code, std::string text);
void OnCellChanged(App& app, int cell);
bool ColourCell(const App& app, HWND control, HDC dc, LRESULT& brush);

// The caret's cell, highlighted twice a second, and the source pane's block caret.
void HighlightCaretCharacter(App& app);
void RecreateSourceCaret(App& app);
// A cell or the pattern field that the user types into while the source pane's events hold the
// thread's caret gets a caret of its own again.
void GiveFocusedFieldItsCaret(App& app, int control);

void RunPresetCommand(App& app, int command);
void SaveCharsetFile(App& app);
void OpenCharsetFile(App& app);
// The window's one safe save: `bytes` written beside `name` and swapped in whole; a failure is shown.
// True when the file was saved.
bool SaveBytes(App& app, const std::filesystem::path& name, std::string_view bytes);

void SplitIntoLines(App& app);
void CapitalizeAfterPeriod(App& app);
void CapitalizeAfterSpace(App& app);

void LoadSourceFile(App& app, const std::filesystem::path& path);
void LoadStartupFiles(App& app, std::wstring_view commandLine);
// The main window as a drop target for file lists (start-up step 5), and its removal at shut-down.
void RegisterFileDrop(App& app);
void RevokeFileDrop(App& app);

}  // namespace tarvisk::app

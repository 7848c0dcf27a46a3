// The table commands: the cells, the presets, charset files, splitting and capitalising the source,
// and loading a file into the source pane (from the command line or a drop), with the refresh of the
// output pane that follows each.
#pragma once

#include <windows.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "app/shell/app.h"
#include "app/shell/file_io.h"

namespace tarvisk::app {

void RefreshOutput(App& app);

// The cells: the grid of 256, an entry set from the program, a cell the user changed, and the colours
// of a cell for WM_CTLCOLOREDIT (false for a control in default colours).
void CreateCellGrid(App& app);
void SetTableEntry(App& app, int code, std::string text);
// Shows `bytes` in cell `code` as the program (no event); a cell that already shows them is left as
// it is, so a preset repaints only the cells it changes.
void SetCellText(App& app, int code, std::string_view bytes);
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

// Loads a file into the source pane and refreshes the output. A big file (App::backgroundLoadBytes) is
// read and converted on a thread of its own; its texts arrive with the window message below.
void LoadSourceFile(App& app, const std::filesystem::path& path);
// How a load on a thread of its own makes its text, and what the window does when it ends.
struct BackgroundText {
  // On the loading thread: turns the file's bytes into the source text's bytes, in place.
  std::function<void(std::string& bytes)> makeSource;
  // Instead of makeSource, for a text of characters no byte stands for: turns the file's bytes into
  // the pane's text (and may free them); the bytes the table sees are then made from that text.
  std::function<std::wstring(std::string& bytes)> makeSourceWide;
  // On the window's thread: a file that could not be read, or a text too big for memory (OutOfMemory).
  std::function<void(App& app, ReadStatus status)> reportFailure;
  // On the window's thread, once both panes show the new texts.
  std::function<void(App& app)> afterShown;
};
// Starts reading `path` on a thread of its own when it is big enough (App::backgroundLoadBytes);
// false when it is not, or no thread could be started, so that the caller loads it itself.
bool LoadInBackground(App& app, const std::filesystem::path& path, BackgroundText how);
// Posted to the main window when a load on a thread of its own has ended: puts its texts into the
// panes, or shows why it failed; nothing when a newer text has been put there meanwhile.
constexpr UINT kSourceLoadedMessage = WM_APP + 0x100;
void FinishSourceLoad(App& app);
// Whether a load on a thread of its own has not reached the panes yet.
bool SourceLoadPending(const App& app);
// Puts an output decoded from `source` at `width` with the table as it is into the output pane,
// keeping the pane's top line, and remembers what it was made from, as RefreshOutput does.
void ShowDecodedOutput(App& app, std::wstring output, int width, std::string source);
void LoadStartupFiles(App& app, std::wstring_view commandLine);
// The main window as a drop target for file lists (start-up step 5), and its removal at shut-down.
void RegisterFileDrop(App& app);
void RevokeFileDrop(App& app);

}  // namespace tarvisk::app

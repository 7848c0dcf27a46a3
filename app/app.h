// The program's whole state and the operations the event loop runs. One App lives from start-up to
// shut-down; tests create one, drive its real window with real messages, and shut it down again.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <array>
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>

#include "table/substitution_table.h"

namespace tarvisk::app {

// Control numbers: also the controls' window identifiers.
constexpr int kSourcePaneId = 256;
constexpr int kOutputPaneId = 257;
constexpr int kPatternFieldId = 300;
constexpr int kWidthSliderId = 301;
constexpr int kNoControl = -1;

enum class EventKind { Command, Control, Drop, Close, Timer, Message };

struct Event {
  EventKind kind = EventKind::Message;
  int number = 0;     // command number, control number, or window message number
  int code = 0;       // notification code of a control event
  std::wstring paths; // dropped paths, joined by L'\n', for a drop event
  bool operator==(const Event&) const = default;
};

struct App {
  HINSTANCE instance = nullptr;
  HWND window = nullptr;
  HWND sourcePane = nullptr;
  HWND outputPane = nullptr;
  HWND widthSlider = nullptr;
  HWND patternField = nullptr;
  HWND tooltip = nullptr;
  std::array<HWND, kTableSize> cells{};
  HFONT paneFont = nullptr;
  HMENU menuBar = nullptr;
  HACCEL accelerators = nullptr;
  IDropTarget* dropTarget = nullptr;

  SubstitutionTable table;
  std::deque<Event> events;   // the program's FIFO event queue
  int programTextDepth = 0;   // > 0 while the program sets a control's text: notifications dropped
  bool quit = false;
  int sliderWidth = 0;
};

// The one pair of helpers at the Windows-1251 boundary.
std::wstring ToWide(std::string_view bytes);
std::string ToBytes(std::wstring_view wide);

// A control's whole text as bytes, and setting it from the program (raises no event).
std::string GetControlText(HWND control);
void SetControlText(App& app, HWND control, std::string_view bytes);

// Queues an event unless it equals the last one still waiting, and unless the program is setting a
// control's text.
void QueueEvent(App& app, Event event);

// Start-up steps 1..15. `commandLine` is the whole command line (program name first), as
// GetCommandLineW gives it. Returns false when the window cannot be made (a message was shown).
bool StartUp(App& app, HINSTANCE instance, std::wstring_view commandLine);
// The event loop, until Exit, the close box or Escape.
void RunEventLoop(App& app);
// For tests: handles every message and event that is waiting, then returns without blocking.
void ProcessPending(App& app);
void ShutDown(App& app);

// Operations, one per command or event.
void RefreshOutput(App& app);
void SetTableEntry(App& app, int code, std::string text);
void OnCellChanged(App& app, int cell);
void SaveCharsetFile(App& app);
void OpenCharsetFile(App& app);
void LoadSourceFile(App& app, const std::filesystem::path& path);
void LoadStartupFiles(App& app, std::wstring_view commandLine);
void SplitIntoLines(App& app);
void CapitalizeAfterPeriod(App& app);
void CapitalizeAfterSpace(App& app);
void HighlightCaretCharacter(App& app);
void RecreateSourceCaret(App& app);

// The main window as a drop target for file lists (start-up step 5), and its removal at shut-down.
void RegisterFileDrop(App& app);
void RevokeFileDrop(App& app);

// A modal message box with an OK button; caption and text are Windows-1251 bytes.
void ShowMessage(HWND owner, std::string_view caption, std::string_view text);

// The control number of the focused window, or kNoControl.
int FocusedControlNumber(const App& app);

}  // namespace tarvisk::app

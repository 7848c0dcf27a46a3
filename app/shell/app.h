// The program's whole state and the shell's own operations: start-up, the event queue and loop, the
// text boundary, focus and tooltips. One App lives from start-up to shut-down; tests create one, drive
// its real window with real messages, and shut it down again. The commands live in their rooms
// (app/table/, app/repair/), each with a header of its own.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <ole2.h>

#include <array>
#include <deque>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/shell/dpi.h"
#include "app/shell/menu.h"
#include "table/substitution_table.h"

namespace tarvisk::app {

// Control numbers: also the controls' window identifiers.
constexpr int kSourcePaneId = 256;
constexpr int kOutputPaneId = 257;
constexpr int kPatternFieldId = 300;
constexpr int kWidthSliderId = 301;
constexpr int kNoControl = -1;

// Codes of the focus events that every edit control raises before it handles WM_SETFOCUS and
// WM_KILLFOCUS. They lie above 16 bits, so no notification code (a WORD) can equal them.
constexpr int kFocusGainedCode = 0x10000 | WM_SETFOCUS;
constexpr int kFocusLostCode = 0x10000 | WM_KILLFOCUS;

// Timer 1 of the main window: the caret highlight.
constexpr UINT_PTR kHighlightTimerId = 1;
constexpr UINT kHighlightPeriodMs = 500;

enum class EventKind { Command, Control, Drop, Close, Timer, Message };

struct Event {
  EventKind kind = EventKind::Message;
  int number = 0;     // command number, control number, or window message number
  int code = 0;       // notification code of a control event
  std::wstring paths; // dropped paths, joined by L'\n', for a drop event
  bool operator==(const Event&) const = default;
};

// A ready table found beside the program: its name in the menu (Windows-1251) and its file.
struct ReadyTable {
  std::string title;
  std::filesystem::path file;
};

// What the output pane was last set to, and from what: a refresh from the same table, width and source
// text would change nothing.
struct OutputMemo {
  bool valid = false;
  SubstitutionTable table;
  int width = 0;
  LRESULT sourceRevision = 0;
  std::string source;          // the source pane's text at that revision, as bytes
  LRESULT outputRevision = 0;  // the output pane's, right after the program set it
};

// The loads that run on threads of their own (app/table/source_loading.cpp).
struct SourceLoads;

// Files of this size and more are read and converted on a thread of their own, so that the window
// goes on answering; smaller ones take less time than one message should (about 30 ms a megabyte).
constexpr std::uint64_t kBackgroundLoadBytes = std::uint64_t{1} << 20;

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
  // The default GUI font at the window's DPI, made when that is not the system's; null while the stock
  // font is the one (always at the system's DPI).
  HFONT guiFont = nullptr;
  HFONT tooltipFont = nullptr;  // the same for the tooltips' status font
  int dpi = kLayoutDpi;  // the window's: its layout's pixels are scaled by dpi / 96
  HMENU menuBar = nullptr;
  HACCEL accelerators = nullptr;
  IDropTarget* dropTarget = nullptr;
  HBITMAP floppyBitmap = nullptr;  // image 0 of the menu; null when it could not be decoded
  HFONT menuFont = nullptr;        // the system's menu font, for the owner-drawn entries
  bool oleStarted = false;

  std::vector<HWND> tabOrder;      // the controls in creation order: the order Tab moves through
  HWND focusBeforeDeactivation = nullptr;
  int highlightedCell = kNoControl;  // the one cell in highlight colours, or kNoControl
  std::wstring sourceBuffer;       // reused for reading the panes' texts
  std::wstring outputBuffer;

  // Where the ready tables are looked for: the folder "charsets" beside the program, unless set
  // before start-up (tests).
  std::filesystem::path tablesFolder;
  std::vector<ReadyTable> readyTables;       // found at start-up, in the order of their menu
  std::vector<MenuEntry> readyTableEntries;  // their menu items; the drawn entries point here
  std::filesystem::path lastTextFolder;      // of the last text opened; the text dialogs start there

  SubstitutionTable table;
  CellWriter cellWriter;      // shows a text in a cell, as the program (no event)
  std::deque<Event> events;   // the program's FIFO event queue
  int programTextDepth = 0;   // > 0 while the program sets a control's text: notifications dropped
  bool quit = false;
  int sliderWidth = 0;
  OutputMemo lastOutput;

  std::shared_ptr<SourceLoads> sourceLoads;  // made at the first load that needs a thread
  std::uint64_t backgroundLoadBytes = kBackgroundLoadBytes;
  unsigned sourceTextSets = 0;  // how often the program has set the source pane's text: a load that
                                // began before the last time is out of date when it ends
};

// The one pair of helpers at the Windows-1251 boundary. A character Windows-1251 lacks becomes one
// '?' in bytes.
std::wstring ToWide(std::string_view bytes);
std::string ToBytes(std::wstring_view wide);
// The source decoded and wrapped as DecodeAndWrap makes it, in UTF-16; made a piece at a time, so
// the bytes of the whole output are never held beside it.
std::wstring DecodeToWide(std::string_view source, const SubstitutionTable& table, int width);

// The same, also counting the characters Windows-1251 has no code for (each became one '?').
std::string ToBytesCountingLost(std::wstring_view wide, std::size_t& lost);

// The text's characters in UTF-8, every one of them (the platform's own conversion).
std::string ToUtf8(std::wstring_view wide);

// A control's whole text as bytes, and setting it from the program (raises no event).
std::string GetControlText(HWND control);
void SetControlText(App& app, HWND control, std::string_view bytes);
void SetControlWideText(App& app, HWND control, std::wstring wide);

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

// Forgets an Escape press that a menu, dialog or message box of the program has consumed, so that the
// loop's Escape test does not see it: called when such a modal loop returns.
void ForgetEscapePress();

// A modal message box with an OK button; caption and text are Windows-1251 bytes.
void ShowMessage(HWND owner, std::string_view caption, std::string_view text);

// The control number of the focused window, or kNoControl.
int FocusedControlNumber(const App& app);
// The window of a control number, or null.
HWND ControlWindow(const App& app, int number);

// Moves the focus to the next or previous control of the tab order, wrapping around.
enum class FocusStep { Next, Previous };
void MoveFocus(App& app, FocusStep step);

// One turn of the loop for an event already taken: Escape test, cell change check, dispatch.
void HandleEvent(App& app, const Event& event);

// The slider handler and the Edit commands.
void OnWidthSliderMoved(App& app);
void SendToFocusedControl(App& app, UINT message, WPARAM wParam, LPARAM lParam);

// Gives `control` the tooltip `text` (Windows-1251), replacing an earlier one.
void SetTooltipText(App& app, HWND control, std::string_view text);
// Reads a window's whole text into `into`, reusing its storage.
void ReadWindowText(HWND window, std::wstring& into);

// The window procedure placed in front of both panes' own: mirrors scroll-bar scrolling.
LRESULT CALLBACK PaneScrollProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Main-window pieces the window procedure calls.
void CreateFocusAccelerators(App& app);
bool BuildMenuBar(App& app);
void DestroyMenuResources(App& app);
// The menu font and the owner-drawn entries' sizes at the window's (new) DPI.
void ScaleMenuToDpi(App& app);
void MeasureMenuEntry(App& app, MEASUREITEMSTRUCT& measure);
void DrawMenuEntry(App& app, const DRAWITEMSTRUCT& draw);
// The App a main window belongs to (attached when the window is created).
App* AppOfWindow(HWND window);

}  // namespace tarvisk::app

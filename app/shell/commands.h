// The menu's command numbers, and the two focus commands that only the accelerator table uses.
#pragma once

namespace tarvisk::app {

enum Command : int {
  kSaveSetCommand = 0,
  kOpenSetCommand = 1,
  kExitCommand = 2,
  kSubstitutionCommand = 3,
  kPlainSetCommand = 4,
  kControlsToSpacesCommand = 5,
  kControlsToSpacesKeepCommand = 6,
  kPairsUpperCommand = 7,
  kPairsLowerCommand = 8,
  kSplitCommand = 9,
  kControlsRemovedKeepCommand = 10,
  kCapitalizeAfterPeriodCommand = 11,
  kCapitalizeAfterSpaceCommand = 12,
  kPasteCommand = 13,
  kCutCommand = 14,
  kCopyCommand = 15,
  kSelectAllCommand = 16,
  kCommandCount = 17,
};
static_assert(kSelectAllCommand + 1 == kCommandCount, "commands are numbered 0..16 without gaps");

// The "Исправить" menu: numbers of their own, well apart from the program's first 17.
enum RepairCommand : int {
  kGuessTableCommand = 100,
  kOpenTextCommand = 101,
  kOpenTextUtf8Command = 102,
  kSourceFromUtf8Command = 103,
  kSaveResultCommand = 104,
  kSaveResultUtf8Command = 105,
  kResultToSourceCommand = 106,
  kFirstReadyTableCommand = 110,  // the ready tables, one number each, in the order of their menu
};
constexpr int kMaxReadyTables = 400;
constexpr int kEndReadyTableCommands = kFirstReadyTableCommand + kMaxReadyTables;
static_assert(static_cast<int>(kCommandCount) <= static_cast<int>(kGuessTableCommand),
              "repair commands must not collide with the menu's first ones");

// Tab and Shift+Tab: handled inside the window procedure, never queued. Far above the menu's numbers.
constexpr int kFocusNextCommand = 0x7F00;
constexpr int kFocusPreviousCommand = 0x7F01;
static_assert(kFocusNextCommand >= kEndReadyTableCommands && kFocusPreviousCommand < 0x10000,
              "focus commands must not collide with menu commands and must fit a WORD");

}  // namespace tarvisk::app

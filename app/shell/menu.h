// The menu bar as data, and the look of its owner-drawn entries.
#pragma once

#include <windows.h>

#include <span>
#include <string_view>

#include "app/shell/commands.h"
#include "app/shell/ui_text.h"

namespace tarvisk::app {

// ReadyTables: the sub-menu whose items are the ready tables found beside the program at start-up.
// BarTitle: a title on the menu bar that the program draws itself.
enum class MenuEntryKind { Item, ImageItem, Separator, SubMenu, ReadyTables, BarTitle };

struct MenuEntry {
  MenuEntryKind kind;
  std::string_view text;  // Windows-1251; a tab separates the shortcut reminder
  int command = -1;
  std::span<const MenuEntry> subMenu = {};
};

struct MenuTitle {
  std::string_view text;
  std::span<const MenuEntry> entries;
};

constexpr MenuEntry kSeparator{MenuEntryKind::Separator, {}};

inline constexpr MenuEntry kCapsLockEntries[] = {
    {MenuEntryKind::Item, text::kMenuAfterPeriod, kCapitalizeAfterPeriodCommand},
    {MenuEntryKind::Item, text::kMenuAfterSpace, kCapitalizeAfterSpaceCommand},
};

inline constexpr MenuEntry kFileEntries[] = {
    {MenuEntryKind::Item, text::kMenuOpenSet, kOpenSetCommand},
    kSeparator,
    {MenuEntryKind::ImageItem, text::kMenuSaveSet, kSaveSetCommand},
    kSeparator,
    {MenuEntryKind::Item, text::kMenuExit, kExitCommand},
};

inline constexpr MenuEntry kEditEntries[] = {
    {MenuEntryKind::Item, text::kMenuCut, kCutCommand},
    {MenuEntryKind::Item, text::kMenuCopy, kCopyCommand},
    kSeparator,
    {MenuEntryKind::Item, text::kMenuPaste, kPasteCommand},
    kSeparator,
    {MenuEntryKind::Item, text::kMenuSelectAll, kSelectAllCommand},
    kSeparator,
};

inline constexpr MenuEntry kTextEntries[] = {
    {MenuEntryKind::Item, text::kMenuPlainSet, kPlainSetCommand},
    kSeparator,
    {MenuEntryKind::Item, text::kMenuSubstitution, kSubstitutionCommand},
    kSeparator,
    {MenuEntryKind::Item, text::kMenuRemoveControls, kControlsToSpacesCommand},
    {MenuEntryKind::Item, text::kMenuControlsToSpaces, kControlsToSpacesKeepCommand},
    {MenuEntryKind::Item, text::kMenuRemoveControlsKeep, kControlsRemovedKeepCommand},
    kSeparator,
    {MenuEntryKind::Item, text::kMenuPairsLower, kPairsLowerCommand},
    {MenuEntryKind::Item, text::kMenuPairsUpper, kPairsUpperCommand},
    kSeparator,
    {MenuEntryKind::Item, text::kMenuSplit, kSplitCommand},
    {MenuEntryKind::SubMenu, text::kMenuCapsLock, -1, kCapsLockEntries},
};

inline constexpr MenuTitle kMenuBar[] = {
    {text::kMenuFile, kFileEntries},
    {text::kMenuEdit, kEditEntries},
    {text::kMenuText, kTextEntries},
};

inline constexpr MenuEntry kRepairEntries[] = {
    {MenuEntryKind::Item, text::kMenuGuess, kGuessTableCommand},
    {MenuEntryKind::ReadyTables, text::kMenuReadyTables},
    kSeparator,
    {MenuEntryKind::Item, text::kMenuOpenText, kOpenTextCommand},
    {MenuEntryKind::Item, text::kMenuOpenTextUtf8, kOpenTextUtf8Command},
    {MenuEntryKind::Item, text::kMenuSourceFromUtf8, kSourceFromUtf8Command},
    kSeparator,
    {MenuEntryKind::Item, text::kMenuSaveResult, kSaveResultCommand},
    {MenuEntryKind::Item, text::kMenuSaveResultUtf8, kSaveResultUtf8Command},
    kSeparator,
    {MenuEntryKind::Item, text::kMenuResultToSource, kResultToSourceCommand},
};
// After the program's three menus.
inline constexpr MenuTitle kRepairMenu{text::kMenuRepair, kRepairEntries};
// Its title is drawn by the program, measured with the font it is drawn in and room left for every
// glyph: the system's own bar items cut the last letter of "Исправить" where a glyph reaches past its
// advance (as under Wine). The program's three titles stay ordinary text.
inline constexpr MenuEntry kRepairTitle{MenuEntryKind::BarTitle, text::kMenuRepair};

constexpr int CountCommand(std::span<const MenuEntry> entries, int command) {
  int count = 0;
  for (const MenuEntry& entry : entries) {
    if (entry.command == command) ++count;
    count += CountCommand(entry.subMenu, command);
  }
  return count;
}

constexpr bool EveryCommandOnce() {
  for (int command = 0; command < kCommandCount; ++command) {
    int count = 0;
    for (const MenuTitle& title : kMenuBar) count += CountCommand(title.entries, command);
    if (count != 1) return false;
  }
  return true;
}
static_assert(EveryCommandOnce(), "every command number 0..16 is carried by exactly one menu item");

// Ctrl+A, the one real shortcut among the reminders of the Edit menu; F2 for the guess.
constexpr WORD kSelectAllKey = 0x41;
constexpr WORD kGuessKey = VK_F2;

}  // namespace tarvisk::app

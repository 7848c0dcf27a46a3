// Building the menu bar and the accelerators, and drawing the owner-drawn menu entries.
#include "app/shell/menu.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "app/repair/repair_commands.h"
#include "app/shell/app.h"
#include "app/shell/floppy_bitmap.h"

namespace tarvisk::app {

namespace {

constexpr int kImageBox = 16;
constexpr int kMargin = 4;
constexpr int kShortcutGap = 24;
constexpr int kSeparatorHeight = 7;
constexpr int kSubMenuArrowRoom = 16;

constexpr ACCEL kFocusAccelerators[] = {
    {FVIRTKEY | FNOINVERT, VK_TAB, kFocusNextCommand},
    {FVIRTKEY | FNOINVERT | FSHIFT, VK_TAB, kFocusPreviousCommand},
};
constexpr ACCEL kAllAccelerators[] = {
    kFocusAccelerators[0],
    kFocusAccelerators[1],
    {FVIRTKEY | FNOINVERT | FCONTROL, kSelectAllKey, kSelectAllCommand},
    {FVIRTKEY | FNOINVERT, kGuessKey, kGuessTableCommand},
};

// What one entry shows; the painting below knows nothing of menus.
struct MenuEntryLook {
  bool separator = false;
  bool image = false;
  bool selected = false;
  bool grayed = false;
  std::wstring label;
  std::wstring shortcut;
};

MenuEntryLook LookOf(const MenuEntry& entry, bool selected) {
  MenuEntryLook look;
  look.separator = entry.kind == MenuEntryKind::Separator;
  look.image = entry.kind == MenuEntryKind::ImageItem;
  look.selected = selected;
  const std::wstring text = ToWide(entry.text);
  const std::size_t tab = text.find(L'\t');
  look.label = text.substr(0, tab);
  if (tab != std::wstring::npos) look.shortcut = text.substr(tab + 1);
  return look;
}

HBITMAP DecodeFloppyBitmap() {
  const auto& file = kFloppyBitmapFile;
  if (file[0] != 'B' || file[1] != 'M') return nullptr;
  BITMAPINFO info{};
  std::memcpy(&info.bmiHeader, file.data() + sizeof(BITMAPFILEHEADER), sizeof(BITMAPINFOHEADER));
  void* bits = nullptr;
  const HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap || !bits) return bitmap;
  std::memcpy(bits, file.data() + kFloppyPixelOffset, file.size() - kFloppyPixelOffset);
  return bitmap;
}

HFONT CreateMenuFont() {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return nullptr;
  return CreateFontIndirectW(&metrics.lfMenuFont);
}

bool AppendEntries(App& app, HMENU menu, std::span<const MenuEntry> entries);

// Without a ready table the sub-menu says so in one grayed entry that carries no command.
constexpr MenuEntry kNoReadyTablesEntry{MenuEntryKind::Item, text::kMenuNoReadyTables};

bool AppendNoReadyTablesEntry(HMENU menu) {
  std::wstring text = ToWide(kNoReadyTablesEntry.text);
  MENUITEMINFOW item{};
  item.cbSize = sizeof item;
  item.fMask = MIIM_FTYPE | MIIM_DATA | MIIM_STRING | MIIM_STATE;
  item.fType = MFT_OWNERDRAW;
  item.fState = MFS_GRAYED;
  item.dwItemData = reinterpret_cast<ULONG_PTR>(&kNoReadyTablesEntry);
  item.dwTypeData = text.data();
  return InsertMenuItemW(menu, 0, TRUE, &item) != 0;
}

bool AppendReadyTables(App& app, HMENU menu) {
  if (app.readyTableEntries.empty()) return AppendNoReadyTablesEntry(menu);
  return AppendEntries(app, menu, app.readyTableEntries);
}

bool AppendEntry(App& app, HMENU menu, const MenuEntry& entry) {
  std::wstring text = ToWide(entry.text);
  MENUITEMINFOW item{};
  item.cbSize = sizeof item;
  item.fMask = MIIM_FTYPE | MIIM_DATA;
  item.fType = MFT_OWNERDRAW;
  item.dwItemData = reinterpret_cast<ULONG_PTR>(&entry);
  if (entry.kind == MenuEntryKind::Separator) {
    item.fType |= MFT_SEPARATOR;
  } else {
    // The text is kept beside the drawing so that the menu can still be read out (and tested).
    item.fMask |= MIIM_STRING;
    item.dwTypeData = text.data();
  }
  if (entry.kind == MenuEntryKind::SubMenu || entry.kind == MenuEntryKind::ReadyTables) {
    const HMENU subMenu = CreatePopupMenu();
    if (!subMenu) return false;
    item.fMask |= MIIM_SUBMENU;
    item.hSubMenu = subMenu;
  } else if (entry.command >= 0) {
    item.fMask |= MIIM_ID;
    item.wID = static_cast<UINT>(entry.command);
  }
  const bool inserted = InsertMenuItemW(menu, static_cast<UINT>(GetMenuItemCount(menu)), TRUE, &item) != 0;
  // A sub-menu belongs to its parent only once inserted; one left over would never be freed.
  if (!inserted && item.hSubMenu) DestroyMenu(item.hSubMenu);
  if (!inserted || !item.hSubMenu) return inserted;
  if (entry.kind == MenuEntryKind::ReadyTables) return AppendReadyTables(app, item.hSubMenu);
  return AppendEntries(app, item.hSubMenu, entry.subMenu);
}

bool AppendEntries(App& app, HMENU menu, std::span<const MenuEntry> entries) {
  for (const MenuEntry& entry : entries)
    if (!AppendEntry(app, menu, entry)) return false;
  return true;
}

bool AppendMenu(App& app, HMENU bar, const MenuTitle& title) {
  const HMENU popup = CreatePopupMenu();
  if (!popup) return false;
  AppendEntries(app, popup, title.entries);
  const std::wstring text = ToWide(title.text);
  if (!AppendMenuW(bar, MF_STRING | MF_POPUP, reinterpret_cast<UINT_PTR>(popup), text.c_str())) {
    DestroyMenu(popup);  // not the bar's, so not destroyed with it
    return false;
  }
  return true;
}

void AppendMenus(App& app, HMENU bar) {
  for (const MenuTitle& title : kMenuBar)
    if (!AppendMenu(app, bar, title)) return;
  AppendMenu(app, bar, kRepairMenu);
}

// One item per ready table, numbered from kFirstReadyTableCommand in the order they were found.
void MakeReadyTableEntries(App& app) {
  app.readyTableEntries.clear();
  const std::size_t count = std::min<std::size_t>(app.readyTables.size(), kMaxReadyTables);
  for (std::size_t index = 0; index < count; ++index) {
    app.readyTableEntries.push_back(MenuEntry{MenuEntryKind::Item, app.readyTables[index].title,
                                              kFirstReadyTableCommand + static_cast<int>(index)});
  }
}

void ReplaceAccelerators(App& app, const ACCEL* entries, int count) {
  const HACCEL replacement = CreateAcceleratorTableW(const_cast<ACCEL*>(entries), count);
  if (!replacement) return;
  if (app.accelerators) DestroyAcceleratorTable(app.accelerators);
  app.accelerators = replacement;
}

SIZE TextSize(HDC dc, const std::wstring& text) {
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  return size;
}

void PaintImage(HDC dc, HBITMAP image, int left, int top) {
  const HDC imageDc = CreateCompatibleDC(dc);
  if (!imageDc) return;
  const HGDIOBJ previous = SelectObject(imageDc, image);
  BitBlt(dc, left, top, kFloppySide, kFloppySide, imageDc, 0, 0, SRCCOPY);  // opaque: no transparent colour
  SelectObject(imageDc, previous);
  DeleteDC(imageDc);
}

void PaintMenuEntry(HDC dc, RECT area, const MenuEntryLook& look, HBITMAP image, HFONT font) {
  if (look.separator) {
    FillRect(dc, &area, GetSysColorBrush(COLOR_MENU));
    const int middle = (area.top + area.bottom) / 2;
    RECT line{area.left + 1, middle, area.right - 1, middle + 1};
    FillRect(dc, &line, GetSysColorBrush(COLOR_BTNSHADOW));
    return;
  }
  FillRect(dc, &area, GetSysColorBrush(look.selected ? COLOR_HIGHLIGHT : COLOR_MENU));
  const HGDIOBJ previousFont = font ? SelectObject(dc, font) : nullptr;
  const int textColour = look.grayed ? COLOR_GRAYTEXT : look.selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT;
  SetTextColor(dc, GetSysColor(textColour));
  SetBkMode(dc, TRANSPARENT);
  if (look.image && image)
    PaintImage(dc, image, area.left + kMargin, area.top + (area.bottom - area.top - kImageBox) / 2);
  constexpr UINT kOneLine = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
  RECT labelArea = area;
  labelArea.left += kMargin + kImageBox + 2 * kMargin;
  DrawTextW(dc, look.label.c_str(), -1, &labelArea, kOneLine | DT_LEFT);
  RECT shortcutArea = area;
  shortcutArea.right -= kSubMenuArrowRoom;
  if (!look.shortcut.empty()) DrawTextW(dc, look.shortcut.c_str(), -1, &shortcutArea, kOneLine | DT_RIGHT);
  if (previousFont) SelectObject(dc, previousFont);
}

const MenuEntry* EntryOf(ULONG_PTR itemData) { return reinterpret_cast<const MenuEntry*>(itemData); }

}  // namespace

void CreateFocusAccelerators(App& app) {
  ReplaceAccelerators(app, kFocusAccelerators, static_cast<int>(std::size(kFocusAccelerators)));
}

bool BuildMenuBar(App& app) {
  app.floppyBitmap = DecodeFloppyBitmap();
  app.menuFont = CreateMenuFont();
  FindReadyTables(app);
  MakeReadyTableEntries(app);
  app.menuBar = CreateMenu();
  if (app.menuBar) {
    SetMenu(app.window, app.menuBar);
    AppendMenus(app, app.menuBar);
    DrawMenuBar(app.window);
  }
  ReplaceAccelerators(app, kAllAccelerators, static_cast<int>(std::size(kAllAccelerators)));
  return app.menuBar != nullptr;
}

void DestroyMenuResources(App& app) {
  if (app.accelerators) DestroyAcceleratorTable(app.accelerators);
  if (app.floppyBitmap) DeleteObject(app.floppyBitmap);
  if (app.menuFont) DeleteObject(app.menuFont);
  app.accelerators = nullptr;
  app.floppyBitmap = nullptr;
  app.menuFont = nullptr;
}

void MeasureMenuEntry(App& app, MEASUREITEMSTRUCT& measure) {
  if (measure.CtlType != ODT_MENU || !measure.itemData) return;
  const MenuEntryLook look = LookOf(*EntryOf(measure.itemData), false);
  if (look.separator) {
    measure.itemWidth = 0;
    measure.itemHeight = kSeparatorHeight;
    return;
  }
  const HDC dc = GetDC(app.window);
  const HGDIOBJ previousFont = app.menuFont ? SelectObject(dc, app.menuFont) : nullptr;
  const SIZE label = TextSize(dc, look.label);
  const SIZE shortcut = TextSize(dc, look.shortcut);
  if (previousFont) SelectObject(dc, previousFont);
  ReleaseDC(app.window, dc);
  int width = kMargin + kImageBox + 2 * kMargin + label.cx + kSubMenuArrowRoom;
  if (!look.shortcut.empty()) width += kShortcutGap + shortcut.cx;
  measure.itemWidth = static_cast<UINT>(width);
  const int height = std::max({GetSystemMetrics(SM_CYMENU), kImageBox + 4, static_cast<int>(label.cy) + 4});
  measure.itemHeight = static_cast<UINT>(height);
}

void DrawMenuEntry(App& app, const DRAWITEMSTRUCT& draw) {
  if (draw.CtlType != ODT_MENU || !draw.itemData) return;
  MenuEntryLook look = LookOf(*EntryOf(draw.itemData), (draw.itemState & ODS_SELECTED) != 0);
  look.grayed = (draw.itemState & (ODS_GRAYED | ODS_DISABLED)) != 0;
  PaintMenuEntry(draw.hDC, draw.rcItem, look, app.floppyBitmap, app.menuFont);
}

}  // namespace tarvisk::app

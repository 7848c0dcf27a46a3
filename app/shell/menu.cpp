// Building the menu bar and the accelerators, and drawing the owner-drawn menu entries.
#include "app/shell/menu.h"

#include <uxtheme.h>
#include <vsstyle.h>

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

HFONT CreateMenuFont(int dpi) {
  NONCLIENTMETRICSW metrics{};
  if (!NonClientMetricsForDpi(metrics, dpi)) return nullptr;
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

// A title of ordinary text, or one drawn by the program as `drawn` says (its text stays readable).
bool AppendMenu(App& app, HMENU bar, const MenuTitle& title, const MenuEntry* drawn = nullptr) {
  const HMENU popup = CreatePopupMenu();
  if (!popup) return false;
  AppendEntries(app, popup, title.entries);
  std::wstring text = ToWide(title.text);
  MENUITEMINFOW item{};
  item.cbSize = sizeof item;
  item.fMask = MIIM_FTYPE | MIIM_STRING | MIIM_SUBMENU;
  item.fType = MFT_STRING;
  item.dwTypeData = text.data();
  item.hSubMenu = popup;
  if (drawn) {
    item.fMask |= MIIM_DATA;
    item.fType = MFT_OWNERDRAW;
    item.dwItemData = reinterpret_cast<ULONG_PTR>(drawn);
  }
  if (!InsertMenuItemW(bar, static_cast<UINT>(GetMenuItemCount(bar)), TRUE, &item)) {
    DestroyMenu(popup);  // not the bar's, so not destroyed with it
    return false;
  }
  return true;
}

void AppendMenus(App& app, HMENU bar) {
  for (const MenuTitle& title : kMenuBar)
    if (!AppendMenu(app, bar, title)) return;
  AppendMenu(app, bar, kRepairMenu, &kRepairTitle);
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

// The image at `side` pixels square: as it is at 96 DPI, each of its pixels repeated at other DPIs
// (stretched without smoothing, so that it stays sharp).
void PaintImage(HDC dc, HBITMAP image, int left, int top, int side) {
  const HDC imageDc = CreateCompatibleDC(dc);
  if (!imageDc) return;
  const HGDIOBJ previous = SelectObject(imageDc, image);
  // Opaque: the image has no transparent colour.
  if (side == kFloppySide) {
    BitBlt(dc, left, top, kFloppySide, kFloppySide, imageDc, 0, 0, SRCCOPY);
  } else {
    const int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
    StretchBlt(dc, left, top, side, side, imageDc, 0, 0, kFloppySide, kFloppySide, SRCCOPY);
    SetStretchBltMode(dc, oldMode);
  }
  SelectObject(imageDc, previous);
  DeleteDC(imageDc);
}

// The owner-drawn entries' metrics at one DPI.
struct EntryMetrics {
  int imageBox, margin, shortcutGap, separatorHeight, subMenuArrowRoom;
};

EntryMetrics EntryMetricsAt(int dpi) {
  return EntryMetrics{ScaleToDpi(kImageBox, dpi), ScaleToDpi(kMargin, dpi), ScaleToDpi(kShortcutGap, dpi),
                      ScaleToDpi(kSeparatorHeight, dpi), ScaleToDpi(kSubMenuArrowRoom, dpi)};
}

void PaintMenuEntry(HDC dc, RECT area, const MenuEntryLook& look, HBITMAP image, HFONT font, int dpi) {
  const EntryMetrics sizes = EntryMetricsAt(dpi);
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
    PaintImage(dc, image, area.left + sizes.margin, area.top + (area.bottom - area.top - sizes.imageBox) / 2,
               sizes.imageBox);
  constexpr UINT kOneLine = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
  RECT labelArea = area;
  labelArea.left += sizes.margin + sizes.imageBox + 2 * sizes.margin;
  DrawTextW(dc, look.label.c_str(), -1, &labelArea, kOneLine | DT_LEFT);
  RECT shortcutArea = area;
  shortcutArea.right -= sizes.subMenuArrowRoom;
  if (!look.shortcut.empty()) DrawTextW(dc, look.shortcut.c_str(), -1, &shortcutArea, kOneLine | DT_RIGHT);
  if (previousFont) SelectObject(dc, previousFont);
}

const MenuEntry* EntryOf(ULONG_PTR itemData) { return reinterpret_cast<const MenuEntry*>(itemData); }

// Windows draws its menu bar with the visual style when one is active; Wine draws it in the classic
// look even then (its own theme reaches the controls only), so a title drawn by the program follows.
bool SystemMenuBarIsThemed() {
  static const bool underWine = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
  return !underWine && IsAppThemed() && IsThemeActive();
}

// A title on the bar as the system draws its own: the theme's bar item where the bar is themed, else
// the classic look (flat menus: filled with the menu highlight while open; raised: a sunken edge).
void PaintBarTitle(HWND window, HDC dc, RECT area, const std::wstring& label, UINT state, HFONT font) {
  const bool open = (state & ODS_SELECTED) != 0;
  const bool hot = (state & ODS_HOTLIGHT) != 0;
  const bool grayed = (state & (ODS_GRAYED | ODS_DISABLED | ODS_INACTIVE)) != 0;
  int textColour = grayed ? COLOR_GRAYTEXT : COLOR_MENUTEXT;
  const HTHEME theme = SystemMenuBarIsThemed() ? OpenThemeData(window, L"MENU") : nullptr;
  if (theme) {
    DrawThemeBackground(theme, dc, MENU_BARBACKGROUND, MB_ACTIVE, &area, nullptr);
    const int itemState = open ? MBI_PUSHED : hot ? MBI_HOT : MBI_NORMAL;
    if (itemState != MBI_NORMAL) DrawThemeBackground(theme, dc, MENU_BARITEM, itemState, &area, nullptr);
    CloseThemeData(theme);
  } else {
    BOOL flat = FALSE;
    SystemParametersInfoW(SPI_GETFLATMENU, 0, &flat, 0);
    FillRect(dc, &area, GetSysColorBrush(flat ? COLOR_MENUBAR : COLOR_MENU));
    if (flat && (open || hot)) {
      RECT inner = area;
      InflateRect(&inner, -1, -1);
      FillRect(dc, &inner, GetSysColorBrush(COLOR_MENUHILIGHT));
      FrameRect(dc, &area, GetSysColorBrush(COLOR_HIGHLIGHT));
      if (!grayed) textColour = COLOR_HIGHLIGHTTEXT;
    } else if (open || hot) {
      RECT edge = area;
      DrawEdge(dc, &edge, open ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
    }
  }
  const HGDIOBJ previousFont = font ? SelectObject(dc, font) : nullptr;
  SetTextColor(dc, GetSysColor(textColour));
  SetBkMode(dc, TRANSPARENT);
  // The whole item, margins included, is the text's room: a glyph that reaches past its advance
  // still shows whole.
  DrawTextW(dc, label.c_str(), -1, &area, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
  if (previousFont) SelectObject(dc, previousFont);
}

void MeasureBarTitle(App& app, const MenuEntryLook& look, MEASUREITEMSTRUCT& measure) {
  const HDC dc = GetDC(app.window);
  const HGDIOBJ previousFont = app.menuFont ? SelectObject(dc, app.menuFont) : nullptr;
  const SIZE label = TextSize(dc, look.label);
  if (previousFont) SelectObject(dc, previousFont);
  ReleaseDC(app.window, dc);
  // The system adds twice the menu font's average character width to an owner-drawn item, about what
  // it leaves beside the text of its own titles: the margins the text's last glyph may reach into.
  measure.itemWidth = static_cast<UINT>(label.cx);
  measure.itemHeight = static_cast<UINT>(std::max<int>(SystemMetricForDpi(SM_CYMENU, app.dpi), label.cy));
}

// Setting an owner-drawn item's type again drops the size the menu keeps for it, so that it is
// measured anew (at the new DPI) when next shown.
void ForgetEntrySizes(HMENU menu) {
  const int count = GetMenuItemCount(menu);
  for (int position = 0; position < count; ++position) {
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_FTYPE | MIIM_SUBMENU;
    if (!GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &item)) continue;
    if (item.fType & MFT_OWNERDRAW) {
      item.fMask = MIIM_FTYPE;
      SetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &item);
    }
    if (item.hSubMenu) ForgetEntrySizes(item.hSubMenu);
  }
}

}  // namespace

void CreateFocusAccelerators(App& app) {
  ReplaceAccelerators(app, kFocusAccelerators, static_cast<int>(std::size(kFocusAccelerators)));
}

bool BuildMenuBar(App& app) {
  app.floppyBitmap = DecodeFloppyBitmap();
  app.menuFont = CreateMenuFont(app.dpi);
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

void ScaleMenuToDpi(App& app) {
  if (app.menuFont) DeleteObject(app.menuFont);
  app.menuFont = CreateMenuFont(app.dpi);
  if (!app.menuBar) return;
  ForgetEntrySizes(app.menuBar);
  DrawMenuBar(app.window);
}

void MeasureMenuEntry(App& app, MEASUREITEMSTRUCT& measure) {
  if (measure.CtlType != ODT_MENU || !measure.itemData) return;
  const MenuEntry& entry = *EntryOf(measure.itemData);
  const MenuEntryLook look = LookOf(entry, false);
  if (entry.kind == MenuEntryKind::BarTitle) return MeasureBarTitle(app, look, measure);
  const EntryMetrics sizes = EntryMetricsAt(app.dpi);
  if (look.separator) {
    measure.itemWidth = 0;
    measure.itemHeight = static_cast<UINT>(sizes.separatorHeight);
    return;
  }
  const HDC dc = GetDC(app.window);
  const HGDIOBJ previousFont = app.menuFont ? SelectObject(dc, app.menuFont) : nullptr;
  const SIZE label = TextSize(dc, look.label);
  const SIZE shortcut = TextSize(dc, look.shortcut);
  if (previousFont) SelectObject(dc, previousFont);
  ReleaseDC(app.window, dc);
  int width = sizes.margin + sizes.imageBox + 2 * sizes.margin + label.cx + sizes.subMenuArrowRoom;
  if (!look.shortcut.empty()) width += sizes.shortcutGap + shortcut.cx;
  measure.itemWidth = static_cast<UINT>(width);
  const int room = ScaleToDpi(4, app.dpi);
  const int height = std::max({SystemMetricForDpi(SM_CYMENU, app.dpi), sizes.imageBox + room,
                               static_cast<int>(label.cy) + room});
  measure.itemHeight = static_cast<UINT>(height);
}

void DrawMenuEntry(App& app, const DRAWITEMSTRUCT& draw) {
  if (draw.CtlType != ODT_MENU || !draw.itemData) return;
  const MenuEntry& entry = *EntryOf(draw.itemData);
  MenuEntryLook look = LookOf(entry, (draw.itemState & ODS_SELECTED) != 0);
  if (entry.kind == MenuEntryKind::BarTitle)
    return PaintBarTitle(app.window, draw.hDC, draw.rcItem, look.label, draw.itemState, app.menuFont);
  look.grayed = (draw.itemState & (ODS_GRAYED | ODS_DISABLED)) != 0;
  PaintMenuEntry(draw.hDC, draw.rcItem, look, app.floppyBitmap, app.menuFont, app.dpi);
}

}  // namespace tarvisk::app

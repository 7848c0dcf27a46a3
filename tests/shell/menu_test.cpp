// The menu bar: structure, texts, command numbers, owner drawing, the floppy-disk image.
#include "tests/shell/app_fixture.h"

#include <vector>

#include "app/shell/floppy_bitmap.h"

namespace tarvisk::test {
namespace {

using Menu = AppFixture;

// The text is kept as an owned string, so the result stays valid after the local buffer in ItemAt
// is gone. The sub-menu handle still belongs to the menu.
struct ItemSeen {
  UINT type = 0;
  UINT id = 0;
  std::wstring text;
  HMENU subMenu = nullptr;
};

// Looks an entry up by position rather than by command number, because separators and entries that
// open a sub-menu have no command of their own to search for.
ItemSeen ItemAt(HMENU menu, int position) {
  wchar_t text[128] = {};
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  // The type and the text are requested by separate flags, so an owner-drawn entry reports its
  // drawing flag and its stored text in one call.
  info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING | MIIM_SUBMENU;
  info.dwTypeData = text;
  // The capacity counts the terminator, so a text of up to 127 characters fits whole and a longer
  // one would be cut.
  info.cch = 128;
  // EXPECT is used because ASSERT needs a function returning void. After a failure the caller
  // still gets an item, with zero type and id, empty text and no sub-menu, and its own checks fail
  // next.
  EXPECT_TRUE(GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info));
  return ItemSeen{info.fType, info.wID, text, info.hSubMenu};
}

// One row per entry: text in UTF-16 (empty for a separator) and command number (-1: none).
struct ExpectedItem {
  // A tab inside the text separates the label from its shortcut reminder, and it is compared as
  // part of the text.
  const wchar_t* text;
  // The value -1 also marks an entry that opens a sub-menu, such as CAPS LOCK: its text is
  // compared and its id is not.
  int command;
};

// Compares a drop-down with its table, entry by entry and in order. The count must match first,
// which keeps both indexes in range; a null menu counts as -1 and stops here too. The ASSERT
// leaves only this helper, so the calling test goes on with its next menu.
void ExpectMenu(HMENU menu, const std::vector<ExpectedItem>& expected) {
  ASSERT_EQ(GetMenuItemCount(menu), static_cast<int>(expected.size()));
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "entry " << i);
    const ItemSeen item = ItemAt(menu, static_cast<int>(i));
    EXPECT_TRUE(item.type & MFT_OWNERDRAW) << "every drop-down entry is drawn by the program";
    // An empty expected text stands for a separator. The flag is then compared in both directions,
    // so a separator in place of a command fails as well as the reverse.
    const bool separator = std::wstring(expected[i].text).empty();
    EXPECT_EQ((item.type & MFT_SEPARATOR) != 0, separator);
    if (separator) continue;
    EXPECT_EQ(item.text, expected[i].text);
    // Zero is a real command number, that of the save entry in kFileMenu, so the test must be for
    // zero or more and not for a non-zero value.
    if (expected[i].command >= 0) {
      EXPECT_EQ(item.id, static_cast<UINT>(expected[i].command));
    }
  }
}

// Other tests pick entries of this menu by position: 0 is open, 2 is save and 4 is exit. Moving a
// row means changing those tests too. When editing the texts, remember that a hexadecimal escape
// swallows any hexadecimal digit written directly after it.
const std::vector<ExpectedItem> kFileMenu = {
    {L"\x041E\x0442\x043A\x0440\x044B\x0442\x044C \x043D\x0430\x0431\x043E\x0440...", 1},
    {L"", -1},
    {L"\x0421\x043E\x0445\x0440\x0430\x043D\x0438\x0442\x044C \x043D\x0430\x0431\x043E\x0440...", 0},
    {L"", -1},
    {L"\x0412\x044B\x0445\x043E\x0434", 2},
};
// The closing separator is part of the expected menu, which makes seven entries. Entry 0 also
// serves the width test as the one with a shortcut.
const std::vector<ExpectedItem> kEditMenu = {
    {L"\x0412\x044B\x0440\x0435\x0437\x0430\x0442\x044C\tCtrl+X", 14},
    {L"\x041A\x043E\x043F\x0438\x0440\x043E\x0432\x0430\x0442\x044C\tCtrl+C", 15},
    {L"", -1},
    {L"\x0412\x0441\x0442\x0430\x0432\x0438\x0442\x044C\tCtrl+V", 13},
    {L"", -1},
    {L"\x0412\x044B\x0431\x0440\x0430\x0442\x044C \x0432\x0441\x0435\tCtrl+A", 16},
    {L"", -1},
};
// Thirteen entries, separators included, so CAPS LOCK stands at position 12, where the structure
// test looks for its sub-menu. Entries 0 and 1 are painted by the highlight and separator test.
const std::vector<ExpectedItem> kTextMenu = {
    {L"\x041F\x0440\x043E\x0441\x0442\x043E\x0439 \x043D\x0430\x0431\x043E\x0440", 4},
    {L"", -1},
    {L"\x041F\x043E\x0434\x0441\x0442\x0430\x043D\x043E\x0432\x043A\x0430", 3},
    {L"", -1},
    {L"\x0423\x0431\x0440\x0430\x0442\x044C \x043A\x043E\x0434\x044B 0-31", 5},
    {L"\x0417\x0430\x043C\x0435\x043D\x0438\x0442\x044C \x043A\x043E\x0434\x044B 0-31 \x043A\x0440\x043E\x043C\x0435 "
     L"09/10/13 \x043F\x0440\x043E\x0431\x0435\x043B\x0430\x043C\x0438",
     6},
    {L"\x0423\x0431\x0440\x0430\x0442\x044C \x043A\x043E\x0434\x044B 0-31 \x043A\x0440\x043E\x043C\x0435 09/10/13", 10},
    {L"", -1},
    {L"qwerty/\x044F\x0432\x0435\x0440\x0442\x044B", 8},
    {L"QWERTY/\x042F\x0412\x0415\x0420\x0422\x042B", 7},
    {L"", -1},
    {L"\x0420\x0430\x0437\x0431\x0438\x0442\x044C \x0434\x043B\x0438\x043D\x043E\x0439 N...", 9},
    {L"CAPS LOCK", -1},
};
// Entry 1 has no command because it opens a sub-menu. The test of this menu checks that the
// sub-menu exists but not what it holds.
const std::vector<ExpectedItem> kRepairMenu = {
    {L"\x041F\x043E\x0434\x043E\x0431\x0440\x0430\x0442\x044C \x043D\x0430\x0431\x043E\x0440...\tF2", 100},
    {L"\x0413\x043E\x0442\x043E\x0432\x044B\x0435 \x043D\x0430\x0431\x043E\x0440\x044B", -1},
    {L"", -1},
    {L"\x041E\x0442\x043A\x0440\x044B\x0442\x044C \x0442\x0435\x043A\x0441\x0442...", 101},
    {L"\x041E\x0442\x043A\x0440\x044B\x0442\x044C \x0442\x0435\x043A\x0441\x0442 \x0432 UTF-8...", 102},
    {L"\x0418\x0441\x0445\x043E\x0434\x043D\x044B\x0439 \x0442\x0435\x043A\x0441\x0442 \x0438\x0437 UTF-8", 103},
    {L"", -1},
    {L"\x0421\x043E\x0445\x0440\x0430\x043D\x0438\x0442\x044C \x0440\x0435\x0437\x0443\x043B\x044C\x0442\x0430\x0442...", 104},
    {L"\x0421\x043E\x0445\x0440\x0430\x043D\x0438\x0442\x044C \x0440\x0435\x0437\x0443\x043B\x044C\x0442\x0430\x0442 \x0432 UTF-8...", 105},
    {L"", -1},
    {L"\x0420\x0435\x0437\x0443\x043B\x044C\x0442\x0430\x0442 \x0432 \x0438\x0441\x0445\x043E\x0434\x043D\x044B\x0439 \x0442\x0435\x043A\x0441\x0442", 106},
};
// The entries of the sub-menu reached through CAPS LOCK, checked with the same helper and so also
// required to be owner-drawn.
const std::vector<ExpectedItem> kCapsLockMenu = {
    {L"\x041F\x043E\x0441\x043B\x0435 \x0442\x043E\x0447\x043A\x0438(.)", 11},
    {L"\x043F\x043E\x0441\x043B\x0435 \x043F\x0440\x043E\x0431\x0435\x043B\x0430", 12},
};

TEST_F(Menu, BarHoldsTheThreeMenusWithEveryTextSeparatorAndCommand) {
  const HMENU bar = GetMenu(app().window);
  // Without a bar the calls below would have nothing to read, so the test stops here.
  ASSERT_NE(bar, nullptr);
  // The program's three menus, then the fourth, "Исправить", which its own tests cover.
  ASSERT_EQ(GetMenuItemCount(bar), 4);
  const wchar_t* titles[] = {L"\x0424\x0430\x0439\x043B\x043E", L"\x041F\x0440\x0430\x0432\x043A\x0430",
                             L"\x0422\x0435\x043A\x0441\x0442"};
  // Only the first three titles are compared in this loop; they must be plain text, while the
  // fourth must be owner-drawn and would fail the same check.
  for (int i = 0; i < 3; ++i) {
    const ItemSeen title = ItemAt(bar, i);
    EXPECT_EQ(title.text, titles[i]);
    EXPECT_FALSE(title.type & MFT_OWNERDRAW) << "the titles are ordinary text";
    EXPECT_NE(title.subMenu, nullptr);
  }
  ExpectMenu(GetSubMenu(bar, 0), kFileMenu);
  ExpectMenu(GetSubMenu(bar, 1), kEditMenu);
  ExpectMenu(GetSubMenu(bar, 2), kTextMenu);
  // Position 12 counts the separators of kTextMenu. The handle is checked before use so that a
  // moved entry is reported as such and not as a wrong count.
  const HMENU capsLock = GetSubMenu(GetSubMenu(bar, 2), 12);
  ASSERT_NE(capsLock, nullptr);
  ExpectMenu(capsLock, kCapsLockMenu);
}

TEST_F(Menu, FourthMenuHoldsTheRepairCommandsAfterTheProgramsThree) {
  const HMENU bar = GetMenu(app().window);
  const ItemSeen title = ItemAt(bar, 3);
  EXPECT_EQ(title.text, L"\x0418\x0441\x043F\x0440\x0430\x0432\x0438\x0442\x044C");
  // Unlike the program's three, drawn by the program: the system's own drawing cuts its last letter.
  EXPECT_TRUE(title.type & MFT_OWNERDRAW) << "the fourth title is drawn by the program";
  ExpectMenu(GetSubMenu(bar, 3), kRepairMenu);
  EXPECT_NE(GetSubMenu(GetSubMenu(bar, 3), 1), nullptr) << "the ready tables are a sub-menu";
}

// Reads the state of the entries directly inside the first three drop-downs, without going down
// into sub-menus.
TEST_F(Menu, NoItemIsDisabledOrChecked) {
  const HMENU bar = GetMenu(app().window);
  for (int m = 0; m < 3; ++m) {
    const HMENU popup = GetSubMenu(bar, m);
    // Positions reach the separators as well. For an entry with a sub-menu GetMenuState puts the
    // number of its entries in the high byte, so the mask is needed to leave just the state flags:
    // the two entries under CAPS LOCK would otherwise make the result non-zero.
    for (int i = 0; i < GetMenuItemCount(popup); ++i)
      EXPECT_EQ(GetMenuState(popup, static_cast<UINT>(i), MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED | MF_CHECKED),
                0u);
  }
}

// Reads the embedded image as the bytes of a BMP file, so header and pixels are checked without
// GDI loading it.
TEST_F(Menu, FloppyBitmapFileHasTheExpectedHeaderAndPixels) {
  const auto& file = app::kFloppyBitmapFile;
  // Assembles a little-endian number byte by byte, independent of alignment. The size 774 is
  // stored as 6, 3, 0, 0, and 6 + 3 * 256 gives 774.
  auto u32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(file[at] | file[at + 1] << 8 | file[at + 2] << 16 | file[at + 3] << 24);
  };
  auto u16 = [&](std::size_t at) { return static_cast<std::uint32_t>(file[at] | file[at + 1] << 8); };
  EXPECT_EQ(file[0], 'B');
  EXPECT_EQ(file[1], 'M');
  // The sizes depend on one another: 15 pixels of 3 bytes make 45, padded to 48 per row; 15 rows
  // make 720; the headers take 14 + 40 = 54; and 54 + 720 = 774.
  EXPECT_EQ(u32(2), 774u);
  EXPECT_EQ(u32(10), 54u);
  EXPECT_EQ(u32(14), 40u);
  EXPECT_EQ(u32(18), 15u);
  // A positive height is what tells a reader that the bottom row comes first, which the pixel
  // lookup below relies on.
  EXPECT_EQ(u32(22), 15u);
  EXPECT_EQ(u16(26), 1u);
  EXPECT_EQ(u16(28), 24u);
  EXPECT_EQ(u32(30), 0u);  // BI_RGB
  EXPECT_EQ(u32(34), 720u);
  EXPECT_EQ(u32(46), 0u);  // no colour table
  // Rows are stored bottom-up, blue-green-red, 48 bytes each.
  auto pixel = [&](int x, int topRow) {
    // Turns a row counted from the top into its place in the file. Pixel (1, 1) lies in stored row
    // 13, so it starts at 54 + 48 * 13 + 3 = 681.
    const std::size_t at = 54 + 48 * static_cast<std::size_t>(14 - topRow) + 3 * static_cast<std::size_t>(x);
    // RGB takes red first, so the three bytes are read in reverse.
    return RGB(file[at + 2], file[at + 1], file[at]);
  };
  EXPECT_EQ(pixel(0, 0), RGB(0, 0, 0));
  EXPECT_EQ(pixel(1, 1), RGB(128, 128, 0));
  EXPECT_EQ(pixel(3, 1), RGB(255, 255, 255));
  EXPECT_EQ(pixel(12, 1), RGB(192, 192, 192));
  EXPECT_EQ(pixel(9, 10), RGB(192, 192, 192));
  EXPECT_EQ(pixel(0, 13), RGB(192, 192, 192));
  EXPECT_EQ(pixel(7, 14), RGB(192, 192, 192));
  // The last three bytes of a row are padding and must be zero. In the first stored row they are
  // bytes 99 to 101 of the file.
  for (int row = 0; row < 15; ++row)
    for (int fill = 45; fill < 48; ++fill) EXPECT_EQ(file[54 + 48 * static_cast<std::size_t>(row) + fill], 0);
}

// Paints one entry as the menu would ask for it, into a memory bitmap, and returns that DC.
class PaintedEntry {
 public:
  // Sends the two owner-draw messages in the order a menu does, measuring first because the bitmap
  // is made from the answer. SendMessageW returns only after the window has handled the message,
  // so structures on the stack are enough.
  PaintedEntry(app::App& app, HMENU menu, int position, bool selected) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_DATA | MIIM_ID;
    GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info);
    MEASUREITEMSTRUCT measure{};
    measure.CtlType = ODT_MENU;
    measure.itemID = info.wID;
    // The item data is the value stored with the entry, handed back unchanged as the system would
    // do, so the window procedure can tell which entry is meant.
    measure.itemData = info.dwItemData;
    SendMessageW(app.window, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
    measured_ = SIZE{static_cast<LONG>(measure.itemWidth), static_cast<LONG>(measure.itemHeight)};
    // A separator asks for no width of its own: the menu gives it the width of the widest entry.
    size_ = SIZE{std::max<LONG>(measured_.cx, 40), measured_.cy};
    const HDC screen = GetDC(nullptr);
    dc_ = CreateCompatibleDC(screen);
    // The bitmap is made to match the screen and not the new memory DC, which starts with a
    // monochrome bitmap and would give another without colours.
    bitmap_ = CreateCompatibleBitmap(screen, std::max<LONG>(size_.cx, 1), std::max<LONG>(size_.cy, 1));
    ReleaseDC(nullptr, screen);
    previous_ = SelectObject(dc_, bitmap_);
    DRAWITEMSTRUCT draw{};
    draw.CtlType = ODT_MENU;
    draw.itemID = info.wID;
    draw.itemAction = ODA_DRAWENTIRE;
    draw.itemState = selected ? ODS_SELECTED : 0;
    // For a menu this field carries the menu handle in place of a window handle.
    draw.hwndItem = reinterpret_cast<HWND>(menu);
    draw.hDC = dc_;
    draw.rcItem = RECT{0, 0, size_.cx, size_.cy};
    draw.itemData = info.dwItemData;
    SendMessageW(app.window, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
  }
  ~PaintedEntry() {
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(dc_, previous_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  // Coordinates start at the entry's top left corner, because the entry is drawn at 0, 0. A point
  // outside the bitmap gives CLR_INVALID, which matches none of the expected colours.
  COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }
  SIZE size() const { return size_; }
  SIZE measured() const { return measured_; }

 private:
  SIZE measured_{};
  SIZE size_{};
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};

TEST_F(Menu, SaveItemShowsTheFloppyOpaqueInItsImageBox) {
  const HMENU file = GetSubMenu(GetMenu(app().window), 0);
  const PaintedEntry save(app(), file, 2, false);
  // A lower entry would make the offset below negative and the sampled points meaningless.
  ASSERT_GE(save.size().cy, 16);
  // The image box is 16 high and centred: an entry 20 high puts its top at 2.
  const int top = (save.size().cy - 16) / 2;
  const int left = 4;
  EXPECT_EQ(save.At(left + 0, top + 0), RGB(0, 0, 0));
  EXPECT_EQ(save.At(left + 1, top + 1), RGB(128, 128, 0));
  EXPECT_EQ(save.At(left + 4, top + 3), RGB(255, 255, 255));
  // The light grey of the image must appear as itself. If it were treated as transparent, the menu
  // colour would show here.
  EXPECT_EQ(save.At(left + 10, top + 11), RGB(192, 192, 192));
  const PaintedEntry open(app(), file, 0, false);  // no image on the other items
  // The same point is white on the save entry, so finding plain background here shows that the
  // image belongs to that entry alone.
  EXPECT_EQ(open.At(left + 4, top + 3), GetSysColor(COLOR_MENU));
}

TEST_F(Menu, SelectedEntryIsFilledWithTheHighlightColourAndSeparatorIsAThinLine) {
  const HMENU text = GetSubMenu(GetMenu(app().window), 2);
  const PaintedEntry selected(app(), text, 0, true);
  // The corner pixel lies clear of the text, so it shows the fill and not a letter. The unselected
  // entry is sampled at the same point for contrast.
  EXPECT_EQ(selected.At(1, 1), GetSysColor(COLOR_HIGHLIGHT));
  const PaintedEntry plain(app(), text, 0, false);
  EXPECT_EQ(plain.At(1, 1), GetSysColor(COLOR_MENU));
  const PaintedEntry separator(app(), text, 1, false);
  ASSERT_GE(separator.size().cy, 3);
  // With a height of 3 the line is row 1, with one row of background on either side; that is why
  // at least 3 is required.
  const int middle = separator.size().cy / 2;
  EXPECT_EQ(separator.At(5, middle), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(separator.At(5, middle - 1), GetSysColor(COLOR_MENU));
  EXPECT_EQ(separator.At(5, middle + 1), GetSysColor(COLOR_MENU));
}

TEST_F(Menu, ShortcutReminderMakesTheEntryWider) {
  const HMENU edit = GetSubMenu(GetMenu(app().window), 1);
  const PaintedEntry withShortcut(app(), edit, 0, false);  // "Вырезать\tCtrl+X"
  const HMENU file = GetSubMenu(GetMenu(app().window), 0);
  const PaintedEntry exit(app(), file, 4, false);  // "Выход"
  // Uses the width the program asked for, since size() may have been raised to 40 and could hide a
  // difference.
  EXPECT_GT(withShortcut.measured().cx, exit.measured().cx);
}

// The pixels of `text` drawn centred in a box of `width` x `height`, nothing clipped, on `background`.
std::vector<COLORREF> UnclippedText(HDC dc, HFONT font, const std::wstring& text, int width, int height,
                                    int canvasWidth, COLORREF background) {
  const HBRUSH brush = CreateSolidBrush(background);
  RECT all{0, 0, canvasWidth, height};
  // The fill covers the whole canvas, beyond the box, so letters running past the item are still
  // found against a known colour.
  FillRect(dc, &all, brush);
  DeleteObject(brush);
  const HGDIOBJ previous = SelectObject(dc, font);
  SetTextColor(dc, GetSysColor(COLOR_MENUTEXT));
  SetBkMode(dc, TRANSPARENT);
  RECT box{0, 0, width, height};
  // Vertical centring works only together with the single-line flag, and DT_NOCLIP lets the text
  // run out of the box.
  DrawTextW(dc, text.c_str(), -1, &box, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX | DT_NOCLIP);
  SelectObject(dc, previous);
  // Pixels are stored row by row, so (x, y) is at y * canvasWidth + x; the caller uses the same
  // formula.
  std::vector<COLORREF> pixels;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < canvasWidth; ++x) pixels.push_back(GetPixel(dc, x, y));
  return pixels;
}

// Draws the title twice on one bitmap, first as a reference without clipping and then through the
// window's own WM_DRAWITEM, and compares the two pixel by pixel. The item's size comes from the
// real bar, so the layout made by the system is tested too.
TEST_F(Menu, FourthTitleIsMeasuredInItsFontAndShowsEveryPixelOfItsText) {
  const HMENU bar = GetMenu(app().window);
  RECT item{};
  // The rectangle is in screen coordinates, so only its width and height are used.
  ASSERT_TRUE(GetMenuItemRect(app().window, bar, 3, &item));
  const int width = item.right - item.left;
  const int height = item.bottom - item.top;
  const std::wstring title = L"\x0418\x0441\x043F\x0440\x0430\x0432\x0438\x0442\x044C";
  // The 40 extra columns to the right show whether either drawing goes past the item's edge.
  const int canvasWidth = width + 40;

  const HDC screen = GetDC(nullptr);
  const HDC dc = CreateCompatibleDC(screen);
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, canvasWidth, height);
  ReleaseDC(nullptr, screen);
  const HGDIOBJ previous = SelectObject(dc, bitmap);

  // Measured with the menu font, the one it is drawn in.
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_DATA;
  ASSERT_TRUE(GetMenuItemInfoW(bar, 3, TRUE, &info));
  MEASUREITEMSTRUCT measure{};
  measure.CtlType = ODT_MENU;
  measure.itemData = info.dwItemData;
  SendMessageW(app().window, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
  // Here the variable holds the font that was selected before, kept so that it can be put back
  // after measuring.
  const HGDIOBJ font = SelectObject(dc, app().menuFont);
  SIZE extent{};
  GetTextExtentPoint32W(dc, title.c_str(), static_cast<int>(title.size()), &extent);
  SelectObject(dc, font);
  EXPECT_EQ(measure.itemWidth, static_cast<UINT>(extent.cx));
  EXPECT_GT(width, extent.cx) << "the bar gives the item room beside its text";

  BOOL flat = FALSE;
  SystemParametersInfoW(SPI_GETFLATMENU, 0, &flat, 0);
  // With flat menus the bar has a system colour of its own, different from that of the drop-downs.
  const COLORREF background = GetSysColor(flat ? COLOR_MENUBAR : COLOR_MENU);
  // The pixels are copied out, so the same bitmap can be reused for the second drawing. The odd
  // colour serves as a marker for places without ink.
  const std::vector<COLORREF> whole = UnclippedText(dc, app().menuFont, title, width, height, canvasWidth,
                                                    RGB(1, 2, 3));
  RECT all{0, 0, canvasWidth, height};
  // Filling with the marker again removes the reference text and makes any place the program
  // leaves unpainted visible.
  const HBRUSH marker = CreateSolidBrush(RGB(1, 2, 3));
  FillRect(dc, &all, marker);
  DeleteObject(marker);
  DRAWITEMSTRUCT draw{};
  draw.CtlType = ODT_MENU;
  draw.itemAction = ODA_DRAWENTIRE;
  draw.hwndItem = reinterpret_cast<HWND>(bar);
  draw.hDC = dc;
  draw.rcItem = RECT{0, 0, width, height};
  draw.itemData = info.dwItemData;
  SendMessageW(app().window, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
  // Starts at -1 so that a reference without any ink fails the check below instead of passing with
  // nothing compared.
  int inkRight = -1;
  int differing = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < canvasWidth; ++x) {
      const COLORREF drawn = GetPixel(dc, x, y);
      const COLORREF expected = whole[static_cast<std::size_t>(y * canvasWidth + x)];
      const bool ink = expected != RGB(1, 2, 3);
      // The right edge is taken from the unclipped reference, so it tells where the text needs to
      // reach even if the drawn title were cut.
      if (ink) inkRight = std::max(inkRight, x);
      // Where the unclipped text has ink, the drawn title has the same pixel; the rest is background.
      if (ink ? drawn != expected : (x < width ? drawn != background : drawn != RGB(1, 2, 3))) ++differing;
    }
  }
  SelectObject(dc, previous);
  DeleteObject(bitmap);
  DeleteDC(dc);
  EXPECT_GT(inkRight, 0) << "the text is drawn";
  // The last column itself must stay free: in an item 80 wide the ink may reach column 78 at most.
  EXPECT_LT(inkRight, width - 1) << "its last letter stays inside the item";
  EXPECT_EQ(differing, 0) << "every pixel of the text is drawn, none cut off";
}

}  // namespace
}  // namespace tarvisk::test

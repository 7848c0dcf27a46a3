// Column titles drawn by the program: the whole title within its column, in the header's font.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>

#include "app/shell/column_titles.h"

namespace tarvisk::test {
namespace {

class ColumnTitles : public testing::Test {
 protected:
  void SetUp() override {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    parent_ = CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 0, 400, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(parent_, nullptr);
    list_ = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, 400, 200, parent_,
                            nullptr, nullptr, nullptr);
    ASSERT_NE(list_, nullptr);
    SendMessageW(list_, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
  }
  void TearDown() override {
    if (parent_) DestroyWindow(parent_);
  }

  void AddColumn(int index, std::wstring title, int width) {
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    column.pszText = title.data();
    column.cx = width;
    column.iSubItem = index;
    SendMessageW(list_, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column));
  }
  HWND Header() const { return reinterpret_cast<HWND>(SendMessageW(list_, LVM_GETHEADER, 0, 0)); }

  HWND parent_ = nullptr;
  HWND list_ = nullptr;
};

// "Исправление", "Уверенность": titles whose last glyph reaches past its advance under Wine.
const std::wstring kFirstTitle = L"\x0418\x0441\x043F\x0440\x0430\x0432\x043B\x0435\x043D\x0438\x0435";
const std::wstring kSecondTitle = L"\x0423\x0432\x0435\x0440\x0435\x043D\x043D\x043E\x0441\x0442\x044C";

TEST_F(ColumnTitles, EveryTitleBecomesOwnerDrawnAndKeepsItsText) {
  AddColumn(0, kFirstTitle, 200);
  AddColumn(1, kSecondTitle, 150);
  ASSERT_TRUE(app::DrawColumnTitlesWhole(list_));
  for (int index = 0; index < 2; ++index) {
    wchar_t text[64] = {};
    HDITEMW item{};
    item.mask = HDI_FORMAT | HDI_TEXT;
    item.pszText = text;
    item.cchTextMax = 64;
    ASSERT_TRUE(SendMessageW(Header(), HDM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
    EXPECT_TRUE(item.fmt & HDF_OWNERDRAW) << "column " << index;
    EXPECT_EQ(std::wstring(text), index == 0 ? kFirstTitle : kSecondTitle);
  }
}

TEST_F(ColumnTitles, ATitleIsDrawnWholeInTheHeadersFont) {
  AddColumn(0, kFirstTitle, 200);
  ASSERT_TRUE(app::DrawColumnTitlesWhole(list_));
  constexpr int kWidth = 200, kHeight = 20;
  const HDC screen = GetDC(nullptr);
  const HDC dc = CreateCompatibleDC(screen);
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, kWidth, kHeight);
  ReleaseDC(nullptr, screen);
  const HGDIOBJ previous = SelectObject(dc, bitmap);
  const auto clear = [dc] {
    RECT all{0, 0, kWidth, kHeight};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  };
  // The column as the header hands it over, then the same text drawn with nothing to clip it.
  clear();
  DRAWITEMSTRUCT draw{};
  draw.CtlType = ODT_HEADER;
  draw.itemID = 0;
  draw.itemAction = ODA_DRAWENTIRE;
  draw.hwndItem = Header();
  draw.hDC = dc;
  draw.rcItem = RECT{0, 0, kWidth, kHeight};
  EXPECT_EQ(SendMessageW(list_, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw)), TRUE);
  std::wstring drawn;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) drawn.push_back(GetPixel(dc, x, y) == RGB(255, 255, 255) ? L'.' : L'#');

  clear();
  const HGDIOBJ font = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(Header(), WM_GETFONT, 0, 0)));
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  SetBkMode(dc, TRANSPARENT);
  RECT box{3 * GetSystemMetrics(SM_CXEDGE), 0, kWidth, kHeight};
  DrawTextW(dc, kFirstTitle.c_str(), -1, &box, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX);
  SelectObject(dc, font);
  std::wstring whole;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) whole.push_back(GetPixel(dc, x, y) == RGB(255, 255, 255) ? L'.' : L'#');
  SelectObject(dc, previous);
  DeleteObject(bitmap);
  DeleteDC(dc);
  EXPECT_NE(whole.find(L'#'), std::wstring::npos) << "the title has ink";
  EXPECT_EQ(drawn, whole) << "the drawn title has every pixel of the unclipped text";
}

}  // namespace
}  // namespace tarvisk::test

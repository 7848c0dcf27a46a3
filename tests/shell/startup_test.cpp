// The window as it stands when start-up is done and the loop first waits.
#include "tests/shell/app_fixture.h"

#include <commctrl.h>

#include <cstring>
#include "app/shell/main_window.h"

namespace tarvisk::test {
namespace {

using Startup = AppFixture;

// One row of what ExpectControl checks. `style` lists bits that must be present, and others may be
// set too; of `extendedStyle` only WS_EX_CLIENTEDGE is compared.
struct ExpectedControl {
  int number;
  const wchar_t* windowClass;
  RECT place;  // client coordinates
  DWORD style;
  DWORD extendedStyle;
};

constexpr DWORD kEdit = WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kPane = kEdit | 0x300047;

// GetWindowRect answers in screen coordinates, so the rectangle is mapped from the screen (the
// null window) to the parent as two points. With the parent's client origin at (200, 100), a
// control at screen (690, 410) comes out at (490, 310).
RECT PlaceInClient(HWND control) {
  RECT place{};
  GetWindowRect(control, &place);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&place), 2);
  return place;
}

// The buffer starts zeroed, so a failed call gives an empty string, which matches no expected
// class.
std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

// A missing control ends only this call, as ASSERT_NE returns from the function it stands in; the
// caller's loop goes on to the next control, and the trace says which number failed.
void ExpectControl(const app::App& app, const ExpectedControl& expected) {
  SCOPED_TRACE(testing::Message() << "control " << expected.number);
  const HWND control = GetDlgItem(app.window, expected.number);
  ASSERT_NE(control, nullptr);
  // Window class names are case-insensitive in Windows, so the comparison is too.
  EXPECT_EQ(_wcsicmp(ClassOf(control).c_str(), expected.windowClass), 0) << "class";
  const RECT place = PlaceInClient(control);
  EXPECT_EQ(place.left, expected.place.left);
  EXPECT_EQ(place.top, expected.place.top);
  EXPECT_EQ(place.right, expected.place.right);
  EXPECT_EQ(place.bottom, expected.place.bottom);
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(control, GWL_STYLE));
  EXPECT_EQ(style & expected.style, expected.style) << std::hex << "style " << style;
  const auto extended = static_cast<DWORD>(GetWindowLongPtrW(control, GWL_EXSTYLE));
  // Unlike the style check, this one works both ways: an edge where none is expected fails as
  // well.
  EXPECT_EQ(extended & WS_EX_CLIENTEDGE, expected.extendedStyle & WS_EX_CLIENTEDGE) << std::hex << extended;
}

TEST_F(Startup, EveryControlStandsAtItsPlaceWithItsNumberClassAndStyle) {
  const ExpectedControl fixed[] = {
      {256, L"Edit", {0, 0, 500, 300}, kPane, WS_EX_CLIENTEDGE},
      {257, L"Edit", {500, 0, 1000, 300}, kPane, WS_EX_CLIENTEDGE},
      {301, L"msctls_trackbar32", {490, 310, 990, 330}, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0},
      {300, L"Edit", {10, 510, 710, 530}, kEdit, WS_EX_CLIENTEDGE},
  };
  for (const ExpectedControl& control : fixed) ExpectControl(app(), control);
  // The codes take in both ends of the first row (0, 31), the start of the second (32) and the
  // last cell (255). Code 65 is row 2, column 1: x = 8 + 22 = 30 and y = 330 + 44 = 374. Code 255
  // ends at (710, 504), just above the pattern field at 510.
  for (int code : {0, 1, 31, 32, 65, 200, 255}) {
    const int x = 8 + 22 * (code % 32);
    const int y = 330 + 22 * (code / 32);
    // A cell's control number is its byte code, so 0 to 255 are taken and the other controls are
    // numbered from 256 up.
    ExpectControl(app(), {code, L"Edit", {x, y, x + 20, y + 20}, kEdit, WS_EX_CLIENTEDGE});
  }
}

TEST_F(Startup, PanesAreMultiLineWithBothAlignmentBitsAndCellsOneLine) {
  for (HWND pane : {app().sourcePane, app().outputPane}) {
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(pane, GWL_STYLE));
    EXPECT_EQ(style & (ES_MULTILINE | ES_CENTER | ES_RIGHT), DWORD(ES_MULTILINE | ES_CENTER | ES_RIGHT));
  }
  EXPECT_EQ(GetWindowLongPtrW(Cell(65), GWL_STYLE) & ES_MULTILINE, 0);
}

TEST_F(Startup, MainWindowHasFixedClientSizeTitleAndIsCentred) {
  EXPECT_EQ(WideTextOf(app().window), L"Tarvisk 1.3.2e");
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(app().window, GWL_STYLE));
  EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX), DWORD(WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX));
  // Either bit would give the user a way to resize the window, and the controls are checked at
  // fixed places.
  EXPECT_EQ(style & (WS_MAXIMIZEBOX | WS_THICKFRAME), 0u);
  EXPECT_TRUE(IsWindowVisible(app().window));

  RECT outer{};
  GetWindowRect(app().window, &outer);
  const SIZE expected = app::MainWindowOuterSize();
  EXPECT_EQ(outer.right - outer.left, expected.cx);
  EXPECT_EQ(outer.bottom - outer.top, expected.cy);
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  // The `min` keeps the window's corner on a screen smaller than the window: a width of 800 gives
  // 0, not a negative left edge.
  EXPECT_EQ(outer.left, (screenWidth - std::min<int>(screenWidth, expected.cx)) / 2);
  EXPECT_EQ(outer.top, (screenHeight - std::min<int>(screenHeight, expected.cy)) / 2);

  // The menu bar came after the size was fixed: it takes its height from the client area.
  RECT client{};
  GetClientRect(app().window, &client);
  EXPECT_EQ(client.right, 1000);
  EXPECT_LT(client.bottom, 555);
  // The menu's height depends on the system, so a range is accepted: with SM_CYMENU at 20 the
  // client height must lie between 496 and 554.
  EXPECT_GT(client.bottom, 555 - 3 * GetSystemMetrics(SM_CYMENU));
}

TEST_F(Startup, PanesHaveTheCourierFontAndEverythingElseTheDefaultGuiFont) {
  const auto defaultFont = reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT));
  const auto paneFont = static_cast<WPARAM>(SendMessageW(app().sourcePane, WM_GETFONT, 0, 0));
  // WM_GETFONT answers 0 for a control left with the system font; the test stops here, as
  // GetObjectW below needs a real font handle.
  ASSERT_NE(paneFont, 0u);
  EXPECT_NE(paneFont, defaultFont);
  EXPECT_EQ(static_cast<WPARAM>(SendMessageW(app().outputPane, WM_GETFONT, 0, 0)), paneFont);
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(paneFont), sizeof font, &font);
  EXPECT_STREQ(font.lfFaceName, L"Courier");  // the font asked for; Wine may draw it with another face
  const HDC display = GetDC(nullptr);
  // A negative height asks for character height without internal leading. Eight points at 96 dots
  // per inch are 10.67 pixels, which MulDiv rounds to 11, so lfHeight is -11.
  EXPECT_EQ(font.lfHeight, -MulDiv(8, GetDeviceCaps(display, LOGPIXELSY), 72));
  ReleaseDC(nullptr, display);
  // The track bar draws no text and keeps no font, so WM_GETFONT has nothing to say about it.
  for (HWND control : {app().patternField, Cell(0), Cell(255)})
    EXPECT_EQ(static_cast<WPARAM>(SendMessageW(control, WM_GETFONT, 0, 0)), defaultFont);
}

TEST_F(Startup, CellsHoldThePlainPresetAndCellZeroTheMarker) {
  // A zero byte would end the control's text, so code 0 is shown and stored as a marker, and the
  // loop below starts at 1.
  EXPECT_EQ(TextOf(Cell(0)), "{0}");
  EXPECT_EQ(app().table.entries[0], "{0}");
  for (int code = 1; code < 256; ++code) {
    const std::string own(1, static_cast<char>(code));
    EXPECT_EQ(TextOf(Cell(code)), own) << "cell " << code;
    EXPECT_EQ(app().table.entries[static_cast<std::size_t>(code)], own) << "entry " << code;
  }
}

TEST_F(Startup, FirstContentsAndSliderRange) {
  EXPECT_EQ(TextOf(app().sourcePane), "");
  EXPECT_EQ(TextOf(app().outputPane), "");
  EXPECT_EQ(TextOf(app().patternField), "podst");
  EXPECT_EQ(SendMessageW(app().widthSlider, TBM_GETRANGEMIN, 0, 0), 0);
  EXPECT_EQ(SendMessageW(app().widthSlider, TBM_GETRANGEMAX, 0, 0), 80);
  EXPECT_EQ(SendMessageW(app().widthSlider, TBM_GETPOS, 0, 0), 0);
  EXPECT_EQ(app::FocusedControlNumber(app()), app::kNoControl);
}

TEST_F(Startup, TooltipsOfCellsPatternFieldAndNoneForTheSliderYet) {
  EXPECT_EQ(TooltipOf(Cell(65)), L"65:A");
  // Byte 192 is U+0410 in Windows-1251: the tooltip shows the character of the code page, not
  // U+00C0.
  EXPECT_EQ(TooltipOf(Cell(192)), L"192:\x0410");
  EXPECT_EQ(TooltipOf(Cell(0)), L"0:");
  EXPECT_EQ(TooltipOf(Cell(38)), L"38:&");
  EXPECT_EQ(TooltipOf(app().patternField), L"\x041F\x043E\x0434\x0441\x0442\x0430\x043D\x043E\x0432\x043A\x0430");
  EXPECT_EQ(TooltipOf(app().widthSlider), L"");
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(app().tooltip, GWL_STYLE));
  // TTS_NOPREFIX keeps the ampersand in the tooltip of cell 38, which would otherwise be taken as
  // a prefix character; TTS_ALWAYSTIP shows tips even while the window is inactive.
  EXPECT_EQ(style & (TTS_ALWAYSTIP | TTS_NOPREFIX), DWORD(TTS_ALWAYSTIP | TTS_NOPREFIX));
}

TEST_F(Startup, CellTooltipsKeepTheCodesOwnCharacterAfterTheEntryChanges) {
  Focus(Cell(66));
  // Selecting everything makes the typed text replace the cell's "B" instead of joining it.
  SendMessageW(Cell(66), EM_SETSEL, 0, -1);
  TypeInto(Cell(66), "xyz");
  EXPECT_EQ(app().table.entries[66], "xyz");
  EXPECT_EQ(TooltipOf(Cell(66)), L"66:B");
}

TEST_F(Startup, NoEventIsWaitingOnceStartUpIsDone) {
  EXPECT_TRUE(app().events.empty());
}

TEST_F(Startup, PanesTakePastedTextFarBeyondTheDefaultLimit) {
  // An Edit control's default limit is 32,767 characters. EM_REPLACESEL obeys the limit as typing
  // does, whereas setting the window text would bypass it and prove nothing.
  const std::wstring paste(40000, L'x');
  for (HWND pane : {app().sourcePane, app().outputPane}) {
    SendMessageW(pane, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(paste.c_str()));
    EXPECT_EQ(GetWindowTextLengthW(pane), 40000);
  }
}

TEST_F(Startup, ProgramIconHasTheThreeSizes) {
  for (int size : {16, 32, 48}) {
    const HICON icon = static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
    ASSERT_NE(icon, nullptr) << size;
    ICONINFO info{};
    // GetIconInfo creates new colour and mask bitmaps that belong to the caller, so both are
    // deleted below, besides the icon itself, which was loaded without LR_SHARED.
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP colour{};
    GetObjectW(info.hbmColor, sizeof colour, &colour);
    EXPECT_EQ(colour.bmWidth, size);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
  }
}

}  // namespace
}  // namespace tarvisk::test

// The window at its monitor's DPI: at 96 DPI every control stands at the layout's own pixels, at
// another DPI (a move to another monitor, WM_DPICHANGED) every place, size and font is scaled by
// DPI / 96, and back at 96 DPI everything is as it was.
#include "tests/shell/app_fixture.h"

#include <string>
#include <vector>

#include "app/shell/main_window.h"

namespace tarvisk::test {
namespace {

using Dpi = AppFixture;

RECT PlaceInClient(HWND control) {
  RECT place{};
  GetWindowRect(control, &place);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&place), 2);
  return place;
}

std::vector<int> EveryControlNumber() {
  std::vector<int> numbers{app::kSourcePaneId, app::kOutputPaneId, app::kWidthSliderId, app::kPatternFieldId};
  for (int code = 0; code < kTableSize; ++code) numbers.push_back(code);
  return numbers;
}

LONG FontHeight(HWND control) {
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font, &font);
  return font.lfHeight;
}

LONG StockGuiFontHeight() {
  LOGFONTW font{};
  GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
  return font.lfHeight;
}

// What Windows sends when the window moves to a monitor of `dpi`: the DPI and the place it suggests.
void MoveToMonitorOfDpi(app::App& app, int dpi) {
  RECT outer{};
  GetWindowRect(app.window, &outer);
  const SIZE size = app::MainWindowOuterSize(dpi);
  RECT suggested{outer.left, outer.top, outer.left + size.cx, outer.top + size.cy};
  SendMessageW(app.window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}

void ExpectEveryControlAtItsLayout(const app::App& app, int dpi) {
  for (int number : EveryControlNumber()) {
    SCOPED_TRACE(testing::Message() << "control " << number << " at " << dpi << " DPI");
    const auto layout = app::LayoutOfControl(number);
    ASSERT_TRUE(layout.has_value());
    const RECT expected = app::PlaceAtDpi(*layout, dpi);
    const RECT place = PlaceInClient(app::ControlWindow(app, number));
    EXPECT_EQ(place.left, expected.left);
    EXPECT_EQ(place.top, expected.top);
    EXPECT_EQ(place.right, expected.right);
    EXPECT_EQ(place.bottom, expected.bottom);
  }
}

std::string EmbeddedManifest() {
  const HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
  if (!found) return {};
  const HGLOBAL loaded = LoadResource(nullptr, found);
  const auto* bytes = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
  return bytes ? std::string(bytes, SizeofResource(nullptr, found)) : std::string();
}

TEST_F(Dpi, TheManifestDeclaresPerMonitorAwareness) {
  // The tests embed the manifest as tarvisk.exe does. Wine treats every program as per-monitor aware
  // whatever its manifest says; Windows reads these two lines (the first from Windows 10 1607 on).
  const std::string manifest = EmbeddedManifest();
  ASSERT_FALSE(manifest.empty());
  EXPECT_NE(manifest.find(">PerMonitorV2, PerMonitor</dpiAwareness>"), std::string::npos) << manifest;
  EXPECT_NE(manifest.find(">true/pm</dpiAware>"), std::string::npos) << manifest;
  EXPECT_EQ(GetAwarenessFromDpiAwarenessContext(GetThreadDpiAwarenessContext()), DPI_AWARENESS_PER_MONITOR_AWARE);
}

TEST_F(Dpi, At96DpiEveryControlHasTheLayoutsOwnPixelsAndFonts) {
  ASSERT_EQ(app().dpi, 96) << "the tests' Wine prefix runs at 96 DPI";
  ExpectEveryControlAtItsLayout(app(), 96);
  // The layout's pixels themselves, not only what the program computes from them.
  const RECT lastCell = PlaceInClient(Cell(255));
  EXPECT_EQ(lastCell.right, 710);
  EXPECT_EQ(lastCell.bottom, 504);
  EXPECT_EQ(PlaceInClient(app().outputPane).right, 1000);
  EXPECT_EQ(FontHeight(app().sourcePane), -MulDiv(8, 96, 72));
  EXPECT_EQ(SendMessageW(Cell(0), WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(GetStockObject(DEFAULT_GUI_FONT)));
}

TEST_F(Dpi, AMonitorOf144DpiScalesEveryPlaceSizeAndFontByOneAndAHalf) {
  MoveToMonitorOfDpi(app(), 144);
  Pump();
  EXPECT_EQ(app().dpi, 144);
  ExpectEveryControlAtItsLayout(app(), 144);
  struct Case {
    HWND control;
    RECT place;
  };
  const Case cases[] = {
      {app().sourcePane, {0, 0, 750, 450}},       {app().outputPane, {750, 0, 1500, 450}},
      {app().widthSlider, {735, 465, 1485, 495}}, {app().patternField, {15, 765, 1065, 795}},
      {Cell(0), {12, 495, 42, 525}},              {Cell(255), {1035, 726, 1065, 756}},
  };
  for (const Case& one : cases) {
    const RECT place = PlaceInClient(one.control);
    EXPECT_EQ(place.left, one.place.left);
    EXPECT_EQ(place.top, one.place.top);
    EXPECT_EQ(place.right, one.place.right);
    EXPECT_EQ(place.bottom, one.place.bottom);
  }
  EXPECT_EQ(FontHeight(app().sourcePane), -MulDiv(8, 144, 72));
  EXPECT_EQ(FontHeight(app().outputPane), -MulDiv(8, 144, 72));
  for (HWND control : {Cell(0), Cell(255), app().patternField})
    EXPECT_EQ(FontHeight(control), MulDiv(StockGuiFontHeight(), 144, 96));
  LOGFONTW menuFont{};
  ASSERT_TRUE(GetObjectW(app().menuFont, sizeof menuFont, &menuFont));
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
  EXPECT_EQ(menuFont.lfHeight, MulDiv(metrics.lfMenuFont.lfHeight, 144, 96));
  LOGFONTW tooltipFont{};
  ASSERT_TRUE(GetObjectW(reinterpret_cast<HFONT>(SendMessageW(app().tooltip, WM_GETFONT, 0, 0)), sizeof tooltipFont,
                         &tooltipFont));
  EXPECT_EQ(tooltipFont.lfHeight, MulDiv(metrics.lfStatusFont.lfHeight, 144, 96));
}

TEST_F(Dpi, TheOwnerDrawnEntriesAreMeasuredAtTheWindowsDpi) {
  const auto measure = [this](const app::MenuEntry& entry) {
    MEASUREITEMSTRUCT item{};
    item.CtlType = ODT_MENU;
    item.itemData = reinterpret_cast<ULONG_PTR>(&entry);
    app::MeasureMenuEntry(app(), item);
    return item;
  };
  const app::MenuEntry& saveEntry = app::kFileEntries[2];
  ASSERT_EQ(saveEntry.kind, app::MenuEntryKind::ImageItem);
  const MEASUREITEMSTRUCT at96 = measure(saveEntry);
  EXPECT_EQ(measure(app::kSeparator).itemHeight, 7u);
  MoveToMonitorOfDpi(app(), 192);
  Pump();
  const MEASUREITEMSTRUCT at192 = measure(saveEntry);
  EXPECT_EQ(measure(app::kSeparator).itemHeight, 14u);
  EXPECT_GE(at192.itemHeight, 2 * 16u + 8u) << "the image's box and its room, twice as large";
  EXPECT_GT(at192.itemWidth, at96.itemWidth * 3 / 2) << "margins, image box and text all grow";
}

TEST_F(Dpi, BackAt96DpiEverythingIsAsTheLayoutSays) {
  MoveToMonitorOfDpi(app(), 120);
  Pump();
  ExpectEveryControlAtItsLayout(app(), 120);
  MoveToMonitorOfDpi(app(), 96);
  Pump();
  EXPECT_EQ(app().dpi, 96);
  ExpectEveryControlAtItsLayout(app(), 96);
  RECT outer{};
  GetWindowRect(app().window, &outer);
  EXPECT_EQ(outer.right - outer.left, app::MainWindowOuterSize().cx);
  EXPECT_EQ(outer.bottom - outer.top, app::MainWindowOuterSize().cy);
  EXPECT_EQ(FontHeight(app().sourcePane), -MulDiv(8, 96, 72));
  for (HWND control : {Cell(0), app().patternField})
    EXPECT_EQ(SendMessageW(control, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(GetStockObject(DEFAULT_GUI_FONT)));
}

}  // namespace
}  // namespace tarvisk::test

// Start-up and shut-down of the program.
#include <ole2.h>

#include "app/shell/app.h"

#include <commctrl.h>
#include "app/shell/main_window.h"
#include "app/shell/ui_text.h"
#include "app/table/table_commands.h"
#include "table/presets.h"

namespace tarvisk::app {

namespace {

constexpr wchar_t kOldProcProperty[] = L"oldproc";

void StartPlatform(App& app) {
  app.oleStarted = SUCCEEDED(OleInitialize(nullptr));
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  app.events.clear();
}

void InstallPaneScrollProc(HWND pane) {
  const LONG_PTR previous =
      SetWindowLongPtrW(pane, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PaneScrollProc));
  SetPropW(pane, kOldProcProperty, reinterpret_cast<HANDLE>(previous));
}

void SetPaneFont(App& app) {
  app.paneFont = CreatePaneFont(app.dpi);
  if (!app.paneFont) return;  // the panes keep the default GUI font
  SendMessageW(app.sourcePane, WM_SETFONT, reinterpret_cast<WPARAM>(app.paneFont), TRUE);
  SendMessageW(app.outputPane, WM_SETFONT, reinterpret_cast<WPARAM>(app.paneFont), TRUE);
}

bool CreatePanes(App& app) {
  app.sourcePane = CreateControl(app, kSourcePaneLayout);
  app.outputPane = CreateControl(app, kOutputPaneLayout);
  if (!app.sourcePane || !app.outputPane) return false;
  // Without this the panes refuse typing and pasting past about 30,000 characters.
  SendMessageW(app.sourcePane, EM_SETLIMITTEXT, 0, 0);
  SendMessageW(app.outputPane, EM_SETLIMITTEXT, 0, 0);
  return true;
}

bool CreateWidthSlider(App& app) {
  app.widthSlider = CreateControl(app, kWidthSliderLayout);
  if (!app.widthSlider) return false;
  SendMessageW(app.widthSlider, TBM_SETRANGEMIN, FALSE, 0);
  SendMessageW(app.widthSlider, TBM_SETRANGEMAX, FALSE, kSliderMaximum);
  SendMessageW(app.widthSlider, TBM_SETPOS, TRUE, 0);
  return true;
}

bool CreatePatternField(App& app) {
  app.patternField = CreateControl(app, kPatternFieldLayout);
  if (!app.patternField) return false;
  SetControlText(app, app.patternField, "podst");
  SetTooltipText(app, app.patternField, text::kPatternTooltip);
  return true;
}

bool CreateCells(App& app) {
  CreateCellGrid(app);
  for (HWND cell : app.cells)
    if (!cell) return false;
  return true;
}

bool CreateWindowAndControls(App& app) {
  if (!CreateMainWindow(app) || !CreateTooltipControl(app)) return false;
  if (!CreatePanes(app)) return false;
  RegisterFileDrop(app);
  InstallPaneScrollProc(app.sourcePane);
  InstallPaneScrollProc(app.outputPane);
  SetTimer(app.window, kHighlightTimerId, kHighlightPeriodMs, nullptr);
  SetPaneFont(app);
  if (!CreateWidthSlider(app) || !CreatePatternField(app)) return false;
  BuildMenuBar(app);
  return CreateCells(app);
}

}  // namespace

bool StartUp(App& app, HINSTANCE instance, std::wstring_view commandLine) {
  app.instance = instance;
  StartPlatform(app);
  app.table = SubstitutionTable{};
  if (!CreateWindowAndControls(app)) {
    ShowMessage(app.window, text::kMessageCaption, text::kWindowFailedText);
    return false;
  }
  app.cellWriter = [&app](int code, std::string_view bytes) { SetCellText(app, code, bytes); };
  FillPreset(PresetKind::Plain, app.table, app.cellWriter);
  LoadStartupFiles(app, commandLine);
  // Under Wine each of the 260 controls takes about a millisecond to make, and a big start-up file
  // a moment to read: the window appears once all that is done, so that the loop takes a key (Escape
  // included) from the moment the window is seen.
  ShowMainWindow(app);
  return true;
}

void ShutDown(App& app) {
  if (app.window) KillTimer(app.window, kHighlightTimerId);
  RevokeFileDrop(app);
  if (app.window) DestroyWindow(app.window);
  DestroyMenuResources(app);
  if (app.paneFont) DeleteObject(app.paneFont);
  if (app.guiFont) DeleteObject(app.guiFont);
  if (app.tooltipFont) DeleteObject(app.tooltipFont);
  if (app.oleStarted) OleUninitialize();
  const HINSTANCE instance = app.instance;
  app = App{};
  app.instance = instance;
}

}  // namespace tarvisk::app

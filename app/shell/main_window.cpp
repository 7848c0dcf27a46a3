// The main window: its class, its procedure (which only turns messages into events), and the
// creation of its controls as the layout gives them.
#include "app/shell/main_window.h"

#include <initializer_list>

#include "app/panes/text_view.h"
#include "app/shell/commands.h"
#include "app/shell/ui_text.h"
#include "app/table/table_commands.h"

namespace tarvisk::app {

namespace {

constexpr wchar_t kWindowClassName[] = L"TarviskMainWindow";
constexpr int kIconResourceId = 1;

App* AppOfCreation(LPARAM lParam) {
  const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
  return static_cast<App*>(creation->lpCreateParams);
}

void AttachApp(HWND window, LPARAM lParam) {
  App* app = AppOfCreation(lParam);
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(app));
  if (app) app->window = window;
}

void OnCommandMessage(App& app, WPARAM wParam, LPARAM lParam) {
  const int number = LOWORD(wParam);
  if (lParam != 0) {
    const auto control = reinterpret_cast<HWND>(lParam);
    const int id = static_cast<int>(GetWindowLongPtrW(control, GWLP_ID));
    QueueEvent(app, Event{EventKind::Control, id, HIWORD(wParam), {}});
    return;
  }
  if (number == kFocusNextCommand) return MoveFocus(app, FocusStep::Next);
  if (number == kFocusPreviousCommand) return MoveFocus(app, FocusStep::Previous);
  QueueEvent(app, Event{EventKind::Command, number, 0, {}});
}

void OnScrollMessage(App& app, LPARAM lParam) {
  if (reinterpret_cast<HWND>(lParam) == app.widthSlider && app.widthSlider)
    QueueEvent(app, Event{EventKind::Control, kWidthSliderId, 0, {}});
}

// A window without a focus memory of its own loses the focused control on every switch to another
// program; keep it and give it back.
LRESULT OnActivate(App& app, HWND window, WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == WA_INACTIVE) {
    // With no control focused there is nothing to give back: an older control must not return.
    const HWND focus = GetFocus();
    app.focusBeforeDeactivation = focus && GetParent(focus) == window ? focus : nullptr;
    return DefWindowProcW(window, WM_ACTIVATE, wParam, lParam);
  }
  const HWND remembered = app.focusBeforeDeactivation;
  if (remembered && IsWindow(remembered)) {
    SetFocus(remembered);
    return 0;
  }
  return DefWindowProcW(window, WM_ACTIVATE, wParam, lParam);
}

LRESULT OnControlColour(App& app, HWND window, WPARAM wParam, LPARAM lParam) {
  LRESULT brush = 0;
  if (ColourCell(app, reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam), brush)) return brush;
  return DefWindowProcW(window, WM_CTLCOLOREDIT, wParam, lParam);
}

LRESULT HandleMainWindowMessage(App& app, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: OnCommandMessage(app, wParam, lParam); return 0;
    case WM_HSCROLL:
    case WM_VSCROLL: OnScrollMessage(app, lParam); return 0;
    case WM_CLOSE: QueueEvent(app, Event{EventKind::Close, 0, 0, {}}); return 0;
    case WM_TIMER: QueueEvent(app, Event{EventKind::Timer, static_cast<int>(wParam), 0, {}}); return 0;
    case WM_ACTIVATE: return OnActivate(app, window, wParam, lParam);
    case WM_CTLCOLOREDIT: return OnControlColour(app, window, wParam, lParam);
    case WM_MEASUREITEM: MeasureMenuEntry(app, *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)); return TRUE;
    case WM_DRAWITEM: DrawMenuEntry(app, *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return TRUE;
    case WM_EXITMENULOOP: ForgetEscapePress(); return 0;
    case WM_DPICHANGED: ApplyDpi(app, LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam)); return 0;
    // Queued, so that a load that ends while a dialog runs reaches the panes after it.
    case kSourceLoadedMessage: QueueEvent(app, Event{EventKind::Message, static_cast<int>(message), 0, {}}); return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  try {
    if (message == WM_NCCREATE) AttachApp(window, lParam);
    App* app = AppOfWindow(window);
    if (!app) return DefWindowProcW(window, message, wParam, lParam);
    return HandleMainWindowMessage(*app, window, message, wParam, lParam);
  } catch (...) {
    // Out of memory while queueing: the event is lost, the program goes on.
    return 0;
  }
}

bool IsMouseMessage(UINT message) {
  return message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_LBUTTONUP ||
         message == WM_RBUTTONDOWN || message == WM_RBUTTONUP || message == WM_MBUTTONDOWN || message == WM_MBUTTONUP;
}

// The tooltip control learns of the mouse over an edit control from here, rather than by
// subclassing the control itself.
void RelayToTooltip(const App& app, HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG relayed{control, message, wParam, lParam, static_cast<DWORD>(GetMessageTime()), {}};
  const DWORD at = GetMessagePos();
  relayed.pt = POINT{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
  SendMessageW(app.tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
}

// Every edit control tells the loop that it gains or loses the focus before it handles the change,
// and shows the tooltip control the mouse. It stands in front of the control's own procedure, which
// it keeps in the control's user data: a comctl32 subclass (SetWindowSubclass, TTF_SUBCLASS) looks
// up a window property on every message, which under Wine is a call to its server each time and
// made every cell's message, paint and text setting two to three times as slow.
LRESULT CALLBACK EditControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  const auto previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(control, GWLP_USERDATA));
  try {
    if (App* app = AppOfWindow(GetParent(control))) {
      const int id = static_cast<int>(GetWindowLongPtrW(control, GWLP_ID));
      if (message == WM_SETFOCUS) QueueEvent(*app, Event{EventKind::Control, id, kFocusGainedCode, {}});
      if (message == WM_KILLFOCUS) QueueEvent(*app, Event{EventKind::Control, id, kFocusLostCode, {}});
      if (app->tooltip && IsMouseMessage(message)) RelayToTooltip(*app, control, message, wParam, lParam);
    }
  } catch (...) {
  }
  return CallWindowProcW(previous, control, message, wParam, lParam);
}

void PutInFrontOfEditControl(HWND control) {
  const LONG_PTR previous =
      SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&EditControlProc));
  SetWindowLongPtrW(control, GWLP_USERDATA, previous);
}

bool RelaysItsMouse(HWND control) {
  return GetWindowLongPtrW(control, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&EditControlProc);
}

bool RegisterMainWindowClass(HINSTANCE instance) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = MainWindowProc;
  windowClass.hInstance = instance;
  // Shared icons: a second start in the same process finds the class registered, and its own copies
  // would never be freed.
  windowClass.hIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kIconResourceId), IMAGE_ICON,
                                                    GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                                                    LR_SHARED));
  windowClass.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kIconResourceId), IMAGE_ICON,
                                                      GetSystemMetrics(SM_CXSMICON),
                                                      GetSystemMetrics(SM_CYSMICON), LR_SHARED));
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  windowClass.lpszClassName = kWindowClassName;
  if (RegisterClassExW(&windowClass)) return true;
  return GetLastError() == ERROR_CLASS_ALREADY_EXISTS;  // a second App in the same process (tests)
}

bool IsEditClass(const wchar_t* windowClass) { return lstrcmpiW(windowClass, L"Edit") == 0; }

constexpr int kPaneFontPoints = 8;

// The stock GUI font is made at the system's DPI; a window at another one gets a copy of its own.
HFONT CreateGuiFontForDpi(int dpi) {
  const int system = SystemDpi();
  if (dpi == system) return nullptr;
  LOGFONTW font{};
  if (!GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font)) return nullptr;
  font.lfHeight = MulDiv(font.lfHeight, dpi, system);
  return CreateFontIndirectW(&font);
}

// Sizes the window made at the layout's size to the layout at its own DPI, keeping its top-left.
void SizeToDpi(App& app) {
  app.dpi = WindowDpi(app.window);
  app.guiFont = CreateGuiFontForDpi(app.dpi);
  if (app.dpi == kLayoutDpi) return;
  const SIZE outer = MainWindowOuterSize(app.dpi);
  SetWindowPos(app.window, nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A tooltip takes the system's status font, made at the system's DPI; a window at another DPI gives
// its tooltips a copy at its own (and keeps giving one once it has).
void SetTooltipFont(App& app) {
  if (app.dpi == SystemDpi() && !app.tooltipFont) return;
  NONCLIENTMETRICSW metrics{};
  if (!NonClientMetricsForDpi(metrics, app.dpi)) return;
  const HFONT font = CreateFontIndirectW(&metrics.lfStatusFont);
  if (!font) return;
  SendMessageW(app.tooltip, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  if (app.tooltipFont) DeleteObject(app.tooltipFont);
  app.tooltipFont = font;
}

HFONT FontOfControl(const App& app, HWND control) {
  const bool pane = control == app.sourcePane || control == app.outputPane;
  return pane && app.paneFont ? app.paneFont : GuiFont(app);
}

void PlaceControlsAtDpi(App& app) {
  for (HWND control : app.tabOrder) {
    const auto layout = LayoutOfControl(static_cast<int>(GetWindowLongPtrW(control, GWLP_ID)));
    if (!layout) continue;
    const RECT place = PlaceAtDpi(*layout, app.dpi);
    SetWindowPos(control, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(FontOfControl(app, control)), TRUE);
  }
}

// The panes are windows of the Edit class that the text view takes over.
bool IsPane(const ControlLayout& layout) {
  return layout.number == kSourcePaneId || layout.number == kOutputPaneId;
}

}  // namespace

App* AppOfWindow(HWND window) {
  return reinterpret_cast<App*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

SIZE MainWindowOuterSize(int dpi) {
  RECT frame{0, 0, ScaleToDpi(kClientWidth, dpi), ScaleToDpi(kClientHeight, dpi)};
  AdjustWindowRectForDpi(frame, kMainWindowStyle, 0, dpi);
  return SIZE{frame.right - frame.left, frame.bottom - frame.top};
}

bool CreateMainWindow(App& app) {
  if (!RegisterMainWindowClass(app.instance)) return false;
  const SIZE outer = MainWindowOuterSize();
  const std::wstring title = ToWide(text::kStartTitle);
  const HWND window = CreateWindowExW(0, kWindowClassName, title.c_str(), kMainWindowStyle, 0, 0, outer.cx,
                                      outer.cy, nullptr, nullptr, app.instance, &app);
  if (!window) return false;
  SizeToDpi(app);
  CreateFocusAccelerators(app);
  RECT created{};
  GetWindowRect(window, &created);
  const int width = created.right - created.left;
  const int height = created.bottom - created.top;
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  const int left = (screenWidth - std::min(screenWidth, width)) / 2;
  const int top = (screenHeight - std::min(screenHeight, height)) / 2;
  SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return true;
}

void ShowMainWindow(App& app) { ShowWindow(app.window, SW_SHOWNORMAL); }

bool CreateTooltipControl(App& app) {
  app.tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, app.window, nullptr,
                                app.instance, nullptr);
  if (!app.tooltip) return false;
  SetTooltipFont(app);
  return true;
}

HWND CreateControl(App& app, const ControlLayout& layout) {
  const RECT place = PlaceAtDpi(layout, app.dpi);
  const HWND control = CreateWindowExW(layout.extendedStyle, layout.windowClass, L"", layout.style, place.left,
                                       place.top, place.right - place.left, place.bottom - place.top, app.window,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(layout.number)),
                                       app.instance, nullptr);
  if (!control) return nullptr;
  if (IsPane(layout) && !MakeTextView(control)) {
    DestroyWindow(control);
    return nullptr;
  }
  // Controls are made before the window is shown: nothing to redraw yet.
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(GuiFont(app)), FALSE);
  if (IsEditClass(layout.windowClass)) PutInFrontOfEditControl(control);
  app.tabOrder.push_back(control);
  return control;
}

void SetTooltipText(App& app, HWND control, std::string_view bytes) {
  if (!app.tooltip || !control) return;
  std::wstring wide = ToWide(bytes);
  TOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_IDISHWND | (RelaysItsMouse(control) ? 0 : TTF_SUBCLASS);
  tool.hwnd = app.window;
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  TOOLINFOW existing = tool;  // no text buffer: the query must not copy the old text anywhere
  const bool known = SendMessageW(app.tooltip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&existing)) != 0;
  tool.lpszText = wide.data();
  SendMessageW(app.tooltip, known ? TTM_UPDATETIPTEXTW : TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

HWND ControlWindow(const App& app, int number) {
  if (number >= 0 && number < kTableSize) return app.cells[static_cast<std::size_t>(number)];
  switch (number) {
    case kSourcePaneId: return app.sourcePane;
    case kOutputPaneId: return app.outputPane;
    case kPatternFieldId: return app.patternField;
    case kWidthSliderId: return app.widthSlider;
    default: return nullptr;
  }
}

int FocusedControlNumber(const App& app) {
  const HWND focus = GetFocus();
  if (!focus) return kNoControl;
  const int number = static_cast<int>(GetWindowLongPtrW(focus, GWLP_ID));
  return ControlWindow(app, number) == focus ? number : kNoControl;
}

std::optional<ControlLayout> LayoutOfControl(int number) {
  if (number >= 0 && number < kTableSize) return CellLayout(number);
  for (const ControlLayout& layout : {kSourcePaneLayout, kOutputPaneLayout, kWidthSliderLayout, kPatternFieldLayout})
    if (layout.number == number) return layout;
  return std::nullopt;
}

RECT PlaceAtDpi(const ControlLayout& layout, int dpi) {
  // Edges rather than sizes are scaled, so that neighbours that touch at 96 DPI touch at every DPI.
  return RECT{ScaleToDpi(layout.x, dpi), ScaleToDpi(layout.y, dpi), ScaleToDpi(layout.x + layout.width, dpi),
              ScaleToDpi(layout.y + layout.height, dpi)};
}

HFONT CreatePaneFont(int dpi) {
  return CreateFontW(-MulDiv(kPaneFontPoints, dpi, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                     L"Courier");
}

HFONT GuiFont(const App& app) {
  return app.guiFont ? app.guiFont : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

void ApplyDpi(App& app, int dpi, const RECT& suggested) {
  if (dpi <= 0) return;
  const HFONT oldGuiFont = app.guiFont;
  const HFONT oldPaneFont = app.paneFont;
  app.dpi = dpi;
  app.guiFont = CreateGuiFontForDpi(dpi);
  if (oldPaneFont) app.paneFont = CreatePaneFont(dpi);
  SetWindowPos(app.window, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  PlaceControlsAtDpi(app);
  if (app.tooltip) SetTooltipFont(app);
  ScaleMenuToDpi(app);
  // The controls hold the new fonts now; the old ones can go.
  if (oldGuiFont) DeleteObject(oldGuiFont);
  if (oldPaneFont && oldPaneFont != app.paneFont) DeleteObject(oldPaneFont);
  InvalidateRect(app.window, nullptr, TRUE);
}

}  // namespace tarvisk::app

// The main window: its class, its procedure (which only turns messages into events), and the
// creation of its controls as the layout gives them.
#include "app/shell/main_window.h"


#include "app/panes/text_view.h"
#include "app/shell/commands.h"
#include "app/shell/ui_text.h"
#include "app/table/table_commands.h"

namespace tarvisk::app {

namespace {

constexpr wchar_t kWindowClassName[] = L"TarviskMainWindow";
constexpr UINT_PTR kEditFocusSubclassId = 1;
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

// Every edit control tells the loop that it gains or loses the focus before it handles the change.
LRESULT CALLBACK EditFocusProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                               DWORD_PTR appData) noexcept {
  try {
    auto* app = reinterpret_cast<App*>(appData);
    const int id = static_cast<int>(GetWindowLongPtrW(control, GWLP_ID));
    if (message == WM_SETFOCUS) QueueEvent(*app, Event{EventKind::Control, id, kFocusGainedCode, {}});
    if (message == WM_KILLFOCUS) QueueEvent(*app, Event{EventKind::Control, id, kFocusLostCode, {}});
  } catch (...) {
  }
  if (message == WM_NCDESTROY) RemoveWindowSubclass(control, EditFocusProc, kEditFocusSubclassId);
  return DefSubclassProc(control, message, wParam, lParam);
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

// The panes are windows of the Edit class that the text view takes over.
bool IsPane(const ControlLayout& layout) {
  return layout.number == kSourcePaneId || layout.number == kOutputPaneId;
}

}  // namespace

App* AppOfWindow(HWND window) {
  return reinterpret_cast<App*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

SIZE MainWindowOuterSize() {
  RECT frame{0, 0, kClientWidth, kClientHeight};
  AdjustWindowRectEx(&frame, kMainWindowStyle, FALSE, 0);
  return SIZE{frame.right - frame.left, frame.bottom - frame.top};
}

bool CreateMainWindow(App& app) {
  if (!RegisterMainWindowClass(app.instance)) return false;
  const SIZE outer = MainWindowOuterSize();
  const std::wstring title = ToWide(text::kStartTitle);
  const HWND window = CreateWindowExW(0, kWindowClassName, title.c_str(), kMainWindowStyle, 0, 0, outer.cx,
                                      outer.cy, nullptr, nullptr, app.instance, &app);
  if (!window) return false;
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
  ShowWindow(window, SW_SHOWNORMAL);
  return true;
}

bool CreateTooltipControl(App& app) {
  app.tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, app.window, nullptr,
                                app.instance, nullptr);
  return app.tooltip != nullptr;
}

HWND CreateControl(App& app, const ControlLayout& layout) {
  const HWND control = CreateWindowExW(layout.extendedStyle, layout.windowClass, L"", layout.style, layout.x,
                                       layout.y, layout.width, layout.height, app.window,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(layout.number)),
                                       app.instance, nullptr);
  if (!control) return nullptr;
  if (IsPane(layout) && !MakeTextView(control)) {
    DestroyWindow(control);
    return nullptr;
  }
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
  if (IsEditClass(layout.windowClass))
    SetWindowSubclass(control, EditFocusProc, kEditFocusSubclassId, reinterpret_cast<DWORD_PTR>(&app));
  app.tabOrder.push_back(control);
  return control;
}

void SetTooltipText(App& app, HWND control, std::string_view bytes) {
  if (!app.tooltip || !control) return;
  std::wstring wide = ToWide(bytes);
  TOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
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

}  // namespace tarvisk::app

// The event queue, the loop that takes one event at a time, and the dispatch of each event to its
// operation.

#include <new>
#include <stdexcept>

#include "app/shell/app.h"

#include <commctrl.h>
#include "app/repair/repair_commands.h"
#include "app/shell/commands.h"
#include "app/shell/ui_text.h"
#include "app/table/table_commands.h"
#include "strings/byte_string.h"

namespace tarvisk::app {

namespace {

enum class Wait { Block, DontBlock };

void DeliverMessage(App& app, MSG& message) {
  if (app.accelerators && GetActiveWindow() == app.window &&
      TranslateAcceleratorW(app.window, app.accelerators, &message))
    return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

// The next event: the first queued one, else the next window message, which is returned as an event
// of its own once it has been dispatched (dispatching may queue further events). False when there is
// none without waiting, or the thread was told to quit.
bool NextEvent(App& app, Event& event, Wait wait) {
  if (!app.events.empty()) {
    event = std::move(app.events.front());
    app.events.pop_front();
    return true;
  }
  MSG message{};
  if (wait == Wait::Block) {
    if (GetMessageW(&message, nullptr, 0, 0) <= 0) return false;
  } else if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    return false;
  }
  if (message.message == WM_QUIT) return false;
  DeliverMessage(app, message);
  event = Event{EventKind::Message, static_cast<int>(message.message), 0, {}};
  return true;
}

// Pressed now and pressed since the last query: a press that has already ended does not count.
void TestEscapeKey(App& app) {
  if (static_cast<SHORT>(GetAsyncKeyState(VK_ESCAPE)) == -32767) app.quit = true;
}

}  // namespace

void ForgetEscapePress() {
  // The query itself clears the pressed-since bit; a key still held then reads as held, not new.
  GetAsyncKeyState(VK_ESCAPE);
}

namespace {

bool IsChangeOfNumberedCell(const Event& event) {
  return event.kind == EventKind::Control && event.code == EN_CHANGE && event.number >= 1 &&
         event.number < kTableSize;
}

bool IsReadyTableCommand(int command) {
  return command >= kFirstReadyTableCommand && command < kEndReadyTableCommands;
}

void DispatchRepairCommand(App& app, int command) {
  switch (command) {
    case kGuessTableCommand: return GuessTable(app);
    case kOpenTextCommand: return OpenTextFile(app, TextEncoding::Cp1251);
    case kOpenTextUtf8Command: return OpenTextFile(app, TextEncoding::Utf8);
    case kSourceFromUtf8Command: return SourceFromUtf8(app);
    case kSaveResultCommand: return SaveResult(app, TextEncoding::Cp1251);
    case kSaveResultUtf8Command: return SaveResult(app, TextEncoding::Utf8);
    case kResultToSourceCommand: return ResultToSource(app);
    default:
      if (IsReadyTableCommand(command)) LoadReadyTable(app, command - kFirstReadyTableCommand);
      return;
  }
}

std::wstring FirstDroppedPath(const std::wstring& paths) { return paths.substr(0, paths.find(L'\n')); }

void DispatchCommand(App& app, int command) {
  switch (command) {
    case kSaveSetCommand: return SaveCharsetFile(app);
    case kOpenSetCommand: return OpenCharsetFile(app);
    case kExitCommand: app.quit = true; return;
    case kSplitCommand: return SplitIntoLines(app);
    case kCapitalizeAfterPeriodCommand: return CapitalizeAfterPeriod(app);
    case kCapitalizeAfterSpaceCommand: return CapitalizeAfterSpace(app);
    case kPasteCommand: return SendToFocusedControl(app, WM_PASTE, 0, 0);
    case kCutCommand: return SendToFocusedControl(app, WM_CUT, 0, 0);
    case kCopyCommand: return SendToFocusedControl(app, WM_COPY, 0, 0);
    case kSelectAllCommand: return SendToFocusedControl(app, EM_SETSEL, 0, -1);
    default:
      if (command >= kGuessTableCommand) return DispatchRepairCommand(app, command);
      return RunPresetCommand(app, command);  // presets; any other number does nothing
  }
}

void DispatchControlEvent(App& app, const Event& event) {
  if (event.number == kSourcePaneId) return RecreateSourceCaret(app);
  if (event.code == EN_CHANGE) GiveFocusedFieldItsCaret(app, event.number);
  if (event.number == kWidthSliderId) return OnWidthSliderMoved(app);
  if (event.number >= 0 && event.number < kTableSize) return RefreshOutput(app);
}

void Dispatch(App& app, const Event& event) {
  switch (event.kind) {
    case EventKind::Drop: return LoadSourceFile(app, FirstDroppedPath(event.paths));
    case EventKind::Message:
      if (event.number == WM_TIMER) HighlightCaretCharacter(app);
      if (event.number == static_cast<int>(kSourceLoadedMessage)) FinishSourceLoad(app);
      return;
    case EventKind::Command: return DispatchCommand(app, event.number);
    case EventKind::Close: app.quit = true; return;
    case EventKind::Control: return DispatchControlEvent(app, event);
    case EventKind::Timer: return;  // the WM_TIMER message itself has been acted on
  }
}

void RunTurn(App& app, const Event& event) {
  TestEscapeKey(app);
  if (IsChangeOfNumberedCell(event)) OnCellChanged(app, event.number);
  Dispatch(app, event);
}

}  // namespace

void QueueEvent(App& app, Event event) {
  if (app.programTextDepth > 0) return;
  if (!app.events.empty() && app.events.back() == event) return;
  app.events.push_back(std::move(event));
}

void HandleEvent(App& app, const Event& event) {
  try {
    RunTurn(app, event);
  } catch (const std::bad_alloc&) {
    ShowMessage(app.window, text::kMessageCaption, text::kOutOfMemoryText);
  } catch (const std::length_error&) {
    ShowMessage(app.window, text::kMessageCaption, text::kOutOfMemoryText);
  } catch (const std::exception&) {
    // Nothing the operations report themselves: the loop goes on after saying so.
    ShowMessage(app.window, text::kMessageCaption, text::kOperationFailedText);
  }
}

void RunEventLoop(App& app) {
  app.quit = false;
  Event event;
  while (NextEvent(app, event, Wait::Block)) {
    HandleEvent(app, event);
    if (app.quit) return;
  }
  app.quit = true;  // WM_QUIT: the session is ending
}

void ProcessPending(App& app) {
  Event event;
  while (!app.quit && NextEvent(app, event, Wait::DontBlock)) HandleEvent(app, event);
}

void SendToFocusedControl(App& app, UINT message, WPARAM wParam, LPARAM lParam) {
  const int focused = FocusedControlNumber(app);
  if (focused > 0) SendMessageW(ControlWindow(app, focused), message, wParam, lParam);
}

void OnWidthSliderMoved(App& app) {
  app.sliderWidth = static_cast<int>(SendMessageW(app.widthSlider, TBM_GETPOS, 0, 0));
  const std::string width = DecimalText(app.sliderWidth);
  const std::wstring title = ToWide(std::string(text::kWidthTitlePrefix) + width);
  SetWindowTextW(app.window, title.c_str());
  SetTooltipText(app, app.widthSlider, width);
  RefreshOutput(app);
}

}  // namespace tarvisk::app

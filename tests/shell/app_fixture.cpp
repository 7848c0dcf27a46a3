/*
 * Drives the real program on the test's own thread through window messages. SetUp makes a new
 * folder the current directory before the program starts there, and TearDown goes the other way:
 * program, current directory, then folder. The methods that act on a window send or post their
 * messages and then call Pump, so a test reads settled state afterwards. The methods that read
 * text or position do not pump.
 */
#include "tests/shell/app_fixture.h"

#include <commctrl.h>

#include <array>
#include <atomic>

namespace tarvisk::test {

namespace {

constexpr int kPumpRounds = 50;

// The process id keeps test processes running side by side apart, and the serial keeps tests
// within one process apart: process 4242 gets tarvisk-shell-4242-1, then -2. Ids are reused, so
// leftovers under the same name are removed first.
std::filesystem::path FreshFolder() {
  static std::atomic<int> serial{0};
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  const std::wstring name =
      L"tarvisk-shell-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++serial);
  const std::filesystem::path folder = std::filesystem::path(temp) / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace

void AppFixture::SetUp() {
  MakeWorkFolder();
  Start();
}

void AppFixture::MakeWorkFolder() {
  previousFolder_ = std::filesystem::current_path();
  workFolder_ = FreshFolder();
  std::filesystem::current_path(workFolder_);
}

void AppFixture::Start(std::wstring_view commandLine) {
  // A failed assertion leaves only this method, with started_ still false, so TearDown skips
  // ShutDown but still restores the folder.
  ASSERT_TRUE(app::StartUp(app(), GetModuleHandleW(nullptr), commandLine)) << "the window did not start";
  started_ = true;
  SetForegroundWindow(app().window);
  Pump();
}

void AppFixture::TearDown() {
  if (started_) app::ShutDown(app());
  started_ = false;
  SetKeyboardState(std::array<BYTE, 256>{}.data());
  std::error_code ignored;
  // Windows will not remove a process's current directory, so the test steps out of it first. The
  // error code keeps a failed cleanup from throwing.
  if (!previousFolder_.empty()) std::filesystem::current_path(previousFolder_, ignored);
  if (!workFolder_.empty()) std::filesystem::remove_all(workFolder_, ignored);
}

void AppFixture::Pump() {
  for (int round = 0; round < kPumpRounds; ++round) {
    app::ProcessPending(app());
    // Both must be empty, since handling a message can raise an event and the reverse. After the
    // last round Pump returns without reporting a failure.
    if (app().events.empty() && GetQueueStatus(QS_ALLINPUT) == 0) return;
    if (app().quit) return;
  }
}

void AppFixture::ChooseCommand(int command) {
  PostMessageW(app().window, WM_COMMAND, MAKEWPARAM(command, 0), 0);
  Pump();
}

void AppFixture::TypeInto(HWND control, std::string_view bytes) {
  for (wchar_t character : app::ToWide(bytes)) SendMessageW(control, WM_CHAR, character, 1);
  Pump();
}

void AppFixture::Focus(HWND control) {
  SetFocus(control);
  Pump();
}

void AppFixture::PressKey(UINT virtualKey, Modifier modifier) {
  std::array<BYTE, 256> keys{};
  // The high bit, 0x80, means "held down". The general and the left-hand key are both set, so a
  // query for either sees it.
  if (modifier == Modifier::Shift) keys[VK_SHIFT] = keys[VK_LSHIFT] = 0x80;
  if (modifier == Modifier::Control) keys[VK_CONTROL] = keys[VK_LCONTROL] = 0x80;
  SetKeyboardState(keys.data());
  const HWND target = GetFocus() ? GetFocus() : app().window;
  const UINT scan = MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC);
  PostMessageW(target, WM_KEYDOWN, virtualKey, 1 | (static_cast<LPARAM>(scan) << 16));
  // Bits 30 and 31 mark a key that was down and is now released; the scan code starts at bit 16.
  PostMessageW(target, WM_KEYUP, virtualKey, 1 | (static_cast<LPARAM>(scan) << 16) | (3LL << 30));
  Pump();
  // Released only after Pump, because the modifier is read while the key message is handled.
  SetKeyboardState(std::array<BYTE, 256>{}.data());
}

void AppFixture::MoveSliderTo(int position) {
  SendMessageW(app().widthSlider, TBM_SETPOS, TRUE, position);
  // TBM_SETPOS does not notify the parent window, so the notifications are posted by hand.
  PostMessageW(app().window, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, position),
               reinterpret_cast<LPARAM>(app().widthSlider));
  PostMessageW(app().window, WM_HSCROLL, TB_ENDTRACK, reinterpret_cast<LPARAM>(app().widthSlider));
  Pump();
}

void AppFixture::PutSourceText(std::string_view bytes) {
  SetWindowTextW(app().sourcePane, app::ToWide(bytes).c_str());
  Pump();
}

std::wstring AppFixture::WideTextOf(HWND window) const {
  std::wstring text;
  app::ReadWindowText(window, text);
  return text;
}

std::string AppFixture::TextOf(HWND window) const { return app::ToBytes(WideTextOf(window)); }

std::wstring AppFixture::TooltipOf(HWND control) const {
  wchar_t buffer[256] = {};
  TOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = app().window;
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  tool.lpszText = buffer;
  SendMessageW(app().tooltip, TTM_GETTEXTW, std::size(buffer), reinterpret_cast<LPARAM>(&tool));
  return buffer;
}

int AppFixture::FirstVisibleLine(HWND pane) const {
  return static_cast<int>(SendMessageW(pane, EM_GETFIRSTVISIBLELINE, 0, 0));
}

std::string RussianLines(std::size_t count, std::size_t lineLength) {
  // "съешь же ещё этих мягких французских булок " in Windows-1251
  static constexpr std::string_view kPhrase =
      "\xF1\xFA\xE5\xF8\xFC \xE6\xE5 \xE5\xF9\xB8 \xFD\xF2\xE8\xF5 \xEC\xFF\xE3\xEA\xE8\xF5 "
      "\xF4\xF0\xE0\xED\xF6\xF3\xE7\xF1\xEA\xE8\xF5 \xE1\xF3\xEB\xEE\xEA ";
  std::string text;
  text.reserve(count * (lineLength + 2));
  std::size_t at = 0;
  for (std::size_t line = 0; line < count; ++line) {
    // The position runs on across lines: with 40-byte lines and the 43-byte phrase, the second
    // line starts at byte 40 of the phrase.
    for (std::size_t i = 0; i < lineLength; ++i) text += kPhrase[at++ % kPhrase.size()];
    text += "\r\n";
  }
  return text;
}

}  // namespace tarvisk::test

// Starts the real program in-process for a test: its window, its controls and its loop, driven with
// real messages and pumped with a bounded wait, then shut down again.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "app/shell/app.h"

namespace tarvisk::test {

class AppFixture : public testing::Test {
 protected:
  // Makes a fresh, empty working folder and starts the program there with no argument. A test that
  // needs files first overrides SetUp, calls MakeWorkFolder, writes them, then calls Start.
  void SetUp() override;
  void TearDown() override;

  void MakeWorkFolder();
  void Start(std::wstring_view commandLine = L"tarvisk.exe");

  // Handles every waiting message and event, until the thread's queue stays empty (bounded).
  void Pump();

  // As the user would: a menu command, characters typed into the focused control or a given one.
  void ChooseCommand(int command);
  void TypeInto(HWND control, std::string_view bytes);
  void Focus(HWND control);
  // Presses a key through the message queue, with Shift or Ctrl held as the keyboard state says.
  enum class Modifier { None, Shift, Control };
  void PressKey(UINT virtualKey, Modifier modifier = Modifier::None);
  // Moves the slider as the keyboard does: a new position, then the track bar's notifications.
  void MoveSliderTo(int position);

  // The source text as a user would have put it there (typed or pasted: no refresh follows).
  void PutSourceText(std::string_view bytes);

  // What the user sees, as Windows-1251 bytes.
  std::string TextOf(HWND window) const;
  std::wstring WideTextOf(HWND window) const;
  std::wstring TooltipOf(HWND control) const;
  int FirstVisibleLine(HWND pane) const;
  HWND Cell(int code) const { return app().cells[static_cast<std::size_t>(code)]; }

  app::App& app() const { return *app_; }
  const std::filesystem::path& workFolder() const { return workFolder_; }

 private:
  std::unique_ptr<app::App> app_ = std::make_unique<app::App>();
  std::filesystem::path workFolder_;
  std::filesystem::path previousFolder_;
  bool started_ = false;
};

// Text of `count` lines of `lineLength` bytes each (Russian letters and spaces), CR LF after each.
std::string RussianLines(std::size_t count, std::size_t lineLength);

}  // namespace tarvisk::test

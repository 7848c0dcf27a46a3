// Answers the message boxes and dialogs that an operation opens on the test's own thread, from a
// script, so the real MessageBoxW, input dialog and common file dialogs run unattended.
//
// A 20 ms thread timer fires inside whatever modal loop is running. On each tick the answerer looks for
// a visible, enabled "#32770" window of this thread, notes what it shows, and applies the next scripted
// answer. A dialog beyond the script, an answer that cannot be applied, or a dialog still open long
// after its answer is ended by the answerer and recorded as a failure, so a test never hangs.
#pragma once

#include <windows.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace tarvisk::test {

// What one dialog showed when the answerer came to it.
struct SeenDialog {
  std::wstring caption;
  std::wstring text;   // the static text with id 0xFFFF: a message box's text, a prompt
  std::wstring field;  // the file name box, or else the first edit field, as it opened
  DWORD fieldSelectionStart = 0;
  DWORD fieldSelectionEnd = 0;
  std::vector<std::wstring> filters;  // a file dialog's file types
  std::wstring folder;                // a file dialog's folder
  std::vector<std::wstring> listRows;  // a list view's rows, their columns joined by " | "
  int listSelection = -1;              // the selected row of the list view, or -1
};

struct Answer {
  enum class Kind { Button, FileName, FieldThenButton, FieldThenKey, Key, CloseBox, DoubleClickRow };
  Kind kind = Kind::Button;
  int button = IDOK;
  UINT key = 0;
  std::wstring text;

  // Presses a button of the dialog (IDOK, IDCANCEL, ...).
  static Answer Press(int button = IDOK);
  // Types an absolute path into a file dialog's name box and presses OK.
  static Answer ChooseFile(const std::filesystem::path& absolutePath);
  // Replaces the field's text, then presses OK.
  static Answer TypeAndPressOk(std::wstring text);
  // Replaces the field's text, then sends the Enter key to it.
  static Answer TypeAndEnter(std::wstring text);
  // Sends one key (down and up) to the focused control of the dialog.
  static Answer PressKey(UINT virtualKey);
  // Clicks the close box.
  static Answer CloseBox();
  // Double-clicks a row of the dialog's list view with the left mouse button.
  static Answer DoubleClickRow(int row);
};

class ModalAnswerer {
 public:
  explicit ModalAnswerer(std::vector<Answer> script, DWORD deadlineMs = 20000);
  ~ModalAnswerer();
  ModalAnswerer(const ModalAnswerer&) = delete;
  ModalAnswerer& operator=(const ModalAnswerer&) = delete;

  const std::vector<SeenDialog>& seen() const { return seen_; }
  const std::vector<std::string>& failures() const { return failures_; }
  std::size_t unusedAnswers() const { return script_.size() - next_; }
  // True when every answer was used and nothing went wrong; else `Describe` says what happened.
  bool AllAnswered() const { return failures_.empty() && unusedAnswers() == 0; }
  std::string Describe() const;

 private:
  static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD);
  void Tick();
  void Respond(HWND dialog);
  void Fail(HWND dialog, std::string why);

  std::vector<Answer> script_;
  std::size_t next_ = 0;
  DWORD deadlineMs_;
  UINT_PTR timer_ = 0;
  HWND answered_ = nullptr;  // the dialog last answered, until it closes
  ULONGLONG answeredAt_ = 0;
  bool endedByForce_ = false;  // the answerer itself ended `answered_`
  std::vector<SeenDialog> seen_;
  std::vector<std::string> failures_;
  ModalAnswerer* outer_ = nullptr;  // an answerer this one stands in for meanwhile
};

}  // namespace tarvisk::test

/*
 * Answers modal dialogs from a prepared script while the code under test is blocked inside them. A
 * thread timer keeps firing in the dialog's own message loop; each tick looks for an open dialog,
 * records what it shows and posts the next scripted answer. Dialogs that are not in the script,
 * cannot take their answer or stay open too long are recorded as failures and closed, so a test
 * does not hang. Everything happens on the thread that made the answerer, and nested answerers
 * must end in reverse order.
 */
#include "tests/shell/modal_answerer.h"

#include <commctrl.h>
#include <commdlg.h>

#include <utility>

namespace tarvisk::test {
namespace {

constexpr UINT kTickMs = 20;
constexpr int kStaticTextId = 0xFFFF;
constexpr int kFileNameBoxId = 0x47C;  // cmb13
constexpr int kFileTypeBoxId = 0x470;  // cmb1

// The answerer now in charge on this thread. It is kept per thread because both the timer and the
// window search are bound to the current thread.
thread_local ModalAnswerer* activeAnswerer = nullptr;

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

std::wstring TextOf(HWND window) {
  if (window == nullptr) return {};
  // One place more is needed for the terminator. The reported length may exceed the real one, so
  // the string is then cut to the count actually copied.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::string Narrow(const std::wstring& wide) {
  // A UTF-16 unit needs at most 3 bytes in UTF-8, since a surrogate pair takes 4 for its two
  // units. Empty input converts to 0 bytes and gives an empty string.
  std::string utf8(static_cast<std::size_t>(wide.size()) * 3 + 1, '\0');
  utf8.resize(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, wide.data(),
                                                           static_cast<int>(wide.size()), utf8.data(),
                                                           static_cast<int>(utf8.size()), nullptr, nullptr)));
  return utf8;
}

HWND FindDialog() {
  HWND found = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM result) -> BOOL {
        // The class is that of standard dialogs. A dialog with another modal one open above it is
        // disabled, so the enabled test picks the one that can be answered now.
        if (ClassOf(window) == L"#32770" && IsWindowVisible(window) && IsWindowEnabled(window)) {
          *reinterpret_cast<HWND*>(result) = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

struct ChildSearch {
  int id;  // -1: any id
  bool editOnly;
  HWND found = nullptr;
};

// The first descendant with `id` (preferring an Edit when asked), at any depth: the Explorer dialog
// keeps its name box as an Edit inside combo boxes of the same id.
HWND FindDescendant(HWND dialog, int id, bool editOnly) {
  ChildSearch search{id, editOnly};
  EnumChildWindows(
      dialog,
      [](HWND window, LPARAM param) -> BOOL {
        auto& wanted = *reinterpret_cast<ChildSearch*>(param);
        // Returning TRUE continues the search and FALSE ends it at the first match.
        if (wanted.id != -1 && GetDlgCtrlID(window) != wanted.id) return TRUE;
        if (wanted.editOnly && ClassOf(window) != L"Edit") return TRUE;
        wanted.found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

bool IsFileDialog(HWND dialog) { return FindDescendant(dialog, kFileNameBoxId, false) != nullptr; }

// Chooses where to type: the Edit in the file name box, else that box itself, else the first Edit
// of any id. An ordinary input dialog is reached by the last step; without an Edit the result is
// null.
HWND FieldOf(HWND dialog) {
  if (HWND nameBox = FindDescendant(dialog, kFileNameBoxId, true)) return nameBox;
  if (HWND nameCombo = FindDescendant(dialog, kFileNameBoxId, false)) return nameCombo;
  return FindDescendant(dialog, -1, true);
}

std::vector<std::wstring> FileTypesOf(HWND dialog) {
  std::vector<std::wstring> types;
  HWND box = FindDescendant(dialog, kFileTypeBoxId, false);
  if (box == nullptr) return types;
  const LRESULT count = SendMessageW(box, CB_GETCOUNT, 0, 0);
  for (LRESULT index = 0; index < count; ++index) {
    std::wstring item(static_cast<std::size_t>(SendMessageW(box, CB_GETLBTEXTLEN, index, 0)) + 1, L'\0');
    item.resize(static_cast<std::size_t>(
        SendMessageW(box, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(item.data()))));
    types.push_back(item);
  }
  return types;
}

constexpr int kListColumns = 3;

// Returns at most 511 characters. Passing plain pointers works because the list belongs to this
// process.
std::wstring ListCell(HWND list, int row, int column) {
  wchar_t buffer[512] = {};
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = buffer;
  item.cchTextMax = static_cast<int>(std::size(buffer));
  SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  return buffer;
}

HWND ListViewOf(HWND dialog) {
  HWND list = nullptr;
  EnumChildWindows(
      dialog,
      [](HWND window, LPARAM result) -> BOOL {
        if (ClassOf(window) != WC_LISTVIEWW) return TRUE;
        *reinterpret_cast<HWND*>(result) = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&list));
  return list;
}

void LookAtList(HWND dialog, SeenDialog& seen) {
  const HWND list = ListViewOf(dialog);
  if (list == nullptr) return;
  const int rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  for (int row = 0; row < rows; ++row) {
    std::wstring joined;
    for (int column = 0; column < kListColumns; ++column) {
      if (column > 0) joined += L" | ";
      // Cells are joined in column order, so a, b and c are recorded as "a | b | c".
      joined += ListCell(list, row, column);
    }
    seen.listRows.push_back(joined);
  }
  // Starting at -1 includes the first row in the search, and a result of -1 means no row is
  // selected.
  seen.listSelection = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

// Must run before the answer is given, because typing replaces the field's text and selection and
// a button may close the dialog.
SeenDialog Look(HWND dialog) {
  SeenDialog seen;
  seen.caption = TextOf(dialog);
  seen.text = TextOf(GetDlgItem(dialog, kStaticTextId));
  if (HWND field = FieldOf(dialog)) {
    seen.field = TextOf(field);
    SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&seen.fieldSelectionStart),
                 reinterpret_cast<LPARAM>(&seen.fieldSelectionEnd));
  }
  if (IsFileDialog(dialog)) {
    seen.filters = FileTypesOf(dialog);
    wchar_t folder[MAX_PATH * 4] = {};
    // The result is a length, or negative on an error, so the folder is filled in only for a
    // positive value.
    if (SendMessageW(dialog, CDM_GETFOLDERPATH, MAX_PATH * 4, reinterpret_cast<LPARAM>(folder)) > 0) {
      seen.folder = folder;
    }
  }
  LookAtList(dialog, seen);
  return seen;
}

void PressButton(HWND dialog, int button) {
  // Posted and not sent, so the timer callback returns before the dialog acts. A sent command
  // could open a further dialog inside the callback and keep Tick from returning.
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
}

void PostKey(HWND target, UINT key) {
  // The scan code belongs in bits 16 to 23 and the low bit is a repeat count of 1. The key-up
  // message also sets bits 30 and 31, for a key that was down and is being released.
  const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC)) << 16;
  PostMessageW(target, WM_KEYDOWN, key, scan | 1);
  PostMessageW(target, WM_KEYUP, key, scan | 1 | (LPARAM{1} << 30) | (LPARAM{1} << 31));
}

// The button messages a double click in the middle of the row's first column makes.
bool DoubleClickRow(HWND list, int row) {
  RECT cell{};
  // This message takes the wanted part of the row as input in the left field and overwrites it
  // with the real coordinate.
  cell.left = LVIR_LABEL;
  if (list == nullptr || !SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell)))
    return false;
  const LPARAM at = MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
  PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageW(list, WM_LBUTTONUP, 0, at);
  PostMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
  PostMessageW(list, WM_LBUTTONUP, 0, at);
  return true;
}

HWND FocusInside(HWND dialog) {
  HWND focus = GetFocus();
  // Focus in a window outside the dialog is ignored; the key then goes to the input field or,
  // without one, to the dialog itself.
  if (focus != nullptr && (focus == dialog || IsChild(dialog, focus))) return focus;
  HWND field = FieldOf(dialog);
  return field != nullptr ? field : dialog;
}

}  // namespace

Answer Answer::Press(int button) { return Answer{Kind::Button, button, 0, {}}; }
Answer Answer::ChooseFile(const std::filesystem::path& absolutePath) {
  return Answer{Kind::FileName, IDOK, 0, absolutePath.wstring()};
}
Answer Answer::TypeAndPressOk(std::wstring text) {
  return Answer{Kind::FieldThenButton, IDOK, 0, std::move(text)};
}
Answer Answer::TypeAndEnter(std::wstring text) {
  return Answer{Kind::FieldThenKey, IDOK, VK_RETURN, std::move(text)};
}
Answer Answer::PressKey(UINT virtualKey) { return Answer{Kind::Key, IDOK, virtualKey, {}}; }
Answer Answer::CloseBox() { return Answer{Kind::CloseBox, IDCANCEL, 0, {}}; }
// The row number travels in the place of the button number, and Respond reads it back from there.
Answer Answer::DoubleClickRow(int row) { return Answer{Kind::DoubleClickRow, row, 0, {}}; }


// The previous answerer is remembered before this one takes over. With a null window SetTimer
// chooses the timer id itself, so the returned value is the one to keep for KillTimer.
ModalAnswerer::ModalAnswerer(std::vector<tarvisk::test::Answer> script, DWORD deadlineMs)
    : script_(std::move(script)), deadlineMs_(deadlineMs), outer_(activeAnswerer) {
  activeAnswerer = this;
  timer_ = SetTimer(nullptr, 0, kTickMs, &ModalAnswerer::OnTimer);
}

ModalAnswerer::~ModalAnswerer() {
  KillTimer(nullptr, timer_);
  activeAnswerer = outer_;
}

std::string ModalAnswerer::Describe() const {
  std::string report;
  for (const std::string& failure : failures_) report += failure + "\n";
  if (unusedAnswers() > 0) report += std::to_string(unusedAnswers()) + " scripted answer(s) never used\n";
  for (const SeenDialog& dialog : seen_) {
    report += "seen: \"" + Narrow(dialog.caption) + "\" / \"" + Narrow(dialog.text) + "\"\n";
  }
  return report;
}

// With nested answerers each has its own timer, but all of them drive the innermost one.
void CALLBACK ModalAnswerer::OnTimer(HWND, UINT, UINT_PTR, DWORD) {
  if (activeAnswerer != nullptr) activeAnswerer->Tick();
}

void ModalAnswerer::Tick() {
  // A closed dialog is forgotten because its handle may be given to a new window, which would then
  // be taken for one already answered.
  if (answered_ != nullptr && !IsWindow(answered_)) answered_ = nullptr;
  HWND dialog = FindDialog();
  if (dialog == nullptr) return;
  if (dialog == answered_) {
    if (GetTickCount64() - answeredAt_ <= deadlineMs_) return;
    // Closing goes in two stages. With a deadline of 5000 ms, the first tick after that time fails
    // the dialog through EndDialog and restarts the clock; if it is still there 5000 ms later, it
    // is destroyed.
    if (endedByForce_) {
      DestroyWindow(dialog);  // EndDialog was not enough: this ends any modal loop it runs
      return;
    }
    Fail(dialog, "still open long after its answer");
    return;
  }
  // If an answer opens a second dialog, the first counts as new once the second has closed: it is
  // recorded again and needs a further answer in the script.
  seen_.push_back(Look(dialog));
  if (next_ == script_.size()) {
    Fail(dialog, "not in the script");
    return;
  }
  Respond(dialog);
}

void ModalAnswerer::Respond(HWND dialog) {
  // The answer is used up even if it cannot be carried out, so the following dialog gets the one
  // after it.
  const tarvisk::test::Answer& answer = script_[next_++];
  endedByForce_ = false;
  answered_ = dialog;
  answeredAt_ = GetTickCount64();
  switch (answer.kind) {
    case Answer::Kind::Button:
      // Cancel is exempt because a dialog can accept that command, as from the Esc key, without
      // having such a button.
      if (GetDlgItem(dialog, answer.button) == nullptr && answer.button != IDCANCEL) {
        Fail(dialog, "has no button " + std::to_string(answer.button));
        return;
      }
      PressButton(dialog, answer.button);
      return;
    case Answer::Kind::FileName:
    case Answer::Kind::FieldThenButton:
    case Answer::Kind::FieldThenKey: {
      HWND field = FieldOf(dialog);
      if (field == nullptr) {
        Fail(dialog, "has no field to type into");
        return;
      }
      // The text is set at once while the key or button is only posted, so the dialog finds the
      // new text when it reacts.
      SetWindowTextW(field, answer.text.c_str());
      if (answer.kind == Answer::Kind::FieldThenKey) {
        SetFocus(field);
        PostKey(field, answer.key);
      } else {
        PressButton(dialog, answer.button);
      }
      return;
    }
    case Answer::Kind::Key:
      PostKey(FocusInside(dialog), answer.key);
      return;
    case Answer::Kind::CloseBox:
      PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
      return;
    case Answer::Kind::DoubleClickRow:
      if (!DoubleClickRow(ListViewOf(dialog), answer.button)) Fail(dialog, "has no such list row");
      return;

  }
}

void ModalAnswerer::Fail(HWND dialog, std::string why) {
  // The caption is read before the dialog is ended, while the window still exists.
  const std::wstring caption = TextOf(dialog);
  failures_.push_back("dialog \"" + Narrow(caption) + "\" " + std::move(why));
  answered_ = dialog;
  answeredAt_ = GetTickCount64();
  // Marks the dialog as already ended by force, so that Tick destroys it at the next deadline and
  // does not record a second failure.
  endedByForce_ = true;
  EndDialog(dialog, IDCANCEL);
}

}  // namespace tarvisk::test

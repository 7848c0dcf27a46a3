// Message boxes, the line-length question and the charset file dialogs. Every text shown here is
// Windows-1251 bytes in the source, widened at the boundary; file names stay wide throughout.
#include "app/dialogs.h"

#include <commdlg.h>

#include <vector>

namespace tarvisk::app {
namespace {

constexpr char kLineLengthCaption[] =
    "\xC2\xE2\xE5\xE4\xE8\xF2\xE5 \xE4\xEB\xE8\xED\xF3 "
    "\xF2\xE5\xEA\xF1\xF2\xE0";  // Введите длину текста
constexpr char kLineLengthPrompt[] = "\xE4\xEB\xE8\xED\xE0 \xF1\xF2\xF0\xEE\xEA\xE8";  // длина строки
constexpr char kLineLengthDefault[] = "0032";
constexpr char kSaveTitle[] =
    "\xD1\xEE\xF5\xF0\xE0\xED\xE8\xF2\xFC \xF4\xE0\xE9\xEB "
    "\xEA\xE0\xEA";  // Сохранить файл как
constexpr char kOpenTitle[] = "\xCE\xF2\xEA\xF0\xFB\xF2\xFC \xF4\xE0\xE9\xEB";  // Открыть файл
// One filter: its label, its pattern, and the empty string that ends the list.
constexpr wchar_t kCharsetFilter[] = L"Charset (*.charset)\0*.charset\0";

constexpr WORD kLineLengthFieldId = 100;
constexpr WORD kStaticTextId = 0xFFFF;  // the id message boxes give their text too
constexpr WORD kButtonClass = 0x0080;
constexpr WORD kEditClass = 0x0081;
constexpr WORD kStaticClass = 0x0082;

void ShowWide(HWND owner, const std::wstring& caption, const std::wstring& text) {
  MessageBoxW(owner, text.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
}

// An in-memory dialog template, built word by word in the layout DialogBoxIndirectParamW reads.
class DialogTemplate {
 public:
  DialogTemplate(DWORD style, std::wstring_view caption, short width, short height) {
    AppendDword(style);
    AppendDword(0);       // extended style
    words_.push_back(0);  // item count, filled in by AddItem
    AppendShorts({0, 0, width, height});
    words_.push_back(0);  // no menu
    words_.push_back(0);  // the standard dialog class
    AppendText(caption);
    words_.push_back(8);  // DS_SETFONT: point size, then face
    AppendText(L"MS Shell Dlg");
  }

  void AddItem(DWORD style, short x, short y, short width, short height, WORD id, WORD classAtom,
               std::wstring_view text) {
    if (words_.size() % 2 != 0) words_.push_back(0);  // items start on a DWORD boundary
    AppendDword(style | WS_CHILD | WS_VISIBLE);
    AppendDword(0);
    AppendShorts({x, y, width, height});
    words_.push_back(id);
    words_.push_back(0xFFFF);
    words_.push_back(classAtom);
    AppendText(text);
    words_.push_back(0);  // no creation data
    ++words_[4];
  }

  const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

 private:
  void AppendDword(DWORD value) {
    words_.push_back(LOWORD(value));
    words_.push_back(HIWORD(value));
  }
  void AppendShorts(std::initializer_list<short> values) {
    for (short value : values) words_.push_back(static_cast<WORD>(value));
  }
  void AppendText(std::wstring_view text) {
    words_.insert(words_.end(), text.begin(), text.end());
    words_.push_back(0);
  }

  std::vector<WORD> words_;
};

std::wstring WindowTextOf(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

void StartWithDefaultLength(HWND dialog) {
  HWND field = GetDlgItem(dialog, kLineLengthFieldId);
  SetWindowTextW(field, ToWide(kLineLengthDefault).c_str());
  SetFocus(field);
  // Caret after the last character, nothing selected, so typing appends to the default.
  const LPARAM end = GetWindowTextLengthW(field);
  SendMessageW(field, EM_SETSEL, static_cast<WPARAM>(end), end);
}

INT_PTR CALLBACK LineLengthProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      StartWithDefaultLength(dialog);
      return FALSE;  // the focus is set already
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        auto* answer = reinterpret_cast<std::wstring*>(GetWindowLongPtrW(dialog, DWLP_USER));
        try {
          *answer = WindowTextOf(GetDlgItem(dialog, kLineLengthFieldId));
        } catch (...) {
          answer->clear();
        }
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    case WM_CLOSE:
      EndDialog(dialog, IDCANCEL);
      return TRUE;
    default:
      return FALSE;
  }
}

std::wstring CurrentDirectory() {
  std::wstring directory(GetCurrentDirectoryW(0, nullptr), L'\0');
  directory.resize(GetCurrentDirectoryW(static_cast<DWORD>(directory.size()), directory.data()));
  return directory;
}

}  // namespace

void ShowMessage(HWND owner, std::string_view caption, std::string_view text) {
  ShowWide(owner, ToWide(caption), ToWide(text));
}

void ShowMessageEndingIn(HWND owner, std::string_view caption, std::string_view text,
                         std::wstring_view given) {
  ShowWide(owner, ToWide(caption), ToWide(text).append(given));
}

std::wstring AskLineLength(HWND owner) {
  DialogTemplate dialog(DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                        ToWide(kLineLengthCaption), 180, 58);
  dialog.AddItem(SS_LEFT, 7, 7, 166, 9, kStaticTextId, kStaticClass, ToWide(kLineLengthPrompt));
  dialog.AddItem(WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 7, 18, 166, 12, kLineLengthFieldId, kEditClass,
                 L"");
  dialog.AddItem(WS_TABSTOP | BS_DEFPUSHBUTTON, 123, 37, 50, 14, IDOK, kButtonClass, L"OK");

  std::wstring answer;
  const INT_PTR result = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dialog.get(), owner,
                                                 LineLengthProc, reinterpret_cast<LPARAM>(&answer));
  return result == IDOK ? answer : std::wstring();
}

std::optional<std::filesystem::path> AskCharsetFileName(HWND owner, CharsetDialog kind) {
  const std::wstring title = ToWide(kind == CharsetDialog::Save ? kSaveTitle : kOpenTitle);
  const std::wstring startDirectory = CurrentDirectory();
  std::wstring name(32768, L'\0');  // room for a long path; the box itself starts empty

  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = kCharsetFilter;
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = name.data();
  dialog.nMaxFile = static_cast<DWORD>(name.size());
  dialog.lpstrInitialDir = startDirectory.c_str();
  dialog.lpstrTitle = title.c_str();
  // No overwrite question and no default extension: the program appends ".charset" itself.
  dialog.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;

  const BOOL chosen = kind == CharsetDialog::Save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
  if (!chosen) return std::nullopt;
  name.resize(name.find(L'\0'));
  return std::filesystem::path(name);
}

}  // namespace tarvisk::app

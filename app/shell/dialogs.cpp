// Message boxes, the line-length question and the charset file dialogs. Every text shown here is
// Windows-1251 bytes in the source, widened at the boundary; file names stay wide throughout.
#include "app/shell/dialogs.h"

#include <commdlg.h>

#include <algorithm>
#include <string>

#include "app/shell/dialog_template.h"
#include "app/shell/ui_text.h"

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

constexpr char kOpenTextTitle[] = "\xCE\xF2\xEA\xF0\xFB\xF2\xFC"" \xF2\xE5\xEA\xF1\xF2";  // Открыть текст
constexpr char kSaveResultTitle[] =
    "\xD1\xEE\xF5\xF0\xE0\xED\xE8\xF2\xFC"" \xF0\xE5\xE7\xF3\xEB\xFC\xF2\xE0\xF2";  // Сохранить результат
constexpr char kTextFilesLabel[] =
    "\xD2\xE5\xEA\xF1\xF2\xEE\xE2\xFB\xE5"" \xF4\xE0\xE9\xEB\xFB"" (*.txt)";  // Текстовые файлы (*.txt)
constexpr char kAllFilesLabel[] = "\xC2\xF1\xE5"" \xF4\xE0\xE9\xEB\xFB"" (*.*)";  // Все файлы (*.*)

constexpr WORD kLineLengthFieldId = 100;

void ShowWide(HWND owner, const std::wstring& caption, const std::wstring& text, UINT icon) {
  MessageBoxW(owner, text.c_str(), caption.c_str(), MB_OK | icon);
  ForgetEscapePress();
}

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

// The filter list of the text dialogs: label, pattern, label, pattern, and the empty string at the end.
std::wstring TextFilesFilter() {
  std::wstring filter = ToWide(kTextFilesLabel);
  filter.append(L"\0*.txt\0", 7);
  filter += ToWide(kAllFilesLabel);
  filter.append(L"\0*.*\0\0", 6);
  return filter;
}

std::optional<std::filesystem::path> RunFileDialog(OPENFILENAMEW& dialog, bool save, std::wstring& name) {
  dialog.lStructSize = sizeof(dialog);
  dialog.lpstrFile = name.data();
  dialog.nMaxFile = static_cast<DWORD>(name.size());
  const BOOL chosen = save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
  ForgetEscapePress();
  if (!chosen) return std::nullopt;
  name.resize(name.find(L'\0'));
  return std::filesystem::path(name);
}

}  // namespace

void ShowMessage(HWND owner, std::string_view caption, std::string_view text) {
  ShowWide(owner, ToWide(caption), ToWide(text), MB_ICONERROR);
}

void ShowMessageEndingIn(HWND owner, std::string_view caption, std::string_view text,
                         std::wstring_view given) {
  ShowWide(owner, ToWide(caption), ToWide(text).append(given), MB_ICONERROR);
}

namespace {

// The system's message for `error` in one language; empty when it has none there.
std::wstring SystemText(DWORD error, LANGID language) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER |
                                          FORMAT_MESSAGE_IGNORE_INSERTS,
                                      nullptr, error, language, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
  std::wstring message(text ? text : L"", text ? length : 0);
  if (text) LocalFree(text);
  // One line: the system's line breaks become spaces, and the trailing ones go.
  for (wchar_t& c : message) {
    if (c == L'\r' || c == L'\n') c = L' ';
  }
  while (!message.empty() && message.back() == L' ') message.pop_back();
  return message;
}

// A system without the Russian language may answer a Russian request in another language.
bool HasCyrillic(std::wstring_view text) {
  return std::any_of(text.begin(), text.end(), [](wchar_t c) { return c >= 0x0400 && c <= 0x04FF; });
}

}  // namespace

std::wstring SystemReason(std::uint32_t error) {
  if (error == ERROR_SUCCESS) return ToWide(text::kUnknownReasonText);
  const std::wstring russian = SystemText(error, MAKELANGID(LANG_RUSSIAN, SUBLANG_DEFAULT));
  if (HasCyrillic(russian)) return russian;
  const std::wstring own = SystemText(error, 0);
  if (!own.empty()) return own;
  return ToWide(text::kSystemErrorCodeText) + std::to_wstring(error);
}

void ShowNotice(HWND owner, std::string_view caption, const std::wstring& text) {
  ShowWide(owner, ToWide(caption), text, MB_ICONWARNING);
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
  ForgetEscapePress();
  return result == IDOK ? answer : std::wstring();
}

std::optional<std::filesystem::path> AskCharsetFileName(HWND owner, CharsetDialog kind) {
  const std::wstring title = ToWide(kind == CharsetDialog::Save ? kSaveTitle : kOpenTitle);
  const std::wstring startDirectory = CurrentDirectory();
  std::wstring name(32768, L'\0');  // room for a long path; the box itself starts empty

  OPENFILENAMEW dialog{};
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = kCharsetFilter;
  dialog.nFilterIndex = 1;
  dialog.lpstrInitialDir = startDirectory.c_str();
  dialog.lpstrTitle = title.c_str();
  // No overwrite question and no default extension: the program appends ".charset" itself.
  dialog.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
  return RunFileDialog(dialog, kind == CharsetDialog::Save, name);
}

std::optional<std::filesystem::path> AskTextFileName(HWND owner, TextDialog kind,
                                                     const std::filesystem::path& startFolder) {
  const bool save = kind == TextDialog::Save;
  const std::wstring title = ToWide(save ? kSaveResultTitle : kOpenTextTitle);
  const std::wstring filter = TextFilesFilter();
  const std::wstring startDirectory = startFolder.empty() ? CurrentDirectory() : startFolder.wstring();
  std::wstring name(32768, L'\0');

  OPENFILENAMEW dialog{};
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = filter.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrInitialDir = startDirectory.c_str();
  dialog.lpstrTitle = title.c_str();
  dialog.lpstrDefExt = L"txt";
  dialog.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY |
                 (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
  return RunFileDialog(dialog, save, name);
}

}  // namespace tarvisk::app

// The "Подбор набора" dialog, built in memory like the program's other dialogs: a heading, the list
// of repairs in three columns, OK and Cancel.
#include "app/repair/guess_dialog.h"

#include <commctrl.h>

#include "app/shell/app.h"
#include "app/shell/column_titles.h"
#include "app/shell/dialog_template.h"
#include "app/shell/ui_text.h"

namespace tarvisk::app {
namespace {

constexpr short kDialogWidth = 500;
constexpr short kDialogHeight = 210;
constexpr short kMargin = 7;
constexpr short kButtonWidth = 50;
constexpr short kButtonHeight = 14;
// Shares of the list's width: the repair, the sureness, the preview takes the rest.
constexpr int kRepairShare = 42;
constexpr int kSurenessShare = 16;

struct DialogState {
  const GuessChoice* choice;
  std::optional<std::size_t> chosen;
};

HWND ListOf(HWND dialog) { return GetDlgItem(dialog, kGuessListId); }

void AddColumn(HWND list, int index, std::string_view title, int width) {
  std::wstring text = ToWide(title);
  LVCOLUMNW column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
  column.pszText = text.data();
  column.cx = width;
  column.iSubItem = index;
  SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column));
}

void SetCell(HWND list, int row, int column, const std::wstring& text) {
  std::wstring copy = text;
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  item.iItem = row;
  item.iSubItem = column;
  item.pszText = copy.data();
  const UINT message = column == 0 ? LVM_INSERTITEMW : LVM_SETITEMTEXTW;
  SendMessageW(list, message, column == 0 ? 0 : static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

void Select(HWND list, std::size_t row) {
  LVITEMW item{};
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  item.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageW(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
  SendMessageW(list, LVM_ENSUREVISIBLE, row, FALSE);
}

void FillList(HWND list, const GuessChoice& choice) {
  SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT);
  RECT area{};
  GetClientRect(list, &area);
  const int width = area.right - area.left - SystemMetricForDpi(SM_CXVSCROLL, WindowDpi(list));
  AddColumn(list, 0, text::kGuessColumnTable, width * kRepairShare / 100);
  AddColumn(list, 1, text::kGuessColumnSure, width * kSurenessShare / 100);
  AddColumn(list, 2, text::kGuessColumnPreview, width - width * (kRepairShare + kSurenessShare) / 100);
  DrawColumnTitlesWhole(list);
  for (std::size_t index = 0; index < choice.rows.size(); ++index) {
    const GuessRow& row = choice.rows[index];
    const int at = static_cast<int>(index);
    SetCell(list, at, 0, row.repair);
    SetCell(list, at, 1, row.sureness);
    SetCell(list, at, 2, row.preview);
  }
  if (choice.selected < choice.rows.size()) Select(list, choice.selected);
}

std::optional<std::size_t> SelectedRow(HWND dialog) {
  const LRESULT row = SendMessageW(ListOf(dialog), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED);
  if (row < 0) return std::nullopt;
  return static_cast<std::size_t>(row);
}

DialogState& StateOf(HWND dialog) { return *reinterpret_cast<DialogState*>(GetWindowLongPtrW(dialog, DWLP_USER)); }

void Finish(HWND dialog, std::optional<std::size_t> chosen) {
  StateOf(dialog).chosen = chosen;
  EndDialog(dialog, chosen ? IDOK : IDCANCEL);
}

bool IsDoubleClickOnRow(LPARAM lParam) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header->idFrom != kGuessListId || header->code != NM_DBLCLK) return false;
  return reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem >= 0;
}

INT_PTR CALLBACK GuessDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  try {
    switch (message) {
      case WM_INITDIALOG:
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        FillList(ListOf(dialog), *reinterpret_cast<DialogState*>(lParam)->choice);
        SetFocus(ListOf(dialog));
        return FALSE;  // the focus is set already
      case WM_NOTIFY:
        if (!IsDoubleClickOnRow(lParam)) return FALSE;
        Finish(dialog, SelectedRow(dialog));
        return TRUE;
      case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) Finish(dialog, SelectedRow(dialog));
        if (LOWORD(wParam) == IDCANCEL) Finish(dialog, std::nullopt);
        return TRUE;
      case WM_CLOSE: Finish(dialog, std::nullopt); return TRUE;
      default: return FALSE;
    }
  } catch (...) {
    EndDialog(dialog, IDCANCEL);  // nothing is applied
    return TRUE;
  }
}

}  // namespace

std::optional<std::size_t> AskGuessChoice(HWND owner, const GuessChoice& choice) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  constexpr short kInner = kDialogWidth - 2 * kMargin;
  constexpr short kButtonsTop = kDialogHeight - kMargin - kButtonHeight;
  DialogTemplate dialog(DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                        ToWide(text::kGuessCaption), kDialogWidth, kDialogHeight);
  dialog.AddItem(SS_LEFT | SS_NOPREFIX, kMargin, kMargin, kInner, 10, kStaticTextId, kStaticClass, choice.heading);
  dialog.AddItem(WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER, kMargin,
                 kMargin + 14, kInner, kButtonsTop - kMargin - 14 - kMargin, kGuessListId, WC_LISTVIEWW, L"");
  dialog.AddItem(WS_TABSTOP | BS_DEFPUSHBUTTON, kDialogWidth - kMargin - 2 * kButtonWidth - 4, kButtonsTop,
                 kButtonWidth, kButtonHeight, IDOK, kButtonClass, L"OK");
  dialog.AddItem(WS_TABSTOP | BS_PUSHBUTTON, kDialogWidth - kMargin - kButtonWidth, kButtonsTop, kButtonWidth,
                 kButtonHeight, IDCANCEL, kButtonClass, ToWide(text::kCancelButton));

  DialogState state{&choice, std::nullopt};
  DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dialog.get(), owner, GuessDialogProc,
                          reinterpret_cast<LPARAM>(&state));
  ForgetEscapePress();
  return state.chosen;
}

}  // namespace tarvisk::app

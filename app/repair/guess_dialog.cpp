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

// Runs a modal list from which one answer is picked and returns its index. AskGuessChoice keeps
// the state on its own stack and passes its address through WM_INITDIALOG into the window's
// DWLP_USER slot, where the handlers find it. Rows carry the answer's index, so a shortened list
// and the full one report choices the same way. Selection changes come back as notifications that
// rewrite the heading. Finish stores the outcome in the state before ending the dialog, and
// AskGuessChoice reads it once the modal call returns.
constexpr short kDialogWidth = 500;
constexpr short kDialogHeight = 210;
constexpr short kMargin = 7;
constexpr short kButtonWidth = 50;
constexpr short kButtonHeight = 14;
constexpr short kShowAllWidth = 80;

// Borrows the caller's choice, which must outlive the modal call; `chosen` stays empty unless
// Finish is given an answer.
struct DialogState {
  const GuessChoice* choice;
  std::optional<std::size_t> chosen;
};

HWND ListOf(HWND dialog) { return GetDlgItem(dialog, kGuessListId); }

void AddColumn(HWND list, int index, std::string_view title) {
  std::wstring text = ToWide(title);
  LVCOLUMNW column{};
  column.mask = LVCF_TEXT | LVCF_SUBITEM;
  column.pszText = text.data();
  column.iSubItem = index;
  SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column));
}

// A row of the list, which keeps the index of the answer it shows.
void AddRow(HWND list, int at, std::size_t answer, const GuessRow& row) {
  std::wstring texts[] = {row.repair, row.sureness, row.preview};
  LVITEMW item{};
  item.mask = LVIF_TEXT | LVIF_PARAM;
  item.iItem = at;
  item.pszText = texts[0].data();
  // The row number and the answer differ in the short list: with worthALook {0, 3}, row 1 carries
  // answer 3.
  item.lParam = static_cast<LPARAM>(answer);
  SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  // Inserting an item sets column 0 alone; the other columns need a message each, and the row must
  // exist by then.
  for (int column = 1; column < 3; ++column) {
    item.mask = LVIF_TEXT;
    item.iSubItem = column;
    item.pszText = texts[column].data();
    SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&item));
  }
}

// The state change makes the list send LVN_ITEMCHANGED, so selecting a row here also updates the
// heading.
void Select(HWND list, int row) {
  LVITEMW item{};
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  item.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
}

// The chain and the sureness as wide as their longest text, measured in the list's own font; the
// preview takes the rest.
void FitColumns(HWND list) {
  RECT area{};
  GetClientRect(list, &area);
  // Room for a vertical scroll bar is set aside, so that its appearance does not force a
  // horizontal one.
  const int width = area.right - area.left - SystemMetricForDpi(SM_CXVSCROLL, WindowDpi(list));
  SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, LVSCW_AUTOSIZE_USEHEADER);
  SendMessageW(list, LVM_SETCOLUMNWIDTH, 1, LVSCW_AUTOSIZE_USEHEADER);
  const auto used = SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0) + SendMessageW(list, LVM_GETCOLUMNWIDTH, 1, 0);
  // The preview keeps at least a quarter of the width: of 800, 500 used leaves it 300, but 700
  // used gives it 200, and the list then scrolls sideways.
  SendMessageW(list, LVM_SETCOLUMNWIDTH, 2, std::max<LRESULT>(width - used, width / 4));
}

// Lists the rows worth a look, or every row, and selects the row chosen before (or the first).
void FillList(HWND list, const GuessChoice& choice, bool everyRow, std::size_t selected) {
  SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
  std::vector<std::size_t> shown = choice.worthALook;
  // An empty worthALook means the full list, not an empty dialog.
  if (everyRow || shown.empty()) {
    shown.clear();
    for (std::size_t answer = 0; answer < choice.rows.size(); ++answer) shown.push_back(answer);
  }
  // Row 0 stands in when the wanted answer is not listed: with {0, 3} shown, answer 3 selects row
  // 1 and answer 2 selects row 0.
  int selectedRow = 0;
  for (std::size_t at = 0; at < shown.size(); ++at) {
    AddRow(list, static_cast<int>(at), shown[at], choice.rows[shown[at]]);
    if (shown[at] == selected) selectedRow = static_cast<int>(at);
  }
  // Must follow the rows, since the automatic widths are measured from the texts present.
  FitColumns(list);
  if (!shown.empty()) Select(list, selectedRow);
}

void SetUpList(HWND list, const GuessChoice& choice) {
  SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT);
  AddColumn(list, 0, text::kGuessColumnTable);
  AddColumn(list, 1, text::kGuessColumnSure);
  AddColumn(list, 2, text::kGuessColumnPreview);
  DrawColumnTitlesWhole(list);
  FillList(list, choice, false, choice.selected);
}

// The answer of the selected row, if a row is selected.
std::optional<std::size_t> SelectedRow(HWND dialog) {
  // Starting from -1 includes row 0 in the search; the result is -1 when no row is selected.
  const LRESULT row = SendMessageW(ListOf(dialog), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED);
  if (row < 0) return std::nullopt;
  LVITEMW item{};
  item.mask = LVIF_PARAM;
  item.iItem = static_cast<int>(row);
  SendMessageW(ListOf(dialog), LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
  return static_cast<std::size_t>(item.lParam);
}

// Valid only after InitDialog has stored the pointer.
DialogState& StateOf(HWND dialog) { return *reinterpret_cast<DialogState*>(GetWindowLongPtrW(dialog, DWLP_USER)); }

// Without an answer this ends as a cancel, even when OK was pressed.
void Finish(HWND dialog, std::optional<std::size_t> chosen) {
  StateOf(dialog).chosen = chosen;
  EndDialog(dialog, chosen ? IDOK : IDCANCEL);
}

bool IsDoubleClickOnRow(LPARAM lParam) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header->idFrom != kGuessListId || header->code != NM_DBLCLK) return false;
  // A double click on the empty area below the rows gives -1 and must not close the dialog.
  return reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem >= 0;
}

bool IsSelectionChange(LPARAM lParam) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header->idFrom != kGuessListId || header->code != LVN_ITEMCHANGED) return false;
  // The row losing its selection is notified too; testing the new state skips it.
  return (reinterpret_cast<const NMLISTVIEW*>(lParam)->uNewState & LVIS_SELECTED) != 0;
}

// The line above the list says what the selected answer says.
void ShowHeadingOfSelection(HWND dialog) {
  const GuessChoice& choice = *StateOf(dialog).choice;
  const std::optional<std::size_t> answer = SelectedRow(dialog);
  if (!answer || *answer >= choice.rows.size()) return;
  std::wstring heading = choice.rows[*answer].heading;
  if (!choice.notice.empty()) heading += L' ' + choice.notice;
  SetDlgItemTextW(dialog, kStaticTextId, heading.c_str());
}

void ShowEveryRow(HWND dialog) {
  const GuessChoice& choice = *StateOf(dialog).choice;
  // The selection is read before FillList deletes the rows, so the user's current row survives the
  // longer list.
  FillList(ListOf(dialog), choice, true, SelectedRow(dialog).value_or(choice.selected));
  EnableWindow(GetDlgItem(dialog, kGuessShowAllId), FALSE);
  // The button just disabled may hold the focus, which would leave the keyboard without a target.
  SetFocus(ListOf(dialog));
}

void InitDialog(HWND dialog, LPARAM state) {
  // Comes first because filling the list sends notifications whose handler calls StateOf.
  SetWindowLongPtrW(dialog, DWLP_USER, state);
  const GuessChoice& choice = *reinterpret_cast<DialogState*>(state)->choice;
  SetUpList(ListOf(dialog), choice);
  ShowHeadingOfSelection(dialog);
  // With 2 of 5 rows listed the button shows; with 5 of 5, or none marked, everything is listed
  // already.
  const bool more = !choice.worthALook.empty() && choice.worthALook.size() < choice.rows.size();
  ShowWindow(GetDlgItem(dialog, kGuessShowAllId), more ? SW_SHOW : SW_HIDE);
  SetFocus(ListOf(dialog));
}

// Exceptions must not escape into the system code that calls this procedure, hence the catch
// around every message.
INT_PTR CALLBACK GuessDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  try {
    switch (message) {
      case WM_INITDIALOG:
        InitDialog(dialog, lParam);
        return FALSE;  // the focus is set already
      case WM_NOTIFY:
        if (IsSelectionChange(lParam)) ShowHeadingOfSelection(dialog);
        if (!IsDoubleClickOnRow(lParam)) return FALSE;
        Finish(dialog, SelectedRow(dialog));
        return TRUE;
      case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) Finish(dialog, SelectedRow(dialog));
        if (LOWORD(wParam) == IDCANCEL) Finish(dialog, std::nullopt);
        if (LOWORD(wParam) == kGuessShowAllId) ShowEveryRow(dialog);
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
  // The list view class must be registered before the dialog is created from a template that uses
  // it.
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  constexpr short kInner = kDialogWidth - 2 * kMargin;
  constexpr short kButtonsTop = kDialogHeight - kMargin - kButtonHeight;
  DialogTemplate dialog(DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                        ToWide(text::kGuessCaption), kDialogWidth, kDialogHeight);
  dialog.AddItem(SS_LEFT | SS_NOPREFIX, kMargin, kMargin, kInner, 10, kStaticTextId, kStaticClass, L"");
  // The list spans from 21 to 182, 161 units high, leaving one margin above the buttons at 189.
  // Single selection lets SelectedRow ask for just one row.
  dialog.AddItem(WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER, kMargin,
                 kMargin + 14, kInner, kButtonsTop - kMargin - 14 - kMargin, kGuessListId, WC_LISTVIEWW, L"");
  dialog.AddItem(WS_TABSTOP | BS_PUSHBUTTON, kMargin, kButtonsTop, kShowAllWidth, kButtonHeight, kGuessShowAllId,
                 kButtonClass, ToWide(text::kGuessShowAll) + L" (" + std::to_wstring(choice.rows.size()) + L")");
  dialog.AddItem(WS_TABSTOP | BS_DEFPUSHBUTTON, kDialogWidth - kMargin - 2 * kButtonWidth - 4, kButtonsTop,
                 kButtonWidth, kButtonHeight, IDOK, kButtonClass, L"OK");
  dialog.AddItem(WS_TABSTOP | BS_PUSHBUTTON, kDialogWidth - kMargin - kButtonWidth, kButtonsTop, kButtonWidth,
                 kButtonHeight, IDCANCEL, kButtonClass, ToWide(text::kCancelButton));

  DialogState state{&choice, std::nullopt};
  // The return value is not needed: if the dialog cannot be created, `chosen` is still empty, the
  // same as after Cancel.
  DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dialog.get(), owner, GuessDialogProc,
                          reinterpret_cast<LPARAM>(&state));
  ForgetEscapePress();
  return state.chosen;
}

}  // namespace tarvisk::app

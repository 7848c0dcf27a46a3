// Command 9: cut the source text into lines of a length the user gives.
#include <windows.h>
#include <ole2.h>

#include "app/shell/dialogs.h"
#include "app/table/table_commands.h"
#include "text/line_split.h"

namespace tarvisk::app {
namespace {

constexpr char kInputErrorCaption[] = "\xCE\xF8\xE8\xE1\xEA\xE0 \xE2\xE2\xEE\xE4\xE0";  // Ошибка ввода
constexpr char kEnteredPrefix[] = "\xC2\xE2\xE5\xE4\xE5\xED\xEE:\n";                    // Введено:

}  // namespace

void SplitIntoLines(App& app) {
  // Read before asking: the dialog is modal, so the text cannot change meanwhile.
  const std::string text = GetControlText(app.sourcePane);
  const std::wstring answer = AskLineLength(app.window);
  const std::optional<std::int32_t> length = ParseLineLength(ToBytes(answer));
  if (!length) {
    ShowMessageEndingIn(app.window, kInputErrorCaption, kEnteredPrefix, answer);
    return;
  }
  SetControlText(app, app.sourcePane, ::tarvisk::SplitIntoLines(text, *length));
  RefreshOutput(app);
}

}  // namespace tarvisk::app

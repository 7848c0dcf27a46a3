// Commands 0 and 1: the whole table to and from a .charset file.
#include <windows.h>
#include <ole2.h>

#include "app/repair/ready_tables.h"
#include "app/shell/dialogs.h"
#include "app/shell/file_io.h"
#include "app/shell/ui_text.h"
#include "app/table/table_commands.h"
#include "table/charset_file.h"

namespace tarvisk::app {

bool SaveBytes(App& app, const std::filesystem::path& name, std::string_view bytes) {
  // Written beside the old file and swapped in whole, so a failed save never leaves half a file.
  const WriteOutcome outcome = WriteFileReplacing(name, bytes);
  if (outcome) return true;
  // The error text and the name, then the system's reason: a full disk and a read-only file differ.
  ShowMessageEndingIn(app.window, text::kErrorCaption, text::kCreateErrorText,
                      name.native() + L"\n" + SystemReason(outcome.systemError));
  return false;
}

void SaveCharsetFile(App& app) {
  const std::optional<std::filesystem::path> chosen = AskCharsetFileName(app.window, CharsetDialog::Save);
  if (!chosen) return;
  SaveBytes(app, WithCharsetExtension(*chosen), WriteCharsetFile(app.table));
}

void OpenCharsetFile(App& app) {
  const std::optional<std::filesystem::path> chosen = AskCharsetFileName(app.window, CharsetDialog::Open);
  if (!chosen) return;
  const FileContents file = ReadWholeFile(*chosen);
  // Read whole before applying: a file that fails part-way changes nothing.
  if (file.status != ReadStatus::Ok) {
    ShowMessageWithName(app.window, text::kErrorCaption, text::kReadErrorText, *chosen);
    return;
  }
  // No refresh: the output keeps the old decoding until something asks for it.
  ApplyTableFile(app, file.bytes);
}

}  // namespace tarvisk::app

// Commands 0 and 1: the whole table to and from a .charset file.
#include <windows.h>
#include <ole2.h>

#include "app/app.h"
#include "app/dialogs.h"
#include "app/file_io.h"
#include "table/charset_file.h"

namespace tarvisk::app {
namespace {

// Ошибка
constexpr char kErrorCaption[] = "\xCE\xF8\xE8\xE1\xEA\xE0";
// Ошибка создания файла
constexpr char kCreateError[] = "\xCE\xF8\xE8\xE1\xEA\xE0 \xF1\xEE\xE7\xE4\xE0\xED\xE8\xFF \xF4\xE0\xE9\xEB\xE0\n";
// Ошибка чтения
constexpr char kReadError[] = "\xCE\xF8\xE8\xE1\xEA\xE0 \xF7\xF2\xE5\xED\xE8\xFF\n";

}  // namespace

void SaveCharsetFile(App& app) {
  const std::optional<std::filesystem::path> chosen = AskCharsetFileName(app.window, CharsetDialog::Save);
  if (!chosen) return;
  const std::filesystem::path name = WithCharsetExtension(*chosen);
  // Written beside the old file and swapped in whole, so a failed save never leaves half a table.
  if (!WriteFileReplacing(name, WriteCharsetFile(app.table))) {
    ShowMessageWithName(app.window, kErrorCaption, kCreateError, name);
  }
}

void OpenCharsetFile(App& app) {
  const std::optional<std::filesystem::path> chosen = AskCharsetFileName(app.window, CharsetDialog::Open);
  if (!chosen) return;
  const FileContents file = ReadWholeFile(*chosen);
  // Read whole before applying: a file that fails part-way changes nothing.
  if (file.status != ReadStatus::Ok) {
    ShowMessageWithName(app.window, kErrorCaption, kReadError, *chosen);
    return;
  }
  // No refresh: the output keeps the old decoding until something asks for it.
  ReadCharsetFile(file.bytes,
                  [&app](int code, std::string value) { SetTableEntry(app, code, std::move(value)); });
}

}  // namespace tarvisk::app

// The ready tables shipped in "charsets" beside the program: found at start-up for the menu, and each
// read from its file when it is used, so a table that went missing meanwhile is named, not guessed at.
#include "app/repair/ready_tables.h"

#include <windows.h>

#include <algorithm>
#include <set>
#include <system_error>

#include "app/repair/repair_commands.h"
#include "app/shell/dialogs.h"
#include "app/shell/file_io.h"
#include "app/shell/ui_text.h"
#include "app/table/table_commands.h"
#include "table/charset_file.h"
#include "table/table_names.h"

namespace tarvisk::app {
namespace {

std::filesystem::path ProgramFolder() {
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) return {};
    if (length < name.size()) {
      name.resize(length);
      return std::filesystem::path(name).parent_path();
    }
    name.resize(name.size() * 2);
  }
}

bool IsCharsetFileName(const std::filesystem::path& name) { return WithCharsetExtension(name) == name; }

// The .charset files of the folder that the index does not name, in name order.
std::vector<std::filesystem::path> UnnamedTables(const std::filesystem::path& folder,
                                                 const std::set<std::wstring>& named) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::filesystem::path name = it->path().filename();
    if (IsCharsetFileName(name) && !named.contains(name.wstring())) files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

void FindReadyTables(App& app) {
  if (app.tablesFolder.empty()) app.tablesFolder = ProgramFolder() / L"charsets";
  app.readyTables.clear();
  const FileContents index = ReadWholeFile(app.tablesFolder / std::string(kTableNamesFile));
  std::set<std::wstring> named;
  if (index.status == ReadStatus::Ok) {
    for (const TableName& name : ReadTableNames(index.bytes)) {
      const std::filesystem::path file = app.tablesFolder / ToWide(name.file);
      if (named.insert(file.filename().wstring()).second) app.readyTables.push_back(ReadyTable{name.title, file});
    }
  }
  for (const std::filesystem::path& file : UnnamedTables(app.tablesFolder, named)) {
    app.readyTables.push_back(ReadyTable{ToBytes(file.stem().wstring()), file});
  }
}

bool ReportMissingTablesFolder(App& app) {
  std::error_code error;
  if (!app.readyTables.empty() || std::filesystem::is_directory(app.tablesFolder, error)) return false;
  ShowMessageWithName(app.window, text::kErrorCaption, text::kNoTablesFolderText, app.tablesFolder);
  return true;
}

std::optional<std::string> ReadReadyTable(const ReadyTable& table) {
  FileContents file = ReadWholeFile(table.file);
  if (file.status != ReadStatus::Ok) return std::nullopt;
  return std::move(file.bytes);
}

void ApplyTableFile(App& app, std::string_view bytes) {
  // Each cell costs a window message: it is shown once, with its final entry, however many lines
  // of the file name its code.
  LoadCharsetFile(bytes, app.table, app.cellWriter);
}

void ReportUnreadableTables(App& app, const std::vector<const ReadyTable*>& tables) {
  if (tables.empty()) return;
  std::wstring names;
  for (const ReadyTable* table : tables) names += L"\n" + table->file.wstring();
  ShowMessageEndingIn(app.window, text::kErrorCaption, text::kTableUnreadableText, names.substr(1));
}

void LoadReadyTable(App& app, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= app.readyTables.size()) return;
  const ReadyTable& table = app.readyTables[static_cast<std::size_t>(index)];
  const std::optional<std::string> bytes = ReadReadyTable(table);
  if (!bytes) return ReportUnreadableTables(app, {&table});
  ApplyTableFile(app, *bytes);
  RefreshOutput(app);
}

}  // namespace tarvisk::app

// Loading a file into the source pane: from the command line and "scrolly.txt" at start-up, and
// from a drop. The cells' texts, not the table's entries, stand in for the file's bytes.
#include <windows.h>
#include <ole2.h>

#include "app/shell/dialogs.h"
#include "app/shell/file_io.h"
#include "app/table/table_commands.h"
#include "text/source_text.h"

#include <new>

namespace tarvisk::app {
namespace {

// This operation's messages are in English, unlike the rest of the interface.
constexpr char kLoadErrorCaption[] = "error";
constexpr char kReadError[] = "Error reading\n";
constexpr char kTooLarge[] = "File too large to load (the limit is 2 GB)\n";
constexpr char kNoMemory[] = "Not enough memory to load\n";
constexpr wchar_t kStartupFile[] = L"scrolly.txt";

const char* FailureText(ReadStatus status) {
  switch (status) {
    case ReadStatus::TooLarge:
      return kTooLarge;
    case ReadStatus::OutOfMemory:
      return kNoMemory;
    default:
      return kReadError;
  }
}

// Each cell's text costs a window message to read, so only the cells of bytes the file holds are read.
std::array<std::string, kTableSize> CellTextsFor(const App& app, std::string_view bytes) {
  std::array<bool, kTableSize> present{};
  for (unsigned char byte : bytes) present[byte] = true;
  std::array<std::string, kTableSize> texts;
  for (std::size_t code = 0; code < texts.size(); ++code) {
    if (present[code]) texts[code] = GetControlText(app.cells[code]);
  }
  return texts;
}

}  // namespace

void LoadSourceFile(App& app, const std::filesystem::path& path) {
  const FileContents file = ReadWholeFile(path);
  if (file.status != ReadStatus::Ok) {
    ShowMessageWithName(app.window, kLoadErrorCaption, FailureText(file.status), path);
    return;
  }
  if (!file.bytes.empty()) {
    try {
      SetControlText(app, app.sourcePane, BuildSourceText(file.bytes, CellTextsFor(app, file.bytes)));
    } catch (const std::bad_alloc&) {
      // Cells of many characters can make the text far larger than the file.
      ShowMessageWithName(app.window, kLoadErrorCaption, kNoMemory, path);
      return;
    }
  }
  RefreshOutput(app);
}

void LoadStartupFiles(App& app, std::wstring_view commandLine) {
  const std::vector<std::wstring> arguments = SplitCommandLine(commandLine);
  const std::optional<std::uint64_t> startupSize = FileSizeByName(kStartupFile);
  const bool loadsScrolly = startupSize && *startupSize > 0;
  // A file of any size is read only once the window stands on screen, painted. (With nothing to
  // read the loop paints it, taking events between the paints.)
  if (arguments.size() > 1 || loadsScrolly)
    RedrawWindow(app.window, nullptr, nullptr, RDW_ERASENOW | RDW_UPDATENOW | RDW_ALLCHILDREN);
  if (arguments.size() > 1) LoadSourceFile(app, arguments[1]);
  if (loadsScrolly) LoadSourceFile(app, kStartupFile);
}

}  // namespace tarvisk::app

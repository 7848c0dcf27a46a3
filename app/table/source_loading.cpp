// Loading a file into the source pane: from the command line and "scrolly.txt" at start-up, and
// from a drop. The cells' texts, not the table's entries, stand in for the file's bytes.
//
// A file too big to read and convert between two messages is read and converted on a thread of its
// own, from the cells, table and width as they were when the load began; the window goes on
// answering meanwhile and takes both texts when they are ready. Only the newest text the program put
// into the source pane counts: a load that another load, or any other setting of the source text,
// overtook while it ran is dropped when it ends.
#include <windows.h>
#include <ole2.h>
#include <commctrl.h>

#include "app/shell/dialogs.h"
#include "app/shell/file_io.h"
#include "app/table/table_commands.h"
#include "text/source_text.h"

#include <atomic>
#include <exception>
#include <memory>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace tarvisk::app {

// One load on a thread of its own: what it starts from, and what it makes.
struct SourceLoad {
  std::filesystem::path path;
  BackgroundText how;
  SubstitutionTable table;
  int width = 0;
  unsigned sourceSetsAtStart = 0;  // App::sourceTextSets when the load began
  std::atomic<bool> cancelled{false};
  std::atomic<bool> finished{false};
  // Written by the loading thread before `finished`; read by the window's thread after it.
  ReadStatus status = ReadStatus::Ok;
  bool outOfMemory = false;
  bool fileEmpty = false;  // the file held no bytes when it was read
  std::string source;  // the source text as bytes
  std::wstring sourceWide;
  std::wstring outputWide;
};

// The newest load, until the window takes its texts, and every loading thread not yet joined.
struct SourceLoads {
  std::shared_ptr<SourceLoad> newest;
  std::vector<std::pair<std::shared_ptr<SourceLoad>, std::thread>> threads;

  SourceLoads() = default;
  SourceLoads(const SourceLoads&) = delete;
  SourceLoads& operator=(const SourceLoads&) = delete;
  // At shut-down: each thread stops at its next step, and is waited for.
  ~SourceLoads() {
    for (auto& [load, thread] : threads) load->cancelled = true;
    for (auto& [load, thread] : threads) thread.join();
  }
};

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

int SliderWidth(const App& app) { return static_cast<int>(SendMessageW(app.widthSlider, TBM_GETPOS, 0, 0)); }

// The loading thread's steps; each looks whether the load is still wanted before it begins. The
// file's buffer becomes the source text, so that the file and the text are not held side by side.
void BuildTexts(SourceLoad& load) {
  FileContents file = ReadWholeFile(load.path);
  load.status = file.status;
  if (file.status != ReadStatus::Ok || load.cancelled) return;
  load.fileEmpty = file.bytes.empty();
  if (load.how.makeSourceWide) {
    load.sourceWide = load.how.makeSourceWide(file.bytes);
    file.bytes = {};
    if (load.cancelled) return;
    load.source = ToBytes(load.sourceWide);  // what the table sees, as RefreshOutput reads the pane
  } else {
    load.how.makeSource(file.bytes);
    load.source = std::move(file.bytes);
    if (load.cancelled) return;
    load.sourceWide = ToWide(load.source);
  }
  if (load.cancelled) return;
  load.outputWide = DecodeToWide(load.source, load.table, load.width);
}

void RunLoad(const std::shared_ptr<SourceLoad>& load, HWND window) noexcept {
  try {
    BuildTexts(*load);
  } catch (const std::exception&) {
    // Cells of many characters can make the text far larger than the file, or than a string holds.
    load->outOfMemory = true;
    load->source = {};
    load->sourceWide = {};
    load->outputWide = {};
  }
  load->finished = true;
  PostMessageW(window, kSourceLoadedMessage, 0, 0);
}

SourceLoads& LoadsOf(App& app) {
  if (!app.sourceLoads) app.sourceLoads = std::make_shared<SourceLoads>();
  return *app.sourceLoads;
}

// Threads whose load has ended are waited for (at once: they are past their last step).
void JoinFinished(SourceLoads& loads) {
  auto& threads = loads.threads;
  for (auto at = threads.begin(); at != threads.end();) {
    if (at->first->finished) {
      at->second.join();
      at = threads.erase(at);
    } else {
      ++at;
    }
  }
}

// False when no thread could be started; the caller then loads on the window's thread.
bool StartBackgroundLoad(App& app, const std::filesystem::path& path, BackgroundText how) {
  auto load = std::make_shared<SourceLoad>();
  load->path = path;
  load->how = std::move(how);
  load->table = app.table;
  load->width = SliderWidth(app);
  load->sourceSetsAtStart = app.sourceTextSets;
  SourceLoads& loads = LoadsOf(app);
  JoinFinished(loads);
  try {
    std::thread thread(RunLoad, load, app.window);
    loads.threads.emplace_back(load, std::move(thread));
  } catch (const std::system_error&) {
    return false;
  }
  if (loads.newest) loads.newest->cancelled = true;
  loads.newest = std::move(load);
  return true;
}

// The loaded texts into both panes. The output is the one made on the loading thread unless the
// table or the width changed meanwhile; then it is made again from what they are now.
void ShowLoadedTexts(App& app, SourceLoad& load) {
  if (load.fileEmpty) return RefreshOutput(app);  // the file became empty before it was read
  SetControlWideText(app, app.sourcePane, std::move(load.sourceWide));
  if (load.table.entries != app.table.entries || load.width != SliderWidth(app)) {
    RefreshOutput(app);
  } else {
    ShowDecodedOutput(app, std::move(load.outputWide), load.width, std::move(load.source));
  }
  if (load.how.afterShown) load.how.afterShown(app);
}

// A dropped or start-up file: built from the cells as they are now; its failures said in English.
BackgroundText FromCells(const App& app, const std::filesystem::path& path) {
  // The file's bytes are not known yet, and reading all 256 cells costs 256 messages (over 100 ms
  // under Wine). Cells 1..255 show their entries (a user's edit reaches the entry through its change
  // event, which the loop handles before this load's); only cell 0's edits stay in the cell.
  std::array<std::string, kTableSize> cells = app.table.entries;
  cells[0] = GetControlText(app.cells[0]);
  BackgroundText how;
  how.makeSource = [cells = std::move(cells)](std::string& bytes) { BuildSourceTextInPlace(bytes, cells); };
  how.reportFailure = [path](App& loaded, ReadStatus status) {
    ShowMessageWithName(loaded.window, kLoadErrorCaption, FailureText(status), path);
  };
  return how;
}

bool BigEnoughForBackground(const App& app, const std::filesystem::path& path) {
  const std::optional<std::uint64_t> size = FileSizeByName(path);
  return size && *size >= app.backgroundLoadBytes && *size <= kMaxFileBytes;
}

}  // namespace

bool LoadInBackground(App& app, const std::filesystem::path& path, BackgroundText how) {
  return BigEnoughForBackground(app, path) && StartBackgroundLoad(app, path, std::move(how));
}

void LoadSourceFile(App& app, const std::filesystem::path& path) {
  if (BigEnoughForBackground(app, path) && StartBackgroundLoad(app, path, FromCells(app, path))) return;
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

void FinishSourceLoad(App& app) {
  if (!app.sourceLoads) return;
  SourceLoads& loads = *app.sourceLoads;
  JoinFinished(loads);
  if (!loads.newest || !loads.newest->finished) return;
  const std::shared_ptr<SourceLoad> load = std::move(loads.newest);
  loads.newest.reset();
  // Overtaken: the program put another text into the source pane after this load began.
  if (load->sourceSetsAtStart != app.sourceTextSets) return;
  if (load->status != ReadStatus::Ok || load->outOfMemory) {
    return load->how.reportFailure(app, load->outOfMemory ? ReadStatus::OutOfMemory : load->status);
  }
  ShowLoadedTexts(app, *load);
}

bool SourceLoadPending(const App& app) { return app.sourceLoads && app.sourceLoads->newest; }

void LoadStartupFiles(App& app, std::wstring_view commandLine) {
  const std::vector<std::wstring> arguments = SplitCommandLine(commandLine);
  const std::optional<std::uint64_t> startupSize = FileSizeByName(kStartupFile);
  const bool loadsScrolly = startupSize && *startupSize > 0;
  if (arguments.size() > 1) LoadSourceFile(app, arguments[1]);
  if (loadsScrolly) LoadSourceFile(app, kStartupFile);
}

}  // namespace tarvisk::app

// The window with files that are big or strange: a table file of many lines or of any bytes, applied
// as "Открыть набор..." applies it once the dialog has closed, and a text of hundreds of megabytes
// loaded as a drop loads it, until both panes show it and until they have laid it all out. Beside
// each, the longest the window took to answer WM_NULL from another thread meanwhile, and the memory
// the process held (resident, and at its peak). One case a run, so that each peak is its own;
// bench/window_big_files.sh runs them all. Prints a line or two; asserts nothing.
//   wine big_files_bench.exe CASE [MEGABYTES]
// CASE: table-lines (40,000 lines of 065=A), table-nul (1 MB of byte 0), table-random (4 MiB of
// random bytes), table-newlines (4 MiB of LF), table-one-line (one line of 4 MiB),
// text (a Russian text of MEGABYTES, 200 unless given), utf8-text (the same text in UTF-8, opened as
// "Открыть текст в UTF-8..." opens it).
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <string_view>

#include "app/shell/app.h"
#include "app/shell/file_io.h"
#include "app/repair/ready_tables.h"
#include "app/repair/repair_commands.h"
#include "app/panes/text_view.h"
#include "app/table/table_commands.h"
#include "bench/shell/bench_support.h"
#include "strings/cp1251.h"

namespace {

using tarvisk::app::App;
using tarvisk::bench::MakeFolder;
using tarvisk::bench::Now;
using tarvisk::bench::Pump;
using tarvisk::bench::Responsiveness;
using tarvisk::bench::RussianSource;

// The process's memory in MB: resident now, or at its peak. Wine fills these from the Linux figures
// of its own process (VmRSS, VmHWM).
struct Memory {
  double resident = 0;
  double peak = 0;
};

Memory MemoryNow() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  constexpr double kMegabyte = 1024.0 * 1024.0;
  return Memory{static_cast<double>(counters.WorkingSetSize) / kMegabyte,
                static_cast<double>(counters.PeakWorkingSetSize) / kMegabyte};
}

std::size_t ShownLength(HWND pane) {
  std::size_t length = 0;
  SendMessageW(pane, tarvisk::app::kTextViewTextMessage, reinterpret_cast<WPARAM>(&length), 0);
  return length;
}

std::string TableFileBytes(std::string_view kind) {
  std::string bytes;
  if (kind == "table-lines") {
    for (int line = 0; line < 40000; ++line) bytes += "065=A\r\n";
  } else if (kind == "table-nul") {
    bytes.assign(1 << 20, '\0');
  } else if (kind == "table-random") {
    std::mt19937 random(19);
    bytes.resize(4 << 20);
    for (char& byte : bytes) byte = static_cast<char>(random());
  } else if (kind == "table-newlines") {
    bytes.assign(4 << 20, '\n');
  } else if (kind == "table-one-line") {
    bytes = "065=" + std::string((4 << 20) - 4, 'x');
  }
  return bytes;
}

// Written a megabyte at a time, so that the benchmark never holds the whole text itself. The count
// is of characters (in UTF-8 each Russian letter takes two bytes).
std::size_t WriteRussianText(const std::filesystem::path& file, std::size_t megabytes, bool utf8 = false) {
  const std::string characters = RussianSource(1 << 20);
  const std::string piece = utf8 ? tarvisk::Cp1251ToUtf8(characters) : characters;
  std::ofstream out(file, std::ios::binary);
  if (utf8) {
    for (std::size_t i = 0; i < megabytes; ++i) out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    return characters.size() * megabytes;
  }
  for (std::size_t i = 0; i < megabytes; ++i) out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
  return piece.size() * megabytes;
}

struct Outcome {
  double ms = 0;
  double frozenMs = 0;
  bool complete = false;
};

Outcome ApplyTable(App& app, const std::filesystem::path& file) {
  Responsiveness watcher;
  watcher.Watch(app.window);
  const double start = Now();
  const tarvisk::app::FileContents contents = tarvisk::app::ReadWholeFile(file);
  tarvisk::app::ApplyTableFile(app, contents.bytes);
  const double applied = (Now() - start) * 1000.0;
  Pump(app);
  const double ms = (Now() - start) * 1000.0;
  std::printf("  read and applied in %.1f ms, then %.1f ms of messages (painting the cells)\n", applied, ms - applied);
  return Outcome{ms, watcher.Stop(app), contents.status == tarvisk::app::ReadStatus::Ok};
}

// One waiting message and the events it queued, handled as the loop handles them; false when none.
bool HandleOneMessage(App& app) {
  MSG message{};
  if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) return false;
  TranslateMessage(&message);
  DispatchMessageW(&message);
  using tarvisk::app::Event;
  using tarvisk::app::EventKind;
  tarvisk::app::HandleEvent(app, Event{EventKind::Message, static_cast<int>(message.message), 0, {}});
  while (!app.events.empty()) {
    const Event event = std::move(app.events.front());
    app.events.pop_front();
    tarvisk::app::HandleEvent(app, event);
  }
  return true;
}

// Until both panes show the whole text (the plain table: a character for each byte), message by
// message; then until the panes have laid it all out (no message for 200 ms).
Outcome LoadText(App& app, const std::filesystem::path& file, std::size_t bytes, bool utf8, double& laidOutMs) {
  Responsiveness watcher;
  watcher.Watch(app.window);
  const double start = Now();
  if (!utf8) {
    tarvisk::app::LoadSourceFile(app, file);
  } else if (!tarvisk::app::OpenTextInBackground(app, file, tarvisk::app::TextEncoding::Utf8)) {
    return Outcome{};
  }
  bool complete = false;
  while (!complete && Now() - start < 240) {
    if (!HandleOneMessage(app)) MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    complete = ShownLength(app.sourcePane) == bytes && ShownLength(app.outputPane) == bytes;
  }
  const double ms = (Now() - start) * 1000.0;
  double lastMessage = Now();
  while (Now() - lastMessage < 0.2 && Now() - start < 240) {
    if (HandleOneMessage(app)) lastMessage = Now();
    else MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
  laidOutMs = (lastMessage - start) * 1000.0;
  return Outcome{ms, watcher.Stop(app), complete};
}

// The steps of a load on its own, on this thread: where its time goes.
void PrintLoadSteps(const std::filesystem::path& file) {
  double start = Now();
  tarvisk::app::FileContents contents = tarvisk::app::ReadWholeFile(file);
  const double read = Now() - start;
  start = Now();
  const std::wstring wide = tarvisk::app::ToWide(contents.bytes);
  const double widen = Now() - start;
  tarvisk::SubstitutionTable plain;
  for (int code = 0; code < tarvisk::kTableSize; ++code) plain.entries[code] = std::string(1, static_cast<char>(code));
  start = Now();
  const std::wstring output = tarvisk::app::DecodeToWide(contents.bytes, plain, 0);
  const double decode = Now() - start;
  std::printf("  steps: read %.0f ms, to UTF-16 %.0f ms, decoded to UTF-16 %.0f ms (%zu, %zu units)\n", read * 1000,
              widen * 1000, decode * 1000, wide.size(), output.size());
}

}  // namespace

int main(int argc, char** argv) {
  const std::string kind = argc > 1 ? argv[1] : "table-lines";
  const std::size_t megabytes = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 200;
  const std::filesystem::path folder = MakeFolder(L"tarvisk-big-files-");
  std::filesystem::current_path(folder);
  const bool text = kind == "text" || kind == "utf8-text";
  const std::filesystem::path file = folder / (text ? L"big.txt" : L"big.charset");
  std::size_t bytes = 0;
  if (text) {
    bytes = WriteRussianText(file, megabytes, kind == "utf8-text");
  } else {
    const std::string table = TableFileBytes(kind);
    bytes = table.size();
    std::ofstream(file, std::ios::binary) << table;
  }
  auto app = std::make_unique<App>();
  if (bytes == 0 || !tarvisk::app::StartUp(*app, GetModuleHandleW(nullptr), L"tarvisk.exe")) return 1;
  Pump(*app);
  const Memory before = MemoryNow();
  double laidOutMs = 0;
  const Outcome outcome = text ? LoadText(*app, file, bytes, kind == "utf8-text", laidOutMs) : ApplyTable(*app, file);
  const Memory after = MemoryNow();
  std::printf("%-15s %10zu bytes %10.1f ms  longest WM_NULL wait %8.1f ms  resident %7.1f -> %7.1f MB, peak %7.1f MB%s\n",
              kind.c_str(), bytes, outcome.ms, outcome.frozenMs, before.resident, after.resident, after.peak,
              outcome.complete ? "" : "  (INCOMPLETE)");
  if (text) std::printf("  both panes laid out after %.0f ms\n", laidOutMs);
  tarvisk::app::ShutDown(*app);
  if (kind == "text") PrintLoadSteps(file);
  std::error_code ignored;
  std::filesystem::current_path(folder.parent_path(), ignored);
  std::filesystem::remove_all(folder, ignored);
  return 0;
}

// Drives the real window with texts of 100 KB, 1 MB and 5 MB and reports what a user waits for:
// start-up with the file, loading it, a keystroke and five keystrokes in a cell, the slider from 0 to
// 1 and from 79 to 80, the preset that makes the output one paragraph, a focus move between cells,
// and the memory the process holds. Beside each, the longest the window took to answer WM_NULL from
// another thread meanwhile. Prints a table; asserts nothing.
//   wine big_text_bench.exe
#include <windows.h>
#include <psapi.h>

#include <atomic>
#include <commctrl.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "app/shell/app.h"
#include "app/shell/commands.h"
#include "app/table/table_commands.h"
#include "bench/shell/bench_support.h"
#include "table/presets.h"

namespace {

using tarvisk::app::App;
using tarvisk::bench::MakeFolder;
using tarvisk::bench::Now;
using tarvisk::bench::Pump;
using tarvisk::bench::PumpUntilLoaded;
using tarvisk::bench::Responsiveness;
using tarvisk::bench::RussianSource;

struct Timing {
  double ms = 0;
  double frozenMs = 0;
};

// Median of three runs of `action`, each watched for WM_NULL answers.
template <class Action>
Timing Measure(App& app, Action action, int runs = 3) {
  std::vector<double> times;
  double frozen = 0;
  Responsiveness watcher;
  for (int run = 0; run < runs; ++run) {
    watcher.Watch(app.window);
    const double start = Now();
    action(run);
    times.push_back((Now() - start) * 1000.0);
    frozen = std::max(frozen, watcher.Stop(app));
  }
  std::sort(times.begin(), times.end());
  return Timing{times[times.size() / 2], frozen};
}

void Report(const char* what, Timing timing) {
  std::printf("  %-40s %9.1f ms   longest WM_NULL wait %7.1f ms\n", what, timing.ms, timing.frozenMs);
}

double PrivateMegabytes() {
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters);
  // Wine leaves PrivateUsage at 0; the pagefile-backed usage is the same figure there.
  const SIZE_T bytes = counters.PrivateUsage ? counters.PrivateUsage : counters.PagefileUsage;
  return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

void PostSliderMove(App& app, int position) {
  SendMessageW(app.widthSlider, TBM_SETPOS, TRUE, position);
  PostMessageW(app.window, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, position), reinterpret_cast<LPARAM>(app.widthSlider));
  PostMessageW(app.window, WM_HSCROLL, TB_ENDTRACK, reinterpret_cast<LPARAM>(app.widthSlider));
}

void PostCommand(App& app, int command) {
  PostMessageW(app.window, WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

// Every preset from the menu after the plain one, and the plain one after it: the slowest of each
// kind. Then where a preset's time goes: the 256 cells' new texts, their repaint, and the refresh.
void BenchPresets(App& app) {
  using namespace tarvisk::app;
  const int presets[] = {kControlsToSpacesCommand, kControlsToSpacesKeepCommand, kControlsRemovedKeepCommand,
                         kPairsUpperCommand, kPairsLowerCommand, kSubstitutionCommand};
  Timing slowest, slowestBack;
  for (int preset : presets) {
    const Timing there = Measure(app, [&](int) {
      PostCommand(app, preset);
      Pump(app);
    }, 1);
    const Timing back = Measure(app, [&](int) {
      PostCommand(app, kPlainSetCommand);
      Pump(app);
    }, 1);
    if (there.ms > slowest.ms) slowest = there;
    if (back.ms > slowestBack.ms) slowestBack = back;
  }
  Report("slowest preset after the plain one", slowest);
  Report("the plain preset after the slowest", slowestBack);
  const auto cellsOnly = [&](bool lower) {
    FillFromPairs(lower, app.table, app.cellWriter);
  };
  Report("  of it: the 256 cells' texts", Measure(app, [&](int run) { cellsOnly(run % 2 == 0); }));
  Report("  of it: the cells' texts and their repaint", Measure(app, [&](int run) {
           cellsOnly(run % 2 == 0);
           for (HWND cell : app.cells) UpdateWindow(cell);
         }));
  Report("  of it: the refresh", Measure(app, [&](int run) {
           FillFromPairs(run % 2 == 0, app.table, {});
           RefreshOutput(app);
         }));
  PostCommand(app, kPlainSetCommand);
  Pump(app);
}

Timing StartUpWith(const std::filesystem::path& folder, const std::filesystem::path& file) {
  std::filesystem::copy_file(file, folder / "scrolly.txt", std::filesystem::copy_options::overwrite_existing);
  std::vector<double> times;
  for (int run = 0; run < 3; ++run) {
    auto app = std::make_unique<App>();
    const double start = Now();
    if (!tarvisk::app::StartUp(*app, GetModuleHandleW(nullptr), L"tarvisk.exe")) return {};
    PumpUntilLoaded(*app);
    times.push_back((Now() - start) * 1000.0);
    tarvisk::app::ShutDown(*app);
  }
  std::filesystem::remove(folder / "scrolly.txt");
  std::sort(times.begin(), times.end());
  return Timing{times[1], -1};
}

void BenchSize(const std::filesystem::path& folder, const char* label, std::size_t bytes) {
  const std::filesystem::path file = folder / "big.txt";
  std::ofstream(file, std::ios::binary) << RussianSource(bytes);
  std::printf("\n%s (Russian text, CR LF every 80 bytes):\n", label);
  const Timing startUp = StartUpWith(folder, file);
  std::printf("  %-40s %9.1f ms\n", "start-up with the file as scrolly.txt", startUp.ms);

  auto owned = std::make_unique<App>();
  App& app = *owned;
  if (!tarvisk::app::StartUp(app, GetModuleHandleW(nullptr), L"tarvisk.exe")) return;
  SetForegroundWindow(app.window);
  Pump(app);
  const double memoryBefore = PrivateMegabytes();
  Report("load (as a drop loads it)", Measure(app, [&](int) {
           tarvisk::app::LoadSourceFile(app, file);
           PumpUntilLoaded(app);
         }));
  const double memoryLoaded = PrivateMegabytes();

  const HWND cell = app.cells[0xE0];
  SetFocus(cell);
  Pump(app);
  Report("one keystroke in a cell", Measure(app, [&](int run) {
           SendMessageW(cell, EM_SETSEL, 0, -1);
           SendMessageW(cell, WM_CHAR, run % 2 ? L'\x0430' : L'x', 1);
           Pump(app);
         }));
  Report("five keystrokes in a row", Measure(app, [&](int) {
           SendMessageW(cell, EM_SETSEL, 0, -1);
           for (wchar_t c : std::wstring(L"xyzw\x0430")) PostMessageW(cell, WM_CHAR, c, 1);
           Pump(app);
         }));
  Report("slider 0 -> 1", Measure(app, [&](int) {
           PostSliderMove(app, 1);
           Pump(app);
           PostSliderMove(app, 0);  // untimed would be better; it costs the same as the step
         }));
  PostSliderMove(app, 79);
  Pump(app);
  Report("slider 79 -> 80", Measure(app, [&](int run) {
           PostSliderMove(app, run % 2 ? 79 : 80);
           Pump(app);
         }));
  PostSliderMove(app, 0);
  Pump(app);
  Report("preset 5 (the output becomes one paragraph)", Measure(app, [&](int) {
           PostMessageW(app.window, WM_COMMAND, MAKEWPARAM(tarvisk::app::kControlsToSpacesCommand, 0), 0);
           Pump(app);
           PostMessageW(app.window, WM_COMMAND, MAKEWPARAM(tarvisk::app::kPlainSetCommand, 0), 0);
         }));
  Pump(app);
  BenchPresets(app);
  Report("focus moved to another cell", Measure(app, [&](int run) {
           SetFocus(app.cells[run % 2 ? 0x41 : 0x42]);
           Pump(app);
         }));
  std::printf("  %-40s %9.1f MB   (%.1f MB before the load)\n", "private memory with the text loaded", memoryLoaded,
              memoryBefore);
  tarvisk::app::ShutDown(app);
  std::filesystem::remove(file);
}

}  // namespace

int main() {
  const std::filesystem::path folder = MakeFolder(L"tarvisk-big-text-");
  std::filesystem::current_path(folder);
  std::printf("Tarvisk with big texts (medians of three; the slider and preset rows include the step back)\n");
  BenchSize(folder, "100 KB", 100 * 1024);
  BenchSize(folder, "1 MB", 1024 * 1024);
  BenchSize(folder, "5 MB", 5 * 1024 * 1024);
  std::error_code ignored;
  std::filesystem::current_path(folder.parent_path(), ignored);
  std::filesystem::remove_all(folder, ignored);
  return 0;
}

// Times what a user waits for in the window: start-up, a keystroke in a cell, a slider step and a
// highlight tick, with sources of 100 KB and 1 MB, and beside each what the edit control alone costs
// to take the same output text. Prints a table; asserts nothing.
#include "app/shell/app.h"
#include "app/table/table_commands.h"
#include "bench/shell/bench_support.h"

#include <commctrl.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "table/decode.h"

namespace {

using tarvisk::app::App;

using tarvisk::bench::Now;
using tarvisk::bench::MakeFolder;
using tarvisk::bench::Pump;
using tarvisk::bench::RussianSource;
using tarvisk::bench::TimeMs;



void Report(const char* what, double ms, double baselineMs) {
  if (baselineMs > 0)
    std::printf("  %-44s %9.2f ms   edit control alone %9.2f ms   ratio %.2f\n", what, ms, baselineMs,
                ms / baselineMs);
  else
    std::printf("  %-44s %9.2f ms\n", what, ms);
}

double StartUpMs(const std::filesystem::path& folder, const std::string& source) {
  std::filesystem::current_path(folder);
  std::filesystem::remove(folder / "scrolly.txt");
  if (!source.empty()) std::ofstream(folder / "scrolly.txt", std::ios::binary) << source;
  auto app = std::make_unique<App>();
  const double start = Now();
  if (!tarvisk::app::StartUp(*app, GetModuleHandleW(nullptr), L"tarvisk.exe")) return -1;
  Pump(*app);
  const double ms = (Now() - start) * 1000.0;
  tarvisk::app::ShutDown(*app);
  std::filesystem::remove(folder / "scrolly.txt");
  return ms;
}

void BenchSource(App& app, const char* label, std::size_t bytes, int runs) {
  using namespace tarvisk::app;
  const std::string source = RussianSource(bytes);
  std::printf("\n%s source (%zu bytes, %zu lines):\n", label, source.size(), source.size() / 80);
  SendMessageW(app.widthSlider, TBM_SETPOS, TRUE, 0);
  SetControlText(app, app.sourcePane, source);
  RefreshOutput(app);

  // Decoding and conversion alone, as RefreshOutput does them.
  std::wstring sourceWide;
  ReadWindowText(app.sourcePane, sourceWide);
  const double decodeMs = TimeMs(runs, [&] {
    const std::wstring out = ToWide(tarvisk::DecodeAndWrap(ToBytes(sourceWide), app.table, 0));
    if (out.empty()) std::puts("");
  });

  // The edit control alone taking an output text of the same size (alternating two texts, as the
  // keystroke below alternates them).
  std::string altered = source;
  for (char& c : altered)
    if (c == '\xE0') c = 'x';
  const std::wstring plainOutput = ToWide(source);
  const std::wstring alteredOutput = ToWide(altered);
  bool flip = false;
  const double setTextMs = TimeMs(runs, [&] {
    flip = !flip;
    SetControlWideText(app, app.outputPane, flip ? alteredOutput : plainOutput);
    Pump(app);  // and shows it
  });
  RefreshOutput(app);

  // One keystroke in cell 0xE0 (a letter of the text), alternating "x" and the letter itself.
  const HWND cell = app.cells[0xE0];
  SetFocus(cell);
  Pump(app);
  bool typedX = false;
  const double keyMs = TimeMs(
      runs,
      [&] {
        SendMessageW(cell, WM_CHAR, typedX ? L'x' : L'\x0430', 1);
        Pump(app);
      },
      [&] {
        typedX = !typedX;
        SendMessageW(cell, EM_SETSEL, 0, -1);
      });

  // One slider step by the keyboard: the position moves, the track bar notifies twice.
  int position = 40;
  const double sliderMs = TimeMs(runs, [&] {
    position = position == 40 ? 41 : 40;
    SendMessageW(app.widthSlider, TBM_SETPOS, TRUE, position);
    PostMessageW(app.window, WM_HSCROLL, TB_LINEDOWN, reinterpret_cast<LPARAM>(app.widthSlider));
    PostMessageW(app.window, WM_HSCROLL, TB_ENDTRACK, reinterpret_cast<LPARAM>(app.widthSlider));
    Pump(app);
  });
  const double equalRefreshMs = TimeMs(runs, [&] { RefreshOutput(app); });
  std::wstring wrapped;
  ReadWindowText(app.outputPane, wrapped);
  bool wrapFlip = false;
  std::wstring wrappedOther = ToWide(tarvisk::DecodeAndWrap(source, app.table, 40));
  const double setWrappedMs = TimeMs(runs, [&] {
    wrapFlip = !wrapFlip;
    SetControlWideText(app, app.outputPane, wrapFlip ? wrappedOther : wrapped);
    Pump(app);
  });

  // A highlight tick with the 1 MB pane focused and the caret near its end.
  SetFocus(app.sourcePane);
  Pump(app);
  const auto nearEnd = static_cast<WPARAM>(sourceWide.size() - 41);
  SendMessageW(app.sourcePane, EM_SETSEL, nearEnd, static_cast<LPARAM>(nearEnd));
  HighlightCaretCharacter(app);
  Pump(app);
  const double tickMs = TimeMs(runs * 4, [&] { HighlightCaretCharacter(app); });
  const auto lineEnd = static_cast<WPARAM>(sourceWide.size() - 2);  // before the last CR LF
  SendMessageW(app.sourcePane, EM_SETSEL, lineEnd, static_cast<LPARAM>(lineEnd));
  HighlightCaretCharacter(app);
  Pump(app);
  const double lineEndTickMs = TimeMs(runs * 4, [&] { HighlightCaretCharacter(app); });
  int repaintedCells = 0;
  for (HWND c : app.cells) repaintedCells += GetUpdateRect(c, nullptr, FALSE) ? 1 : 0;
  SendMessageW(app.widthSlider, TBM_SETPOS, TRUE, 0);
  RefreshOutput(app);

  Report("keystroke in a cell (every refresh it causes)", keyMs, setTextMs);
  Report("slider step (width 40 <-> 41)", sliderMs, setWrappedMs);
  std::printf("  %-44s %9.2f ms   = %.1f%% of a keystroke\n", "decode + conversion", decodeMs,
              100.0 * decodeMs / keyMs);
  std::printf("  %-44s %9.2f ms\n", "refresh whose result the pane already shows", equalRefreshMs);
  std::printf("  %-44s %9.3f ms   cells repainted by a repeated tick: %d\n", "highlight tick, caret near the end",
              tickMs, repaintedCells);
  std::printf("  %-44s %9.3f ms\n", "highlight tick, caret before the last line break", lineEndTickMs);
}

}  // namespace

int main() {
  const std::filesystem::path folder = MakeFolder(L"tarvisk-bench-");
  std::printf("Tarvisk shell benchmark (medians)\n\nstart-up to the first wait of the loop:\n");
  StartUpMs(folder, "");  // warm: the first window of a process pays for loading the controls
  Report("no source", StartUpMs(folder, ""), 0);
  Report("scrolly.txt of 100 KB", StartUpMs(folder, RussianSource(100 * 1024)), 0);
  Report("scrolly.txt of 1 MB", StartUpMs(folder, RussianSource(1024 * 1024)), 0);

  auto app = std::make_unique<App>();
  std::filesystem::current_path(folder);
  if (!tarvisk::app::StartUp(*app, GetModuleHandleW(nullptr), L"tarvisk.exe")) return 1;
  SetForegroundWindow(app->window);
  Pump(*app);
  BenchSource(*app, "100 KB", 100 * 1024, 9);
  BenchSource(*app, "1 MB", 1024 * 1024, 5);
  tarvisk::app::ShutDown(*app);
  std::error_code ignored;
  std::filesystem::current_path(folder.parent_path(), ignored);
  std::filesystem::remove_all(folder, ignored);
  return 0;
}

// How long start-up takes as a user sees it, each program started as its own process under Wine:
// from the start to the window showing, and to the window answering a sent message (its loop runs,
// every control made). Beside tarvisk.exe, with no file and with a 1 MB "scrolly.txt", the floor:
// empty_window.exe (beside this program), which shows an empty window and takes messages, built the
// same way, and empty_window_dlls.exe, which also starts the system DLLs tarvisk.exe imports.
// Medians of interleaved runs; asserts nothing.
//   wine startup_bench.exe PATH\tarvisk.exe [RUNS]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/shell/bench_support.h"
#include "tests/e2e/window_ready.h"

namespace {

namespace fs = std::filesystem;
using tarvisk::ready::NowMs;

struct Program {
  const char* label;
  fs::path exe;
  fs::path folder;  // the working directory it starts in
  const wchar_t* windowClass;
  int lastChild;
  std::vector<double> shown, answered;
};

fs::path ThisProgramsFolder() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  return fs::path(path).parent_path();
}

// One start: the times from CreateProcess to the window showing and to its answer, then WM_CLOSE.
bool StartOnce(Program& program) {
  std::wstring commandLine = L"\"" + program.exe.wstring() + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  const double began = NowMs();
  if (!CreateProcessW(program.exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      program.folder.c_str(), &startup, &process)) {
    std::fprintf(stderr, "could not start %ls\n", program.exe.c_str());
    return false;
  }
  const auto stages =
      tarvisk::ready::WaitUntilReady(program.windowClass, process.dwProcessId, program.lastChild, began + 30000);
  if (stages.answered) {
    program.shown.push_back(stages.visible - began);
    program.answered.push_back(stages.answered - began);
  }
  if (stages.window) PostMessageW(stages.window, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 1);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return stages.answered != 0;
}

double Median(std::vector<double> values) {
  if (values.empty()) return -1;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: startup_bench.exe PATH\\tarvisk.exe [RUNS]\n");
    return 2;
  }
  const fs::path tarvisk = fs::absolute(argv[1]);
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
  const fs::path empty = tarvisk::bench::MakeFolder(L"tarvisk-startup-empty-");
  const fs::path withFile = tarvisk::bench::MakeFolder(L"tarvisk-startup-file-");
  std::ofstream(withFile / "scrolly.txt", std::ios::binary) << tarvisk::bench::RussianSource(1024 * 1024);

  std::vector<Program> programs{
      {"empty window (the floor)", ThisProgramsFolder() / "empty_window.exe", empty, L"TarviskEmptyWindow", 0, {}, {}},
      {"empty window, tarvisk's DLLs", ThisProgramsFolder() / "empty_window_dlls.exe", empty, L"TarviskEmptyWindow", 0,
       {}, {}},
      {"tarvisk.exe, no file", tarvisk, empty, L"TarviskMainWindow", 255, {}, {}},
      {"tarvisk.exe, 1 MB scrolly.txt", tarvisk, withFile, L"TarviskMainWindow", 255, {}, {}},
  };
  for (int run = 0; run < runs; ++run)
    for (Program& program : programs) StartOnce(program);

  std::printf("Start-up under Wine, medians of %d interleaved runs (ms from CreateProcess)\n", runs);
  std::printf("  %-32s %10s %10s %14s %14s\n", "program", "shown", "answers", "shown->answers", "beyond floor");
  const double floor = Median(programs[0].answered);
  for (const Program& program : programs) {
    std::vector<double> gaps;
    for (std::size_t i = 0; i < program.answered.size(); ++i) gaps.push_back(program.answered[i] - program.shown[i]);
    std::printf("  %-32s %10.0f %10.0f %14.0f %14.0f   (%zu of %d runs answered)\n", program.label,
                Median(program.shown), Median(program.answered), Median(gaps), Median(program.answered) - floor,
                program.answered.size(), runs);
  }
  std::error_code ignored;
  fs::remove_all(empty, ignored);
  fs::remove_all(withFile, ignored);
  return 0;
}

// What the window's benchmarks share: a clock, a median timer and the Russian test text.
#pragma once

#include "app/shell/app.h"
#include "app/table/table_commands.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <vector>

namespace tarvisk::bench {

inline double Now() {
  static const double frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart);
  }();
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  return static_cast<double>(counter.QuadPart) / frequency;
}

struct NoPreparation {
  void operator()() const {}
};

// Median of `runs` timings of `action` in milliseconds; `before` runs untimed ahead of each. Either
// may take the run's number.
template <class Action, class Before = NoPreparation>
double TimeMs(int runs, Action action, Before before = {}) {
  const auto call = [](auto& callable, int run) {
    if constexpr (std::is_invocable_v<decltype(callable), int>) callable(run);
    else callable();
  };
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    call(before, run);
    const double start = Now();
    call(action, run);
    times.push_back((Now() - start) * 1000.0);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// Russian text, CR LF after every 78 characters (80 bytes a line). `variant` 1 changes one letter,
// so that two texts of the same size differ everywhere.
inline std::string RussianSource(std::size_t bytes, int variant = 0) {
  static constexpr std::string_view kPhrase =
      "\xF1\xFA\xE5\xF8\xFC \xE6\xE5 \xE5\xF9\xB8 \xFD\xF2\xE8\xF5 \xEC\xFF\xE3\xEA\xE8\xF5 "
      "\xF4\xF0\xE0\xED\xF6\xF3\xE7\xF1\xEA\xE8\xF5 \xE1\xF3\xEB\xEE\xEA ";
  std::string text;
  text.reserve(bytes);
  std::size_t at = 0;
  while (text.size() + 80 <= bytes) {
    for (int i = 0; i < 78; ++i) {
      const char c = kPhrase[at++ % kPhrase.size()];
      text += variant == 1 && c == '\xE0' ? 'x' : c;
    }
    text += "\r\n";
  }
  return text;
}

// Runs the loop until nothing is waiting, within a bounded number of rounds.
inline void Pump(app::App& app) {
  for (int round = 0; round < 50; ++round) {
    app::ProcessPending(app);
    if (app.events.empty() && GetQueueStatus(QS_ALLINPUT) == 0) return;
  }
}

// Pumps until a load that runs on a thread of its own has reached the panes (at most a minute).
inline void PumpUntilLoaded(app::App& app) {
  Pump(app);
  const double deadline = Now() + 60;
  while (app::SourceLoadPending(app) && Now() < deadline) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    Pump(app);
  }
}

// A scratch folder of this run under the temporary folder.
inline std::filesystem::path MakeFolder(const std::wstring& prefix) {
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  auto folder = std::filesystem::path(temp) / (prefix + std::to_wstring(GetCurrentProcessId()));
  std::filesystem::create_directories(folder);
  return folder;
}

// Sends WM_NULL to the window every 10 ms from a thread of its own and keeps the longest wait for the
// answer: how long the window stood frozen.
class Responsiveness {
 public:
  void Watch(HWND window) {
    window_ = window;
    stop_ = false;
    done_ = false;
    worst_ = 0;
    thread_ = std::thread([this] {
      while (!stop_) {
        const double start = Now();
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &ignored);
        const double waited = (Now() - start) * 1000.0;
        if (waited > worst_) worst_ = waited;
        Sleep(10);
      }
      done_ = true;
    });
  }
  // Stops watching (the window's thread must pump meanwhile) and returns the longest wait in ms.
  double Stop(app::App& app) {
    stop_ = true;
    while (!done_) {
      Pump(app);
      Sleep(1);
    }
    thread_.join();
    return worst_;
  }

 private:
  HWND window_ = nullptr;
  std::atomic<bool> stop_{false};
  std::atomic<bool> done_{false};
  std::atomic<double> worst_{0};
  std::thread thread_;
};

}  // namespace tarvisk::bench

// window_ready.exe CLASS LAST_CHILD_ID SECONDS
// Waits until a visible window of class CLASS holds its child LAST_CHILD_ID (0: none) and answers a
// sent message, so that a scenario presses its keys only once the program's loop runs. Exit 0 when
// it did, 1 when not within SECONDS, 2 on a bad command line.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/e2e/window_ready.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: window_ready.exe CLASS LAST_CHILD_ID SECONDS\n");
    return 2;
  }
  const std::string name = argv[1];
  const std::wstring windowClass(name.begin(), name.end());
  const int lastChild = std::atoi(argv[2]);
  const double deadline = tarvisk::ready::NowMs() + std::atof(argv[3]) * 1000.0;
  const auto stages = tarvisk::ready::WaitUntilReady(windowClass.c_str(), 0, lastChild, deadline);
  if (stages.answered) return 0;
  std::fprintf(stderr, "window_ready: %s %s within %s s\n", argv[1],
               stages.window ? "did not answer" : "did not appear", argv[3]);
  return 1;
}

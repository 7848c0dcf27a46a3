// tarvisk.exe: start the window, run the loop, shut down. The exit code is always 0.
#include "app/shell/app.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  static tarvisk::app::App app;  // large; kept off the stack
  if (tarvisk::app::StartUp(app, instance, GetCommandLineW())) tarvisk::app::RunEventLoop(app);
  tarvisk::app::ShutDown(app);
  return 0;
}

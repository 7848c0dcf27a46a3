// Recomputing the output pane from the source pane, the table and the slider.

#include "app/app.h"

#include <commctrl.h>
#include "table/decode.h"

namespace tarvisk::app {

namespace {

// The wide text as the pane would show it: setting the same text again would only cost the time of
// laying it out anew and move the pane to its top.
bool PaneShows(HWND pane, const std::wstring& wide, std::wstring& buffer) {
  if (GetWindowTextLengthW(pane) != static_cast<int>(wide.size())) return false;
  ReadWindowText(pane, buffer);
  return buffer == wide;
}

}  // namespace

void RefreshOutput(App& app) {
  ReadWindowText(app.sourcePane, app.sourceBuffer);
  const int width = static_cast<int>(SendMessageW(app.widthSlider, TBM_GETPOS, 0, 0));
  const std::wstring output = ToWide(DecodeAndWrap(ToBytes(app.sourceBuffer), app.table, width));
  if (PaneShows(app.outputPane, output, app.outputBuffer)) return;
  const LRESULT firstLine = SendMessageW(app.outputPane, EM_GETFIRSTVISIBLELINE, 0, 0);
  SetControlWideText(app, app.outputPane, output);
  SendMessageW(app.outputPane, EM_LINESCROLL, 0, firstLine);
}

}  // namespace tarvisk::app

// Recomputing the output pane from the source pane, the table and the slider.

#include "app/table/table_commands.h"

#include <commctrl.h>
#include "app/panes/text_view.h"

namespace tarvisk::app {

namespace {

LRESULT RevisionOf(HWND pane) { return SendMessageW(pane, kTextViewRevisionMessage, 0, 0); }

// What the pane shows, read in place.
std::wstring_view ShownText(HWND pane) {
  std::size_t length = 0;
  const auto* text = reinterpret_cast<const wchar_t*>(
      SendMessageW(pane, kTextViewTextMessage, reinterpret_cast<WPARAM>(&length), 0));
  return text ? std::wstring_view(text, length) : std::wstring_view();
}

// The output pane still shows what the program last put there, made from these same inputs.
bool NothingChanged(const App& app, int width, LRESULT sourceRevision) {
  const OutputMemo& memo = app.lastOutput;
  return memo.valid && RevisionOf(app.outputPane) == memo.outputRevision && memo.width == width &&
         memo.sourceRevision == sourceRevision && memo.table.entries == app.table.entries;
}

// A new output, with the pane kept at the line that was at its top.
void PutOutput(App& app, std::wstring output) {
  const LRESULT firstLine = SendMessageW(app.outputPane, EM_GETFIRSTVISIBLELINE, 0, 0);
  SetControlWideText(app, app.outputPane, std::move(output));
  SendMessageW(app.outputPane, EM_LINESCROLL, 0, firstLine);
}

}  // namespace

void RefreshOutput(App& app) {
  const int width = static_cast<int>(SendMessageW(app.widthSlider, TBM_GETPOS, 0, 0));
  const LRESULT sourceRevision = RevisionOf(app.sourcePane);
  if (NothingChanged(app, width, sourceRevision)) return;
  // A slider move or a cell's change leaves the source as it was: no need to read it again.
  std::string source;
  if (app.lastOutput.valid && sourceRevision == app.lastOutput.sourceRevision) {
    source = std::move(app.lastOutput.source);
  } else {
    source = ToBytes(ShownText(app.sourcePane));
  }
  std::wstring output = DecodeToWide(source, app.table, width);
  // Setting the same text again would only move the pane to its top.
  if (output != ShownText(app.outputPane)) PutOutput(app, std::move(output));
  app.lastOutput = OutputMemo{true, app.table, width, sourceRevision, std::move(source), RevisionOf(app.outputPane)};
}

void ShowDecodedOutput(App& app, std::wstring output, int width, std::string source) {
  PutOutput(app, std::move(output));
  app.lastOutput =
      OutputMemo{true, app.table, width, RevisionOf(app.sourcePane), std::move(source), RevisionOf(app.outputPane)};
}

}  // namespace tarvisk::app

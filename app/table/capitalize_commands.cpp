// The two CAPS LOCK commands: the capitalised source goes straight into the output pane, without
// decoding, wrapping or a refresh.
#include "app/table/table_commands.h"
#include "text/capitalize.h"

namespace tarvisk::app {

namespace {

template <typename Rule>
void ShowCapitalizedSource(App& app, Rule rule) {
  const std::string source = GetControlText(app.sourcePane);
  if (source.empty()) return;  // the output keeps what it shows
  SetControlText(app, app.outputPane, rule(source));
}

}  // namespace

void CapitalizeAfterPeriod(App& app) {
  ShowCapitalizedSource(app, [](std::string_view s) { return tarvisk::CapitalizeAfterPeriod(s); });
}

void CapitalizeAfterSpace(App& app) {
  ShowCapitalizedSource(app, [](std::string_view s) { return tarvisk::CapitalizeAfterSpace(s); });
}

}  // namespace tarvisk::app

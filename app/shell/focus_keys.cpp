// Tab and Shift+Tab: the focus moves through the controls in the order they were created.
#include <algorithm>

#include "app/shell/app.h"

namespace tarvisk::app {

namespace {

bool IsEligible(HWND control) {
  return IsWindowEnabled(control) && IsWindowVisible(control) &&
         (GetWindowLongPtrW(control, GWL_STYLE) & WS_TABSTOP) != 0;
}

// Built anew for each move, so a control disabled or hidden since the last one is skipped;
// creation order is kept.
std::vector<HWND> EligibleControls(const App& app) {
  std::vector<HWND> eligible;
  std::copy_if(app.tabOrder.begin(), app.tabOrder.end(), std::back_inserter(eligible), IsEligible);
  return eligible;
}

}  // namespace

void MoveFocus(App& app, FocusStep step) {
  const std::vector<HWND> eligible = EligibleControls(app);
  // Past this point index 0 and count - 1 both exist.
  if (eligible.empty()) return;
  const auto count = static_cast<std::ptrdiff_t>(eligible.size());
  const auto found = std::find(eligible.begin(), eligible.end(), GetFocus());
  std::ptrdiff_t target = 0;
  // Focus is nowhere in the list, or GetFocus gave null: enter at the first or last control.
  if (found == eligible.end()) {
    target = step == FocusStep::Next ? 0 : count - 1;
  } else {
    const std::ptrdiff_t current = found - eligible.begin();
    // Adding count - 1 steps back without going negative: of 4 controls, 0 goes to 3 % 4 = 3, and
    // Next from 3 wraps to 0.
    target = (current + (step == FocusStep::Next ? 1 : count - 1)) % count;
  }
  SetFocus(eligible[static_cast<std::size_t>(target)]);
}

}  // namespace tarvisk::app

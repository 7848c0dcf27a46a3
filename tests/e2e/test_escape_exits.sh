# Escape ends the program with exit code 0; the window is kept as a screenshot first.
e2e_start || exit 1
e2e_wait_window || exit 1
e2e_screenshot main-window
e2e_press Escape
e2e_wait_exit 15
e2e_log "exit code after Escape: $E2E_EXIT_CODE"
[[ "$E2E_EXIT_CODE" == 0 ]]

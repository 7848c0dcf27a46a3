# Escape ends the program with exit code 0; the window is kept as a screenshot first. Under load the
# window shows before start-up has made its controls and entered the loop, and a press the loop has
# not looked at yet is gone by then (it reads the key's state): as a person would, press again, up
# to five times, three seconds apart, until the program ends.
e2e_start || exit 1
e2e_wait_window || exit 1
e2e_screenshot main-window
for press in 1 2 3 4 5; do
  e2e_press Escape
  for tenth in $(seq 30); do kill -0 "$E2E_PID" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$E2E_PID" 2>/dev/null || break
  e2e_log "still running after press $press"
done
e2e_wait_exit 15
e2e_log "exit code after Escape: $E2E_EXIT_CODE"
[[ "$E2E_EXIT_CODE" == 0 ]]

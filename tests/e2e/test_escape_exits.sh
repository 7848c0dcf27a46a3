# Escape ends the program with exit code 0, pressed as soon as start-up has finished: held as a
# person holds it (0.2 s) and as a quick tap (50 ms). The window is kept as a screenshot first.
for held in 0.2 0.05; do
  e2e_start || exit 1
  e2e_wait_started || exit 1
  [[ "$held" == 0.2 ]] && e2e_screenshot main-window
  e2e_press Escape "$held"
  e2e_wait_exit 15
  e2e_log "exit code after Escape held $held s: $E2E_EXIT_CODE"
  [[ "$E2E_EXIT_CODE" == 0 ]] || exit 1
done

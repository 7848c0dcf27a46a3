# The first menu opens from the keyboard (F10, then Down) and is kept as a screenshot; Alt+F4 then
# closes the menu and a second one ends the program with exit code 0.
e2e_start || exit 1
e2e_wait_started || exit 1
e2e_key F10 Down
sleep 0.5
e2e_screenshot open-menu
e2e_key alt+F4
sleep 0.3
kill -0 "$E2E_PID" 2>/dev/null && e2e_key alt+F4
e2e_wait_exit 15
e2e_log "exit code after closing with the menu open: $E2E_EXIT_CODE"
[[ "$E2E_EXIT_CODE" == 0 ]]

# A close request (Alt+F4, which Windows turns into WM_CLOSE as it does for the close box) ends the
# program with exit code 0.
e2e_start || exit 1
e2e_wait_started || exit 1
e2e_key alt+F4
e2e_wait_exit 15
e2e_log "exit code after Alt+F4: $E2E_EXIT_CODE"
[[ "$E2E_EXIT_CODE" == 0 ]]

# The mouse resting on a cell shows its tooltip (the byte's code and character), kept as a screenshot.
e2e_start || exit 1
e2e_wait_started || exit 1
eval "$(xdotool getwindowgeometry --shell "$E2E_WINDOW")"
# Cell 65 ("A"): row 2, column 1 of the grid, which starts at (8, 330) of the client area, 22 pixels
# a cell; the client area starts below the title bar and the menu bar.
xdotool mousemove $((X + 8 + 22 + 10)) $((Y + 40 + 330 + 44 + 10))
sleep 0.2
xdotool mousemove_relative 1 0
sleep 1.5
e2e_screenshot cell-tooltip
e2e_key alt+F4
e2e_wait_exit 15
e2e_log "exit code: $E2E_EXIT_CODE"
[[ "$E2E_EXIT_CODE" == 0 ]]

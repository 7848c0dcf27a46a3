# The source pane as a user works it: a click puts the caret, typing and Backspace edit, Shift+Home
# selects, a double click selects a word, the wheel scrolls, the right button opens the edit
# control's menu (a click beside it closes it); the results are kept as screenshots and the program
# still ends with exit code 0.
e2e_start || exit 1
e2e_wait_started || exit 1
eval "$(xdotool getwindowgeometry --shell "$E2E_WINDOW")"
# The source pane fills the left half of the client area's top 300 pixels.
xdotool mousemove $((X + 250)) $((Y + 120)) click 1
sleep 0.3
xdotool type --delay 30 "one two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen"
e2e_key Return BackSpace Return
xdotool type --delay 30 "typed in the pane"
e2e_key shift+Home
sleep 0.2
e2e_screenshot pane-typed-and-selected
xdotool mousemove $((X + 400)) $((Y + 45)) click --repeat 2 --delay 80 1
sleep 0.3
xdotool click 5 click 4
sleep 0.3
e2e_screenshot pane-word-selected
xdotool mousemove $((X + 300)) $((Y + 60)) click 3
sleep 0.5
e2e_screenshot pane-context-menu
xdotool mousemove $((X + 900)) $((Y + 520)) click 1
sleep 0.3
kill -0 "$E2E_PID" 2>/dev/null || { e2e_log "the program ended while the pane was used"; exit 1; }
e2e_key alt+F4
e2e_wait_exit 15
e2e_log "exit code: $E2E_EXIT_CODE"
[[ "$E2E_EXIT_CODE" == 0 ]]

# The three-step repair as a user does it, with screenshots of each step: a KOI8-R text opened from
# the command line, the "Исправить" menu and its ready tables, F2 and the "Подбор набора" dialog,
# Enter, and the repaired window. On the way, Escape closes a menu and then the "Открыть набор..."
# dialog, and neither press may end the program.
e2e_still_running() {
  sleep 1
  kill -0 "$E2E_PID" 2>/dev/null && return 0
  e2e_log "the program ended after Escape closed $1"
  return 1
}

printf 'Завтра мы поедем за город, если будет хорошая погода.\r\nСъешь же ещё этих мягких французских булок, да выпей чаю.\r\n' \
  | iconv -f UTF-8 -t KOI8-R >"$E2E_WORK/letter.txt" || exit 1
e2e_start "Z:${E2E_WORK//\//\\}\\letter.txt" || exit 1
e2e_wait_started || exit 1

# F10 selects the bar; Right moves to the fourth menu; Down opens it.
e2e_key F10 Right Right Right Down
sleep 0.5
e2e_screenshot repair-menu
e2e_key Down Right
sleep 0.5
e2e_screenshot ready-tables
e2e_press Escape
e2e_press Escape
e2e_press Escape
sleep 0.5
e2e_still_running "its menu" || exit 1

e2e_key F10 Down Return
e2e_wait_window "Открыть файл" 10 || exit 1
e2e_press Escape
e2e_still_running "the open dialog" || exit 1
e2e_wait_window || exit 1

e2e_key F2
e2e_wait_window "Подбор набора" 10 || exit 1
sleep 0.3
e2e_screenshot guess-dialog
e2e_key Return
e2e_wait_window || exit 1
sleep 0.8
e2e_screenshot repaired
e2e_press Escape
e2e_wait_exit 15
e2e_log "exit code after Escape: $E2E_EXIT_CODE"
[[ "$E2E_EXIT_CODE" == 0 ]]

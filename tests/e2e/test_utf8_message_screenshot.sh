# "Исходный текст из UTF-8" on a text holding characters Windows-1251 lacks (box drawing, a CJK
# character): the message that counts them names each as the font can draw it or by its code, and
# is kept as a screenshot; Enter closes it and the program goes on.
printf 'Привет ╔═╗ 中 мир\r\n' >"$E2E_WORK/utf8.txt" || exit 1
e2e_start "Z:${E2E_WORK//\//\\}\\utf8.txt" || exit 1
e2e_wait_started || exit 1
# The fourth menu, then its fifth item.
e2e_key F10 Right Right Right Down Down Down Down Down Return
e2e_wait_window "UTF-8" 10 || exit 1
sleep 0.5
e2e_screenshot utf8-message
e2e_key Return
sleep 0.5
kill -0 "$E2E_PID" 2>/dev/null || { e2e_log "the program ended after the message"; exit 1; }
e2e_wait_window || exit 1
e2e_key alt+F4
e2e_wait_exit 15
e2e_log "exit code: $E2E_EXIT_CODE"
[[ "$E2E_EXIT_CODE" == 0 ]]

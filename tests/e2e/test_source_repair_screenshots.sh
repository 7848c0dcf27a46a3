# A repair of the source text itself, as a user meets it: a log broken in one line only, F2, the
# "Подбор набора" dialog offering the repair in parts first, Enter, and the window with the source
# repaired line by line.
{
  printf 'Загрузка модуля завершена, все настройки прочитаны без ошибок.\r\n' | iconv -f UTF-8 -t CP1251
  printf 'Не удалось открыть файл журнала, повторите попытку позже.\r\n' | iconv -f UTF-8 -t KOI8-R
  printf 'Загрузка модуля завершена, все настройки прочитаны без ошибок.\r\n' | iconv -f UTF-8 -t CP1251
} >"$E2E_WORK/log.txt" || exit 1
e2e_start "Z:${E2E_WORK//\//\\}\\log.txt" || exit 1
e2e_wait_started || exit 1

e2e_key F2
e2e_wait_window "Подбор набора" 10 || exit 1
sleep 0.3
e2e_screenshot guess-in-parts
e2e_key Return
e2e_wait_window || exit 1
sleep 0.8
e2e_screenshot repaired-in-parts
e2e_press Escape
e2e_wait_exit 15
e2e_log "exit code after Escape: $E2E_EXIT_CODE"
[[ "$E2E_EXIT_CODE" == 0 ]]

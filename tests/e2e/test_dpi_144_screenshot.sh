# At 144 DPI (Wine's LogPixels, on a screen large enough for the window) the window and every control
# are one and a half times their size at 96 DPI, and a screenshot of it is kept beside the one at 96
# DPI (main-window.png), and one with the first menu open. Alt+F4 then ends the program with exit code 0.
prefix=$E2E_WORK/prefix
tarvisk_copy_prefix "$E2E_BASE_PREFIX" "$prefix" || exit 1
WINEPREFIX=$prefix WINEDEBUG=-all timeout 60 wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels \
  /t REG_DWORD /d 144 /f >>"$E2E_WORK/program.log" 2>&1 || { e2e_log "could not set LogPixels"; exit 1; }
WINEPREFIX=$prefix timeout 30 wineserver -w

# A screen of its own, larger than the shared one: 1500 x 832 pixels of client area and the frame.
TARVISK_XVFB_SCREEN=1920x1200 tarvisk_start_xvfb || exit 1
dpi_xvfb=$TARVISK_XVFB_PID
trap 'e2e_finish; TARVISK_XVFB_PID=$dpi_xvfb tarvisk_stop_xvfb' EXIT

e2e_start || exit 1
e2e_wait_started || exit 1
sleep 0.5
e2e_screenshot main-window-144dpi
eval "$(xdotool getwindowgeometry --shell "$E2E_WINDOW")"
e2e_log "window at 144 DPI: ${WIDTH}x${HEIGHT}"
# 1000 x 555 of client area at 96 DPI, 1500 x 832 at 144; the frame grows with it.
(( WIDTH >= 1500 && WIDTH < 1540 && HEIGHT >= 832 && HEIGHT < 900 )) || { e2e_log "not scaled by 1.5"; exit 1; }
# The first menu, open: its owner-drawn entries and the floppy image at 144 DPI. Start-up is given time
# to finish first, so that the keys reach the menu bar.
sleep 2
e2e_key F10 Down
sleep 0.7
e2e_screenshot open-menu-144dpi
e2e_key Escape Escape
sleep 0.3
e2e_key alt+F4
e2e_wait_exit 15
e2e_log "exit code after Alt+F4: $E2E_EXIT_CODE"
[[ "$E2E_EXIT_CODE" == 0 ]]

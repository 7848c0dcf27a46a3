# What an end-to-end scenario can do with the real tarvisk.exe: start it under Wine in a fresh copy of
# the prefix, wait for its window, send keys as a user would, take screenshots, wait for its exit.
# Sourced by run-all.sh before each scenario; every wait is bounded.
#
# Set by run-all.sh: E2E_EXE (the program), E2E_READY_EXE (tests/e2e/window_ready.exe),
# E2E_BASE_PREFIX (a finished prefix to copy), E2E_WORK (this scenario's own folder), E2E_SCREENSHOTS
# (where screenshots go), DISPLAY.

source "$(dirname "${BASH_SOURCE[0]}")/../wine/lib.sh"
E2E_WINE_RUN=$(cd "$(dirname "${BASH_SOURCE[0]}")/../wine" && pwd)/wine-run.sh
E2E_PID=
E2E_WINDOW=

e2e_log() { echo "    $*"; }

# Starts tarvisk.exe with ARGS in the background, in a fresh copy of the prefix.
e2e_start() {
  local prefix=$E2E_WORK/prefix
  if [[ ! -d "$prefix" ]]; then
    tarvisk_copy_prefix "$E2E_BASE_PREFIX" "$prefix" || return 1
  fi
  TARVISK_WINEPREFIX=$prefix TARVISK_DISPLAY=$DISPLAY TARVISK_WINE_TIMEOUT=${E2E_TIMEOUT:-60} \
    "$E2E_WINE_RUN" "$E2E_EXE" "$@" >>"$E2E_WORK/program.log" 2>&1 &
  E2E_PID=$!
}

# Waits up to SECONDS (default 20) for a visible window whose title contains TITLE (default
# "Tarvisk"), and gives it the keyboard focus. Sets E2E_WINDOW.
e2e_wait_window() {
  local title=${1:-Tarvisk} seconds=${2:-20} tenths
  tenths=$((seconds * 10))
  E2E_WINDOW=
  while (( tenths-- > 0 )); do
    E2E_WINDOW=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n1)
    if [[ -n "$E2E_WINDOW" ]]; then
      # No window manager runs here: give the window the focus as one would on click.
      xdotool windowfocus --sync "$E2E_WINDOW" 2>/dev/null || xdotool windowfocus "$E2E_WINDOW"
      sleep 0.3
      return 0
    fi
    kill -0 "$E2E_PID" 2>/dev/null || { e2e_log "the program ended before showing a window"; return 1; }
    sleep 0.1
  done
  e2e_log "no window titled \"$title\" within $seconds s"
  return 1
}

# Waits up to SECONDS (default 20) for the program to finish starting: its window shows, holds its
# last cell (control 255) and answers a sent message, so its loop runs and a key counts. Then gives
# the window the focus as e2e_wait_window does.
e2e_wait_started() {
  local seconds=${1:-20}
  e2e_wait_window Tarvisk "$seconds" || return 1
  TARVISK_WINEPREFIX=$E2E_WORK/prefix TARVISK_DISPLAY=$DISPLAY TARVISK_WINE_TIMEOUT=$((seconds + 5)) \
    "$E2E_WINE_RUN" "$E2E_READY_EXE" TarviskMainWindow 255 "$seconds" >>"$E2E_WORK/program.log" 2>&1 || {
    e2e_log "the window did not finish starting within $seconds s"
    return 1
  }
  xdotool windowfocus --sync "$E2E_WINDOW" 2>/dev/null || xdotool windowfocus "$E2E_WINDOW"
}

# Keys as xdotool names them (Escape, alt+F4, ...), sent to the focused window.
e2e_key() {
  xdotool key --delay 50 "$@"
}

# Holds KEY down for a moment, as a person does (default 0.2 s). A program that looks at the key's
# state rather than its messages (GetAsyncKeyState) may otherwise miss a press and release that both
# happen before it next looks.
e2e_press() {
  xdotool keydown "$1"
  sleep "${2:-0.2}"
  xdotool keyup "$1"
}

# Waits up to SECONDS (default 15) for the program to end and sets E2E_EXIT_CODE to its exit code;
# on timeout the program is stopped and E2E_EXIT_CODE is 124. (Not meant for $(...): a subshell
# cannot wait for the program.)
e2e_wait_exit() {
  local seconds=${1:-15} tenths
  tenths=$((seconds * 10))
  while kill -0 "$E2E_PID" 2>/dev/null && (( tenths-- > 0 )); do sleep 0.1; done
  if kill -0 "$E2E_PID" 2>/dev/null; then
    e2e_log "the program did not end within $seconds s"
    kill "$E2E_PID" 2>/dev/null
    wait "$E2E_PID" 2>/dev/null
    E2E_PID=
    E2E_EXIT_CODE=124
    return
  fi
  wait "$E2E_PID"
  E2E_EXIT_CODE=$?
  E2E_PID=
}

# Saves a screenshot as E2E_SCREENSHOTS/NAME.png: the program's window when one was found (an open
# menu lies inside it), else the whole screen.
e2e_screenshot() {
  local file=$E2E_SCREENSHOTS/$1.png crop=()
  mkdir -p "$E2E_SCREENSHOTS"
  if [[ -n "${E2E_WINDOW:-}" ]]; then
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$E2E_WINDOW" 2>/dev/null)"
    [[ -n "${WIDTH:-}" ]] && crop=(-crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage)
  fi
  if timeout 20 import -window root "${crop[@]}" "$file" 2>>"$E2E_WORK/program.log"; then
    e2e_log "screenshot: $file"
  else
    e2e_log "could not take screenshot $file"
    return 1
  fi
}

# Ends whatever the scenario left: the program, its wineserver, its prefix copy.
e2e_finish() {
  if [[ -n "${E2E_PID:-}" ]] && kill -0 "$E2E_PID" 2>/dev/null; then
    kill "$E2E_PID" 2>/dev/null
    tarvisk_wait_pid "$E2E_PID" 50
  fi
  if [[ -d "$E2E_WORK/prefix" ]]; then
    WINEPREFIX=$E2E_WORK/prefix tarvisk_stop_wineserver
    rm -rf "$E2E_WORK/prefix"
  fi
}

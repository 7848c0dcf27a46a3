# Shared pieces of the Wine test scripts: an Xvfb of our own, the project's Wine prefix, a wineserver,
# and a cleanup that stops exactly what was started here. Source it; it defines functions only.
#
# Every wait is bounded: a test run must end on its own even when Wine or X misbehaves.

TARVISK_WINE_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# Keeps Wine quiet and stops it from offering to download Mono or Gecko, which would open a dialog
# and wait for a person.
tarvisk_wine_env() {
  export WINEDEBUG="${TARVISK_WINEDEBUG:--all}"
  export WINEDLLOVERRIDES="mscoree=;mshtml="
  export WINEARCH=win64
  # Wine names Unix files in the locale's character set: under the C locale a file name outside
  # ASCII cannot be made at all. A UTF-8 locale always exists as C.UTF-8.
  if [[ "$(locale charmap 2>/dev/null)" != UTF-8 ]]; then
    export LC_ALL=C.UTF-8
  fi
}

# Starts Xvfb on a free display (-displayfd) and exports DISPLAY. Sets TARVISK_XVFB_PID. The screen is
# 1280x1024 unless TARVISK_XVFB_SCREEN says otherwise (WIDTHxHEIGHT).
tarvisk_start_xvfb() {
  local display_file
  display_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "${TARVISK_XVFB_SCREEN:-1280x1024}x24" -nolisten tcp -noreset 3>"$display_file" \
    >/dev/null 2>&1 &
  TARVISK_XVFB_PID=$!
  local tries=0
  while [[ ! -s "$display_file" ]]; do
    if ! kill -0 "$TARVISK_XVFB_PID" 2>/dev/null || (( ++tries > 100 )); then
      echo "Xvfb did not start" >&2
      rm -f "$display_file"
      kill "$TARVISK_XVFB_PID" 2>/dev/null
      TARVISK_XVFB_PID=
      return 1
    fi
    sleep 0.1
  done
  export DISPLAY=":$(head -n1 "$display_file")"
  rm -f "$display_file"
}

tarvisk_stop_xvfb() {
  [[ -n "${TARVISK_XVFB_PID:-}" ]] || return 0
  kill "$TARVISK_XVFB_PID" 2>/dev/null
  tarvisk_wait_pid "$TARVISK_XVFB_PID" 50 || kill -9 "$TARVISK_XVFB_PID" 2>/dev/null
  TARVISK_XVFB_PID=
}

# Waits up to N tenths of a second for a process to end.
tarvisk_wait_pid() {
  local pid=$1 tenths=$2
  while kill -0 "$pid" 2>/dev/null; do
    (( tenths-- > 0 )) || return 1
    sleep 0.1
  done
}

# Makes a prefix at PREFIX unless a finished one is there (or always, with --fresh). Safe to call from
# parallel runs: the first one makes it, the others wait for it.
tarvisk_make_prefix() {
  "$TARVISK_WINE_DIR/make-prefix.sh" "$@"
}

# Copies a finished prefix (cp -a: Wine rewrites its registry files in place, so never hard-link).
tarvisk_copy_prefix() {
  local from=$1 to=$2
  rm -rf "$to"
  cp -a "$from" "$to"
}

# Starts a persistent wineserver for WINEPREFIX, so that each program starts in 0.2 s rather than 1 s.
# Sets TARVISK_WINESERVER_PID.
tarvisk_start_wineserver() {
  tarvisk_wine_env
  wineserver -f -p >/dev/null 2>&1 &
  TARVISK_WINESERVER_PID=$!
}

# Stops the wineserver of WINEPREFIX and everything it runs, then makes sure the one we started is gone.
tarvisk_stop_wineserver() {
  [[ -n "${WINEPREFIX:-}" ]] || return 0
  timeout 10 wineserver -k >/dev/null 2>&1
  timeout 10 wineserver -w >/dev/null 2>&1
  if [[ -n "${TARVISK_WINESERVER_PID:-}" ]]; then
    tarvisk_wait_pid "$TARVISK_WINESERVER_PID" 50 || kill -9 "$TARVISK_WINESERVER_PID" 2>/dev/null
    TARVISK_WINESERVER_PID=
  fi
}

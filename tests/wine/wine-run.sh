#!/usr/bin/env bash
# Runs one Windows program under Wine, bounded in time: the emulator through which ctest runs the
# Win32 tests, and the way the end-to-end scripts start tarvisk.exe.
#
#   wine-run.sh [--prefix DIR] PROGRAM.exe [ARGS...]
#
# Prefix:  $TARVISK_WINEPREFIX, else --prefix DIR; made on first use when missing.
# Display: $TARVISK_DISPLAY (test.sh sets it to its own Xvfb); without it, an Xvfb of this run's own
#          is started and stopped again, together with the wineserver it leaves.
# Time:    $TARVISK_WINE_TIMEOUT seconds (default 120), then the program is killed (exit 124).
# Exit:    the program's exit code (Wine passes on only its low 8 bits).
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# Lanes: test.sh may run several Wine tests at once, each lane with an Xvfb and a prefix of its own
# (TARVISK_LANE_DISPLAY_<n>, TARVISK_LANE_PREFIX_<n>); ctest names the lane it gave this test in
# CTEST_RESOURCE_GROUP_0_WINE_LANES ("id:<n>,slots:1").
lane=${CTEST_RESOURCE_GROUP_0_WINE_LANES:-}
lane=${lane#id:}
lane=${lane%%,*}
if [[ -n "$lane" ]]; then
  lane_display=TARVISK_LANE_DISPLAY_$lane lane_prefix=TARVISK_LANE_PREFIX_$lane
  [[ -n "${!lane_display:-}" ]] && export TARVISK_DISPLAY=${!lane_display}
  [[ -n "${!lane_prefix:-}" ]] && export TARVISK_WINEPREFIX=${!lane_prefix}
fi

prefix=${TARVISK_WINEPREFIX:-}
if [[ "${1:-}" == --prefix ]]; then
  [[ -n "$prefix" ]] || prefix=$2
  shift 2
fi
if [[ -z "$prefix" || $# -lt 1 ]]; then
  echo "usage: wine-run.sh [--prefix DIR] PROGRAM.exe [ARGS...]  (or set TARVISK_WINEPREFIX)" >&2
  exit 2
fi
program=$1
shift
limit=${TARVISK_WINE_TIMEOUT:-120}

tarvisk_make_prefix "$prefix" || exit 1
prefix=$(cd "$prefix" && pwd)
tarvisk_wine_env
export WINEPREFIX=$prefix

own_display=
output= errors= program_pid=
cleanup() {
  if [[ -n "$program_pid" ]] && kill -0 "$program_pid" 2>/dev/null; then
    kill -TERM "$program_pid" 2>/dev/null
    tarvisk_wait_pid "$program_pid" 100 || kill -KILL "$program_pid" 2>/dev/null
  fi
  [[ -n "$output" ]] && rm -f "$output" "$errors"
  if [[ -n "$own_display" ]]; then
    # The server ends by itself once its last program has; wait for that, or stop it.
    timeout 10 wineserver -w >/dev/null 2>&1 || timeout 10 wineserver -k >/dev/null 2>&1
    tarvisk_stop_xvfb
  fi
}
trap cleanup EXIT
# The program runs in the background and we wait for it, so that a signal reaches us at once (bash
# runs no trap while a command in the foreground is still running) and cleanup stops the program.
trap 'exit 143' TERM
trap 'exit 130' INT

if [[ -n "${TARVISK_DISPLAY:-}" ]]; then
  export DISPLAY=$TARVISK_DISPLAY
else
  tarvisk_start_xvfb || exit 1
  own_display=1
fi

# The first program of a wineserver starts Wine's own services, which keep the standard output and
# error they inherit open as long as the server lives. Given the caller's pipes, they would make ctest
# wait for that pipe to close, so the program writes to files and we pass those on when it ends.
# TARVISK_WINE_LIVE=1 passes the output through directly instead (for a person at a terminal).
run_program() {
  if [[ "${TARVISK_WINE_LIVE:-}" == 1 ]]; then
    timeout -k 5 "$limit" wine "$program" "$@" &
  else
    output=$(mktemp) errors=$(mktemp)
    timeout -k 5 "$limit" wine "$program" "$@" >"$output" 2>"$errors" &
  fi
  program_pid=$!
  wait "$program_pid"
  code=$?
  program_pid=
}
run_program "$@"
# Listing the tests (ctest does it before it runs any) asks nothing of the window; when Wine fails at
# it for a moment on a busy machine, it is tried once more, and said.
if (( code != 0 )) && [[ " $* " == *" --gtest_list_tests "* ]]; then
  echo "wine-run: listing the tests of $(basename "$program") failed (exit $code); retrying once" >&2
  [[ -n "$output" ]] && rm -f "$output" "$errors"
  output= errors=
  run_program "$@"
fi
if [[ -n "$output" ]]; then
  cat "$output"
  cat "$errors" >&2
fi
case $code in
  124 | 137)
    echo "wine-run: $(basename "$program") did not end within $limit s and was stopped" >&2
    code=124 ;;
  53)
    echo "wine-run: $(basename "$program") exited with 53: a DLL it needs is missing (link statically)" >&2 ;;
esac
exit $code

#!/usr/bin/env bash
# Builds tarvisk.exe and starts it under Wine:  ./run.sh [FILE]
#
# FILE (optional) is handed to the program as its argument: a text it opens in its source pane.
# With a DISPLAY the program opens there and runs until you close it. Without one, it starts in an
# Xvfb of its own, a screenshot is saved to build/screenshots/run.png, and everything started here is
# stopped again. The Wine prefix lives in build/win/wine/run (never ~/.wine).
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
root=$(pwd)
source tests/wine/lib.sh

win=$root/build/win
native=$root/build/native
prefix=$win/wine/run
jobs=$(nproc)
exe=$win/app/tarvisk.exe

tests/wine/install-packages.sh || exit 1

echo "Building tarvisk.exe (build/win) ..."
mkdir -p "$root/build/logs"
build_log=$root/build/logs/run-build.log
if ! cmake -S . -B "$win" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" >"$build_log" 2>&1 \
    || ! cmake --build "$win" -j "$jobs" --target tarvisk >>"$build_log" 2>&1; then
  rm -f "$exe"
fi

show_converter_help() {
  echo "Building the converter tarvisk-cli (build/native) ..."
  if cmake -S . -B "$native" -DCMAKE_BUILD_TYPE=Debug -DTARVISK_SANITIZE=ON >"$build_log" 2>&1 \
      && cmake --build "$native" -j "$jobs" --target tarvisk-cli >>"$build_log" 2>&1; then
    "$native/cli/tarvisk-cli" --help
  else
    echo "tarvisk-cli does not build yet either (log: build/logs/run-build.log)."
    return 1
  fi
}

if [[ ! -f "$exe" ]]; then
  echo "tarvisk.exe is not built yet (the window is not finished; log: build/logs/run-build.log)."
  echo "Meanwhile the same conversion is available from the command line:"
  echo
  show_converter_help
  exit
fi

program_args=()
if (( $# > 0 )); then
  if [[ ! -e "$1" ]]; then
    echo "No such file: $1" >&2
    exit 1
  fi
  # Wine shows the whole Unix file system as drive Z:.
  unix_path=$(realpath "$1")
  program_args=("Z:${unix_path//\//\\}")
fi

tarvisk_make_prefix "$prefix" || exit 1
export TARVISK_WINEPREFIX=$prefix

if [[ -n "${DISPLAY:-}" ]]; then
  # A person is at this display: no time limit.
  TARVISK_DISPLAY=$DISPLAY TARVISK_WINE_TIMEOUT=0 TARVISK_WINE_LIVE=1 tests/wine/wine-run.sh "$exe" "${program_args[@]}"
  exit
fi

# No display: show the program in an Xvfb of our own, keep a screenshot, stop everything again.
program_pid=
stop_all() {
  if [[ -n "$program_pid" ]] && kill -0 "$program_pid" 2>/dev/null; then
    kill "$program_pid" 2>/dev/null
    tarvisk_wait_pid "$program_pid" 50
  fi
  WINEPREFIX=$prefix tarvisk_stop_wineserver
  tarvisk_stop_xvfb
}
trap stop_all EXIT
tarvisk_start_xvfb || exit 1
echo "No DISPLAY: starting tarvisk.exe in Xvfb on $DISPLAY ..."
TARVISK_DISPLAY=$DISPLAY TARVISK_WINE_TIMEOUT=120 tests/wine/wine-run.sh "$exe" "${program_args[@]}" &
program_pid=$!

window=
for (( tenths = 0; tenths < 300; tenths++ )); do
  window=$(xdotool search --onlyvisible --name Tarvisk 2>/dev/null | head -n1)
  [[ -n "$window" ]] && break
  kill -0 "$program_pid" 2>/dev/null || break
  sleep 0.1
done
if [[ -z "$window" ]]; then
  echo "tarvisk.exe showed no window within 30 s." >&2
  exit 1
fi
sleep 1
screenshot=$root/build/screenshots/run.png
mkdir -p "$(dirname "$screenshot")"
if timeout 20 import -window root "$screenshot"; then
  echo "Screenshot of the running program: $screenshot"
else
  echo "Could not take a screenshot." >&2
fi
# Close it as a user would; what is still running after that is stopped by stop_all.
xdotool windowfocus "$window" 2>/dev/null
xdotool key alt+F4
tarvisk_wait_pid "$program_pid" 100

#!/usr/bin/env bash
# Makes a Wine prefix for the project's tests: make-prefix.sh PREFIX [--fresh]
# A prefix that is already finished (it holds .tarvisk-ready) is kept unless --fresh is given.
# Takes about 12 s and 700 MB.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

prefix=${1:?usage: make-prefix.sh PREFIX [--fresh]}
fresh=${2:-}
mkdir -p "$(dirname "$prefix")"
prefix=$(cd "$(dirname "$prefix")" && pwd)/$(basename "$prefix")

exec 9>"$prefix.lock"
if ! flock -w 300 9; then
  echo "make-prefix: could not lock $prefix.lock" >&2
  exit 1
fi
if [[ -f "$prefix/.tarvisk-ready" && "$fresh" != --fresh ]]; then
  exit 0
fi

tarvisk_wine_env
export WINEPREFIX=$prefix
# Without a display Wine cannot make windows, and wineboot needs none.
unset DISPLAY
rm -rf "$prefix"
mkdir -p "$prefix"

fail() {
  echo "make-prefix: $1" >&2
  timeout 10 wineserver -k >/dev/null 2>&1
  exit 1
}

# On a busy machine wineboot now and then fails for a moment (a service that does not start in
# time): a second attempt on a clean prefix is made once, and said.
if ! timeout 180 wineboot -i >/dev/null 2>&1; then
  echo "make-prefix: wineboot -i failed or timed out; retrying once on a clean prefix" >&2
  timeout 10 wineserver -k >/dev/null 2>&1
  timeout 10 wineserver -w >/dev/null 2>&1
  rm -rf "$prefix"
  mkdir -p "$prefix"
  timeout 180 wineboot -i >/dev/null 2>&1 || fail "wineboot -i failed or timed out, twice"
  echo "make-prefix: wineboot -i succeeded on the second attempt" >&2
fi
# Without a window manager, a managed window takes 2 s to destroy and loses xdotool's keys.
timeout 60 wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1 \
  || fail "could not set X11 Driver Managed"
# A crash must end the program, not open a dialog that waits for a person.
timeout 60 wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
  >/dev/null 2>&1 || fail "could not set WineDbg ShowCrashDialog"
# The registry is written to disk when the server ends; only then may the prefix be copied.
timeout 60 wineserver -w || fail "wineserver did not end"
grep -q '"Managed"="N"' "$prefix/user.reg" || fail "Managed=N not found in user.reg"
touch "$prefix/.tarvisk-ready"

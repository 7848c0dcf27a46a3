#!/usr/bin/env bash
# Shows tarvisk-cli.exe in a Windows console (Wine's, code page 866) writing Russian text, and saves
# a screenshot: tools/cli_console_screenshot.sh BUILD-DIR OUT.png
# The console is Wine's wineconsole in an Xvfb of its own, with a prefix under BUILD-DIR/wine/; every
# wait is bounded and what was started here is stopped by its pid.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/tests/wine/lib.sh"
build=$(cd "${1:?usage: cli_console_screenshot.sh BUILD-DIR OUT.png}" && pwd)
out=${2:?usage: cli_console_screenshot.sh BUILD-DIR OUT.png}
work=$build/console-demo
rm -rf "$work"
mkdir -p "$work"
cp "$build/cli/tarvisk-cli.exe" "$work/"
cp -r "$build/cli/charsets" "$work/"
# KOI8-R text seen as Windows-1251, and Russian typed with the Latin layout on.
printf '\xF0\xD2\xC9\xD7\xC5\xD4, \xCD\xC9\xD2! \xFA\xC1\xD7\xD4\xD2\xC1 \xCD\xD9 \xD0\xCF\xC5\xC4\xC5\xCD \xDA\xC1 \xC7\xCF\xD2\xCF\xC4.\r\n' >"$work/letter.txt"
printf 'Ghbdtn? vbh! Pfdnhf ns gjtltv pf ujhjl/\r\n' >"$work/typed.txt"
printf '\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0!\r\n' >"$work/right.txt"
cat >"$work/demo.bat" <<'BAT'
@echo off
chcp 866
tarvisk-cli --version
tarvisk-cli --table best letter.txt
tarvisk-cli --table jcuken-typed-as-qwerty typed.txt
tarvisk-cli --guess letter.txt
tarvisk-cli --guess *.txt
tarvisk-cli --check --tsv right.txt letter.txt
echo exit status %ERRORLEVEL%
BAT
sed -i 's/$/\r/' "$work/demo.bat"

tarvisk_wine_env
export WINEPREFIX=$build/wine/console
"$root/tests/wine/make-prefix.sh" "$WINEPREFIX" || exit 1
tarvisk_start_xvfb || exit 1
tarvisk_start_wineserver
cleanup() {
  tarvisk_stop_wineserver
  tarvisk_stop_xvfb
}
trap cleanup EXIT
(cd "$work" && exec wine wineconsole cmd /k demo.bat) >"$work/wine.log" 2>&1 &
console=$!
sleep 6
import -window root "$out"
kill "$console" 2>/dev/null
echo "screenshot: $out"

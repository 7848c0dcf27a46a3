#!/usr/bin/env bash
# Big and strange files in the window and the converter: table files of 40,000 lines, of 1 MB of byte
# 0 and of 4 MiB of other content, applied in the window (each case in a Wine process of its own,
# with the longest WM_NULL wait and the process's memory) and read by `tarvisk-cli --table FILE`;
# then a Russian text of 200 MB loaded into the window, as a drop loads it and from UTF-8.
#
# Usage: bench/window_big_files.sh [WINDOWS-BUILD [TEXT-MEGABYTES [path/to/tarvisk-cli]]]
#   WINDOWS-BUILD: the mingw build folder holding bench/shell/big_files_bench.exe (default build/win)
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
win=$(realpath "${1:-$root/build/win}")
megabytes=${2:-200}
work="$root/build/bench-big-files"
source "$root/bench/release_cli.sh"
release_cli "$root" "${@:3}"
rm -rf "$work"
mkdir -p "$work"

export TARVISK_WINE_TIMEOUT=${TARVISK_WINE_TIMEOUT:-300}
run_window() {
  "$root/tests/wine/wine-run.sh" --prefix "$win/wine/bench" "$win/bench/shell/big_files_bench.exe" "$@" ||
    echo "$1: stopped or failed (exit $?; the limit is ${TARVISK_WINE_TIMEOUT} s)"
}

echo "The window (one Wine process a case):"
for case in table-lines table-nul table-random table-newlines table-one-line; do
  run_window "$case"
done
run_window text "$megabytes"
run_window utf8-text "$megabytes"

# The converter reads the same table files; the input is one short line.
echo
echo "The converter, --table FILE (seconds, peak resident memory):"
python3 - "$work" <<'EOF'
import os, random, sys
work = sys.argv[1]
random.seed(19)
files = {
    "table-lines": b"065=A\r\n" * 40000,
    "table-nul": bytes(1 << 20),
    "table-random": random.randbytes(4 << 20),
    "table-newlines": b"\n" * (4 << 20),
    "table-one-line": b"065=" + b"x" * ((4 << 20) - 4),
}
for name, data in files.items():
    with open(os.path.join(work, name + ".charset"), "wb") as out:
        out.write(data)
with open(os.path.join(work, "input.txt"), "wb") as out:
    out.write(b"ABC\r\n")
EOF
for case in table-lines table-nul table-random table-newlines table-one-line; do
  (
    ulimit -v 4000000
    /usr/bin/time -f "%e %M" -o "$work/time.txt" \
      "$cli" --table "$work/$case.charset" "$work/input.txt" >"$work/out.txt" 2>"$work/err.txt"
  )
  read -r seconds kilobytes <"$work/time.txt"
  printf '%-15s %8.3f s  peak %6.1f MB\n' "$case" "$seconds" "$(awk -v k="$kilobytes" 'BEGIN { print k / 1024 }')"
done
rm -rf "$work"

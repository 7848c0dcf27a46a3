#!/usr/bin/env bash
# Times tarvisk-cli --guess and --table best on texts of 1 KB, 1 MB and 100 MB made from the Russian
# sample: KOI8-R as it is, and KOI8-R shown as Windows-1251 and saved as UTF-8 (two readings).
#
#   tools/time_guess.sh PATH/TO/tarvisk-cli [WORK-FOLDER]
#
# The texts are made once in WORK-FOLDER (default: the folder of tarvisk-cli) and kept for later
# runs; results are written there too.
set -euo pipefail
cli=$1
[[ -x "$cli" ]] || { echo "no program at $cli" >&2; exit 1; }
work=${2:-$(dirname "$cli")}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
sizes=(1000 1000000 100000000)
make_text() {  # FORM SIZE FILE
  /usr/bin/python3 - "$root/tests/data/russian-sample.txt" "$@" <<'PY'
import sys
form, size, name = sys.argv[2], int(sys.argv[3]), sys.argv[4]
sample = open(sys.argv[1], encoding="utf-8").read().replace("\n", "\r\n").encode("koi8_r")
if form == "utf8":
    sample = sample.decode("cp1251").encode("utf-8")
with open(name, "wb") as out:
    written = 0
    while written < size:
        piece = sample[: size - written]
        if form == "utf8":
            piece = piece.decode("utf-8", "ignore").encode("utf-8")  # no character cut at the end
            if not piece:
                break
        out.write(piece)
        written += len(piece)
PY
}
seconds() {
  local start end
  start=$(date +%s.%N)
  "$@" >"$work/guess-bench-out.tmp" 2>"$work/guess-bench-err.tmp"
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f s", b - a }'
}
for form in koi8r utf8; do
  for size in "${sizes[@]}"; do
    text=$work/guess-bench-$form-$size.txt
    [[ -s "$text" ]] || make_text "$form" "$size" "$text"
    echo "$form, $size bytes:"
    echo "  --guess FILE:        $(seconds "$cli" --guess "$text")"
    head -1 "$work/guess-bench-out.tmp" | sed 's/^/    /'
    echo "  --guess < FILE:      $(seconds "$cli" --guess < "$text")"
    echo "  --table best FILE:   $(seconds "$cli" --table best "$text")"
    sed 's/^/    /' "$work/guess-bench-err.tmp"
  done
done
rm -f "$work/guess-bench-out.tmp" "$work/guess-bench-err.tmp"

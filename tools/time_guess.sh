#!/usr/bin/env bash
# Times tarvisk-cli --guess and --table best on a 100 MB KOI8-R text made from the Russian sample.
#
#   tools/time_guess.sh PATH/TO/tarvisk-cli [WORK-FOLDER]
#
# The text is made once in WORK-FOLDER (default: the folder of tarvisk-cli) and kept for later runs.
set -euo pipefail
cli=$1
[[ -x "$cli" ]] || { echo "no program at $cli" >&2; exit 1; }
work=${2:-$(dirname "$cli")}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
text=$work/guess-bench-koi8r.txt
if [[ ! -s "$text" ]]; then
  /usr/bin/python3 - "$root/tests/data/russian-sample.txt" "$text" <<'PY'
import sys
sample = open(sys.argv[1], encoding="utf-8").read().replace("\n", "\r\n").encode("koi8_r")
with open(sys.argv[2], "wb") as out:
    written = 0
    while written < 100 * 1000 * 1000:
        out.write(sample)
        written += len(sample)
PY
fi
echo "input: $(stat -c %s "$text") bytes"
seconds() { local start end; start=$(date +%s.%N); "$@" >/dev/null; end=$(date +%s.%N); awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f s", b - a }'; }
echo "--guess FILE:        $(seconds "$cli" --guess "$text")"
echo "--guess < FILE:      $(seconds "$cli" --guess < "$text")"
echo "--table best FILE:   $(seconds "$cli" --table best "$text")"
"$cli" --guess "$text" | head -1

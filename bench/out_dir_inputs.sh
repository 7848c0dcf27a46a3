#!/usr/bin/env bash
# Times tarvisk-cli --out-dir on 500 and on 5000 small inputs: the checks before converting (no
# result on an input, no two results on one name) must grow with the number of inputs, not with its
# square, so the larger run should take about ten times the smaller one.
#
# Usage: bench/out_dir_inputs.sh [path/to/tarvisk-cli]   (builds a release one when none is given)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
work="$root/build/bench-out-dir"
source "$root/bench/release_cli.sh"
release_cli "$root" "$@"

# Seconds for one --out-dir run on `count` inputs of one line each.
time_run() {
  local count=$1 folder="$work/$1"
  rm -rf "$folder"
  mkdir -p "$folder/in" "$folder/out"
  (cd "$folder/in" && for ((i = 0; i < count; i++)); do printf 'line %d\r\n' "$i" >"input-$i.txt"; done)
  local began ended
  began=$(date +%s.%N)
  (cd "$folder/in" && "$cli" --table plain --out-dir ../out -- input-*.txt)
  ended=$(date +%s.%N)
  [[ $(ls "$folder/out" | wc -l) -eq $count ]] || { echo "expected $count results" >&2; exit 1; }
  awk -v a="$began" -v b="$ended" 'BEGIN { printf "%.2f", b - a }'
}

small=$(time_run 500)
large=$(time_run 5000)
rm -rf "$work"
echo "--out-dir with  500 inputs: $small s"
echo "--out-dir with 5000 inputs: $large s"
awk -v s="$small" -v l="$large" 'BEGIN { printf "ratio: %.1fx (linear: about 10x)\n", l / (s > 0 ? s : 0.01) }'

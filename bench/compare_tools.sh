#!/usr/bin/env bash
# Times tarvisk-cli beside GNU tr and iconv on one generated 100 MB KOI8-R Russian text, and checks
# that the converter's memory stays flat on a 1 GB input.
#
# Fair pairings (each pair reads the same input file and writes the same output bytes, checked with
# cmp, into a file in the same folder; each time is the best wall-clock time of several runs):
#   one-byte entries: tarvisk-cli with a KOI8-R -> Windows-1251 table whose 256 entries are all one
#                     byte, against `tr` with exactly the same 256-byte mapping;
#                     and against `iconv -f koi8-r -t cp1251` (the same letters; the text holds no byte
#                     that iconv would refuse).
#   two-byte entries: tarvisk-cli with a KOI8-R -> UTF-8 table (every Cyrillic letter an entry of two
#                     bytes), against `iconv -f koi8-r -t utf-8`, which writes the same bytes. Measuring
#                     a two-byte table against `-t cp1251` would compare outputs of different sizes.
#
# Usage: bench/compare_tools.sh [path/to/tarvisk-cli]   (builds a release one when none is given)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
work="$root/build/cli-compare"
mkdir -p "$work"
runs=${RUNS:-5}

if [[ $# -ge 1 ]]; then
  cli=$(realpath "$1")
else
  cmake -S "$root" -B "$root/build/cli-release" -DCMAKE_BUILD_TYPE=Release -DTARVISK_TESTS=OFF >/dev/null
  cmake --build "$root/build/cli-release" --target tarvisk-cli -j"$(nproc)" >/dev/null
  cli="$root/build/cli-release/cli/tarvisk-cli"
fi
if [[ ! -x /usr/bin/time ]]; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q time >/dev/null
fi

# --- the text: 1 MB of random Russian sentences, repeated to 100 MB --------------------------------
input="$work/russian-100mb.koi8r"
if [[ ! -s "$input" ]]; then
  words="мороз и солнце день чудесный ещё ты дремлешь друг прелестный пора красавица проснись
открой сомкнуты негой взоры навстречу северной авроры звездою севера явись вечор ты помнишь вьюга
злилась на мутном небе мгла носилась луна как бледное пятно сквозь тучи мрачные желтела ёлка Москва
Россия Пушкин Толстой широкая строка объявление съезд подъезд щука цапля юла эхо жёлтый"
  awk -v words="$words" 'BEGIN {
      srand(1); n = split(words, w, /[ \n]+/); size = 0
      while (size < 1048576) {
        line = ""; count = 5 + int(rand() * 10)
        for (i = 0; i < count; i++) line = line (i ? " " : "") w[1 + int(rand() * n)]
        line = line (rand() < 0.2 ? "!" : "."); print line; size += length(line) + 1
      } }' | iconv -f utf-8 -t koi8-r >"$work/block.koi8r"
  : >"$input.part"
  while [[ $(stat -c %s "$input.part") -lt 100000000 ]]; do cat "$work/block.koi8r" >>"$input.part"; done
  head -c 100000000 "$input.part" >"$input"
  rm -f "$input.part"
fi

# --- the tables, built from iconv's own mapping, byte by byte --------------------------------------
# Entry 0 cannot be byte 0 (a table entry ends there); it becomes "?" in the table and in tr's mapping.
octal() { printf '\\%03o' "$1"; }
make_table() {  # make_table TARGET-CHARSET FILE
  local code bytes
  : >"$2"
  for code in $(seq 0 255); do
    if [[ $code -eq 0 ]]; then bytes='?'
    elif [[ $code -eq 10 ]]; then bytes='[10]'
    elif [[ $code -eq 13 ]]; then bytes='[13]'
    else bytes=$(printf "$(octal "$code")" | { iconv -f koi8-r -t "$1" 2>/dev/null || true; } | od -An -tx1 | tr -d ' \n')
      [[ -n $bytes ]] || bytes=$(printf '%02x' "$code")
      bytes=$(printf "$(sed 's/../\\x&/g' <<<"$bytes")")
    fi
    printf '%03d=%s\r\n' "$code" "$bytes" >>"$2"
  done
}
one_byte="$work/koi8r-to-cp1251.charset"
two_byte="$work/koi8r-to-utf8.charset"
make_table cp1251 "$one_byte"
make_table utf-8 "$two_byte"

# tr's sets: every code in order, and what the one-byte table maps it to.
from_set="" to_set=""
all_bytes="$work/all-bytes"
for code in $(seq 0 255); do printf "$(octal "$code")"; done >"$all_bytes"
"$cli" --table "$one_byte" "$all_bytes" >"$work/all-bytes.mapped"
[[ $(stat -c %s "$work/all-bytes.mapped") -eq 256 ]] || { echo "one-byte table is not one byte per entry"; exit 1; }
for code in $(seq 0 255); do
  from_set+=$(octal "$code")
  to_set+=$(octal "$(od -An -tu1 -j "$code" -N1 "$work/all-bytes.mapped" | tr -d ' ')")
done

# --- timing ----------------------------------------------------------------------------------------
best_time() {  # best_time OUTPUT COMMAND...: the best wall-clock seconds of $runs runs
  local out=$1 best="" start end t
  shift
  for _ in $(seq "$runs"); do
    rm -f "$out"  # so that no run pays for truncating the last one's output
    start=$(date +%s%N)
    "$@" <"$input" >"$out"
    end=$(date +%s%N)
    t=$(( (end - start) / 1000 ))
    if [[ -z $best || $t -lt $best ]]; then best=$t; fi
  done
  awk -v us="$best" 'BEGIN { printf "%.3f", us / 1e6 }'
}
same() { cmp -s "$1" "$2" || { echo "outputs differ: $1 $2" >&2; exit 1; }; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

cat "$input" >/dev/null  # into the page cache before the first run
t_tr=$(best_time "$work/out.tr" tr "$from_set" "$to_set")
t_cli1=$(best_time "$work/out.cli1" "$cli" --table "$one_byte")
same "$work/out.tr" "$work/out.cli1"
t_iconv1=$(best_time "$work/out.iconv1" iconv -f koi8-r -t cp1251)
same "$work/out.iconv1" "$work/out.cli1"
t_iconv2=$(best_time "$work/out.iconv2" iconv -f koi8-r -t utf-8)
t_cli2=$(best_time "$work/out.cli2" "$cli" --table "$two_byte")
same "$work/out.iconv2" "$work/out.cli2"
rm -f "$work"/out.*

echo "100 MB KOI8-R text, best of $runs runs (seconds):"
printf '  one-byte table  tarvisk-cli %s   tr %s                     tr / tarvisk-cli    = %sx (target 2x)\n' \
  "$t_cli1" "$t_tr" "$(ratio "$t_tr" "$t_cli1")"
printf '  one-byte table  tarvisk-cli %s   iconv -t cp1251 %s        iconv / tarvisk-cli = %sx\n' \
  "$t_cli1" "$t_iconv1" "$(ratio "$t_iconv1" "$t_cli1")"
printf '  two-byte table  tarvisk-cli %s   iconv -t utf-8 %s         iconv / tarvisk-cli = %sx (target 3x)\n' \
  "$t_cli2" "$t_iconv2" "$(ratio "$t_iconv2" "$t_cli2")"

# --- memory on 1 GB through a pipe -----------------------------------------------------------------
rss_kb=$( { for _ in $(seq 10); do cat "$input"; done |
  /usr/bin/time -v "$cli" --table "$two_byte" --width 80 >/dev/null; } 2>&1 |
  awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 }')
echo "1 GB input (two-byte table, --width 80): maximum resident set $(( rss_kb / 1024 )) MB (limit 64 MB)"

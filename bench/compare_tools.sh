#!/usr/bin/env bash
# Times tarvisk-cli on each of its ways through the text beside the tools that do a neighbouring job
# (tr, iconv, fold, cat) on one generated Russian text of about 1 GB, and measures its peak memory.
#
# Each row converts the same input; where the other tool writes the same bytes the outputs are
# compared with cmp. Runs are interleaved (every command once per round, RUNS rounds) and each time
# is the median, so that other work on the machine weighs on every command alike. Each row says
# where the output went: the null device (standard output redirected to /dev/null), a file here
# (-o, flushed to disk and renamed; or `>`), or a pipe read by `wc -c`. tarvisk-cli takes the input
# by name unless the row says `< file`; tr, fold and cat read it on standard input.
#
#   one-byte table    a KOI8-R -> Windows-1251 table (every entry one byte) vs tr with the same
#                     256-byte mapping, and vs iconv -f koi8-r -t cp1251
#   --utf8            the same table written as UTF-8 vs iconv -f koi8-r -t utf-8
#   entries of 0-2    utf8-shown-as-cp1251 (lead bytes empty, second bytes letters) on the text in
#                     UTF-8 vs iconv -f utf-8 -t cp1251 (the text holds no ё, which the table
#                     cannot tell from Б)
#   one long entry    the same table with one entry of 24 bytes that the text never uses
#   --capitalize      after-period, on the Windows-1251 text
#   --width 72        the one-byte table, wrapped, vs fold -b -w 72 (which breaks differently:
#                     timed only)
#   -o FILE           the one-byte table into a file (flushed to disk, renamed into place)
#   > FILE            the same into a file by the shell's redirection, beside `cat > file`
#   | wc -c           the one-byte table into a pipe, beside `cat FILE | wc -c` and tr in the pipe
#   < FILE            the one-byte table with the input on standard input, beside it named
#   --from utf8       the UTF-8 text into Windows-1251 (plain table) on 1 thread, on 8 and by
#                     default, vs iconv -f utf-8 -t cp1251
#   --out-dir         10,000 files of 4 KB, vs xargs -P$(nproc) -n100 iconv writing the same files
#
# Usage: bench/compare_tools.sh [path/to/tarvisk-cli]   (builds a release one when none is given)
# Environment: SIZE_MB (default 1000), RUNS (default 5), JOBS (tarvisk-cli --jobs; default its own).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
work="$root/build/cli-compare"
mkdir -p "$work"
runs=${RUNS:-5}
size_mb=${SIZE_MB:-1000}
jobs_option=()
[[ -n ${JOBS:-} ]] && jobs_option=(--jobs "$JOBS")

source "$root/bench/release_cli.sh"
release_cli "$root" "$@"
for tool in iconv tr fold cmp; do
  command -v "$tool" >/dev/null || { echo "compare_tools.sh needs $tool" >&2; exit 1; }
done
if [[ ! -x /usr/bin/time ]]; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q time >/dev/null
fi

# --- the texts: 1 MB of random Russian sentences, repeated ----------------------------------------
koi8="$work/russian-${size_mb}mb.koi8r"
cp1251="$work/russian-${size_mb}mb.cp1251"
utf8="$work/russian-${size_mb}mb.utf8"
if [[ ! -s "$koi8" || ! -s "$cp1251" || ! -s "$utf8" ]]; then
  words="мороз и солнце день чудесный еще ты дремлешь друг прелестный пора красавица проснись
открой сомкнуты негой взоры навстречу северной авроры звездою севера явись вечор ты помнишь вьюга
злилась на мутном небе мгла носилась луна как бледное пятно сквозь тучи мрачные желтела елка Москва
Россия Пушкин Толстой широкая строка объявление съезд подъезд щука цапля юла эхо желтый Играть"
  awk -v words="$words" 'BEGIN {
      srand(1); n = split(words, w, /[ \n]+/); size = 0
      while (size < 1048576) {
        line = ""; count = 5 + int(rand() * 10)
        for (i = 0; i < count; i++) line = line (i ? " " : "") w[1 + int(rand() * n)]
        line = line (rand() < 0.2 ? "!" : "."); print line; size += length(line) + 1
      } }' >"$work/block.utf8"
  iconv -f utf-8 -t koi8-r "$work/block.utf8" >"$work/block.koi8r"
  for form in koi8r utf8; do  # each form repeated to SIZE_MB
    block_size=$(stat -c %s "$work/block.$form")
    for _ in $(seq $(( (size_mb * 1000000 + block_size - 1) / block_size ))); do cat "$work/block.$form"; done >"$work/part"
    mv "$work/part" "$work/russian-${size_mb}mb.$form"
  done
  iconv -f koi8-r -t cp1251 "$koi8" >"$cp1251"
fi

# --- the tables, built from iconv's own mapping, byte by byte --------------------------------------
# Entry 0 cannot be byte 0 (a table entry ends there); it becomes "?" in the table and in tr's mapping.
octal() { printf '\\%03o' "$1"; }
one_byte="$work/koi8r-to-cp1251.charset"
if [[ ! -s $one_byte ]]; then
  for code in $(seq 0 255); do
    if [[ $code -eq 0 ]]; then bytes='?'
    elif [[ $code -eq 10 ]]; then bytes='[10]'
    elif [[ $code -eq 13 ]]; then bytes='[13]'
    else bytes=$(printf "$(octal "$code")" | { iconv -f koi8-r -t cp1251 2>/dev/null || true; } | od -An -tx1 | tr -d ' \n')
      [[ -n $bytes ]] || bytes=$(printf '%02x' "$code")
      bytes=$(printf "$(sed 's/../\\x&/g' <<<"$bytes")")
    fi
    printf '%03d=%s\r\n' "$code" "$bytes"
  done >"$one_byte"
fi
utf8_table="$root/charsets/utf8-shown-as-cp1251.charset"
long_table="$work/utf8-shown-as-cp1251-one-long.charset"
sed 's/^001=.*/001=an entry of 24 bytes..\r/' "$utf8_table" >"$long_table"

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

# --- the commands: name|shell command; outputs are compared where noted below ----------------------
cli_run() { "$cli" ${jobs_option[@]+"${jobs_option[@]}"} "$@"; }
commands=(
  "one-byte tarvisk-cli|cli_run --table '$one_byte' '$koi8'"
  "one-byte tr|tr '$from_set' '$to_set' <'$koi8'"
  "one-byte iconv|iconv -f koi8-r -t cp1251 '$koi8'"
  "utf8 tarvisk-cli|cli_run --table '$one_byte' --utf8 '$koi8'"
  "utf8 iconv|iconv -f koi8-r -t utf-8 '$koi8'"
  "multi-byte tarvisk-cli|cli_run --table '$utf8_table' '$utf8'"
  "multi-byte iconv|iconv -f utf-8 -t cp1251 '$utf8'"
  "long-entry tarvisk-cli|cli_run --table '$long_table' '$utf8'"
  "capitalize tarvisk-cli|cli_run --capitalize after-period '$cp1251'"
  "width tarvisk-cli|cli_run --table '$one_byte' --width 72 '$koi8'"
  "width fold|fold -b -w 72 <'$koi8'"
  "file tarvisk-cli|cli_run --table '$one_byte' '$koi8' -o '$work/out.file'"
  "file cat+sync|cat <'$koi8' >'$work/out.file' && sync '$work/out.file'"
  "redirect tarvisk-cli|cli_run --table '$one_byte' '$koi8' >'$work/out.file'"
  "redirect cat|cat <'$koi8' >'$work/out.file'"
  "pipe tarvisk-cli|cli_run --table '$one_byte' '$koi8' | wc -c"
  "pipe cat|cat '$koi8' | wc -c"
  "pipe tr|tr '$from_set' '$to_set' <'$koi8' | wc -c"
  "stdin tarvisk-cli|cli_run --table '$one_byte' <'$koi8'"
  "from-utf8 tarvisk-cli|cli_run --from utf8 --to cp1251 '$utf8'"
  "from-utf8 -j1|'$cli' --jobs 1 --from utf8 --to cp1251 '$utf8'"
  "from-utf8 -j8|'$cli' --jobs 8 --from utf8 --to cp1251 '$utf8'"
  "from-utf8 iconv|iconv -f utf-8 -t cp1251 '$utf8'"
  "cat|cat <'$koi8'"
)

index_of() { local i; for i in "${!commands[@]}"; do [[ ${commands[$i]%%|*} == "$1" ]] && echo "$i" && return; done; }
# The pairs that must write the same bytes.
check_same() {
  local a=$1 b=$2
  cmp -s <(eval "${commands[$a]#*|}") <(eval "${commands[$b]#*|}") ||
    { echo "outputs differ: ${commands[$a]%%|*} / ${commands[$b]%%|*}" >&2; exit 1; }
}
cat "$koi8" "$cp1251" "$utf8" >/dev/null  # into the page cache before the first run
check_same 0 1; check_same 0 2; check_same 3 4; check_same 5 6; check_same 5 7
check_same "$(index_of 'stdin tarvisk-cli')" 0; check_same "$(index_of 'from-utf8 tarvisk-cli')" "$(index_of 'from-utf8 iconv')"
check_same "$(index_of 'from-utf8 -j8')" "$(index_of 'from-utf8 -j1')"

declare -A times
for _ in $(seq "$runs"); do
  for entry in "${commands[@]}"; do
    name=${entry%%|*}
    rm -f "$work/out.file"  # so that no run pays for truncating the last one's output
    start=$(date +%s%N)
    eval "${entry#*|}" >/dev/null
    end=$(date +%s%N)
    times[$name]+="$(( (end - start) / 1000 )) "
  done
done
rm -f "$work/out.file"
median() { tr ' ' '\n' <<<"${times[$1]}" | grep . | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] / 1e6 }'; }
peak_mb() {  # peak_mb COMMAND: peak resident memory of one run of a tarvisk-cli command, in MB
  local kb
  kb=$( { eval "/usr/bin/time -v \"\$cli\" \${jobs_option[@]+\"\${jobs_option[@]}\"} ${1#cli_run }" >/dev/null; } 2>&1 |
    awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 }')
  echo $(( kb / 1024 ))
}
input_mb=$(( $(stat -c %s "$koi8") / 1000000 ))
utf8_mb=$(( $(stat -c %s "$utf8") / 1000000 ))
rate() { awk -v mb="$1" -v s="$2" 'BEGIN { printf "%.2f GB/s", mb / 1000 / s }'; }
row() {  # row LABEL INPUT-MB TARVISK-NAME [PEER-NAME...]
  local label=$1 mb=$2 ours=$3 peer t_ours t_peer line
  shift 3
  t_ours=$(median "$ours")
  line=$(printf '| %s | %s (%.3f s, %s MB) |' "$label" "$(rate "$mb" "$t_ours")" "$t_ours" \
    "$(peak_mb "${commands[$(index_of "$ours")]#*|}")")
  for peer in "$@"; do
    t_peer=$(median "$peer")
    line+=$(printf ' %s %s (%.3f s): %.1fx |' "${peer#* }" "$(rate "$mb" "$t_peer")" "$t_peer" \
      "$(awk -v a="$t_peer" -v b="$t_ours" 'BEGIN { print a / b }')")
  done
  echo "$line"
}

echo "$input_mb MB KOI8-R text (the same text $utf8_mb MB in UTF-8), median of $runs interleaved runs; tarvisk-cli speed"
echo "(time, peak memory) | other tools: speed (time): how many times slower than tarvisk-cli"
row "one-byte table" "$input_mb" "one-byte tarvisk-cli" "one-byte tr" "one-byte iconv"
row "--utf8 output" "$input_mb" "utf8 tarvisk-cli" "utf8 iconv"
row "entries of 0-2 bytes (of input)" "$utf8_mb" "multi-byte tarvisk-cli" "multi-byte iconv"
row "one unused entry of 24 bytes" "$utf8_mb" "long-entry tarvisk-cli" "multi-byte iconv"
row "--capitalize after-period" "$input_mb" "capitalize tarvisk-cli"
row "--width 72" "$input_mb" "width tarvisk-cli" "width fold"
row "-o FILE (fsync, rename)" "$input_mb" "file tarvisk-cli" "file cat+sync"
row "> FILE" "$input_mb" "redirect tarvisk-cli" "redirect cat"
row "into a pipe read by wc -c" "$input_mb" "pipe tarvisk-cli" "pipe cat" "pipe tr"
row "< FILE (null device)" "$input_mb" "stdin tarvisk-cli" "one-byte tarvisk-cli"
row "--from utf8 --to cp1251 (null device)" "$utf8_mb" "from-utf8 tarvisk-cli" "from-utf8 -j1" "from-utf8 -j8" "from-utf8 iconv"
printf '| (reading alone) | cat %s (%.3f s) |\n' "$(rate "$input_mb" "$(median cat)")" "$(median cat)"

# --- many small files through --out-dir ------------------------------------------------------------
many="$work/many"
rm -rf "$many"
mkdir -p "$many/in"
head -c 40960000 "$koi8" | split -b 4096 -a 5 -d - "$many/in/f"
many_times() {  # many_times NAME COMMAND: runs COMMAND in the inputs' folder into a fresh ../out
  local start end
  rm -rf "$many/out"; mkdir "$many/out"
  start=$(date +%s%N)
  (cd "$many/in" && eval "$2")
  end=$(date +%s%N)
  [[ $(ls "$many/out" | wc -l) -eq 10000 ]] || { echo "$1 wrote $(ls "$many/out" | wc -l) files" >&2; exit 1; }
  times[$1]+="$(( (end - start) / 1000 )) "
}
for _ in $(seq "$runs"); do
  many_times "out-dir tarvisk-cli" "cli_run --table '$one_byte' --out-dir ../out -- f*"
  cmp -s "$many/out/f01234" <(iconv -f koi8-r -t cp1251 "$many/in/f01234") || { echo "--out-dir result differs" >&2; exit 1; }
  many_times "out-dir xargs iconv" "ls | xargs -P$(nproc) -n100 sh -c 'for f; do iconv -f koi8-r -t cp1251 \"\$f\" >\"../out/\$f\"; done' _"
done
rm -rf "$many"
printf '| --out-dir, 10,000 files of 4 KB (files, flushed to disk) | %.3f s | xargs -P%s -n100 iconv %.3f s: %.1fx |\n' \
  "$(median 'out-dir tarvisk-cli')" "$(nproc)" "$(median 'out-dir xargs iconv')" \
  "$(awk -v a="$(median 'out-dir xargs iconv')" -v b="$(median 'out-dir tarvisk-cli')" 'BEGIN { print a / b }')"

# --- memory through a pipe, where one thread reads ------------------------------------------------
rss_kb=$( { cat "$koi8" | /usr/bin/time -v "$cli" ${jobs_option[@]+"${jobs_option[@]}"} --table "$one_byte" --utf8 --width 80 >/dev/null; } 2>&1 |
  awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 }')
echo "through a pipe (one-byte table, --utf8 --width 80): maximum resident set $(( rss_kb / 1024 )) MB (limit 64 MB)"

# --- memory when every entry is long: 300 times the input, written as it comes ----------------------
long_all="$work/every-entry-300-bytes.charset"
entry=$(printf '%300s' '' | tr ' ' x)
for code in $(seq 0 255); do printf '%03d=%s\r\n' "$code" "$entry"; done >"$long_all"
head -c 20000000 "$koi8" >"$work/head-20mb"
rss_kb=$( { /usr/bin/time -v "$cli" ${jobs_option[@]+"${jobs_option[@]}"} --table "$long_all" "$work/head-20mb" >/dev/null; } 2>&1 |
  awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 }')
rm -f "$work/head-20mb"
echo "every entry 300 bytes (20 MB in, 6 GB out): maximum resident set $(( rss_kb / 1024 )) MB (limit 64 MB)"

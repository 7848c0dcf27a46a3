#!/bin/sh
# Builds the fuzzers with clang and runs each for a bounded time (default 60 s each; test.sh runs them
# for a few seconds, so that a regression shows in every test run). By hand, for longer:
#   tests/fuzz/run.sh 600                  # every fuzzer, ten minutes each
#   tests/fuzz/run.sh 3600 guess_fuzzer    # one of them for an hour
# Corpora grow in build/core-fuzz/corpus/<fuzzer>/ and are kept between runs; a crash is saved
# there as crash-* and ends the run with a non-zero exit.
set -eu
seconds=${1:-60}
shift $(( $# > 0 ? 1 : 0 ))
fuzzers=${*:-charset_fuzzer command_line_fuzzer text_fuzzer guess_fuzzer}
root=$(cd "$(dirname "$0")/../.." && pwd)
build="$root/build/core-fuzz"
jobs=${TARVISK_JOBS:-$(nproc)}

cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTARVISK_FUZZ=ON -DTARVISK_SANITIZE=ON -DTARVISK_WINDOW=OFF -DTARVISK_TESTS=ON >/dev/null
# shellcheck disable=SC2086
cmake --build "$build" --target $fuzzers -j"$jobs" >/dev/null

# Seeds: lines for each reading rule of a table, command lines, and Russian text in a few forms.
seed() { mkdir -p "$build/corpus/$1"; printf -- "$3" >"$build/corpus/$1/$2"; }
seed charset_fuzzer plain '000={0}\r\n010=[10]\r\n013=[13]\r\n065=A\r\n'
seed charset_fuzzer lenient ' 65=x\n+66=y\r$41=z\0%%1=w\r\n300=no\n-05=no\ntext\n\n'
seed charset_fuzzer numbers '\320\237\321\200\320\270\342\202\254 $7FFFFFFF -2147483648 %%101'
seed command_line_fuzzer convert '--table\0plain\0--width=72\0--utf8\0in.txt\0-o\0out.txt'
seed command_line_fuzzer guess '--guess\0--charsets\0dir\0--\0-x'
seed command_line_fuzzer learn '--learn\0a\0b\0-o\0-\0--split\0+3\0--capitalize\0after-space'
seed command_line_fuzzer plan '--plan\0utf8,cp866,utf8,table:koi8r-shown-as-cp1251\0--to\0cp1251\0-'
seed command_line_fuzzer help-last '-o\0\0--out-dir\0\0-h'
seed text_fuzzer sentence '\005\300\353\345\352. \341\356\353\374\370\356\351! \344\356\354\r\n   x'
seed guess_fuzzer koi8 '\372\301\327\324\322\301 \315\331 \320\317\305\304\305\315 \332\301 \307\317\322\317\304.'
seed guess_fuzzer utf8 '\320\227\320\260\320\262\321\202\321\200\320\260 065=\320\260\r\n'
# Texts of the guess corpus in every broken form, longer than the fuzzer's sample budget, so that the
# spread sample and every chain of readings are reached from the start.
for form in "$root"/tests/data/guess/broken/*.txt; do
  head -c 3000 "$form" >"$build/corpus/guess_fuzzer/seed-$(basename "$form" .txt)"
done

status=0
for fuzzer in $fuzzers; do
  log="$build/$fuzzer.log"
  # The guess has the most ways through (chains of readings, samples past the budget): four times as long.
  run=$seconds
  [ "$fuzzer" = guess_fuzzer ] && run=$((seconds * 4))
  if (cd "$build/corpus/$fuzzer" &&
    timeout --kill-after=10 $((run + 60)) "$build/tests/fuzz/$fuzzer" -max_total_time="$run" \
      -timeout=10 -rss_limit_mb=2048 -max_len=4096 . >"$log" 2>&1); then
    echo "$fuzzer: $run s, $(grep -o 'Done [0-9]* runs' "$log" | tail -n 1)"
  else
    echo "$fuzzer: FAILED (log: $log)"
    tail -n 30 "$log"
    status=1
  fi
done
exit $status

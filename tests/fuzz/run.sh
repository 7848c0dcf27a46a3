#!/bin/sh
# Builds the charset fuzzer with clang and runs it for a bounded time (default 60 s).
# Usage: tests/fuzz/run.sh [seconds]
set -eu
seconds=${1:-60}
root=$(cd "$(dirname "$0")/../.." && pwd)
build="$root/build/core-fuzz"
corpus="$build/corpus"

cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTARVISK_FUZZ=ON -DTARVISK_SANITIZE=ON -DTARVISK_WINDOW=OFF >/dev/null
cmake --build "$build" --target charset_fuzzer -j"$(nproc)"

# Seeds: a saved plain table, and lines that exercise each reading rule.
mkdir -p "$corpus"
printf '000={0}\r\n010=[10]\r\n013=[13]\r\n065=A\r\n' >"$corpus/plain"
printf ' 65=x\n+66=y\r$41=z\0%%1=w\r\n300=no\n-05=no\ntext\n\n' >"$corpus/lenient"
printf '\320\237\321\200\320\270\342\202\254 $7FFFFFFF -2147483648 %%101' >"$corpus/numbers"

timeout --kill-after=10 $((seconds + 30)) \
  "$build/tests/fuzz/charset_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -max_len=4096 "$corpus"

#!/usr/bin/env bash
# Runs every test of Tarvisk and ends with one line "N passed, N failed" (totals of all runs); exits
# non-zero when anything failed, a build included.
#
#   1. installs the Debian packages that are missing
#   2. native build (build/native, AddressSanitizer + UBSan) and its ctest
#   3. Windows build (build/win, mingw-w64) and its ctest under Wine in an Xvfb of its own
#   4. end-to-end runs of the real tarvisk.exe (tests/e2e)
#
# Environment: TARVISK_JOBS (default: all cores), TARVISK_CTEST_ARGS (extra ctest arguments, for
# example "-R Plumbing"). Logs go to build/logs/.
set -uo pipefail
# The same locale everywhere, CI included (which may start us with none): file names in UTF-8.
export LC_ALL=C.UTF-8
cd "$(dirname "${BASH_SOURCE[0]}")"
root=$(pwd)
source tests/wine/lib.sh

jobs=${TARVISK_JOBS:-$(nproc)}
logs=$root/build/logs
native=$root/build/native
win=$root/build/win
wine_dir=$win/wine
mkdir -p "$logs"

passed=0 failed=0 skipped=0
failures=()
timings=()

phase_start() { phase_began=$(date +%s.%N); echo; echo "=== $1"; }
phase_end() {
  local seconds
  seconds=$(awk -v a="$phase_began" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }')
  timings+=("$(printf '%-28s %7s s' "$1" "$seconds")")
}
fail() {
  failed=$((failed + 1))
  failures+=("$1")
  echo "FAILED: $1" >&2
}

# Runs a command with its output in a log; on failure shows the end of the log.
logged() {
  local log=$1
  shift
  if "$@" >"$log" 2>&1; then
    return 0
  fi
  echo "--- last lines of $log:" >&2
  tail -n 40 "$log" >&2
  return 1
}

# Adds the counts of a ctest JUnit report to the totals.
count_junit() {
  local report=$1 counts
  if [[ ! -s "$report" ]]; then
    fail "$2: ctest wrote no report"
    return
  fi
  counts=$(python3 - "$report" <<'EOF'
import sys, xml.etree.ElementTree as tree
# A test skipped on purpose says so (its skip code or GTEST_SKIP's text); any other test that did not
# run (its program missing, for one) has failed.
passed = failed = skipped = 0
for case in tree.parse(sys.argv[1]).getroot().iter("testcase"):
    status = case.get("status")
    reason = case.find("skipped")
    reason = reason.get("message", "") if reason is not None else ""
    if status == "run" and case.find("failure") is None:
        passed += 1
    elif status == "disabled" or (status == "notrun" and reason.startswith("SKIP_")):
        skipped += 1
    else:
        failed += 1
print(passed, failed, skipped)
EOF
  ) || { fail "$2: unreadable ctest report $report"; return; }
  read -r p f s <<<"$counts"
  passed=$((passed + p))
  failed=$((failed + f))
  skipped=$((skipped + s))
  (( f == 0 )) || failures+=("$2: $f test(s) failed")
  echo "$2: $p passed, $f failed, $s skipped"
}

prefix_job=
cleanup() {
  if [[ -n "$prefix_job" ]] && kill -0 "$prefix_job" 2>/dev/null; then
    kill "$prefix_job" 2>/dev/null
    WINEPREFIX=$wine_dir/base timeout 10 wineserver -k >/dev/null 2>&1
  fi
  stop_wine_lanes
  tarvisk_stop_xvfb
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

# --- 1. packages
phase_start "packages"
if ! tests/wine/install-packages.sh; then
  fail "installing the Debian packages"
  echo "0 passed, $failed failed"
  exit 1
fi
phase_end "packages"

# A fresh Wine prefix for this run, made while the builds compile.
mkdir -p "$wine_dir"
(
  began=$SECONDS
  tests/wine/make-prefix.sh "$wine_dir/base" --fresh || exit
  echo "prefix made in $((SECONDS - began)) s"
) >"$logs/wine-prefix.log" 2>&1 &
prefix_job=$!

# A program that fails to build must not be tested in its last good form: remove the old ones first.
remove_built_programs() {
  [[ -d "$1" ]] || return 0
  find "$1" \( -path '*/CMakeFiles' -o -path "$1/wine" -o -path "$1/e2e" \) -prune \
    -o -type f -perm -u+x ! -name '*.sh' -print0 | xargs -0 -r rm -f
}

# configure_and_build NAME DIR CMAKE-ARGS...: sets `built` to yes, partly (some targets failed) or
# empty (not configured), recording each failure with its log.
configure_and_build() {
  local name=$1 dir=$2
  shift 2
  remove_built_programs "$dir"
  built=
  if ! logged "$logs/$name-configure.log" cmake -S . -B "$dir" "$@"; then
    fail "$name configure (log: build/logs/$name-configure.log)"
  elif ! logged "$logs/$name-build.log" cmake --build "$dir" -j "$jobs" -- -k; then
    fail "$name build: something did not compile (log: build/logs/$name-build.log)"
    built=partly
  else
    built=yes
  fi
}

# --- 2. native
phase_start "native build"
configure_and_build native "$native" -DCMAKE_BUILD_TYPE=Debug -DTARVISK_SANITIZE=ON
native_built=$built
phase_end "native build"

if [[ -n "$native_built" ]]; then
  phase_start "native ctest"
  rm -f "$logs/native-ctest.xml"
  # shellcheck disable=SC2086
  (cd "$native" && ctest -j "$jobs" --timeout 300 --output-on-failure \
    --output-junit "$logs/native-ctest.xml" ${TARVISK_CTEST_ARGS:-}) 2>&1 | tee "$logs/native-ctest.log"
  count_junit "$logs/native-ctest.xml" "native ctest"
  phase_end "native ctest"
fi

# The fuzzers for a few seconds each (clang only), so that a regression in what reads outside input
# shows in every run; tests/fuzz/run.sh runs them longer by hand.
if command -v clang++ >/dev/null; then
  phase_start "fuzz (5 s each)"
  if logged "$logs/fuzz.log" env TARVISK_JOBS="$jobs" tests/fuzz/run.sh 5; then
    passed=$((passed + 1))
    echo "fuzz: no crash"
  else
    fail "fuzz: a fuzzer crashed or did not build (log: build/logs/fuzz.log)"
  fi
  phase_end "fuzz (5 s each)"
fi

# --- 3. Windows
phase_start "windows build"
configure_and_build win "$win" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake"
win_built=$built
phase_end "windows build"

phase_start "wine prefix (waited for)"
wine_ready=
if wait "$prefix_job"; then
  wine_ready=yes
  echo "$(tail -n 1 "$logs/wine-prefix.log") (while the builds ran)"
  grep 'retrying once' "$logs/wine-prefix.log" || true
else
  fail "making the Wine prefix (log: build/logs/wine-prefix.log)"
  cat "$logs/wine-prefix.log" >&2
fi
prefix_job=
# Our Wine runs use displays of their own, never the one we were started on.
unset DISPLAY TARVISK_DISPLAY
phase_end "wine prefix (waited for)"

# Keyboard and focus tests disturb each other on one display, so the Wine tests run in lanes: each
# with an Xvfb, a prefix copy and a wineserver of its own, one test at a time per lane.
lane_xvfbs=() lane_servers=() lane_prefixes=()
start_wine_lanes() {
  local count=$1 lane spec=$logs/wine-lanes.json entries=()
  for (( lane = 0; lane < count; lane++ )); do
    tarvisk_start_xvfb || return 1
    lane_xvfbs+=("$TARVISK_XVFB_PID")
    export "TARVISK_LANE_DISPLAY_$lane=$DISPLAY"
    lane_prefixes+=("$wine_dir/shell-$lane")
    tarvisk_copy_prefix "$wine_dir/base" "$wine_dir/shell-$lane" || return 1
    export "TARVISK_LANE_PREFIX_$lane=$wine_dir/shell-$lane"
    WINEPREFIX=$wine_dir/shell-$lane tarvisk_start_wineserver
    lane_servers+=("$TARVISK_WINESERVER_PID")
    entries+=("{\"id\": \"$lane\", \"slots\": 1}")
  done
  TARVISK_XVFB_PID=
  unset DISPLAY
  local joined
  joined=$(IFS=,; echo "${entries[*]}")
  echo "{\"version\": {\"major\": 1, \"minor\": 0}, \"local\": [{\"wine_lanes\": [$joined]}]}" >"$spec"
}
stop_wine_lanes() {
  local i
  for i in "${!lane_prefixes[@]}"; do
    WINEPREFIX=${lane_prefixes[$i]} TARVISK_WINESERVER_PID=${lane_servers[$i]:-} tarvisk_stop_wineserver
  done
  for i in "${!lane_xvfbs[@]}"; do
    TARVISK_XVFB_PID=${lane_xvfbs[$i]} tarvisk_stop_xvfb
  done
  lane_xvfbs=() lane_servers=() lane_prefixes=()
}

if [[ -n "$win_built" && -n "$wine_ready" ]]; then
  phase_start "windows ctest (wine)"
  lanes=${TARVISK_WINE_LANES:-$(( jobs < 4 ? jobs : 4 ))}
  echo "$lanes lanes"
  # ctest lists the tests through the prefix the build names (wine/shell): a copy of this run's
  # prefix, so that listing never has to make one of its own.
  tarvisk_copy_prefix "$wine_dir/base" "$wine_dir/shell"
  if start_wine_lanes "$lanes"; then
    rm -f "$logs/win-ctest.xml"
    # shellcheck disable=SC2086
    (cd "$win" && ctest -j "$lanes" --resource-spec-file "$logs/wine-lanes.json" --timeout 300 \
      --output-on-failure --output-junit "$logs/win-ctest.xml" ${TARVISK_CTEST_ARGS:-}) 2>&1 \
      | tee "$logs/win-ctest.log"
    count_junit "$logs/win-ctest.xml" "windows ctest"
  else
    fail "starting the Wine test lanes"
  fi
  stop_wine_lanes
  rm -rf "$wine_dir"/shell-*
  phase_end "windows ctest (wine)"
fi

# --- 4. end to end
if [[ -n "$wine_ready" ]]; then
  phase_start "end-to-end (wine)"
  e2e_counts=$logs/e2e-counts
  rm -f "$e2e_counts"
  tests/e2e/run-all.sh "$win" "$wine_dir/base" "$e2e_counts" 2>&1 | tee "$logs/e2e.log"
  if [[ -s "$e2e_counts" ]]; then
    read -r p f s <"$e2e_counts"
    passed=$((passed + p))
    failed=$((failed + f))
    skipped=$((skipped + s))
    (( f == 0 )) || failures+=("end-to-end: $f failed")
  else
    fail "end-to-end runner reported nothing"
  fi
  phase_end "end-to-end (wine)"
fi

echo
echo "=== timings"
printf '%s\n' "${timings[@]}"
if (( ${#failures[@]} > 0 )); then
  echo "=== failures"
  printf '  %s\n' "${failures[@]}"
fi
(( skipped == 0 )) || echo "skipped: $skipped"
echo "$passed passed, $failed failed"
(( failed == 0 && passed > 0 ))

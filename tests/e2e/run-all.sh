#!/usr/bin/env bash
# Runs every end-to-end scenario (tests/e2e/test_*.sh) against the real tarvisk.exe, one at a time.
#
#   run-all.sh BUILD_DIR BASE_PREFIX [COUNTS_FILE]
#
# A scenario is a bash script run with tests/e2e/lib.sh sourced: exit 0 passes, 77 skips, anything
# else fails. Writes "passed failed skipped" to COUNTS_FILE. Uses $DISPLAY when set (test.sh hands it
# its Xvfb), else starts an Xvfb of its own. Screenshots go to the build folder's parent, in
# screenshots/ ($TARVISK_SCREENSHOTS overrides); $TARVISK_E2E_EXE overrides the program.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../wine/lib.sh"

build=$(cd "${1:?usage: run-all.sh BUILD_DIR BASE_PREFIX [COUNTS_FILE]}" && pwd)
base_prefix=${2:?usage: run-all.sh BUILD_DIR BASE_PREFIX [COUNTS_FILE]}
counts_file=${3:-/dev/null}
exe=${TARVISK_E2E_EXE:-$build/app/tarvisk.exe}
ready_exe=$build/tests/e2e/window_ready.exe
scenarios=("$here"/test_*.sh)
passed=0 failed=0 skipped=0

report() {
  echo "end-to-end: $passed passed, $failed failed, $skipped skipped"
  echo "$passed $failed $skipped" >"$counts_file"
}

if [[ ! -f "$exe" || ! -f "$ready_exe" ]]; then
  skipped=${#scenarios[@]}
  echo "end-to-end: SKIPPED all ${#scenarios[@]} scenarios: $exe or $ready_exe is not built yet"
  report
  exit 0
fi

tarvisk_make_prefix "$base_prefix" || { failed=1; report; exit 1; }
trap tarvisk_stop_xvfb EXIT
if [[ -z "${DISPLAY:-}" ]]; then
  tarvisk_start_xvfb || { failed=1; report; exit 1; }
fi

work_root=$build/e2e
screenshots=${TARVISK_SCREENSHOTS:-$(dirname "$build")/screenshots}
for scenario in "${scenarios[@]}"; do
  name=$(basename "$scenario" .sh)
  work=$work_root/$name
  rm -rf "$work"
  mkdir -p "$work"
  echo "--- $name"
  began=$SECONDS
  E2E_EXE=$exe E2E_READY_EXE=$ready_exe E2E_BASE_PREFIX=$base_prefix E2E_WORK=$work \
    E2E_SCREENSHOTS=$screenshots \
    timeout -k 10 180 bash -c 'source "$1/lib.sh"; trap e2e_finish EXIT; source "$2"' _ "$here" "$scenario"
  code=$?
  case $code in
    0) passed=$((passed + 1)); echo "PASS $name ($((SECONDS - began)) s)" ;;
    77) skipped=$((skipped + 1)); echo "SKIP $name" ;;
    *) failed=$((failed + 1)); echo "FAIL $name (exit $code; log: $work/program.log)"
       tail -n 20 "$work/program.log" 2>/dev/null | sed 's/^/    | /' ;;
  esac
done
report
(( failed == 0 ))

#!/usr/bin/env bash
# One command from a fresh Debian 12 machine: installs what is missing, builds, runs every test
# and then every fuzz target for a bounded time. Prints the time of each stage at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/stage-times.sh
status=0
stage setup ./scripts/setup-debian.sh
# CI's build is tested once and thrown away: it is compiled with little optimisation (see
# RUVIDEVI_QUICK_BUILD), about half the compile time. QUICK_BUILD=ON|OFF chooses elsewhere.
if [ -z "${QUICK_BUILD:-}" ]; then
  QUICK_BUILD=OFF
  [ "${CI:-}" != true ] || QUICK_BUILD=ON
fi
export QUICK_BUILD
stage build ./scripts/build.sh -DRUVIDEVI_QUICK_BUILD="$QUICK_BUILD"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
# The fuzz targets are built while the tests run, at the lowest priority, in a process group of
# their own: most tests wait on timers, sockets and child processes and leave processors idle. The
# tests labelled "alone" (they count what arrives within a time) run after that build, on a machine
# left to them: beside it, even at the lowest priority, a burst test lost messages on two cores.
fuzz_pid=
fuzz_log=$(mktemp)
trap 'rm -f "$fuzz_log"' EXIT
if [ "${SKIP_FUZZ:-0}" != 1 ]; then
  setsid nice -n 19 ./scripts/fuzz.sh --build-only >"$fuzz_log" 2>&1 </dev/null &
  fuzz_pid=$!
fi
# Most tests wait on timers, sockets and child processes rather than compute: twice as many run
# side by side as there are processors (tests that measure times or rates still run alone).
jobs=${TEST_JOBS:-$(($(nproc) * 2))}
ctest_args=(--test-dir "${BUILD_DIR:-build}" --output-on-failure --timeout 300)
stage tests ctest "${ctest_args[@]}" -j "$jobs" -LE '^alone$' || status=$?
if [ -n "$fuzz_pid" ]; then
  if [ "$status" -eq 0 ]; then
    # What is left of the fuzz build once the other tests are done.
    stage fuzz-build wait "$fuzz_pid" || status=$?
    cat "$fuzz_log"
  else
    kill -- -"$fuzz_pid" 2>/dev/null || true
    wait "$fuzz_pid" 2>/dev/null || true
  fi
fi
[ "$status" -ne 0 ] || stage tests-alone ctest "${ctest_args[@]}" -L '^alone$' || status=$?
if [ -n "$fuzz_pid" ] && [ "$status" -eq 0 ]; then
  stage fuzzing ./scripts/fuzz.sh --run-only || status=$?
fi
stage_report
exit "$status"

#!/usr/bin/env bash
# One command from a fresh Debian 12 machine: installs what is missing, builds, runs every test
# and then every fuzz target for a bounded time. Prints the time of each stage at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/stage-times.sh
status=0
stage setup ./scripts/setup-debian.sh
stage build ./scripts/build.sh
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
# Most tests wait on timers, sockets and child processes rather than compute: twice as many run
# side by side as there are processors (tests that measure times or rates still run alone).
jobs=${TEST_JOBS:-$(($(nproc) * 2))}
stage tests ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure -j "$jobs" --timeout 300 || status=$?
if [ "$status" -eq 0 ] && [ "${SKIP_FUZZ:-0}" != 1 ]; then
  stage fuzz-build ./scripts/fuzz.sh --build-only || status=$?
  [ "$status" -ne 0 ] || stage fuzzing ./scripts/fuzz.sh --run-only || status=$?
fi
stage_report
exit "$status"

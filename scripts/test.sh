#!/usr/bin/env bash
# One command from a fresh Debian 12 machine: installs what is missing, builds, runs every test,
# and every fuzz target for a bounded time. Prints the time of each stage at the end.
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
# A quick build in a new build folder is compiled with clang where it is installed (the setup
# installs it for the fuzz targets): with the precompiled Qt headers, about a third less processor
# time than gcc, and the tests take as long (DEVELOPMENT.md). CC and CXX, when set, choose the
# compiler instead; a build folder keeps the compiler it was first configured with (CMake reads
# CC and CXX only then).
if [ "$QUICK_BUILD" = ON ] && [ -z "${CC:-}${CXX:-}" ] && command -v clang >/dev/null && command -v clang++ >/dev/null; then
  export CC=clang CXX=clang++
fi
# The benchmark programs are not tests: they are built after the tests' build, beside the tests.
stage build ./scripts/build.sh -DRUVIDEVI_QUICK_BUILD="$QUICK_BUILD" -DRUVIDEVI_BENCHMARKS_APART=ON
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
# Mesa's software OpenGL (llvmpipe, under Xvfb) compiles the windows' shaders with LLVM in every
# editor the tests start, each with a cache folder of its own: one shader cache for the whole run,
# in the build folder, spared about a tenth of an editor scenario's processor time.
build_dir=${BUILD_DIR:-build}
[[ $build_dir = /* ]] || build_dir=$PWD/$build_dir
export MESA_SHADER_CACHE_DIR=${MESA_SHADER_CACHE_DIR:-$build_dir/mesa-shader-cache}
# llvmpipe draws in the thread that asks for it instead of handing every frame to threads of its
# own, one a processor: the work is the same, without the hand-over (a window test took about a
# tenth less processor time on two cores, in the same time).
export LP_NUM_THREADS=${LP_NUM_THREADS:-0}
# The benchmarks and then the fuzz targets are built while the tests run, at the lowest priority,
# in a process group of their own: most tests wait on timers, sockets and child processes and
# leave processors idle. The fuzz targets then run there too, each for its bounded time, as soon as
# they are built (beside the tests or the paced tests). The tests labelled "alone" (they count what
# arrives within a time) run after that late work, on a machine left to them: beside it, even at
# the lowest priority, a burst test lost messages on two cores.
# A quick build (CI's) builds no benchmark: no test runs one, and their figures come from the
# optimised build of scripts/bench.sh (they took about 15 % of a cold build's compile time).
# BENCHMARKS=ON|OFF chooses elsewhere.
if [ -z "${BENCHMARKS:-}" ]; then
  BENCHMARKS=ON
  [ "$QUICK_BUILD" != ON ] || BENCHMARKS=OFF
fi
late_log=$(mktemp)
trap 'rm -f "$late_log"' EXIT
# Its own session (setsid) is also a scheduling group of its own where the kernel groups each
# session's processes (autogroup, on in Debian's kernels): there the processes' nice value only
# orders them within their group, and the group as a whole got as much processor time as the
# tests' (on two cores the tests stage took about three quarters longer). The group's nice value,
# set through /proc/self/autogroup, puts it below the tests too.
setsid nice -n 19 bash -c '{ [ ! -w /proc/self/autogroup ] || echo 19 >/proc/self/autogroup; } 2>/dev/null
  { [ "$1" != ON ] || cmake --build "$0" --target benchmarks; } && { [ "$2" = 1 ] || ./scripts/fuzz.sh; }' \
  "${BUILD_DIR:-build}" "$BENCHMARKS" "${SKIP_FUZZ:-0}" >"$late_log" 2>&1 </dev/null &
late_pid=$!
# Most tests wait on timers, sockets and child processes rather than compute: twice as many run
# side by side as there are processors (tests that measure times or rates still run alone).
jobs=${TEST_JOBS:-$(($(nproc) * 2))}
ctest_args=(--test-dir "${BUILD_DIR:-build}" --output-on-failure --timeout 300)
# A stage runs once the ones before it passed; with KEEP_GOING=1 every stage runs anyway (the
# run still fails): a measurement of the stages' times (scripts/ci-cold.sh) is not lost to one
# failing test.
go_on() { [ "$status" -eq 0 ] || [ "${KEEP_GOING:-0}" = 1 ]; }
run_stage() {
  local result=0
  stage "$@" || result=$?
  [ "$result" -eq 0 ] || status=$result
}
# Side by side on a loaded machine, a few window and network tests miss their waits now and then:
# a failing test runs once more before it counts (its log shows both runs).
run_stage tests ctest "${ctest_args[@]}" -j "$jobs" -LE '^(alone|paced)$' --repeat until-pass:2
# The tests labelled "paced" (the editor's scenarios, the recorder's replay: they move at a pace of
# their own, mostly waiting, and check times with wide margins) run next, side by side with each
# other only (each in a network namespace of its own), while the late work goes on beside them at
# the lowest priority; as above, a failing one runs once more before it counts.
! go_on || run_stage tests-paced ctest "${ctest_args[@]}" -j "${PACED_JOBS:-3}" -L '^paced$' --repeat until-pass:2
if go_on; then
  # What is left of the late work (the benchmarks' and fuzz targets' build, the fuzzing) once the
  # other tests are done. A failure there still fails the run, but the tests labelled "alone" run
  # anyway: they only wanted the machine to themselves.
  tests_status=$status
  run_stage late-work wait "$late_pid"
  cat "$late_log"
  [ "$tests_status" -ne 0 ] || [ "$status" -eq 0 ] || echo "late work failed (see above); the alone tests run still"
else
  tests_status=$status
  kill -- -"$late_pid" 2>/dev/null || true
  wait "$late_pid" 2>/dev/null || true
fi
if [ "$tests_status" -eq 0 ] || [ "${KEEP_GOING:-0}" = 1 ]; then
  run_stage tests-alone ctest "${ctest_args[@]}" -L '^alone$'
fi
stage_report
exit "$status"

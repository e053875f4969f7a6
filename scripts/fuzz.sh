#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan) in ./build-fuzz and runs each one
# for FUZZ_SECONDS seconds (default 10) over its corpus, up to FUZZ_JOBS at once (default: the
# number of processors, at most 4). Fails when a target finds a crash.
# --build-only builds the targets and stops; --run-only runs what an earlier build made.
# QUICK_BUILD=ON compiles them at -O0 (a third of the compile time, slower runs).
set -euo pipefail
cd "$(dirname "$0")/.."
FUZZ_SECONDS=${FUZZ_SECONDS:-10}
# Undefined behaviour ends the run like a crash does (by default UBSan only prints it).
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz}
mode=${1:-all}
case "$mode" in
  all|--build-only|--run-only) ;;
  *) echo "usage: $0 [--build-only|--run-only]" >&2; exit 64 ;;
esac
targets="$BUILD_DIR/fuzzers/targets.txt"
if [ "$mode" != --run-only ]; then
  CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DRUVIDEVI_FUZZ=ON -DRUVIDEVI_BUILD_TESTS=OFF \
    -DRUVIDEVI_QUICK_BUILD="${QUICK_BUILD:-OFF}" >/dev/null
  [ -s "$targets" ] || { echo "fuzz: no targets"; exit 0; }
  # Only the fuzz targets and what they link are built.
  # shellcheck disable=SC2046
  cmake --build "$BUILD_DIR" --target $(cut -d' ' -f1 "$targets")
fi
[ "$mode" != --build-only ] || exit 0
[ -s "$targets" ] || { echo "fuzz: no targets"; exit 0; }

# One target: copies its corpus into a scratch folder and fuzzes it; prints "ok" or "FAILED".
run_target() {
  local name=$1 corpus=$2 work
  work=$(mktemp -d)
  [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/ 2>/dev/null || true
  if "$BUILD_DIR/fuzzers/$name" -max_total_time="$FUZZ_SECONDS" -rss_limit_mb=4096 \
       -artifact_prefix="$BUILD_DIR/fuzzers/$name-" "$work" >"$BUILD_DIR/fuzzers/$name.log" 2>&1; then
    echo "fuzz: $name ok"
  else
    echo "fuzz: $name FAILED (see $BUILD_DIR/fuzzers/$name.log)"
  fi
  rm -rf "$work"
}
export -f run_target
export BUILD_DIR FUZZ_SECONDS

jobs=${FUZZ_JOBS:-$(nproc)}
[ -n "${FUZZ_JOBS:-}" ] || [ "$jobs" -le 4 ] || jobs=4
results=$(xargs -P "$jobs" -L 1 bash -c 'run_target "$0" "$1"' <"$targets")
echo "$results"
passed=$(grep -c ' ok$' <<<"$results" || true)
failed=$(grep -c ' FAILED ' <<<"$results" || true)
for name in $(sed -n 's/^fuzz: \(.*\) FAILED .*/\1/p' <<<"$results"); do
  echo "--- $name"
  tail -n 40 "$BUILD_DIR/fuzzers/$name.log"
done
expected=$(wc -l <"$targets")
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$passed" -eq "$expected" ]

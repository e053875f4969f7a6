#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan) in ./build-fuzz and runs each one
# for FUZZ_SECONDS seconds (default 10) over its corpus. Fails when a target finds a crash.
set -euo pipefail
cd "$(dirname "$0")/.."
FUZZ_SECONDS=${FUZZ_SECONDS:-10}
# Undefined behaviour ends the run like a crash does (by default UBSan only prints it).
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz}
CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DRUVIDEVI_FUZZ=ON -DRUVIDEVI_BUILD_TESTS=OFF >/dev/null
cmake --build "$BUILD_DIR"
targets="$BUILD_DIR/fuzzers/targets.txt"
[ -s "$targets" ] || { echo "fuzz: no targets"; exit 0; }
failed=0
passed=0
while read -r name corpus; do
  work=$(mktemp -d)
  [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/ 2>/dev/null || true
  if "$BUILD_DIR/fuzzers/$name" -max_total_time="$FUZZ_SECONDS" -rss_limit_mb=4096 \
       -artifact_prefix="$BUILD_DIR/fuzzers/$name-" "$work" >"$BUILD_DIR/fuzzers/$name.log" 2>&1; then
    echo "fuzz: $name ok"
    passed=$((passed + 1))
  else
    echo "fuzz: $name FAILED (see $BUILD_DIR/fuzzers/$name.log)"
    tail -n 40 "$BUILD_DIR/fuzzers/$name.log"
    failed=$((failed + 1))
  fi
  rm -rf "$work"
done <"$targets"
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]

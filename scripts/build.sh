#!/usr/bin/env bash
# Configures and builds the project in ./build (Ninja, ccache).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
# The benchmark programs are built too, unless the arguments say otherwise (see CMakeLists.txt).
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} \
  -DRUVIDEVI_BENCHMARKS_APART=OFF "$@" >/dev/null
cmake --build "$BUILD_DIR"

#!/usr/bin/env bash
# Configures and builds the project in ./build (Ninja, ccache).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
# A build folder first configured with another compiler than CXX names is configured afresh: CMake
# keeps the compiler a folder was first made with, and a changed one would drop the options.
fresh=()
if [ -n "${CXX:-}" ] && [ -f "$BUILD_DIR/CMakeCache.txt" ]; then
  cached=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$BUILD_DIR/CMakeCache.txt")
  wanted=$(command -v "$CXX" || echo "$CXX")
  if [ "$(readlink -f "$cached")" != "$(readlink -f "$wanted")" ]; then
    echo "build: $BUILD_DIR was configured with $cached, configured afresh with $CXX"
    fresh=(--fresh)
  fi
fi
# The benchmark programs are built too, unless the arguments say otherwise (see CMakeLists.txt).
cmake "${fresh[@]}" -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} \
  -DRUVIDEVI_BENCHMARKS_APART=OFF "$@" >/dev/null
cmake --build "$BUILD_DIR"

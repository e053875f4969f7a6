#!/usr/bin/env bash
# One command from a fresh Debian 12 machine: installs what is missing, builds the editor Arbelo
# and starts it on a system document (the first argument, or examples/drone_cell.ombsystem).
# Without a display the editor runs under a private virtual X server: once the document is shown
# it writes a screenshot (SCREENSHOT, default build/arbelo-screenshot.png), quits, and the script
# says where the PNG is.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
file=${1:-examples/drone_cell.ombsystem}
file=$(realpath "$file")
./scripts/setup-debian.sh
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} \
  -DRUVIDEVI_QUICK_BUILD=OFF >/dev/null
cmake --build "$BUILD_DIR" --target Arbelo
arbelo="$root/$BUILD_DIR/bin/Arbelo"
export BUILD_DIR
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$arbelo" "$file"
fi
exec ./scripts/screenshot.sh "${SCREENSHOT:-$BUILD_DIR/arbelo-screenshot.png}" "$file"

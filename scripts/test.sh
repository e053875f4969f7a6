#!/usr/bin/env bash
# One command from a fresh Debian 12 machine: installs what is missing, builds, runs every test
# and then every fuzz target for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup-debian.sh
./scripts/build.sh
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure -j "$(nproc)" --timeout 300
if [ "${SKIP_FUZZ:-0}" != 1 ]; then
  ./scripts/fuzz.sh
fi

#!/usr/bin/env bash
# One command from a fresh Debian 12 machine: installs what is missing, builds, and runs the
# agent library's benchmarks beside bare CZMQ (loopback only). Arguments go to ombbench:
# section names (throughput latency fanout discovery idle), --count N, --port P.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup-debian.sh
./scripts/build.sh
exec "./${BUILD_DIR:-build}/library/bench/ombbench" "$@"

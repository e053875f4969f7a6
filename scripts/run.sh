#!/usr/bin/env bash
# One command from a fresh Debian 12 machine: installs what is missing, builds, and runs the
# main job (for now, the agent library's demonstration).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup-debian.sh
./scripts/build.sh
exec ./build/library/demo/ombdemo "$@"

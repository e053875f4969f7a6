#!/usr/bin/env bash
# One command from a fresh Debian 12 machine: installs what is missing, builds, and runs the
# main job: the agent library's demonstrations (one process, then two processes discovering each
# other on the loopback device, then values and a service call flowing between two processes).
# PORT sets the UDP discovery port on the loopback device (default 5670).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup-debian.sh
./scripts/build.sh
demo=./build/library/demo
PORT=${PORT:-5670}
echo "######## one agent: definition, values, observers, constraint, mapping"
"$demo/ombdemo" "$@"
echo
echo "######## two agent processes discover each other (loopback, port $PORT)"
"$demo/ombnetdemo" "$PORT"
echo
echo "######## a counter output feeds a mapped input in another process; a service call"
"$demo/ombflowdemo" "$PORT"

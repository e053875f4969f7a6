#!/usr/bin/env bash
# The run command's screenshot mode on a built editor: starts build/bin/Arbelo on a system
# document (the second argument, or examples/drone_cell.ombsystem) under a private virtual X
# server with a private home folder; once the document is shown the editor writes its window to
# the PNG file of the first argument (default build/arbelo-screenshot.png) and quits.
#   scripts/screenshot.sh [file.png] [file.ombsystem]
# The README's picture is made by: scripts/screenshot.sh docs/arbelo-drone-cell.png
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
BUILD_DIR=${BUILD_DIR:-build}
screenshot=$(realpath -m "${1:-$BUILD_DIR/arbelo-screenshot.png}")
file=$(realpath "${2:-examples/drone_cell.ombsystem}")
arbelo="$(realpath -m "$BUILD_DIR")/bin/Arbelo"
[ -x "$arbelo" ] || { echo "No editor at $arbelo: build it first (./scripts/run.sh builds it)" >&2; exit 1; }
rm -f "$screenshot"
# A private home keeps the user's settings and crash marker out of the run.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
  XDG_CACHE_HOME="$home/.cache" ARBELO_SCREENSHOT="$screenshot" \
  timeout 60 "$root/src/internal/ZkQuick/tests/render/run_with_xvfb.sh" "$arbelo" "$file"
if [ ! -s "$screenshot" ]; then
  echo "No screenshot was written" >&2
  exit 1
fi
echo "The editor showed $file; its window is in $screenshot"

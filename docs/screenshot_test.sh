#!/usr/bin/env bash
# The README's picture is made by scripts/screenshot.sh: run on this build, the script writes a
# picture of the editor's window of the committed picture's size, and about as detailed (a blank
# or half-drawn window compresses to a small fraction of it).
#   screenshot_test.sh <source dir> <build dir>
set -euo pipefail
src=$(realpath "$1") build=$(realpath "$2")
png=$build/readme-screenshot.png
BUILD_DIR=$build "$src/scripts/screenshot.sh" "$png"
size() { python3 -c 'import struct, sys; d = open(sys.argv[1], "rb").read(24); print(*struct.unpack(">II", d[16:24]))' "$1"; }
committed=$src/docs/arbelo-drone-cell.png
[ "$(size "$png")" = "$(size "$committed")" ] || { echo "FAIL: $png is $(size "$png"), the README's $(size "$committed")" >&2; exit 1; }
[ $(($(stat -c %s "$png") * 3)) -gt "$(stat -c %s "$committed")" ] \
  || { echo "FAIL: $png holds far less than the README's picture" >&2; exit 1; }
echo "scripts/screenshot.sh wrote $png ($(size "$png"))"

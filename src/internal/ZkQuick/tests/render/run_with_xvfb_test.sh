#!/usr/bin/env bash
# run_with_xvfb.sh against another X server on the machine: a server started in a network
# namespace of its own on the same display number replaces the socket file of that number, and
# the command, in a network namespace too (as the tests on the loopback device run), must still
# reach its own server (1024x768) rather than the other one (640x480). A client without the
# server's cookie is refused. Exits 77 (skipped) where namespaces or xdpyinfo are not available.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v xdpyinfo >/dev/null 2>&1 || ! unshare --net --mount true 2>/dev/null; then
  echo "skipped: needs xdpyinfo and namespaces (root)"
  exit 77
fi
dir=$(mktemp -d)
other_pid=
runner_pid=
cleanup() {
  [ -n "$other_pid" ] && kill "$other_pid" 2>/dev/null || true
  [ -n "$runner_pid" ] && kill "$runner_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT
wait_for() { for _ in $(seq 100); do [ -e "$1" ] && return 0; sleep 0.1; done; return 1; }

"$here/run_with_xvfb.sh" sh -c '
  echo "$DISPLAY" >"$0/display.tmp" && mv "$0/display.tmp" "$0/display"
  while [ ! -e "$0/go" ]; do sleep 0.1; done
  unshare --net sh -c "xdpyinfo" >"$0/inside" 2>&1 || true
  XAUTHORITY=/dev/null xdpyinfo >"$0/no-cookie" 2>&1 && echo admitted >>"$0/no-cookie" || true
  touch "$0/done"' "$dir" &
runner_pid=$!
wait_for "$dir/display" || { echo "FAIL: the command did not start"; exit 1; }
number=$(sed 's/^://' "$dir/display")
unshare --net Xvfb ":$number" -screen 0 640x480x24 -nolisten tcp 2>"$dir/other.log" &
other_pid=$!
wait_for "/tmp/.X$number-lock" || { echo "FAIL: the other server did not start"; cat "$dir/other.log"; exit 1; }
sleep 0.5
touch "$dir/go"
wait_for "$dir/done" || { echo "FAIL: the command did not end"; exit 1; }
if ! grep -q 'dimensions: *1024x768' "$dir/inside"; then
  echo "FAIL: the command reached another X server:"; grep -m1 'dimensions\|open display' "$dir/inside"; exit 1
fi
if grep -q admitted "$dir/no-cookie"; then
  echo "FAIL: a client without the cookie was admitted"; exit 1
fi
wait "$runner_pid"
runner_pid=
echo "ok: display :$number kept by its own server"

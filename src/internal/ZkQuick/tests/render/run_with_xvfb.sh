#!/usr/bin/env bash
# Runs a command inside a private virtual X server (Xvfb, Mesa's software OpenGL): the server
# takes the first free display number itself and is stopped when the command ends. Its screen is
# 1024x768x24, or XVFB_SCREEN.
#
# Other X servers on the machine cannot take it over:
# - it admits only clients holding the cookie of its own authority file (XAUTHORITY), so that a
#   program elsewhere that assumes a display number never draws on it;
# - a server started in another network namespace does not see the socket names this one holds
#   there, takes the same number and replaces (and on exit removes) the socket file
#   /tmp/.X11-unix/X<n> through which the programs of a network namespace of their own reach a
#   server. So, where the machine allows it (root), the server and the command run in a mount
#   namespace of their own whose /tmp/.X11-unix (and /var/lib/xkb, where the server compiles the
#   keymap of its number) are private folders.
set -euo pipefail
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "Xvfb is missing: run scripts/setup-debian.sh" >&2
  exit 1
fi
if [ "${RUN_WITH_XVFB_IN_OWN_MOUNTS:-}" = 1 ]; then
  unset RUN_WITH_XVFB_IN_OWN_MOUNTS
  own_mounts=1
elif unshare --mount --propagation private true 2>/dev/null; then
  RUN_WITH_XVFB_IN_OWN_MOUNTS=1 exec unshare --mount --propagation private -- "$0" "$@"
else
  own_mounts=0
fi

work_dir=$(mktemp -d /tmp/run-with-xvfb.XXXXXX)
xvfb_pid=
stop_server() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work_dir"
}
trap stop_server EXIT
if [ "$own_mounts" = 1 ]; then
  mkdir -m 1777 "$work_dir/sockets"
  mkdir -p /tmp/.X11-unix
  mount --bind "$work_dir/sockets" /tmp/.X11-unix
  if [ -d /var/lib/xkb ]; then
    mkdir "$work_dir/xkb"
    mount --bind "$work_dir/xkb" /var/lib/xkb
  fi
fi
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
# One entry for any address and display (family 0xffff, empty number), protocol MIT-MAGIC-COOKIE-1.
echo "ffff 0000  0000  0012 4d49542d4d414749432d434f4f4b49452d31 0010 $cookie" |
  xauth -q -f "$work_dir/authority" nmerge - 2>/dev/null
mkfifo "$work_dir/display"
# A server that fails to start (such as on the keymap it compiles, beside another server of the
# same number without private folders) is started again, on a number it chooses again.
display=
for attempt in 1 2 3; do
  Xvfb -displayfd 3 -auth "$work_dir/authority" -screen 0 "${XVFB_SCREEN:-1024x768x24}" -nolisten tcp -noreset \
    3>"$work_dir/display" 2>"$work_dir/xvfb.log" &
  xvfb_pid=$!
  if read -r -t 20 display <"$work_dir/display"; then
    break
  fi
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
  display=
done
if [ -z "$display" ]; then
  echo "Xvfb did not start:" >&2
  cat "$work_dir/xvfb.log" >&2 || true
  exit 1
fi
export DISPLAY=":$display"
export XAUTHORITY="$work_dir/authority"
export QT_QPA_PLATFORM=xcb
export QSG_RHI_BACKEND=opengl
export LIBGL_ALWAYS_SOFTWARE=1
unset WAYLAND_DISPLAY
"$@"

#!/usr/bin/env bash
# The user's guide checked against the build: the README's C example installed, compiled with the
# README's own command and run, a peer of the network hearing its output; every file, program,
# option and menu entry the README names is there.
#   readme_test.sh <source dir> <build dir>
# Runs in a network namespace of its own when the machine allows it (root), else on loopback.
set -euo pipefail
src=$(realpath "$1") build=$(realpath "$2")
if [ "${README_TEST_IN_NAMESPACE:-}" != 1 ] && unshare -n true 2>/dev/null; then
  exec env README_TEST_IN_NAMESPACE=1 unshare -n bash -c 'ip link set lo up && exec bash "$0" "$@"' "$0" "$@"
fi
readme=$src/README.md
work=$(mktemp -d /tmp/readme-test-XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# --- The C example, compiled as the README says against the installed library.
awk '/^```c$/ { on = 1; next } /^```$/ { on = 0 } on' "$readme" >"$work/first_agent.c"
[ -s "$work/first_agent.c" ] || { echo "FAIL: no C example in the README" >&2; exit 1; }
compile=$(grep -o 'cc first_agent.c [^`]*' "$readme" | head -1)
[ -n "$compile" ] || { echo "FAIL: no compile command for first_agent.c in the README" >&2; exit 1; }
port=5670
if [ "${README_TEST_IN_NAMESPACE:-}" != 1 ]; then
  # Shared loopback: a port of its own rather than the README's.
  port=$((20000 + RANDOM % 20000))
  sed -i "s/5670/$port/" "$work/first_agent.c"
fi
for component in ruvidevi ruvidevi-dev; do
  cmake --install "$build" --prefix "$work/prefix" --component "$component" >>"$work/install.log" 2>&1 \
    || { cat "$work/install.log" >&2; exit 1; }
done
pc=$(dirname "$(find "$work/prefix" -name ruvidevi.pc | head -1)")
lib=$(dirname "$(find "$work/prefix" -name 'libruvidevi.so.0' | head -1)")
(cd "$work" && PKG_CONFIG_PATH=$pc eval "$compile") || { echo "FAIL: '$compile' did not build" >&2; exit 1; }

# A peer maps its input "in" on the example's output and prints what it hears.
peer=$build/library/publication_peer
mkfifo "$work/peer.in"
"$peer" listener lo "$port" <"$work/peer.in" >"$work/peer.out" 2>"$work/peer.err" &
pids+=($!)
exec 3>"$work/peer.in"
echo "map in Speedometer speed" >&3
LD_LIBRARY_PATH=$lib "$work/first_agent" >"$work/agent.out" 2>&1 &
pids+=($!)
heard=
for _ in $(seq 200); do
  if grep -Eq '^INPUT [^ ]+ in [1-9][0-9]*$' "$work/peer.out"; then heard=1; break; fi
  sleep 0.1
done
[ -n "$heard" ] || fail "the peer heard nothing of the example's output: $(cat "$work/peer.out" "$work/agent.out")"

# Ctrl+C ends the example as it ends an agent of the suite (a second or two: the library leaves the
# network), and so does SIGTERM (a second copy): status 0, long before its minute of values is over.
ends_on() { # signal pid
  local ended=
  kill -"$1" "$2"
  for _ in $(seq 150); do
    if ! kill -0 "$2" 2>/dev/null; then ended=1; break; fi
    sleep 0.1
  done
  [ -n "$ended" ] || { fail "the C example still runs 15 s after SIG$1"; return; }
  local status=0
  wait "$2" || status=$?
  [ "$status" -eq 0 ] || fail "the C example ended on SIG$1 with status $status"
}
ends_on INT "${pids[-1]}"
LD_LIBRARY_PATH=$lib "$work/first_agent" >"$work/agent2.out" 2>&1 &
pids+=($!)
sleep 1.5 # (joined by then: a signal before the start would end it as any program)
ends_on TERM "${pids[-1]}"
exec 3>&-

# --- Files the README names: every `...` holding a slash that is a path of the sources or, when
# it starts with build/, of the build (placeholders and home folders aside).
# What the guide's own commands make is not there beforehand.
made="./first_agent build/arbelo-screenshot.png"
while IFS= read -r path; do
  [[ " $made " != *" $path "* ]] || continue
  case $path in
    *'<'* | '~'* | /* | *' '* | *'...'* | http*) continue ;;
    build/*) [ -e "$build/${path#build/}" ] || fail "the README names $path, which the build lacks" ;;
    ./build/*) [ -e "$build/${path#./build/}" ] || fail "the README names $path, which the build lacks" ;;
    *) [ -e "$src/${path#./}" ] || fail "the README names $path, which is not there" ;;
  esac
done < <(grep -o '`[^`]*`' "$readme" | tr -d '`' | awk '{ print $1 }' | grep / | sort -u)
grep -q '(docs/arbelo-drone-cell.png)' "$readme" || fail "the README shows no screenshot"
grep -q '(DEVELOPMENT.md)' "$readme" || fail "the README does not link DEVELOPMENT.md"

# --- Programs with the README's options: each agent's --help lists them, and its README is there.
arbelo_help=$(QT_QPA_PLATFORM=offscreen "$build/bin/Arbelo" --help 2>&1) || fail "Arbelo --help failed"
for option in "-d, --device" "-p, --port" "--help"; do
  grep -qF -- "$option" <<<"$arbelo_help" || fail "Arbelo --help lacks $option"
done
# program | folder in the build | options the README gives it | its README
while IFS='|' read -r program folder options doc; do
  exe=$build/$folder/$program
  [ -x "$exe" ] || { fail "no $exe"; continue; }
  help=$("$exe" --help 2>&1 || true)
  for option in $options; do
    grep -qF -- "$option" <<<"$help" || fail "$program --help lacks $option"
  done
  [ -f "$src/$doc" ] || fail "the README of $program, $doc, is not there"
  grep -qF "\`$program\`" "$readme" || fail "the README does not list $program"
done <<'TABLE'
ombTime|agents/ombTime||agents/README.md
ombTopic|agents/ombTopic|--device --port --topics|agents/network/ombtopic/README.md
ombMQTT|agents/ombMQTT||agents/README.md
ombSocket|agents/ombSocket||agents/network/ombsocket/README.md
ombProxy|agents/ombProxy||agents/network/ombproxy/README.md
ombFiles|agents/ombFiles||agents/data/ombfiles/README.md
ombFMU|agents/ombFMU||agents/data/ombFMU/README.md
ombRecorder|agents/ombRecorder||agents/data/ombrecorder/README.md
ombBroker|agents/ombBroker||agents/README.md
ombSysML|agents/ombSysML|--in --out|agents/internal/ombSysML/README.md
TABLE

# --- Menu entries: every "A > B" path of the guide's steps is an entry of the editor's menus.
# The README's text with its lines joined, as it reads.
readme_text=$(tr -s ' \n' '  ' <"$readme")
# The menu bar's texts without their "&" marks, and the extensions' menu labels.
menus=$(grep -ho '[tT]r("[^"]*")' "$src"/src/app/qml/ArbeloMenuBar.qml \
          $(grep -rl setmodulesMenuLabel "$src"/src/plugins/extension-plugins) \
        | sed 's/^[tT]r("//; s/")$//; s/&&/\x01/g; s/&\([A-Za-z]\)/\1/g; s/\x01/\&/g')
while IFS= read -r entry; do
  grep -qxF "$entry" <<<"$menus" || fail "the README names the menu entry '$entry', which the editor lacks"
  grep -qF "$entry" <<<"$readme_text" || fail "the table names '$entry', which the README does not"
done <<'TABLE'
Events & Timeline
Record & Replay
Import a SysML v2 model...
Open a SysML v2 model...
Current system view as PDF
Using light theme...
Save As...
Recent files
Open a system...
Undo
Redo
Exit
TABLE

[ "$failures" -eq 0 ] || exit 1
echo "README checked: the C example was heard on port $port"
exit 0

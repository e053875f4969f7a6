#!/usr/bin/env bash
# What the test guard (test_guard.c) promises, checked through CTest as the project's tests run:
# tests that start processes detached (as the editor starts its agents) and then are killed at
# their time-out, crash, end leaving a process that will not end when asked, or lose CTest itself
# (killed) leave none of those processes running; the test's exit code comes through; and every
# test of the build at <build dir> runs through the guard.
#
#   test_guard_test.sh <guard> <build dir>
set -euo pipefail
guard=$1
build=$2

work=$(mktemp -d /tmp/test-guard.XXXXXX)
mark="test-guard-$$-$RANDOM"
# A pattern for the mark that does not match the command line of the grep that looks for it.
pattern="[${mark:0:1}]${mark:1}"
failed=0

# The processes whose command line holds the mark and `$1`.
marked() {
  grep -l -a -e "$pattern-$1" /proc/[0-9]*/cmdline 2>/dev/null | cut -d/ -f3 || true
}
finish() {
  local pids
  pids=$(marked "")
  [ -z "$pids" ] || kill -KILL $pids 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT

fail() {
  echo "FAILED: $*" >&2
  failed=1
}
# None of the processes marked `$1` is left once CTest is done (a killed one may take a moment
# to go).
expect_none_left() {
  local left
  for _ in $(seq 100); do
    left=$(marked "$1")
    [ -n "$left" ] || return 0
    sleep 0.05
  done
  fail "$2: left running: $(for p in $left; do tr '\0' ' ' <"/proc/$p/cmdline" 2>/dev/null; echo; done)"
}

# Each test starts a sleeping process detached (its parent ends at once, as the editor's agent
# launcher does), marked with the test's name.
detached() {
  echo "(sh -c 'sleep 600; :' $mark-$1 &)"
}
cat >"$work/CTestTestfile.cmake" <<EOF
add_test(timeout [==[$guard]==] sh -c [==[$(detached timeout); sleep 600]==])
set_tests_properties(timeout PROPERTIES TIMEOUT 1)
add_test(crash [==[$guard]==] sh -c [==[$(detached crash); kill -SEGV \$\$]==])
add_test(stubborn [==[$guard]==] sh -c [==[(sh -c 'trap "" TERM; sleep 600; :' $mark-stubborn &)]==])
add_test(orphaned [==[$guard]==] sh -c [==[$(detached orphaned); sleep 600]==])
# (Without the guard, CTest would wait for the pipes that the processes left keep open.)
set_tests_properties(crash stubborn orphaned PROPERTIES TIMEOUT 10 ENVIRONMENT RUVIDEVI_TEST_GUARD_GRACE_MS=200)
EOF

# A time-out, a crash, a leftover that ignores SIGTERM. (Into a file: what a test leaves running
# keeps a pipe open.)
ctest --test-dir "$work" -E orphaned -V >"$work/output" 2>&1 || true
output=$(cat "$work/output")
for expected in 'timeout .*\*\*\*Timeout' 'crash .*\*\*\*Exception: SegFault' 'stubborn .*Passed' \
                'left [0-9]+ process(es)? running, ended \(some killed\): sh'; do
  grep -E -q "$expected" <<<"$output" || fail "no line '$expected' in CTest's output"
done
expect_none_left timeout "the test killed at its time-out"
expect_none_left crash "the test that crashed"
expect_none_left stubborn "the test that left a process ignoring SIGTERM"

# CTest killed while the test runs: the guard, told by the kernel, ends the test and the rest.
ctest --test-dir "$work" -R orphaned >/dev/null 2>&1 &
ctest_pid=$!
for _ in $(seq 100); do
  [ -z "$(marked orphaned)" ] || break
  sleep 0.05
done
[ -n "$(marked orphaned)" ] || fail "the detached process of 'orphaned' did not start"
kill -KILL "$ctest_pid"
wait "$ctest_pid" 2>/dev/null || true
expect_none_left orphaned "the test whose CTest was killed"

# The test's exit code, and a process it left ended.
status=0
"$guard" sh -c "$(detached status); exit 3" 2>/dev/null || status=$?
[ "$status" = 3 ] || fail "exit code $status instead of 3"
expect_none_left status "the test that ended with a process left"

# Every test of the build runs through the guard, but the one that starts the live tests' database
# server, which outlives it (its fixture's last test stops it). Read from CTest's files: a CTest
# listing them would write over the log of the run that this test is part of.
unguarded=$(python3 - "$build" "$guard" <<'EOF'
import pathlib, re, sys
def token(n):  # an argument: [=[...]=], "..." or a bare word; group n the whole, n + 1 the ='s
    return r'(\[(=*)\[.*?\]\%d\]|"(?:[^"\\]|\\.)*"|[^\s()]+)' % (n + 1)
first_two = re.compile(r'^add_test\(\s*' + token(1) + r'\s+' + token(3), re.M | re.S)
def value(text):
    bracket = re.fullmatch(r'\[(=*)\[(.*)\]\1\]', text, re.S)
    if bracket:
        return bracket.group(2)
    return text[1:-1] if text.startswith('"') else text
for path in pathlib.Path(sys.argv[1]).rglob('*.cmake'):
    if path.name != 'CTestTestfile.cmake' and not path.name.endswith('_suites.cmake'):
        continue
    for match in first_two.finditer(path.read_text(errors='replace')):
        name, command = value(match.group(1)), value(match.group(3))
        if command != sys.argv[2] and name != 'storage_cassandra_server_start':
            print(name, command)
EOF
)
[ -z "$unguarded" ] || fail "tests that do not run through the guard:
$unguarded"

exit $failed

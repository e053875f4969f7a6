#!/usr/bin/env bash
# Runs a test program in a network namespace of its own, whose only device is a private loopback:
# tests that start agents, open fixed ports or discover peers then run beside each other without
# hearing each other's traffic, and none of it reaches the machine's own interfaces.
# Listing the tests of a GoogleTest program (--gtest_list_tests) needs no namespace.
set -euo pipefail
for arg in "$@"; do
  if [ "$arg" = --gtest_list_tests ]; then
    exec "$@"
  fi
done
exec unshare --net -- sh -c 'ip link set lo up && exec "$@"' run_in_network_namespace "$@"

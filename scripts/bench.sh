#!/usr/bin/env bash
# One command from a fresh Debian 12 machine: installs what is missing, builds, and runs the
# agent library's benchmarks beside bare CZMQ (loopback only). Arguments go to ombbench:
# section names (throughput latency fanout discovery idle), --count N, --port P.
# "mqtt" first runs the MQTT bridge's benchmark beside mosquitto alone instead (--count N, --qos Q);
# "socket" the socket bridge's, TCP and WebSocket beside bare sockets (--count N).
# "documents" how loading mapping and definition documents grows with their size (--max N).
# "fmu" the FMU wrapper's steps per second beside direct calls of the same unit (--count N).
# "proxy" values per second across two proxies beside a direct mapping (--count N).
# "recorder" values per second recorded from 8 publishers into the embedded store beside raw
# SQLite inserts of the same rows (--count N per publisher, --publishers P, --baseline <another
# build's ombRecorder>, --cassandra host:port with --cassandra_username/--cassandra_password to
# record into Cassandra too), in a network of its own.
# "topic" values per second stored by the topic store into the embedded store, integers alone and
# every type mixed (--count N rounds, --baseline <another build's ombTopic>), in a network of its own.
# "replay" events per second replayed by the recorder at its highest speed beside reading the same
# events from the store alone (--events N), in a network of its own.
# "system" opening and saving system documents of growing size (--classes N).
# "arbelo" the editor started on a document to its first frame beside a minimal Qt Quick program
# (the floor) and the program alone answering --version, and opening a document of 1,000 instances
# beside parsing that file, in a private X server.
# "memory" the editor's peak memory on a view of one instance and on 1,000 instances fitted in
# view, and per further shown instance, beside the floor's, in a private X server of 1600 x 1000 (--instances N, --baseline
# <another build's editor> [--baseline-libs <its libraries' folder>] measured first, --shots <folder>).
# "sketch" the gallery of the design-generated components to its first frame beside as many Qt
# Quick Controls (ARBELOUISKETCH_BENCH_RUNS runs), in a private X server.
# "agentclasses" per agent, the start through its class until its definition is seen (goal 1 s),
# beside the program started by hand; a thousand topics on a stopped topic store (--runs, --topics).
# "visure" importing 10,000 items in 50 specifications from the scripted requirements server on
# 127.0.0.1 beside a plain JSON parse of the same replies (--items N, --specifications S).
# "observer" an observer on screen fed protobuf values (--rate N per second, --seconds S), none lost,
# its frame intervals against 16 ms, with the description cache on and off, beside a plain decode.
# "snippets" a snippet tool on screen running its code on each of the values (--rate N per second,
# --seconds S) that a real agent writes, in a network of its own (as root): none lost, its frame
# intervals against 16 ms, beside a snippet tool that only takes the values.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup-debian.sh
# Figures come from an optimised build, also where a quick build (CI's) was configured before (with
# the compiler the build folder was first configured with).
./scripts/build.sh -DRUVIDEVI_QUICK_BUILD=OFF
if [ "${1:-}" = mqtt ]; then
  shift
  exec "./${BUILD_DIR:-build}/agents/network/ombmqtt/ombmqtt_bench" "$@"
fi
if [ "${1:-}" = socket ]; then
  shift
  exec "./${BUILD_DIR:-build}/agents/network/ombsocket/ombsocket_bench" "$@"
fi
if [ "${1:-}" = visure ]; then
  shift
  QT_QPA_PLATFORM=offscreen exec "./${BUILD_DIR:-build}/src/common/ArbeloFramework/arbeloframework_visure_bench" "$@"
fi
if [ "${1:-}" = documents ]; then
  shift
  exec "./${BUILD_DIR:-build}/library/bench/ombbench_documents" "$@"
fi
if [ "${1:-}" = proxy ]; then
  shift
  exec "./${BUILD_DIR:-build}/agents/network/ombproxy/ombproxy_bench" "$@"
fi
if [ "${1:-}" = topic ]; then
  shift
  exec unshare -n sh -c 'ip link set lo up && exec "$0" "$@"' \
    "./${BUILD_DIR:-build}/agents/network/ombtopic/ombtopic_bench" "$@"
fi
if [ "${1:-}" = recorder ]; then
  shift
  exec unshare -n sh -c 'ip link set lo up && exec "$0" "$@"' \
    "./${BUILD_DIR:-build}/agents/data/ombrecorder/ombrecorder_bench" "$@"
fi
if [ "${1:-}" = replay ]; then
  shift
  exec unshare -n sh -c 'ip link set lo up && exec "$0" "$@"' \
    "./${BUILD_DIR:-build}/agents/data/ombrecorder/ombrecorder_replay_bench" "$@"
fi
if [ "${1:-}" = system ]; then
  shift
  exec "./${BUILD_DIR:-build}/src/common/ArbeloFramework/arbeloframework_document_bench" "$@"
fi
if [ "${1:-}" = arbelo ]; then
  shift
  exec ./src/internal/ZkQuick/tests/render/run_with_xvfb.sh "./${BUILD_DIR:-build}/src/app/arbelo_bench" "$@"
fi
if [ "${1:-}" = memory ]; then
  XVFB_SCREEN=1600x1000x24 exec ./src/internal/ZkQuick/tests/render/run_with_xvfb.sh \
    "./${BUILD_DIR:-build}/src/app/arbelo_bench" "$@"
fi
if [ "${1:-}" = sketch ]; then
  shift
  exec ./src/internal/ZkQuick/tests/render/run_with_xvfb.sh \
    "./${BUILD_DIR:-build}/src/common/ArbeloFramework/arbelouisketch_bench" "$@"
fi
if [ "${1:-}" = observer ]; then
  shift
  exec ./src/internal/ZkQuick/tests/render/run_with_xvfb.sh \
    "./${BUILD_DIR:-build}/src/plugins/systemview-plugins/observer_bench" "$@"
fi
if [ "${1:-}" = snippets ]; then
  shift
  exec ./src/internal/ZkQuick/tests/render/run_with_xvfb.sh \
    "./${BUILD_DIR:-build}/src/plugins/library-plugins/Snippets/snippettool_bench" "$@"
fi
if [ "${1:-}" = agentclasses ]; then
  shift
  exec "./${BUILD_DIR:-build}/src/plugins/systemview-plugins/agentclasses_bench" "$@"
fi
if [ "${1:-}" = fmu ]; then
  shift
  exec "./${BUILD_DIR:-build}/agents/data/ombFMU/ombfmu_bench" "$@"
fi
exec "./${BUILD_DIR:-build}/library/bench/ombbench" "$@"

#!/usr/bin/env bash
# Installs every Debian 12 package the build, the tests and the demonstrations need.
# Idempotent: does nothing (and prints nothing) when all packages are present.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build ccache pkg-config git
  # a fast linker for the many test programs
  mold
  clang libclang-rt-14-dev clang-format
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # profiling the benchmarks: sampling, system calls, instruction counts
  linux-perf strace valgrind
  # agent-network library
  libzmq3-dev libczmq-dev libsodium-dev libyajl-dev
  # storage of the recorder and the topic store (embedded backend); the CQL backend's test peer
  # checks frames with python3-cassandra's codec; Maven fetches the live tests' Cassandra server
  libsqlite3-dev python3-cassandra maven
  # Qt 6 (editor, framework, toolkit)
  qt6-base-dev qt6-base-private-dev qt6-declarative-dev qt6-declarative-private-dev
  qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtquick qml6-module-qtqml-workerscript
  qml6-module-qtquick-controls
  # file dialogs of QML palettes (the container's image chooser)
  qml6-module-qtquick-dialogs qml6-module-qt-labs-folderlistmodel
  qml6-module-qtquick-templates qml6-module-qtquick-layouts qml6-module-qtquick-window
  qml6-module-qttest libgl-dev
  # editor framework: SVG painting of exports, libgit2 held for the framework's lifetime
  qt6-svg-dev libgit2-dev
  # system view exports checked again: PDF rendered back to PNG
  poppler-utils
  # system view icon font: its generator (run by hand; the font it wrote is committed)
  python3-fonttools
  # pixel tests of the toolkit's scene-graph shapes: a virtual X server with Mesa's software OpenGL
  xvfb xauth libgl1-mesa-dri libglx-mesa0 libegl-mesa0
  # the test of that server's wrapper asks the server its screen size
  x11-utils
  # window tests that move the mouse of that server through its test extension (also the
  # editor's scenario tests)
  libx11-dev libxtst-dev
  # SysML grammar
  antlr4 libantlr4-runtime-dev default-jre-headless
  # command-line agents: MQTT bridge (client, and a broker with its clients for the tests),
  # the clock's protobuf messages, the bridge's topic table
  libpaho-mqtt-dev mosquitto mosquitto-clients openssl protobuf-c-compiler libprotobuf-c-dev
  uthash-dev libssl-dev
  # FMU wrapper: its loader reads model descriptions with expat
  libexpat1-dev
  # SysML parse: a small-object allocator for the parse tree (checker, converter)
  libjemalloc-dev
  # socket bridge: WebSocket and HTTP client libraries; outside peers for its tests
  # (TCP/UDP with socat, WebSocket with python3-websockets, HTTP with python3's http.server)
  libwebsockets-dev libcurl4-openssl-dev socat python3 python3-websockets
  # proxy: its HTTP side driven by curl in its tests
  curl
  # network tests
  iproute2
  # locale data: JSON number tests under a decimal-comma locale
  locales
  # system-view tools: run-time protobuf decoding of the observer; microphone and speaker on
  # PulseAudio through GStreamer, tested on a private server (pipe source fed by sox, null sink)
  libprotobuf-dev libprotoc-dev protobuf-compiler qt6-multimedia-dev qml6-module-qtmultimedia
  pulseaudio pulseaudio-utils sox gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  gstreamer1.0-pulseaudio
  # requirements-server client: the password in the Secret Service through Qt 6's keychain
  # library; its tests run a keyring daemon on a private D-Bus
  qtkeychain-qt6-dev gnome-keyring dbus-daemon
  # editor: a colour emoji font for the emoji of its popups (the crash question)
  fonts-noto-color-emoji
  # editor: the Kannada, Odia and CJK-form characters of the faces in its fatal QML error text
  fonts-lohit-knda fonts-lohit-orya fonts-droid-fallback
  # editor: symbols that its text faces lack (the circled "i" of labels with a tooltip)
  fonts-symbola
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The single-node Cassandra server that the storage layer's live tests start (on 127.0.0.1): a fixed
# release of the server artifact from Maven Central with its runtime dependencies. Maven checks every
# file against its published checksum (-C); the server jar must also match the SHA-256 below. A
# failed fetch is reported and leaves the live tests out; it does not stop the setup.
CASSANDRA_VERSION=5.0.4
CASSANDRA_SHA256=493c53888b75c2945a1ca6d318b02b49de63cc7d766aa6daf9f66861407983c7
CASSANDRA_DIR=${CASSANDRA_DIR:-/opt/ruvidevi/cassandra-server}
if [ "$(cat "$CASSANDRA_DIR/VERSION" 2>/dev/null)" != "$CASSANDRA_VERSION" ]; then
  echo "Fetching the Cassandra server $CASSANDRA_VERSION into $CASSANDRA_DIR"
  work=$(mktemp -d)
  cat > "$work/pom.xml" <<POM
<project xmlns="http://maven.apache.org/POM/4.0.0">
  <modelVersion>4.0.0</modelVersion>
  <groupId>local.setup</groupId><artifactId>cassandra-server</artifactId><version>1</version>
  <packaging>pom</packaging>
  <dependencies>
    <dependency><groupId>org.apache.cassandra</groupId><artifactId>cassandra-all</artifactId><version>$CASSANDRA_VERSION</version></dependency>
  </dependencies>
</project>
POM
  if (cd "$work" && mvn -B -q -C dependency:copy-dependencies -DincludeScope=runtime -DoutputDirectory="$work/lib" >"$work/mvn.log" 2>&1) \
     && echo "$CASSANDRA_SHA256  $work/lib/cassandra-all-$CASSANDRA_VERSION.jar" | sha256sum -c --quiet -; then
    rm -rf "$CASSANDRA_DIR"
    mkdir -p "$CASSANDRA_DIR"
    mv "$work/lib" "$CASSANDRA_DIR/lib"
    echo "$CASSANDRA_VERSION" > "$CASSANDRA_DIR/VERSION"
  else
    echo "WARNING: the Cassandra server could not be fetched or failed its check; the live storage tests are left out" >&2
    tail -n 20 "$work/mvn.log" >&2 || true
  fi
  rm -rf "$work"
fi

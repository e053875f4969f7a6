#!/usr/bin/env bash
# Starts or stops the single-node Cassandra server that the storage layer's live tests use: bound
# to 127.0.0.1 only, a small heap, password authentication, its files in a folder of its own.
#   cassandra-server.sh start FOLDER [NATIVE_PORT STORAGE_PORT]
#       waits until the CQL port answers and the default login exists; without ports, two free
#       ones are taken; the CQL port is written to FOLDER/native_port
#   cassandra-server.sh stop FOLDER
# The server's jars are the ones scripts/setup-debian.sh fetched (CASSANDRA_LIB).
set -euo pipefail

command=${1:?start or stop}
folder=${2:?folder}
lib=${CASSANDRA_LIB:-/opt/ruvidevi/cassandra-server/lib}

stop_server() {
  if [ -f "$folder/server.pid" ]; then
    pid=$(cat "$folder/server.pid")
    if kill -0 "$pid" 2>/dev/null; then
      kill "$pid" 2>/dev/null || true
      for _ in $(seq 1 30); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
      kill -9 "$pid" 2>/dev/null || true
    fi
    rm -f "$folder/server.pid"
  fi
}

if [ "$command" = stop ]; then
  stop_server
  exit 0
fi

# A port nobody listens on, from a range below the ephemeral one.
free_port() {
  local port
  for _ in $(seq 1 200); do
    port=$((20000 + RANDOM % 12000))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && [ "$port" != "${1:-}" ]; then
      echo "$port"
      return
    fi
  done
  echo "no free port on 127.0.0.1" >&2
  exit 1
}
native_port=${3:-$(free_port)}
storage_port=${4:-$(free_port "$native_port")}
if [ ! -d "$lib" ]; then
  echo "no Cassandra server at $lib: run scripts/setup-debian.sh" >&2
  exit 1
fi
stop_server
# The log of an earlier server (a run that was interrupted) would make it look ready at once.
rm -rf "$folder/data" "$folder/conf" "$folder/server.log" "$folder/server.out"
mkdir -p "$folder/data" "$folder/conf"
echo "$native_port" > "$folder/native_port"

cat > "$folder/conf/cassandra.yaml" <<YAML
cluster_name: storage_tests
num_tokens: 1
partitioner: org.apache.cassandra.dht.Murmur3Partitioner
endpoint_snitch: SimpleSnitch
listen_address: 127.0.0.1
rpc_address: 127.0.0.1
storage_port: $storage_port
native_transport_port: $native_port
start_native_transport: true
seed_provider:
  - class_name: org.apache.cassandra.locator.SimpleSeedProvider
    parameters:
      - seeds: "127.0.0.1:$storage_port"
authenticator: PasswordAuthenticator
authorizer: AllowAllAuthorizer
role_manager: CassandraRoleManager
data_file_directories: [$folder/data/data]
commitlog_directory: $folder/data/commitlog
saved_caches_directory: $folder/data/saved_caches
hints_directory: $folder/data/hints
cdc_raw_directory: $folder/data/cdc_raw
commitlog_sync: periodic
commitlog_sync_period: 10000ms
concurrent_reads: 4
concurrent_writes: 4
concurrent_counter_writes: 4
memtable_heap_space: 64MiB
memtable_offheap_space: 64MiB
key_cache_size: 8MiB
dynamic_snitch: false
YAML

cat > "$folder/conf/logback.xml" <<XML
<configuration>
  <appender name="FILE" class="ch.qos.logback.core.FileAppender">
    <file>$folder/server.log</file>
    <encoder><pattern>%d %-5level [%thread] %logger{20} %msg%n</pattern></encoder>
  </appender>
  <root level="INFO"><appender-ref ref="FILE"/></root>
</configuration>
XML

java_options=(
  -Xms256m -Xmx512m -Xss512k -XX:+UseG1GC -XX:ActiveProcessorCount=2
  -Djava.net.preferIPv4Stack=true
  -Dcassandra.config="file://$folder/conf/cassandra.yaml"
  -Dlogback.configurationFile="$folder/conf/logback.xml"
  -Dcassandra.storagedir="$folder/data"
  -Dcassandra-foreground=yes
  -Dcassandra.superuser_setup_delay_ms=0
  -Dcassandra.skip_wait_for_gossip_to_settle=0
  -Dcassandra.ring_delay_ms=100
  -Djdk.attach.allowAttachSelf=true
  --add-exports java.base/jdk.internal.misc=ALL-UNNAMED
  --add-exports java.base/jdk.internal.ref=ALL-UNNAMED
  --add-exports java.base/sun.nio.ch=ALL-UNNAMED
  --add-exports java.management.rmi/com.sun.jmx.remote.internal.rmi=ALL-UNNAMED
  --add-exports java.rmi/sun.rmi.registry=ALL-UNNAMED
  --add-exports java.rmi/sun.rmi.server=ALL-UNNAMED
  --add-exports java.sql/java.sql=ALL-UNNAMED
  --add-exports java.base/java.lang.ref=ALL-UNNAMED
  --add-exports jdk.unsupported/sun.misc=ALL-UNNAMED
  --add-opens java.base/java.lang.module=ALL-UNNAMED
  --add-opens java.base/jdk.internal.loader=ALL-UNNAMED
  --add-opens java.base/jdk.internal.ref=ALL-UNNAMED
  --add-opens java.base/jdk.internal.reflect=ALL-UNNAMED
  --add-opens java.base/jdk.internal.math=ALL-UNNAMED
  --add-opens java.base/jdk.internal.module=ALL-UNNAMED
  --add-opens java.base/jdk.internal.util.jar=ALL-UNNAMED
  --add-opens jdk.management/com.sun.management.internal=ALL-UNNAMED
  --add-opens java.base/sun.nio.ch=ALL-UNNAMED
  --add-opens java.base/java.io=ALL-UNNAMED
  --add-opens java.base/java.nio=ALL-UNNAMED
  --add-opens java.base/java.util.concurrent=ALL-UNNAMED
  --add-opens java.base/java.util=ALL-UNNAMED
  --add-opens java.base/java.util.concurrent.atomic=ALL-UNNAMED
  --add-opens java.base/java.lang=ALL-UNNAMED
  --add-opens java.base/java.math=ALL-UNNAMED
  --add-opens java.base/java.lang.reflect=ALL-UNNAMED
  --add-opens java.base/java.net=ALL-UNNAMED
)
setsid java "${java_options[@]}" -cp "$folder/conf:$lib/*" org.apache.cassandra.service.CassandraDaemon \
  > "$folder/server.out" 2>&1 < /dev/null &
echo $! > "$folder/server.pid"

# Ready when the CQL port accepts connections and the default login has been made (at most four
# minutes).
for _ in $(seq 1 1200); do
  if ! kill -0 "$(cat "$folder/server.pid")" 2>/dev/null; then
    echo "the Cassandra server stopped while starting:" >&2
    tail -n 30 "$folder/server.out" "$folder/server.log" >&2 || true
    exit 1
  fi
  if grep -q "Created default superuser role" "$folder/server.log" 2>/dev/null \
     && (exec 3<>"/dev/tcp/127.0.0.1/$native_port") 2>/dev/null; then
    exit 0
  fi
  sleep 0.2
done
echo "the Cassandra server did not open port $native_port in time" >&2
tail -n 30 "$folder/server.log" >&2 || true
stop_server
exit 1

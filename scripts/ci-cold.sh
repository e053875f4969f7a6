#!/usr/bin/env bash
# Measures a cold CI run as CI makes it: a fresh clone of the committed HEAD in a scratch folder,
# `CI=true bash .ci/run` pinned to CORES (default "0,1": two cores) with the compiler cache off, then
# the time of each stage (setup, build, tests, fuzz build, fuzzing) and the total, each stage with
# the processor time its processes used.
#   ./scripts/ci-cold.sh [CORES]
# The output of the run goes to <scratch>/ci.log; the scratch folder is printed and kept.
set -euo pipefail
cd "$(dirname "$0")/.."
cores=${1:-0,1}
scratch=$(mktemp -d /tmp/ci-cold.XXXXXX)
# Open to every user, as a clone in a shared folder is: some tests run agents under another user id.
chmod 755 "$scratch"
git clone -q --no-hardlinks . "$scratch/repo"
export STAGE_TIMES_FILE="$scratch/stages.txt"
: >"$STAGE_TIMES_FILE"
start=$(date +%s)
status=0
(cd "$scratch/repo" && CI=true CCACHE_DISABLE=1 taskset -c "$cores" bash .ci/run) \
  >"$scratch/ci.log" 2>&1 </dev/null || status=$?
end=$(date +%s)
echo "cold run on cores $cores: exit status $status, $((end - start)) s (log: $scratch/ci.log)"
sed 's/^/  /' "$STAGE_TIMES_FILE"
exit $status

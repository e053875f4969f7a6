#!/usr/bin/env bash
# Measures a cold CI run as CI makes it: a fresh clone of the committed HEAD in a scratch folder,
# `CI=true bash .ci/run` pinned to CORES (default "0,1": two cores) with the compiler cache off, then
# the time of each stage (setup, build, tests, paced tests, the late build and fuzzing, the tests
# that run alone) and the total, each stage with the processor time its processes used. Every
# stage runs even after a failing one (KEEP_GOING).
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
(cd "$scratch/repo" && CI=true CCACHE_DISABLE=1 KEEP_GOING=1 taskset -c "$cores" bash .ci/run) \
  >"$scratch/ci.log" 2>&1 </dev/null || status=$?
end=$(date +%s)
echo "cold run on cores $cores: exit status $status, $((end - start)) s (log: $scratch/ci.log)"
sed 's/^/  /' "$STAGE_TIMES_FILE"
# The budget: CI gives a run 90 minutes; this project keeps a cold run on two cores under 45
# minutes (30 is the aim). Processor seconds say it on a busy machine too: a whole run keeps two
# cores about nine tenths busy (its tests and fuzzing wait), so 45 minutes hold about 4,800
# processor seconds (CI_BUDGET_CPU) and 30 minutes about 3,200.
budget=${CI_BUDGET_CPU:-4800}
cpu=$(awk '{ s += $3 } END { print s + 0 }' "$STAGE_TIMES_FILE")
echo "processor seconds: $cpu of the budget of $budget ($((budget - cpu)) left; 30 minutes: 3200);" \
  "wall: $((end - start)) s against 1800 (30 min) and 2700 (45 min)"
exit $status

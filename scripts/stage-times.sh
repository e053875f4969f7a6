#!/usr/bin/env bash
# Stage timing for the CI scripts. Sourced: `stage NAME COMMAND...` runs the command and records its
# wall time; `stage_report` prints every stage with its time and the total. The stages are also
# appended to $STAGE_TIMES_FILE when it is set (scripts/ci-cold.sh reads them from there), with the
# processor time (user and system) its processes used: on a machine shared with other work the
# wall time says as much about the others as about the stage.
_stage_names=()
_stage_secs=()
_stage_cpu=()
# Processor time used so far by the shell's finished (waited for) child processes, in clock ticks,
# into the variable named by $1 (from the shell's own /proc entry: fields cutime and cstime).
_stage_ticks_per_second=$(getconf CLK_TCK)
_children_cpu() {
  local fields
  read -ra fields </proc/$BASHPID/stat
  printf -v "$1" '%s' "$((fields[15] + fields[16]))"
}
stage() {
  local name=$1 start end cpu_start cpu_end status=0
  shift
  start=$(date +%s.%N)
  _children_cpu cpu_start
  "$@" || status=$?
  end=$(date +%s.%N)
  _stage_names+=("$name")
  _stage_secs+=("$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.0f", b - a }')")
  _children_cpu cpu_end
  _stage_cpu+=("$(((cpu_end - cpu_start + _stage_ticks_per_second / 2) / _stage_ticks_per_second))")
  if [ -n "${STAGE_TIMES_FILE:-}" ]; then
    printf '%s %s %s\n' "$name" "${_stage_secs[-1]}" "${_stage_cpu[-1]}" >>"$STAGE_TIMES_FILE"
  fi
  return $status
}
stage_report() {
  local i total=0 cpu=0
  echo "stage times (s): wall, processor"
  for i in "${!_stage_names[@]}"; do
    printf '  %-12s %6s %7s\n' "${_stage_names[$i]}" "${_stage_secs[$i]}" "${_stage_cpu[$i]}"
    total=$((total + _stage_secs[i]))
    cpu=$((cpu + _stage_cpu[i]))
  done
  printf '  %-12s %6s %7s\n' total "$total" "$cpu"
}

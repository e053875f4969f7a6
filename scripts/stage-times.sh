#!/usr/bin/env bash
# Stage timing for the CI scripts. Sourced: `stage NAME COMMAND...` runs the command and records its
# wall time; `stage_report` prints every stage with its time and the total. The stages are also
# appended to $STAGE_TIMES_FILE when it is set (scripts/ci-cold.sh reads them from there).
_stage_names=()
_stage_secs=()
stage() {
  local name=$1 start end status=0
  shift
  start=$(date +%s.%N)
  "$@" || status=$?
  end=$(date +%s.%N)
  _stage_names+=("$name")
  _stage_secs+=("$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.0f", b - a }')")
  if [ -n "${STAGE_TIMES_FILE:-}" ]; then
    printf '%s %s\n' "$name" "${_stage_secs[-1]}" >>"$STAGE_TIMES_FILE"
  fi
  return $status
}
stage_report() {
  local i total=0
  echo "stage times (s):"
  for i in "${!_stage_names[@]}"; do
    printf '  %-12s %6s\n' "${_stage_names[$i]}" "${_stage_secs[$i]}"
    total=$((total + _stage_secs[i]))
  done
  printf '  %-12s %6s\n' total "$total"
}

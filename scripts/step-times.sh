# Sourced by the build and test scripts. `step NAME COMMAND...` runs one step
# and says on standard error when it starts and how long it took, or that it
# failed, with its status and time, and then ends the script with that status;
# so every log shows where the time went and which step failed. With
# QUIVERA_STEP_TIMES naming a file, each finished step also adds a line
# "WALL<TAB>PROCESSOR<TAB>NAME<TAB>ok|failed" (seconds) to it, for a caller's
# summary.
step() {
  local name=$1
  shift
  local start=$SECONDS status=0 processor_before
  step_processor_seconds
  processor_before=$step_processor
  echo "==> $name" >&2
  "$@" || status=$?
  local took=$((SECONDS - start))
  step_processor_seconds
  local processor=$((step_processor - processor_before))
  local verdict=ok
  ((status == 0)) || verdict=failed
  [[ -z ${QUIVERA_STEP_TIMES:-} ]] ||
    printf '%s\t%s\t%s\t%s\n' "$took" "$processor" "$name" "$verdict" >>"$QUIVERA_STEP_TIMES"
  local times="$(step_duration "$took") wall, $(step_duration "$processor") processor, load $(step_load)"
  if ((status != 0)); then
    echo "==> $name FAILED (status $status) after $times" >&2
    exit "$status"
  fi
  echo "==> $name: $times" >&2
}

# Sets step_processor to the processor seconds (user and system) of the
# processes this shell has waited for, which a build's compilers are: the machine's load does not
# inflate them as it does the wall time.
step_processor_seconds() {
  local user system record
  # `times` reports this shell's own children only when this shell runs it,
  # not a subshell of a substitution.
  record=$(mktemp)
  times >"$record"
  { read -r _ _; read -r user system; } <"$record"
  awk -v u="$user" -v s="$system" 'function sec(t,  m) { m = t; sub(/m.*/, "", m); sub(/^[0-9]+m/, "", t); sub(/s$/, "", t); return m * 60 + t }
    BEGIN { printf "%d\n", sec(u) + sec(s) }' >"$record"
  read -r step_processor <"$record"
  rm -f "$record"
}

step_load() {
  cut -d' ' -f1 /proc/loadavg
}

step_duration() {
  printf '%dm%02ds' $(($1 / 60)) $(($1 % 60))
}

# The steps recorded in QUIVERA_STEP_TIMES, one a line, and their total.
step_summary() {
  [[ -n ${QUIVERA_STEP_TIMES:-} && -s $QUIVERA_STEP_TIMES ]] || return 0
  local took processor name verdict total=0 total_processor=0
  echo "==> each step's time (wall, processor) on $(nproc) cores, load $(step_load) at the end" >&2
  while IFS=$'\t' read -r took processor name verdict; do
    printf '    %8s %8s  %s%s\n' "$(step_duration "$took")" "$(step_duration "$processor")" "$name" \
      "$([[ $verdict == ok ]] || echo "  (failed)")" >&2
    total=$((total + took))
    total_processor=$((total_processor + processor))
  done <"$QUIVERA_STEP_TIMES"
  printf '    %8s %8s  in all\n' "$(step_duration "$total")" "$(step_duration "$total_processor")" >&2
}

# Sourced by test.sh and .ci/run: each stage prints at its end its wall time
# and the CPU-seconds (user + system) of the processes it ran, and the
# script ends with a table of its stages. On a machine of two cores a
# stage's CPU-seconds over two is about the wall time it takes there when
# nothing else runs, whatever else ran beside it here.

stage_rows=()

# The CPU-seconds of the shell's finished children, to the millisecond, into
# stage_cpu_ms. `times` must run in this shell itself (not in a command
# substitution): a subshell would count its own children.
stage_children_ms() {
  local file user system
  file=$(mktemp)
  times >"$file"
  { read -r _; read -r user system; } <"$file"
  rm -f "$file"
  stage_cpu_ms=$(($(stage_ms "$user") + $(stage_ms "$system")))
}

# "1m2.345s" in milliseconds.
stage_ms() {
  local t=${1%s} minutes seconds
  minutes=${t%%m*}
  seconds=${t#*m}
  echo $((10#$minutes * 60000 + 10#${seconds%.*} * 1000 + 10#${seconds#*.}))
}

stage_begin() {
  stage_name=$1
  stage_start_wall=${EPOCHREALTIME/./}
  stage_children_ms
  stage_start_cpu=$stage_cpu_ms
}

stage_end() {
  local wall cpu row
  wall=$(((${EPOCHREALTIME/./} - stage_start_wall) / 1000))
  stage_children_ms
  cpu=$((stage_cpu_ms - stage_start_cpu))
  local load
  read -r load _ </proc/loadavg
  row=$(printf '%-18s %6d s wall %7d CPU-seconds  (load %s)' "$stage_name" $((wall / 1000)) $((cpu / 1000)) "$load")
  stage_rows+=("$row")
  echo "== stage $row"
}

stage_table() {
  local row
  echo "== stages of $1 (wall time here; CPU-seconds: user + system of every process; the machine's load at the end):"
  for row in "${stage_rows[@]}"; do
    echo "   $row"
  done
}

#!/bin/bash
# Kernel benchmark: instruction counts (callgrind), wall time (median of
# several runs), simulated time per wall second, process runs per second and
# peak memory, for each row below. Run on purpose; not part of the tests.
#
#   bench/run.sh [--runs N] [--no-callgrind] [BUILD_DIR]   (needs valgrind for the instruction counts)
set -euo pipefail

runs=5
callgrind=1
build=build/release
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --no-callgrind) callgrind=0; shift ;;
    *) build=$1; shift ;;
  esac
done
bin=$build/bin
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# program|stop time|extra options
rows=(
  "noughtrig|10200us|"
  "noughtrig|102ms|"
  "unityrig|5916us|"
  "shiftrig|1851ns|"
)
if "$bin/noughtrig" --help 2>/dev/null | grep -q -- '--vcd='; then
  rows+=("noughtrig|10200us|--vcd=$out/w.vcd" "noughtrig|10200us|--fst=$out/w.fst")
fi

# Seconds of simulated time in a --stop-time value.
sim_seconds() {
  local v=${1//[a-z]/} u=${1//[0-9]/} e
  case $u in fs) e=-15 ;; ps) e=-12 ;; ns) e=-9 ;; us) e=-6 ;; ms) e=-3 ;; sec) e=0 ;; esac
  awk -v v="$v" -v e="$e" 'BEGIN { print v * 10 ^ e }'
}

printf '%-10s %-8s %-22s %14s %10s %14s %14s %10s\n' program stop options instructions wall_s sim_s/wall_s runs/wall_s peak_KiB
for row in "${rows[@]}"; do
  IFS='|' read -r prog stop extra <<< "$row"
  [ -x "$bin/$prog" ] || continue
  args=(--stop-time=$stop --stats)
  [ -n "$extra" ] && args+=($extra)

  instr=-
  if [ $callgrind = 1 ]; then
    instr=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null "$bin/$prog" "${args[@]}" \
              2>&1 >/dev/null | sed -n 's/.*Collected : \([0-9]*\).*/\1/p')
  fi

  walls=()
  for _ in $(seq "$runs"); do
    "$bin/$prog" "${args[@]}" > "$out/stdout" 2> "$out/stats" || true
    walls+=("$(sed -n 's/.* in \([0-9.]*\) s wall.*/\1/p' "$out/stats")")
  done
  wall=$(printf '%s\n' "${walls[@]}" | sort -g | sed -n "$(( (runs + 1) / 2 ))p")
  process_runs=$(sed -n 's/.*wall; \([0-9]*\) process runs.*/\1/p' "$out/stats")
  peak=$(sed -n 's/.*peak memory \([0-9]*\) KiB.*/\1/p' "$out/stats")
  simsec=$(sim_seconds "$stop")
  per_wall=$(awk -v a="$simsec" -v b="$wall" 'BEGIN { print a / b }')
  runs_per_wall=$(awk -v a="$process_runs" -v b="$wall" 'BEGIN { print a / b }')
  printf '%-10s %-8s %-22s %14s %10.4f %14.6f %14.0f %10s\n' "$prog" "$stop" "${extra/$out\//}" "$instr" \
    "$wall" "$per_wall" "$runs_per_wall" "$peak"
done

#!/bin/bash
# Kernel and waveform benchmark: for each row below, the instruction count
# (callgrind, counted without --stats), then from runs with --stats the wall
# time (median of several runs), simulated time per wall second, process runs
# per second and peak memory, and the size of the waveform file written. Run
# on purpose; not part of the tests.
set -euo pipefail

usage="usage: bench/run.sh [--runs N] [--no-callgrind] [BUILD_DIR]   (BUILD_DIR defaults to build/release)"
fail() {
  echo "bench/run.sh: $1" >&2
  exit 2
}

runs=5
callgrind=1
build=build/release
while [ $# -gt 0 ]; do
  case "$1" in
    -h|--help) echo "$usage"; exit 0 ;;
    --runs)
      [[ $# -ge 2 && $2 =~ ^[1-9][0-9]*$ ]] || fail "--runs needs a whole number above 0"$'\n'"$usage"
      runs=$2; shift 2 ;;
    --no-callgrind) callgrind=0; shift ;;
    -*) fail "unknown option '$1'"$'\n'"$usage" ;;
    *) build=$1; shift ;;
  esac
done
bin=$build/bin
[ -x "$bin/noughtrig" ] || fail "no programs in '$bin': build first (make build), or name the build folder"
if [ $callgrind = 1 ] && ! command -v valgrind > /dev/null; then
  fail "valgrind is needed for the instruction counts: install it, or pass --no-callgrind"
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# program|stop time|waveform option, its file in $out
rows=(
  "noughtrig|10200us|"
  "noughtrig|102ms|"
  "unityrig|5916us|"
  "shiftrig|1851ns|"
)
for stop in 10200us 102ms; do
  for format in vcd vcdgz fst; do rows+=("noughtrig|$stop|--$format=w.$format"); done
done

# Seconds of simulated time in a --stop-time value.
sim_seconds() {
  local v=${1//[a-z]/} u=${1//[0-9]/} e
  case $u in fs) e=-15 ;; ps) e=-12 ;; ns) e=-9 ;; us) e=-6 ;; ms) e=-3 ;; sec) e=0 ;; esac
  awk -v v="$v" -v e="$e" 'BEGIN { print v * 10 ^ e }'
}

printf '%-10s %-8s %-12s %14s %10s %14s %14s %10s %12s\n' program stop options instructions wall_s sim_s/wall_s \
  runs/wall_s peak_KiB file_bytes
for row in "${rows[@]}"; do
  IFS='|' read -r prog stop wave <<< "$row"
  [ -x "$bin/$prog" ] || continue
  args=(--stop-time=$stop)
  [ -n "$wave" ] && args+=("${wave/=/=$out/}")

  instr=-
  if [ $callgrind = 1 ]; then
    instr=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null "$bin/$prog" "${args[@]}" \
              2>&1 >/dev/null | sed -n 's/.*Collected : \([0-9]*\).*/\1/p')
    [ -n "$instr" ] || fail "valgrind gave no count for $prog ${args[*]}"
  fi

  walls=()
  for _ in $(seq "$runs"); do
    status=0
    "$bin/$prog" "${args[@]}" --stats > "$out/stdout" 2> "$out/stats" || status=$?
    # A bench ends with status 0 at its stop time.
    [ $status = 0 ] || fail "$prog ${args[*]} ended with status $status: $(cat "$out/stats")"
    walls+=("$(sed -n 's/.* in \([0-9.]*\) s wall.*/\1/p' "$out/stats")")
  done
  wall=$(printf '%s\n' "${walls[@]}" | sort -g | sed -n "$(( (runs + 1) / 2 ))p")
  process_runs=$(sed -n 's/.*wall; \([0-9]*\) process runs.*/\1/p' "$out/stats")
  peak=$(sed -n 's/.*peak memory \([0-9]*\) KiB.*/\1/p' "$out/stats")
  simsec=$(sim_seconds "$stop")
  per_wall=$(awk -v a="$simsec" -v b="$wall" 'BEGIN { print a / b }')
  runs_per_wall=$(awk -v a="$process_runs" -v b="$wall" 'BEGIN { print a / b }')
  size=-
  [ -n "$wave" ] && size=$(stat -c %s "$out/${wave#*=}")
  printf '%-10s %-8s %-12s %14s %10.4f %14.6f %14.0f %10s %12s\n' "$prog" "$stop" "${wave%%=*}" "$instr" \
    "$wall" "$per_wall" "$runs_per_wall" "$peak" "$size"
done

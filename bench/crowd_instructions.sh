#!/bin/sh
# The crowd walk's instructions in its 50 timed ticks, for 100, 300 and 1,000
# walkers, counted by callgrind (a count, unlike a time, does not move with
# the load of a shared machine), and the walk's end hashes for every size.
# Usage: bench/crowd_instructions.sh [build dir, default build-rel]
set -e
build=${1:-build-rel}
bench="$build/bench/bench_routing"
[ -x "$bench" ] || { echo "no $bench: configure with -DHOSPITAL_BENCH=ON and build bench_routing" >&2; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$bench" --benchmark_filter='WalkCrowd' --benchmark_min_time=0 --benchmark_format=json 2>/dev/null |
    awk -F'"' '/"name"/ { name = $4 } /end_hash/ { split($3, v, "[:,]"); printf "%-20s end hash %.0f\n", name, v[2] }'
for n in 100 300 1000; do
    valgrind --tool=callgrind --callgrind-out-file="$out/$n" --toggle-collect='*walk_timed_ticks*' \
        "$bench" --benchmark_filter="WalkCrowd/$n\$" --benchmark_min_time=0 >/dev/null 2>&1
    printf "%5d walkers: %s instructions\n" "$n" \
        "$(callgrind_annotate "$out/$n" 2>/dev/null | awk '/PROGRAM TOTALS/ { print $1 }')"
done

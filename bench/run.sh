#!/usr/bin/env bash
# Throughput of the release build on a generated deck of N problems:
# problems per second, report megabytes per second and peak resident memory
# (from /usr/bin/time), then the in-process timing per problem kind.
#   bench/run.sh BUILD_DIR [N]
set -euo pipefail
. "$(dirname "$0")/clock.sh"
build=$(cd "$1" && pwd)
n=${2:-2000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/gen_deck" "$(cd "$(dirname "$0")/../examples" && pwd)" "$n" > "$work/deck.dat"
printf 'deck.dat\nreport.out\n' > "$work/dialogue"
clock_us start
(cd "$work" && /usr/bin/time -f '%M' -o peak.txt "$build/vorbelt" < dialogue > /dev/null)
clock_us end
seconds=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", (b - a) / 1e6 }')
read -r peak_kb < "$work/peak.txt"
bytes=$(stat -c %s "$work/report.out")
problems=$(grep -c 'KESTRAN DEPARTMENT OF TRANSPORTATION' "$work/report.out" || true)
awk -v n="$n" -v s="$seconds" -v b="$bytes" -v kb="$peak_kb" -v p="$problems" 'BEGIN {
  if (s <= 0) s = 0.005
  printf "problems:            %d (%d banners in the report)\n", n, p
  printf "elapsed:             %.4f s (wall clock, process start to end)\n", s
  printf "problems per second: %.0f\n", n / s
  printf "report:              %.1f MB, %.1f KB per problem, %.1f MB/s\n", b / 1e6, b / n / 1e3, b / 1e6 / s
  printf "peak resident:       %.1f MB\n", kb / 1024
}'
"$build/bench_kinds" --benchmark_min_time=0.2

#!/usr/bin/env bash
# A study against a plain run of the deck it generates: `vorbelt sweep` of
# each example over 10,000 variants (100 spans x 100 concrete strengths,
# the strength at transfer in step), and `vorbelt` run on the generated
# deck writing the same report and a CSV summary, each with 1 and W
# workers. Every run starts without its older files (replacing a large file
# costs the file system more than the run); the runs alternate, ROUNDS times,
# and the best of each is kept. The sweep's files of 1 and W workers are
# compared byte for byte.
#
# What W cores of this machine give at most: W one-worker plain runs of the
# generated deck, each a process of its own, started together. W times the
# time of one run alone over their time together is the work W cores do in
# the time one does it alone (W on a machine whose cores do not slow each
# other down): no run with W workers can be faster than that times one.
#   bench/sweep.sh BUILD_DIR [W]
# Environment: ROUNDS (default 5).
set -euo pipefail
. "$(dirname "$0")/clock.sh"
build=$(cd "$1" && pwd)
w=${2:-4}
rounds=${ROUNDS:-5}
src=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SOURCE_DATE_EPOCH=86400
cd "$work"
vary=(--vary LENGTH=60:159:1 --vary FC=5:6.98:0.02 --with FCI=4:5.98:0.02)

ms() {  # ms COMMAND...: wall milliseconds (status 3, a problem failing a check, is a finished run)
  local start end
  clock_us start
  "$@" >/dev/null 2>&1 || [ $? -eq 3 ]
  clock_us end
  echo $(((end - start) / 1000))
}
apart() {  # apart W: W one-worker plain runs side by side
  local k
  for k in $(seq "$1"); do
    "$build/vorbelt" -q -j 1 gen.dat "a$k.out" --csv "a$k.csv" >/dev/null 2>&1 &
  done
  wait
}
keep_best() {  # keep_best NAME MS
  local f=$1.best
  if [ ! -f "$f" ] || [ "$2" -lt "$(cat "$f")" ]; then echo "$2" > "$f"; fi
}

echo "10,000 variants of each example; best of $rounds alternating rounds, milliseconds"
echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) at the start"
printf '%-26s %8s %8s %7s %8s %8s %7s %9s %9s\n' "example" "sweep 1" "plain 1" "pl/sw" "sweep $w" "plain $w" "pl/sw" "sweep x$w" "at most"
for deck in "$src"/examples/*.dat; do
  name=$(basename "$deck" .dat)
  rm -f ./*.best
  "$build/vorbelt" sweep "$deck" -q -f -o gen "${vary[@]}" >/dev/null 2>&1 || [ $? -eq 3 ]
  for _ in $(seq "$rounds"); do
    for j in 1 "$w"; do
      rm -f s$j.* p$j.*
      keep_best "sweep$j" "$(ms "$build/vorbelt" sweep "$deck" -q -j "$j" -o "s$j" "${vary[@]}")"
      keep_best "plain$j" "$(ms "$build/vorbelt" -q -j "$j" gen.dat "p$j.out" --csv "p$j.csv")"
    done
    rm -f a*.out a*.csv
    keep_best apart "$(ms apart "$w")"
  done
  for f in s1.*; do
    cmp -s "$f" "s$w.${f#s1.}" || { echo "$name: $f differs between 1 and $w workers"; exit 1; }
  done
  s1=$(cat sweep1.best) p1=$(cat plain1.best) sw=$(cat "sweep$w.best") pw=$(cat "plain$w.best")
  ap=$(cat apart.best)
  awk -v n="$name" -v s1="$s1" -v p1="$p1" -v sw="$sw" -v pw="$pw" -v ap="$ap" -v w="$w" 'BEGIN {
    printf "%-26s %8d %8d %6.0f%% %8d %8d %6.0f%% %9.2f %9.2f\n", n, s1, p1, 100 * p1 / s1, sw, pw, 100 * pw / sw,
           s1 / sw, w * p1 / ap }'
done
# How fast each core is on its own: the last example's plain run, one worker
# pinned to each core in turn, twice. A shared virtual machine's cores need
# not be equal, nor stay so; a one-worker figure best of several runs is that
# of a fast core, while four workers take what four cores give.
if command -v taskset >/dev/null 2>&1; then
  for round in 1 2; do
    line=""
    for c in $(seq 0 $(($(nproc) - 1))); do
      rm -f c.out c.csv
      line+=" $(ms taskset -c "$c" "$build/vorbelt" -q -j 1 gen.dat c.out --csv c.csv)"
    done
    echo "one worker pinned to each core in turn (plain, ms):$line"
  done
fi
echo "(pl/sw: the plain run's time over the sweep's, how fast the sweep runs beside it;"
echo " sweep x$w: the sweep with 1 worker over the sweep with $w;"
echo " at most: $w one-worker plain runs side by side, $w times one alone over their time,"
echo " what $w cores of this machine give)"

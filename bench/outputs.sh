#!/usr/bin/env bash
# The cost of each output beside the report, on one generated deck of N
# problems: the report alone, with --json, --csv or --html alone, and with
# all three, each with 1 and with W workers, beside `cat` copying the same
# bytes. Every run is made ROUNDS times in turn (alternating, so that a busy
# machine slows all alike); the best time of each is kept. The outputs of 1
# and W workers are compared byte for byte.
#   bench/outputs.sh BUILD_DIR [N] [W]
# Environment: ROUNDS (default 3).
set -euo pipefail
. "$(dirname "$0")/clock.sh"
build=$(cd "$1" && pwd)
n=${2:-2000}
w=${3:-4}
rounds=${ROUNDS:-3}
src=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/gen_deck" "$src/examples" "$n" > "$work/deck.dat"
export SOURCE_DATE_EPOCH=86400
cd "$work"

kinds="report json csv html all"
options() {  # options KIND WORKERS: the output files named after both
  case $1 in
    report) ;;
    json) echo "--json $1-$2.json" ;;
    csv) echo "--csv $1-$2.csv" ;;
    html) echo "--html $1-$2.html" ;;
    all) echo "--json $1-$2.json --csv $1-$2.csv --html $1-$2.html" ;;
  esac
}
files() {  # files KIND WORKERS: the report and outputs written
  ls "$1-$2.out" "$1-$2".json "$1-$2".csv "$1-$2".html 2>/dev/null || true
}
seconds() {  # seconds NAME COMMAND...: wall seconds appended to NAME.times
  local name=$1 start end
  shift
  clock_us start
  # Status 3 (a problem failing a check, as some generated ones do) is a
  # finished run.
  "$@" || [ $? -eq 3 ]
  clock_us end
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f\n", (b - a) / 1e6 }' >> "$name.times"
}

for r in $(seq "$rounds"); do
  for kind in $kinds; do
    for j in 1 "$w"; do
      # shellcheck disable=SC2046
      seconds "$kind-$j" "$build/vorbelt" -q -f -j "$j" deck.dat "$kind-$j.out" $(options "$kind" "$j")
    done
    # shellcheck disable=SC2046
    seconds "$kind-cat" sh -c "cat $(files "$kind" 1 | tr '\n' ' ') > copy.out"
  done
done

for kind in $kinds; do
  for f in $(files "$kind" 1); do
    cmp -s "$f" "${f/-1./-$w.}" || { echo "$f: 1 and $w workers differ"; exit 1; }
  done
done

best() { sort -n "$1.times" | head -1; }
echo
echo "deck: $n problems; best of $rounds alternating rounds; outputs of 1 and $w workers the same bytes"
echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) at the end"
printf '%-18s %8s %10s %8s %10s %10s %8s\n' "outputs" "MB" "1 worker" "x cat" "$w workers" "x faster" "cat"
for kind in $kinds; do
  one=$(best "$kind-1")
  many=$(best "$kind-$w")
  copy=$(best "$kind-cat")
  # shellcheck disable=SC2046
  mb=$(cat $(files "$kind" 1) | wc -c)
  label=$kind
  [ "$kind" = report ] && label="report alone"
  [ "$kind" = all ] && label="json+csv+html"
  [ "$kind" != report ] && [ "$kind" != all ] && label="report+$kind"
  awk -v l="$label" -v mb="$mb" -v o="$one" -v m="$many" -v c="$copy" 'BEGIN {
    if (c <= 0) c = 0.0001
    if (m <= 0) m = 0.0001
    printf "%-18s %8.1f %10.3f %8.1f %10.3f %10.2f %8.3f\n", l, mb / 1e6, o, o / c, m, o / m, c }'
done
echo "(seconds; x cat: 1 worker's time as a multiple of cat's; x faster: 1 worker's time over $w workers')"

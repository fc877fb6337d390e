#!/usr/bin/env bash
# Side by side on one generated deck of N problems, in one run: the build
# before the speed work (commit BASE, built here in a temporary worktree; or
# the binary BEFORE), this build with 1 and with W workers, and `cat` copying
# the same report bytes. Each is run ROUNDS times in turn (alternating, so
# that a busy machine slows all alike); the best time of each is kept.
#   bench/side_by_side.sh BUILD_DIR [N] [W]
# Environment: BASE (default d136ab3), BEFORE (a binary instead of BASE),
# ROUNDS (default 3).
set -euo pipefail
. "$(dirname "$0")/clock.sh"
build=$(cd "$1" && pwd)
n=${2:-20000}
w=${3:-4}
rounds=${ROUNDS:-3}
base=${BASE:-d136ab3}
src=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
cleanup() {
  if [ -d "$work/base-src" ]; then git -C "$src" worktree remove --force "$work/base-src" || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

before=${BEFORE:-}
if [ -z "$before" ]; then
  echo "building $base (the build before the speed work) ..."
  git -C "$src" worktree add --detach "$work/base-src" "$base" >/dev/null 2>&1
  cmake -S "$work/base-src" -B "$work/base-build" -DCMAKE_BUILD_TYPE=Release -DVORBELT_TESTS=OFF >/dev/null
  cmake --build "$work/base-build" -j 4 --target vorbelt >/dev/null
  before="$work/base-build/vorbelt"
fi

"$build/gen_deck" "$src/examples" "$n" > "$work/deck.dat"
export SOURCE_DATE_EPOCH=86400
cd "$work"

# time_of NAME COMMAND...: wall seconds and peak resident KB appended to NAME.times
time_of() {
  local name=$1
  shift
  local start end
  clock_us start
  # Status 3 is a run that reached the deck's end with problems that failed
  # a check or had no solution: the generated deck has such problems.
  local status=0
  /usr/bin/time -q -f '%M' -o "$name.peak" "$@" || status=$?
  [ "$status" -eq 0 ] || [ "$status" -eq 3 ] || { echo "$name: status $status" >&2; exit 1; }
  clock_us end
  echo "$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", (b - a) / 1e6 }') $(cat "$name.peak")" >> "$name.times"
}

for r in $(seq "$rounds"); do
  rm -f before.out one.out many.out copy.out
  time_of before sh -c "printf 'deck.dat\nbefore.out\n' | '$before' >/dev/null"
  time_of one "$build/vorbelt" -q -f deck.dat one.out
  time_of many "$build/vorbelt" -q -f -j "$w" deck.dat many.out
  time_of cat sh -c 'cat one.out > copy.out'
done

# The reports must be the same bytes (the banners' stamp aside for the old build).
cmp one.out many.out || { echo "the reports of 1 and $w workers differ"; exit 1; }
# A banner's date may follow the last record of the page before on the same line.
stampless() { sed -E 's/[0-9]{2}-[A-Z]{3}-[0-9]{2}( +KESTRAN )/DD-MON-YY\1/g; s/^[0-9]{2}:[0-9]{2}:[0-9]{2}( +VORBELT )/HH:MM:SS\1/' "$1"; }
if ! cmp -s <(stampless before.out) <(stampless one.out); then
  echo "the reports of the build before and of this build differ beyond the banners' stamp"
  exit 1
fi

best() { sort -n "$1.times" | head -1; }
read -r cat_s _ < <(best cat)
bytes=$(stat -c %s one.out)
read -r before_s _ < <(best before)
echo
echo "deck: $n problems; report $(awk -v b="$bytes" 'BEGIN { printf "%.1f MB", b / 1e6 }'); best of $rounds alternating rounds;"
echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) at the end (a busy machine slows every figure)"
printf '%-26s %9s %13s %12s %12s %14s\n' "" "seconds" "problems/s" "x cat" "x before" "peak MB"
for name in before one many cat; do
  read -r s kb < <(best "$name")
  label=$name
  case $name in
    before) label="before ($base)" ;;
    one) label="this build, 1 worker" ;;
    many) label="this build, $w workers" ;;
    cat) label="cat of the report" ;;
  esac
  awk -v l="$label" -v s="$s" -v n="$n" -v c="$cat_s" -v b="$before_s" -v kb="$kb" 'BEGIN {
    if (s <= 0) s = 0.0001
    printf "%-26s %9.3f %13.0f %12.2f %12.2f %14.1f\n", l, s, n / s, s / c, b / s, kb / 1024 }'
done
echo "(x cat: seconds as a multiple of cat's; x before: how many times as fast as the build before)"

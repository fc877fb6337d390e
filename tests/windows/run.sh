#!/usr/bin/env bash
# tests/windows/run.sh WINDOWS_EXE NATIVE_BINARY [DECK...]
# Runs vorbelt.exe under Wine and the native Linux build on each deck through
# the dialogue (piped replies: deck name, report name) and compares the report
# bytes (banner date and time normalised), the exit statuses and the console
# text (carriage returns dropped). Default decks: the examples and every deck
# under tests/decks. Prints each differing deck; exit 1 when any differ.
# JOBS (default 4) decks run at once.
# The Wine prefix lives in build/wine (WINEPREFIX to change); its first start
# takes a while. No display is needed.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
[ $# -ge 2 ] || { echo "usage: $0 WINDOWS_EXE NATIVE_BINARY [DECK...]" >&2; exit 2; }
exe=$(readlink -f "$1")
native=$(readlink -f "$2")
shift 2
[ -f "$exe" ] || { echo "$0: no $exe (make windows)" >&2; exit 2; }
[ -x "$native" ] || { echo "$0: no $native" >&2; exit 2; }
command -v wine >/dev/null || { echo "$0: wine is not installed" >&2; exit 2; }
if [ $# -eq 0 ]; then
  mapfile -t decks < <(ls "$root"/examples/*.dat; find "$root/tests/decks" -name '*.dat' | sort)
else
  decks=()
  for d in "$@"; do decks+=("$(readlink -f "$d")"); done
fi

export WINEPREFIX="${WINEPREFIX:-$root/build/wine}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="  # never offer to install Mono or Gecko
unset DISPLAY WAYLAND_DISPLAY
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "creating the Wine prefix $WINEPREFIX (first start)"
  mkdir -p "$WINEPREFIX"
  wineboot -i >/dev/null 2>&1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The banner's date and time are those of the run.
normalise() {
  sed -E 's/^(\f?)[0-9]{2}-[A-Z]{3}-[0-9]{2} /\1DD-MON-YY /; s/^[0-9]{2}:[0-9]{2}:[0-9]{2} /HH:MM:SS /' "$1"
}

# run NAME COMMAND...: the dialogue in a folder of its own holding deck.dat.
run() {
  local dir=$1; shift
  (cd "$dir" && printf 'deck.dat\nreport.out\n' | "$@" >console.txt 2>&1; echo $? >status)
}

# compare N DECK: prints DIFF and the reasons when the two runs differ.
compare() {
  local n=$1 deck=$2 side
  for side in linux windows; do
    mkdir -p "$work/$n/$side"
    cp "$deck" "$work/$n/$side/deck.dat"
  done
  run "$work/$n/linux" "$native"
  run "$work/$n/windows" wine "$exe"
  local l=$work/$n/linux w=$work/$n/windows
  local why=()
  cmp -s "$l/status" "$w/status" || why+=("exit status $(cat "$l/status") on Linux, $(cat "$w/status") under Wine")
  if [ -f "$l/report.out" ] && [ -f "$w/report.out" ]; then
    cmp -s <(normalise "$l/report.out") <(normalise "$w/report.out") ||
      why+=("report: $(cmp <(normalise "$l/report.out") <(normalise "$w/report.out") 2>&1 | sed 's/^[^ ]* [^ ]* //' | head -1)")
  elif [ -f "$l/report.out" ] || [ -f "$w/report.out" ]; then
    why+=("a report on one side only")
  fi
  cmp -s "$l/console.txt" <(tr -d '\r' <"$w/console.txt") || why+=("console text")
  [ ${#why[@]} -eq 0 ] || echo "DIFF ${deck#"$root"/}: $(IFS=';'; echo "${why[*]}")"
  rm -rf "${work:?}/$n"
}
export -f normalise run compare
export root exe native work

# One Wine server for the whole run, stopped at the end.
wineserver -p 2>/dev/null || true  # already running after a first start
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
for ((k = 0; k < ${#decks[@]}; ++k)); do printf '%s\0%s\0' "$k" "${decks[$k]}"; done |
  xargs -0 -n 2 -P "${JOBS:-4}" bash -c 'compare "$0" "$1"' >"$work/diffs"
# The engine's powers over every card argument, when both builds have the
# listing tool (make test-windows builds it): the same bits on both sides.
dump_native=$(dirname "$native")/power_dump
dump_exe=$(dirname "$exe")/power_dump.exe
if [ -x "$dump_native" ] && [ -f "$dump_exe" ]; then
  "$dump_native" >"$work/powers.linux" 2>/dev/null
  wine "$dump_exe" 2>/dev/null | tr -d '\r' >"$work/powers.windows"
  cmp -s "$work/powers.linux" "$work/powers.windows" ||
    echo "DIFF POWF: $(cmp "$work/powers.linux" "$work/powers.windows" 2>&1 | sed 's/^[^ ]* [^ ]* //')" >>"$work/diffs"
  echo "POWF compared over $(wc -l <"$work/powers.linux") card arguments"
fi
failed=$(grep -c '^DIFF' "$work/diffs" || true)
sort "$work/diffs"
n=${#decks[@]}
echo "$n decks compared under Wine, $failed differ"
[ "$failed" -eq 0 ]

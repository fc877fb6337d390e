#!/usr/bin/env bash
# tests/windows/run.sh WINDOWS_EXE NATIVE_BINARY [DECK...]
# Runs vorbelt.exe under Wine and the native Linux build on each deck through
# the command line (`vorbelt -f deck.dat report.out` with the JSON, CSV and
# HTML files beside it, SOURCE_DATE_EPOCH fixed) and compares the files byte
# for byte, the exit statuses, the summary on standard error and what
# `vorbelt check` says (carriage returns dropped: the console is in text mode).
# Default decks: the examples and every deck under tests/decks. Then, under
# Wine only: the deck named as its own report is refused in every spelling,
# names with a drive letter and backslashes, the dialogue with piped
# replies, a deck with CR LF line ends, standard input and output, and the
# exit statuses. Prints each failure; exit 1 when any.
# JOBS (default 4) decks run at once.
# The Wine prefix lives in build/wine (WINEPREFIX to change); it is created
# on the first run (about 20 s). No display is needed.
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
# The run stamp of the pinned reports, 01-JAN-26 00:00:00: with it fixed the
# reports of both builds are compared whole, banners included.
export SOURCE_DATE_EPOCH=1767225600
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "creating the Wine prefix $WINEPREFIX (first start)"
  mkdir -p "$WINEPREFIX"
  wineboot -i >/dev/null 2>&1
fi

work=$(mktemp -d)
# One Wine server for the whole run, stopped at the end.
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
wineserver -p 2>/dev/null || true  # already running after a first start

# wine_run ARGS...: vorbelt.exe under Wine, its standard error without the
# carriage returns of the text-mode console.
wine_run() {
  local err status=0
  err=$(mktemp -p "$work")
  wine "$exe" "$@" 2>"$err" || status=$?
  tr -d '\r' <"$err" >&2
  rm -f "$err"
  return "$status"
}

# compare N DECK: prints DIFF and the reasons when the two runs differ.
compare() {
  local n=$1 deck=$2 side
  for side in linux windows; do
    mkdir -p "$work/$n/$side"
    cp "$deck" "$work/$n/$side/deck.dat"
  done
  local l=$work/$n/linux w=$work/$n/windows
  local outputs=(-f deck.dat report.out --json report.json --csv report.csv --html report.html)
  (cd "$l" && "$native" "${outputs[@]}" >stdout.txt 2>stderr.txt; echo $? >status
   "$native" check deck.dat >check.txt 2>&1; echo $? >>check.txt)
  windows_side() {
    (cd "$w" && wine_run "${outputs[@]}" 2>stderr.txt | tr -d '\r' >stdout.txt; echo "${PIPESTATUS[0]}" >status
     wine_run check deck.dat 2>&1 | tr -d '\r' >check.txt; echo "${PIPESTATUS[0]}" >>check.txt)
  }
  windows_side
  # Wine itself now and then fails to start a program while several start
  # at once on a loaded machine (status 1, no report written): such a run is
  # tried once more, saying so; a real fault repeats and is reported.
  if [ -f "$l/report.out" ] && [ ! -f "$w/report.out" ]; then
    echo "retrying ${deck#"$root"/} under Wine (status $(cat "$w/status"), no report;" \
         "it said: $(head -c 300 "$w/stderr.txt"))" >&2
    windows_side
  fi
  local why=() f
  cmp -s "$l/status" "$w/status" || why+=("exit status $(cat "$l/status") on Linux, $(cat "$w/status") under Wine")
  for f in report.out report.json report.csv report.html; do
    if [ -f "$l/$f" ] && [ -f "$w/$f" ]; then
      cmp -s "$l/$f" "$w/$f" || why+=("$f: $(cmp "$l/$f" "$w/$f" 2>&1 | sed 's/^[^ ]* [^ ]* //' | head -1)")
    elif [ -f "$l/$f" ] || [ -f "$w/$f" ]; then
      why+=("$f on one side only")
    fi
  done
  cmp -s "$l/stderr.txt" "$w/stderr.txt" || why+=("summary on standard error")
  cmp -s "$l/stdout.txt" "$w/stdout.txt" || why+=("standard output")
  cmp -s "$l/check.txt" "$w/check.txt" || why+=("vorbelt check")
  [ ${#why[@]} -eq 0 ] || echo "DIFF ${deck#"$root"/}: $(IFS=';'; echo "${why[*]}")"
  rm -rf "${work:?}/$n"
}
export -f wine_run compare
export root exe native work

for ((k = 0; k < ${#decks[@]}; ++k)); do printf '%s\0%s\0' "$k" "${decks[$k]}"; done |
  xargs -0 -n 2 -P "${JOBS:-4}" bash -c 'compare "$0" "$1"' >"$work/diffs"

# --- Under Wine only ---------------------------------------------------------
# fail WHAT: records a failed check.
fail() { echo "FAIL $*" >>"$work/diffs"; }
# expect_status WHAT WANTED GOT
expect_status() { [ "$2" = "$3" ] || fail "$1: exit status $3, expected $2"; }

deck=$root/examples/p1_analysis_typeIV.dat
w=$work/wine
mkdir -p "$w/sub"
cp "$deck" "$w/deck.dat"
(cd "$w" && "$native" -f deck.dat native.out 2>/dev/null)
# The folder as Windows names it: Wine's drive Z: is the root of the file system.
wdir="Z:$(printf '%s' "$w" | tr / '\\')"

# The deck named as its report, in every spelling, on the command line (with
# --replace) and in the dialogue (answering Y): refused, the deck untouched.
for name in deck.dat DECK.DAT Deck.Dat ".\\deck.dat" "sub\\..\\deck.dat" "$wdir\\deck.dat" \
            "$wdir\\DECK.dat" "Z:$w/deck.dat"; do
  status=0
  (cd "$w" && wine_run -f deck.dat "$name" >/dev/null 2>"$w/err") || status=$?
  expect_status "deck as report \"$name\"" 2 "$status"
  grep -q 'is the input deck itself' "$w/err" || fail "deck as report \"$name\": no refusal: $(cat "$w/err")"
  cmp -s "$deck" "$w/deck.dat" || { fail "deck as report \"$name\": the deck changed"; cp "$deck" "$w/deck.dat"; }
  status=0
  (cd "$w" && printf 'deck.dat\n%s\nY\n' "$name" | wine_run >/dev/null 2>"$w/err") || status=$?
  expect_status "dialogue, deck as report \"$name\"" 1 "$status"
  grep -q 'is the input deck itself' "$w/err" || fail "dialogue, deck as report \"$name\": no refusal"
  cmp -s "$deck" "$w/deck.dat" || { fail "dialogue, deck as report \"$name\": the deck changed"; cp "$deck" "$w/deck.dat"; }
done

# Names with a drive letter and backslashes, and the report's default name
# beside such a deck.
cp "$deck" "$w/sub/beam.dat"
status=0
(cd "$w" && wine_run -q "$wdir\\deck.dat" "$wdir\\sub\\drive.out" && wine_run -q "$wdir\\sub\\beam.dat" &&
  wine_run -q "Z:$w/deck.dat" "Z:$w/sub/slashes.out") || status=$?
expect_status "drive letter names" 0 "$status"
for f in drive.out beam.out slashes.out; do
  cmp -s "$w/native.out" "$w/sub/$f" || fail "drive letter names: sub/$f is not the native report"
done

# A file name in a message as Windows writes it: single backslashes.
(cd "$w" && wine_run "$wdir\\deck.dat" "$wdir\\native.out" >/dev/null 2>"$w/err") || true
grep -qF "\"$wdir\\native.out\" already exists" "$w/err" ||
  fail "file names in messages: $(cat "$w/err")"

# A deck dropped onto vorbelt.exe: one argument, in a console of its own
# (cmd's start opens one): DECK.out and DECK.html beside it; when they exist,
# nothing is replaced without a "Y" typed in that console.
mkdir -p "$w/drop"
cp "$deck" "$w/drop/beam.dat"
cp "$exe" "$w/drop/vorbelt.exe"
(cd "$w/drop" && timeout 60 wine cmd /c start /wait vorbelt.exe beam.dat </dev/null >/dev/null 2>&1) || true
cmp -s "$w/native.out" "$w/drop/beam.out" || fail "dropped deck: beam.out is not the native report"
grep -q '<html' "$w/drop/beam.html" 2>/dev/null || fail "dropped deck: no beam.html"
echo old >"$w/drop/beam.out"
(cd "$w/drop" && timeout 60 wine cmd /c start /wait vorbelt.exe beam.dat </dev/null >/dev/null 2>&1) || true
[ "$(cat "$w/drop/beam.out")" = old ] || fail "dropped deck: beam.out replaced without an answer"

# The zip to hand on: the program, the examples, README.txt with CR LF line
# ends, the documents as HTML.
zip=$(ls "$(dirname "$exe")"/vorbelt-*-win64.zip 2>/dev/null | head -1)
if [ -n "$zip" ]; then
  mkdir -p "$w/zip"
  (cd "$w/zip" && cmake -E tar xf "$zip")
  top=$(ls "$w/zip")
  for f in vorbelt.exe README.txt README.html docs/cards.html docs/json.html docs/html.html \
           examples/p1_analysis_typeIV.dat; do
    [ -s "$w/zip/$top/$f" ] || fail "zip: no $f"
  done
  cmp -s "$exe" "$w/zip/$top/vorbelt.exe" || fail "zip: vorbelt.exe is not the one built"
  [ "$(grep -c $'\r$' "$w/zip/$top/README.txt")" = "$(wc -l <"$w/zip/$top/README.txt")" ] ||
    fail "zip: README.txt has lines without CR LF"
  grep -q 'href="docs/cards.html"' "$w/zip/$top/README.html" || fail "zip: README.html links no docs/cards.html"
else
  fail "zip: no vorbelt-VERSION-win64.zip beside $exe (make windows)"
fi

# The dialogue with piped replies: the prompts, each reply after its prompt,
# the same report; an existing report kept after N and replaced after Y.
dialogue() {  # dialogue REPLIES...: prints the console, then the status
  local status=0
  (cd "$w" && printf '%s\n' "$@" | wine_run 2>&1 | tr -d '\r') || status=$?
  echo "status $status"
}
expected=$' ENTER INPUT FILE NAME:deck.dat\n ENTER OUTPUT FILE NAME:talk.out\nstatus 0'
[ "$(dialogue deck.dat talk.out)" = "$expected" ] || fail "dialogue: console $(dialogue deck.dat talk.out)"
cmp -s "$w/native.out" "$w/talk.out" || fail "dialogue: not the native report"
echo old >"$w/talk.out"
console=$(dialogue deck.dat talk.out N)
[[ $console == *$'\n EXITING PROGRAM\nstatus 0' ]] || fail "dialogue: declining: $console"
[ "$(cat "$w/talk.out")" = old ] || fail "dialogue: the report was replaced after N"
console=$(dialogue deck.dat talk.out Y)
[[ $console == *$'(Y/N) \nstatus 0' ]] || fail "dialogue: replacing: $console"
cmp -s "$w/native.out" "$w/talk.out" || fail "dialogue: not the native report after Y"

# A deck with CR LF line ends reads as the same deck does natively; the
# report has LF line ends only, like every report.
sed 's/$/\r/' "$deck" >"$w/crlf.dat"
(cd "$w" && "$native" -f crlf.dat crlf.native 2>/dev/null && wine_run -f -q crlf.dat crlf.out) ||
  fail "CR LF deck: a run failed"
cmp -s "$w/crlf.native" "$w/crlf.out" || fail "CR LF deck: not the native report"
if grep -q $'\r' "$w/crlf.out" "$w/native.out"; then fail "a report holds a carriage return"; fi

# The deck from standard input and the report to standard output, byte for byte.
(cd "$w" && wine_run -q - - <deck.dat >piped.out) || fail "standard streams: the run failed"
cmp -s "$w/native.out" "$w/piped.out" || fail "standard streams: not the native report"

# Exit statuses: 2 for a usage error and a bad SOURCE_DATE_EPOCH, 1 for a
# stopped run, 3 when a problem was rejected.
status=0; (cd "$w" && wine_run --bogus >/dev/null 2>&1) || status=$?
expect_status "unknown option" 2 "$status"
status=0; (cd "$w" && SOURCE_DATE_EPOCH=soon wine_run -f deck.dat e.out >/dev/null 2>&1) || status=$?
expect_status "bad SOURCE_DATE_EPOCH" 2 "$status"
status=0; (cd "$w" && wine_run -f missing.dat e.out >/dev/null 2>&1) || status=$?
expect_status "missing deck" 1 "$status"
status=0; (cd "$w" && wine_run -q deck.dat native.out >/dev/null 2>&1) || status=$?
expect_status "existing report without --replace" 1 "$status"
status=0; (cd "$w" && wine_run -f -q "$root/tests/decks/pinned/rejected.dat" e.out >/dev/null 2>&1) || status=$?
expect_status "rejected problem" 3 "$status"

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
sort "$work/diffs"
differ=$(grep -c '^DIFF' "$work/diffs" || true)
failed=$(grep -c '^FAIL' "$work/diffs" || true)
echo "${#decks[@]} decks compared under Wine, $differ differ; $failed failed checks under Wine"
[ "$differ" -eq 0 ] && [ "$failed" -eq 0 ]

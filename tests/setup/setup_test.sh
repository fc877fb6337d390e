#!/usr/bin/env bash
# tools/setup.sh's choices, with a stand-in apt-get, sudo and id on PATH that
# only record how they were called: nothing is installed.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d "${TMPDIR:-/tmp}/vorbelt-setup.XXXXXX") || exit 1
[ -d "$tmp" ] || exit 1
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# fake BIN UID [with-sudo]: a folder of stand-ins that log to $tmp/log.
fake() {
  local bin=$1 uid=$2
  mkdir -p "$bin"
  printf '#!/bin/sh\necho %s\n' "$uid" > "$bin/id"
  printf '#!/bin/sh\necho "apt-get $*" >> %s/log\n' "$tmp" > "$bin/apt-get"
  if [ "${3:-}" = with-sudo ]; then
    printf '#!/bin/sh\necho "sudo $1" >> %s/log\nexec "$@"\n' "$tmp" > "$bin/sudo"
  fi
  chmod +x "$bin"/*
}

# Nothing missing: apt-get is never called (the build's packages are here,
# as make test installed them).
fake "$tmp/root" 0
: > "$tmp/log"
PATH="$tmp/root:$PATH" bash "$root/tools/setup.sh" build > "$tmp/out" 2>&1 || fail "nothing missing: status $?"
[ -s "$tmp/log" ] && fail "nothing missing: apt-get called: $(cat "$tmp/log")"

# As root: apt-get directly, with only the missing package.
: > "$tmp/log"
SETUP_ASSUME_MISSING="nlohmann-json3-dev" PATH="$tmp/root:$PATH" \
  bash "$root/tools/setup.sh" build > "$tmp/out" 2>&1 || fail "as root: status $?"
grep -q "^apt-get .*update" "$tmp/log" || fail "as root: no apt-get update: $(cat "$tmp/log")"
grep -q "^apt-get .*install -y -qq --no-install-recommends nlohmann-json3-dev$" "$tmp/log" ||
  fail "as root: install line: $(cat "$tmp/log")"
grep -q "^sudo" "$tmp/log" && fail "as root: sudo used"

# Not root, sudo present: through sudo.
fake "$tmp/user" 1000 with-sudo
: > "$tmp/log"
SETUP_ASSUME_MISSING="zlib1g-dev cmake" PATH="$tmp/user:$PATH" \
  bash "$root/tools/setup.sh" build > "$tmp/out" 2>&1 || fail "through sudo: status $?"
grep -q "^sudo env" "$tmp/log" || fail "through sudo: sudo not used: $(cat "$tmp/log")"
grep -q "^apt-get .*install .*cmake zlib1g-dev$" "$tmp/log" || fail "through sudo: install line: $(cat "$tmp/log")"

# Not root and no sudo: a clear message naming the packages, status 1. PATH
# holds only the stand-ins, so every command-line tool counts as missing.
mkdir -p "$tmp/bare"
printf '#!/bin/sh\necho 1000\n' > "$tmp/bare/id"
printf '#!/bin/sh\necho "apt-get $*" >> %s/log\n' "$tmp" > "$tmp/bare/apt-get"
chmod +x "$tmp/bare"/*
ln -s "$(command -v dirname)" "$tmp/bare/dirname"
: > "$tmp/log"
PATH="$tmp/bare" "$(command -v bash)" "$root/tools/setup.sh" build > "$tmp/out" 2>&1
status=$?
[ $status -eq 1 ] || fail "no sudo: status $status"
grep -q "not root and sudo is not installed" "$tmp/out" || fail "no sudo: message: $(cat "$tmp/out")"
grep -q "apt-get install -y --no-install-recommends cmake g++ make" "$tmp/out" ||
  fail "no sudo: the command to run: $(cat "$tmp/out")"
[ -s "$tmp/log" ] && fail "no sudo: apt-get called"

# apt-get failing (no network, no such package): status 1 and what to run.
printf '#!/bin/sh\nexit 100\n' > "$tmp/root/apt-get"
SETUP_ASSUME_MISSING="cmake" PATH="$tmp/root:$PATH" bash "$root/tools/setup.sh" build > "$tmp/out" 2>&1
status=$?
[ $status -eq 1 ] || fail "apt-get failing: status $status"
grep -q "apt-get could not install cmake" "$tmp/out" || fail "apt-get failing: message: $(cat "$tmp/out")"

# A wrong mode is a usage error.
bash "$root/tools/setup.sh" everything > "$tmp/out" 2>&1
[ $? -eq 2 ] || fail "bad mode: status not 2"

[ $failures -eq 0 ] && echo "setup script: every case passed"
exit $((failures > 0))

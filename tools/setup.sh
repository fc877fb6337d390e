#!/usr/bin/env bash
# tools/setup.sh build|test
# Installs what is missing on a Debian machine: `build` what `make demo`
# needs to build the program, `test` everything `make test` needs (the
# tests, the Windows build under Wine, the page in Chromium and as
# WebAssembly, and npm's packages of tests/browser from its lock file).
# Debian's packages come through apt-get: as root directly, otherwise
# through sudo; when neither works it says which packages to install and
# stops with status 1. Nothing is installed when nothing is missing.
# SETUP_ASSUME_MISSING="pkg ..." treats those packages as missing (for
# trying the script's logic with a stand-in apt-get on PATH).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
mode=${1:-}
case "$mode" in
  build | test) ;;
  *) echo "usage: $0 build|test" >&2; exit 2 ;;
esac

have_cmd() { command -v "$1" >/dev/null 2>&1; }
have_file() { [ -e "$1" ]; }
have_py() { python3 -c "import $1" >/dev/null 2>&1; }

# One row per Debian package: the package and how to tell it is there.
build_rows=(
  "cmake|have_cmd cmake"
  "g++|have_cmd g++"
  "make|have_cmd make"
  "zlib1g-dev|have_file /usr/include/zlib.h"
  "nlohmann-json3-dev|have_file /usr/include/nlohmann/json.hpp"
  "libxlsxwriter-dev|have_file /usr/include/xlsxwriter.h"
)
test_rows=(
  "libgtest-dev|have_file /usr/include/gtest/gtest.h"
  "python3-jsonschema|have_py jsonschema"
  "python3-openpyxl|have_py openpyxl"
  # The Windows build (make windows) and its check under Wine.
  "g++-mingw-w64-x86-64-posix|have_cmd x86_64-w64-mingw32-g++-posix"
  "libz-mingw-w64-dev|have_file /usr/x86_64-w64-mingw32/lib/libz.a"
  "wine|have_cmd wine"
  "wine64|have_file /usr/lib/wine/wine64"
  # The Windows zip's documents as HTML.
  "cmark|have_cmd cmark"
  # The HTML page in headless Chromium, and the page's engine as WebAssembly.
  "chromium|have_cmd chromium"
  "emscripten|have_cmd emcc"
  # The printed page's text, read back from Chromium's PDF (pdftotext).
  "poppler-utils|have_cmd pdftotext"
  # node and npm often come from elsewhere (nodesource, nvm): Debian's
  # packages would conflict with them, so they are only asked for when absent.
  "nodejs|have_cmd node"
  "npm|have_cmd npm"
)
rows=("${build_rows[@]}")
[ "$mode" = test ] && rows+=("${test_rows[@]}")

assumed_missing=" ${SETUP_ASSUME_MISSING:-} "
missing=()
for row in "${rows[@]}"; do
  pkg=${row%%|*}
  check=${row#*|}
  if [[ "$assumed_missing" == *" $pkg "* ]] || ! $check; then missing+=("$pkg"); fi
done

if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    as_root=()
  elif have_cmd sudo; then
    as_root=(sudo)
    echo "setup: installing ${missing[*]} through sudo (it may ask for your password)"
  else
    echo "setup: these Debian packages are missing: ${missing[*]}" >&2
    echo "setup: you are not root and sudo is not installed; as root, run" >&2
    echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  echo "setup: installing from Debian's packages: ${missing[*]}"
  # Waits for a dpkg lock held by another apt run instead of failing at once.
  apt=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300)
  if ! "${apt[@]}" update -qq || ! "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"; then
    echo "setup: apt-get could not install ${missing[*]}; as root, run" >&2
    echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
fi

# npm's packages of the browser tests, exactly as the lock file pins them;
# npm ci again only when the lock file changed since the last install.
if [ "$mode" = test ]; then
  browser=$root/tests/browser
  if [ ! -f "$browser/node_modules/.package-lock.json" ] ||
     [ "$browser/package-lock.json" -nt "$browser/node_modules/.package-lock.json" ]; then
    echo "setup: installing npm's packages of tests/browser (npm ci)"
    if ! (cd "$browser" && npm ci --no-audit --no-fund >/dev/null); then
      echo "setup: npm ci could not install the packages of tests/browser (npm's" >&2
      echo "  registry must be reachable, with certificates this machine trusts);" >&2
      echo "  once it is, run: cd tests/browser && npm ci" >&2
      exit 1
    fi
  fi
fi

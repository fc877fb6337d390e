#!/usr/bin/env bash
# Puts the page together: web/assemble.sh WASM_BUILD_DIR OUT_DIR
# Static files only: the page, its scripts and style sheet, the chart
# renderer, the engine (vorbelt.js, vorbelt.wasm) and the example decks.
set -euo pipefail
cd "$(dirname "$0")/.."
wasm=$1 out=$2
mkdir -p "$out/examples"
cp web/page/index.html web/page/*.js web/page/*.css "$out/"
cp web/render/render.js "$out/render.js"
cp "$wasm/vorbelt.js" "$wasm/vorbelt.wasm" "$out/"
cp examples/*.dat "$out/examples/"
( cd "$out/examples" && ls *.dat ) > "$out/examples/index.txt"

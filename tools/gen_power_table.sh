#!/usr/bin/env bash
# Regenerates src/io/power_table.inc from glibc's powf (Linux only): builds
# the generator in build/tools and writes the table of arguments where glibc
# differs from the correctly rounded power.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/tools -DCMAKE_BUILD_TYPE=Release -DVORBELT_TESTS=ON >/dev/null
cmake --build build/tools -j4 --target gen_power_table
build/tools/gen_power_table > src/io/power_table.inc.new
mv src/io/power_table.inc.new src/io/power_table.inc
echo "wrote src/io/power_table.inc"

#!/usr/bin/env bash
# tools/quiet_ctest.sh BUILD_DIR [CTEST_ARGS...]
# ctest for make test: every test that fails, with its output, and the
# totals; the lines of passing tests are left out. Each skipped test is
# named with the reason it gives (GTEST_SKIP() << reason).
set -uo pipefail
cd "$1" || exit 1
shift
ctest --output-on-failure "$@" 2>&1 |
  sed -E '/^ +Start +[0-9]+: /d; /Test +#[0-9]+: .* Passed +[0-9.]+ sec$/d; /^$/d; /^Total Test time/d'
status=${PIPESTATUS[0]}
awk '/^[0-9]+\/[0-9]+ Test: / { name = $3 }
     grab { print "  skipped " name ": " $0; grab = 0 }
     /: Skipped$/ { grab = 1 }' Testing/Temporary/LastTest.log
exit "$status"

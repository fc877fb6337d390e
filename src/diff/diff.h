// vorbelt diff A B: compares two runs, each a deck (run here) or a JSON
// document written by --json, problem by problem (docs/diff.md).
#pragma once

// Status 0 nothing differs, 1 something does, 2 a usage error or a run
// that cannot be read to its end.
int diff_main(int argc, char** argv);

/*
 * Hands the command line to vorbelt_main, registering the diff and sweep subcommands.
 */
#include "cli/cli.h"
#include "diff/diff.h"
#include "sweep/sweep.h"

int main(int argc, char** argv) {
  return vorbelt_main(argc, argv, {{"diff", diff_main}, {"sweep", sweep_main}});
}

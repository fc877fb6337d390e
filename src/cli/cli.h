// The program's entry: the command line `vorbelt [options] DECK [REPORT]`,
// the commands, and the dialogue when no argument is given.
#pragma once

int vorbelt_main(int argc, char** argv);

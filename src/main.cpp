#include "cli/cli.h"

int main(int argc, char** argv) { return vorbelt_main(argc, argv); }

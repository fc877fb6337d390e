#include "driver/run.h"

int vorbelt_main() { return 0; }

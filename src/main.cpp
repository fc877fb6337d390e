#include "driver/run.h"

int main() { return vorbelt_main(); }

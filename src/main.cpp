#include <cstring>

#include "check/check.h"
#include "driver/run.h"
#include "explain/explain.h"

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "explain") == 0) return explain_main(argc - 1, argv + 1);
  if (argc > 1 && std::strcmp(argv[1], "check") == 0) return check_main(argc - 1, argv + 1);
  return vorbelt_main();
}

// libFuzzer target: a whole run of the program on one deck held in memory.
// A stopped run (RunStop) is an ordinary outcome; anything else the
// sanitizers or a timeout report is a fault.
#include <cstddef>
#include <cstdint>
#include <string>

#include "deck/sdata.h"
#include "driver/run.h"
#include "io/card.h"
#include "io/report.h"
#include "io/run_stop.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  DeckReader cards(text, "fuzz.dat");
  Report report;
  RunStamp stamp;
  for (int k = 1; k <= 9; ++k) stamp.RUNDATE(k) = "14-DEC-26"[k - 1];
  for (int k = 1; k <= 8; ++k) stamp.RUNTIME(k) = "12:00:00"[k - 1];
  try {
    run_deck(cards, report, stamp);
  } catch (const RunStop&) {
  }
  report.close();
  return 0;
}

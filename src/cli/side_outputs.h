// The files written beside the report in the same run (--json, --csv,
// --html): each follows the report's rules (checked before anything is
// opened, written beside a temporary name and renamed into place, "-" for
// standard output) and gets every finished problem through its writer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cli/job.h"
#include "cli/options.h"
#include "driver/outputs.h"
#include "platform/platform.h"

class SideOutputs {
 public:
  SideOutputs();
  ~SideOutputs();
  SideOutputs(const SideOutputs&) = delete;
  SideOutputs& operator=(const SideOutputs&) = delete;

  // Whether every output asked for may be written; otherwise false with the
  // message to print.
  static bool may_be_written(const Options& options, const DeckInput& deck, std::string& message);

  // Opens each file asked for and makes its writer; false after printing why not.
  bool open(const Options& options);
  // The writers, to be handed every finished problem.
  std::vector<ProblemOutput*> outputs() const;
  // After the run: puts each complete file in place. False (the reason
  // printed) when one could not be written.
  bool finish();

 private:
  struct Side;
  std::vector<std::unique_ptr<Side>> sides_;
};

// Pieces of whole runs made in process: the input stages on one thread up to the case loop, a whole
// run on a given number of processors, and run files with the lines that change from run to run (times, date, thread counts) masked.
#pragma once

#include <cstdint>
#include <memory>
#include <regex>
#include <string>

#include "common/model.h"
#include "input/stages.h"
#include "run/runmain.h"

namespace pilecap::testing {

// Names.dat, the input, the unit conversion and the echo, on one thread: the model ready for the case
// loop. `status` is left as the stages set it.
inline void run_input_stages(Model& m, std::int32_t& status) {
  RDNAMES(m, status);
  RDINPUT(m, status);
  m.runControl.ThreadsAvailable = 1;
  m.runControl.ThreadsUsedPhase = m.runControl.ThreadsUsedRun = 1;
  CNVUNIT(m, status);
  ECHOINP(m, status);
}

// A whole run in process, on a machine of `processors` processors: its status and the threads it used.
struct InProcessRun {
  std::int32_t status = 0;
  std::int32_t threads = 0;
};
inline InProcessRun run_in_process(std::int32_t processors) {
  auto model = std::make_unique<Model>();
  model->runControl.ProcessorsForTest = processors;
  InProcessRun r;
  RUNMAIN(*model, r.status);
  r.threads = model->runControl.ThreadsUsedRun;
  return r;
}

// Execution-time, processor-count and date lines, the progress texts' thread counts and the echoed
// requested thread counts masked.
inline std::string masked_run_text(const std::string& text) {
  static const std::regex lines(
      "(     Execution Time    :|     Number Processors :|     Serial processing :|     Paral. processing :|"
      "     Print. processing :|               Date:  )[^\n]*");
  static const std::regex procs("\\( ?[0-9*]+/ ?[0-9*]+ proc\\.\\)");
  static const std::regex threads("THREADS[^\n]*");
  return std::regex_replace(std::regex_replace(std::regex_replace(text, lines, "$1<MASKED>"), procs, "(<P> proc.)"),
                            threads, "THREADS");
}

}  // namespace pilecap::testing

// Pieces of whole runs made in process: the input stages on one thread up to the case loop, a whole
// run with stand-ins in its case loop, a whole run on a given number of processors, and run files with the lines that change from run to run (times, date, thread counts) masked.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <regex>
#include <string>

#include "cases/caseloop.h"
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

// A whole run in process on one thread with `c`'s stand-ins in the case loop: the input stages,
// then, when they pass, the case loop, `afterLoop` on the model it left, and the end report; every
// channel closed at the end. Returns the run's status.
inline std::int32_t run_with_context(CapContext& c, const std::function<void(Model&)>& afterLoop = {}) {
  auto model = std::make_unique<Model>();
  Model& m = *model;
  std::int32_t status = 0;
  run_input_stages(m, status);
  if (status == 0) {
    std::int32_t py = 0;
    CASELOOP(m, py, status, c);
    if (afterLoop) afterLoop(m);
    ENDREP(m, status);
  }
  m.channels.close_all();
  return status;
}

// A whole run in process, on a machine of `processors` processors: its status and the threads it used.
// `prepare` (optional) sees the model before the run starts.
struct InProcessRun {
  std::int32_t status = 0;
  std::int32_t threads = 0;
};
inline InProcessRun run_in_process(std::int32_t processors, const std::function<void(Model&)>& prepare = {}) {
  auto model = std::make_unique<Model>();
  model->runControl.ProcessorsForTest = processors;
  if (prepare) prepare(*model);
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

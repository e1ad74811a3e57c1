// The run a cap-solution test works in: a fresh model of n piles (or rows) with the
// cap controls of the tests (tolerance 1e-9, full steps down to 0.1, 50 iterations) and
// the run files in a temporary directory: channels 10, 16, 18, 19, 14, 26 and 30 open,
// the warning scratch file (25) named for the solution to open, and the progress, stop
// request and pile scratch files named.
#pragma once

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "common/model.h"
#include "common/run_files.h"
#include "support/input_run.h"

namespace pilecap::testing {

struct CapRun {
  std::unique_ptr<Model> m = std::make_unique<Model>();
  TempDir dir;

  CapRun(std::int32_t analysisType, std::int32_t n) {
    Model& mm = *m;
    mm.UnitSystem = 1;
    mm.runStatus.AnalysisType = analysisType;
    mm.runConstants.TolDeflection = 1e-14;
    mm.pileTables.PileCount = n;
    mm.pileTables.size_piles(n);
    mm.input.groupReductionFactors.reset(n + 1);
    mm.solutionControl.Tolerance = 1e-9;
    mm.solutionControl.StepFactor = 1.0;
    mm.solutionControl.MinStepFactor = 0.1;
    mm.solutionControl.MaxIterations = 50;
    const char* names[] = {"t.log", "t.out", "t.sum", "t.stat", "t.detl", "t.s25", "t.itr", "t.s30"};
    const int channels[] = {10, 16, 18, 19, 14, 25, 26, 30};
    for (int k = 0; k < 8; ++k) {
      mm.files.Record[static_cast<std::size_t>(record_of_channel(channels[k]))] = dir.path(names[k]);
      if (channels[k] != 25) mm.channels[channels[k]].open_write(dir.path(names[k]));
    }
    mm.files.Record[13] = dir.path("t.prog");
    mm.files.Record[18] = dir.path("t.stop");
    mm.files.Record[17] = dir.path("t.s13");  // the pile scratch file of the results writer
    mm.pileAnalysis.size_results(n + 1, 10);
  }

  // A run file as written so far.
  std::string file(const char* name) {
    for (int ch : {10, 16, 18, 19, 14, 26, 30}) m->channels[ch].flush();
    std::ifstream in(dir.path(name));
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

}  // namespace pilecap::testing

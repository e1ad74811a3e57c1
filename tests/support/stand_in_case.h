// A case loop on a stand-in cap solution: a model without piles and one load case, its
// run files in a temporary directory, the loop run with the test's solver and file
// access, and the files read back while the loop's channels are as it left them.
#pragma once

#include <array>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "cases/caseloop.h"
#include "common/model.h"
#include "common/run_files.h"
#include "common/unit_labels.h"
#include "support/input_builder.h"
#include "support/input_run.h"

namespace pilecap::testing {

// One load case of estimation kind `kind` under the concentrated load (Fx, Fy, Fz, Mx,
// My, Mz), with step and iteration controls that pass the case checks.
inline LoadCase stand_in_case(std::int32_t kind, const std::array<double, 6>& load) {
  LoadCase lc;
  lc.StepFactor = 1.0;
  lc.MinStepFactor = 0.1;
  lc.MaxIterations = 10;
  lc.LlpIterations = 10;
  lc.ScaleFactor = 1.0;
  lc.EstimationKind = kind;
  lc.Loads = {load_of(load)};
  lc.LoadCount = 1;
  return lc;
}

struct StandInRun {
  std::unique_ptr<Model> m = std::make_unique<Model>();
  TempDir dir;
  std::int32_t status = 0;

  // US units, analysis type `analysis` (3 spatial, 2 plane), no piles, the one case `lc`;
  // the files of `channels` named, and opened for writing but for those the case loop
  // opens itself (`loopOpens`).
  StandInRun(std::int32_t analysis, const LoadCase& lc, std::initializer_list<int> channels,
             std::initializer_list<int> loopOpens) {
    Model& mm = *m;
    mm.UnitSystem = 1;
    mm.runStatus.AnalysisType = analysis;
    SETUNITS(mm);
    mm.pileTables.size_piles(0);
    mm.pileAnalysis.size_results(1, 10);
    mm.input.loadCaseTables.Case = {lc};
    for (int ch : channels) {
      mm.files.Record[static_cast<std::size_t>(record_of_channel(ch))] = file_name(ch);
      bool opened = false;
      for (int o : loopOpens) opened = opened || o == ch;
      if (!opened) mm.channels[ch].open_write(file_name(ch));
    }
  }
  std::string file_name(int ch) const { return dir.path("f" + std::to_string(ch)); }

  // The case loop; the channels stay as it leaves them.
  void run(CapSolver& solver, RunFileAccess& files) {
    CapContext c;
    c.files = &files;
    c.solvers = &solver;
    std::int32_t py = 0;
    CASELOOP(*m, py, status, c);
  }

  // The lines of channel ch's file, what it holds written out first.
  std::vector<std::string> lines(int ch) {
    m->channels[ch].flush();
    std::ifstream in(file_name(ch));
    std::vector<std::string> out;
    for (std::string s; std::getline(in, s);) out.push_back(s);
    return out;
  }
  std::string text(int ch) {
    std::string t;
    for (const std::string& s : lines(ch)) t += s + "\n";
    return t;
  }
};

inline std::size_t count_of(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace pilecap::testing

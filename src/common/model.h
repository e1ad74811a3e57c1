// The data model of one run: every record the stages share. IVARNO(7) builds a
// fresh, value-initialised Model for each run and destroys it at the end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/input_sites.h"
#include "common/input_tables.h"
#include "common/lateral_soil.h"
#include "common/pile_tables.h"
#include "common/records.h"
#include "common/results.h"
#include "common/soil_tables.h"
#include "common/unit_labels.h"
#include "common/work_team.h"
#include "io/channel.h"

namespace pilecap {

// Why a run ended with one of our own codes (90-99): shown as detail lines under
// the code's fixed message in the end report.
struct RunError {
  std::int32_t code = 0;
  std::vector<std::string> detail;  // message lines, each with its own leading blanks
  // Where an input failure stands (0 / empty when not an input failure).
  std::string file;
  int section = 0;
  int line = 0;
  int item = 0;
  std::string what;  // the item or count concerned
};

struct Model {
  RunControl runControl;
  RunStatus runStatus;
  RunConstants runConstants;
  RunMarker runMarker;
  InputTitle inputTitle;
  GeneralOptions generalOptions;
  SolutionControl solutionControl;
  std::int32_t LlpIterLimit = 0;
  std::int32_t HeadTransform = 0;
  std::int32_t UnitSystem = 0;   // 1 US customary, 2 SI, 3 generic ("OPEN")

  UnitLabels unitLabels;
  ColumnHeads columnHeads;
  InputTables input;
  InputSites inputSites;  // line and item of every value read, for later checks
  PileTables pileTables;  // built by the echo from the input tables
  SoilTables soilTables;  // soil layers, profiles, user p-y curves, pile nodes
  PileAnalysisTables pileAnalysis;  // curves, moment-curvature sets, results of the pile analyses
  LateralSoil lateralSoil;  // per-pile records of the p-y frame, report and export words

  RunFileNames files;
  io::Channels channels;
  std::string workDir;       // the working directory at the start of the run, with trailing '/'
  RunError error;
  WorkTeam team;  // the threads of the run's parallel loops, started when first needed

  Model() = default;
  Model(const Model&) = delete;
  Model& operator=(const Model&) = delete;

  // Records the first failure of a run: code into the status word, message lines
  // kept for the end report. A status that is already non-zero is left as it is.
  void fail(std::int32_t& status, std::int32_t code, std::vector<std::string> detail);
};

// Copies the controls of a load case or combination into the run records that the
// solution and the writers read.
void set_item_controls(Model& m, const ItemControls& k);

}  // namespace pilecap

// The input stages of one run, in the order RUNMAIN calls them.
#pragma once

#include <cstdint>

#include "common/model.h"

namespace pilecap {

// Reads Names.dat, opens the run files, writes the first progress text, polls the stop file.
void RDNAMES(Model& m, std::int32_t& status);
// Reads the input data file (writes the report headers first).
void RDINPUT(Model& m, std::int32_t& status);
// Converts the input to internal units.
void CNVUNIT(Model& m, std::int32_t& status);
// Input echo and data-model set-up.
void ECHOINP(Model& m, std::int32_t& status);

}  // namespace pilecap

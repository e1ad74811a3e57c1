// The run driver on top of the stages: the whole run and its end report.
#pragma once

#include <cstdint>

#include "common/model.h"

namespace pilecap {

// One whole run: Names.dat, input, conversion, echo, the case loop, the end report.
void RUNMAIN(Model& m, std::int32_t& status);
// End report: status message, execution times, case summary, closing of the run files.
void ENDREP(Model& m, std::int32_t& status);

}  // namespace pilecap

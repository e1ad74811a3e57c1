// The last stage of a spatial cap solution: warnings, status line, cap tables, cap
// envelopes and the printing pass of a solved case (the case loop writes its pile tables).
#pragma once

#include <array>
#include <cstdint>

#include "capsol/capsolv.h"

namespace pilecap {

// Reports the solution `sol` left by the load steps; `load` is scaled to the last
// converged fraction of `entry`. A warning scratch file that cannot be read back
// ends the run with 95.
void capsolv_outcome(Model& m, CapContext& c, const CaseLabel& label, std::int32_t& status,
                     std::array<double, 6>& load, const std::array<double, 6>& entry, CapSolution& sol);

}  // namespace pilecap

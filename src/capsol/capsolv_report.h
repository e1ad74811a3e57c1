// The last stage of a spatial cap solution: warnings, status line, cap tables, cap
// envelopes and the printing pass of a solved case (the case loop writes its pile tables).
#pragma once

#include <array>
#include <cstdint>

#include "capsol/capsolv.h"

namespace pilecap {

// Reports the solution `sol` left by the load steps; `load` is scaled to the last
// converged fraction of `entry`. A warning scratch file that cannot be read back
// ends the run with 95. Without `printingPass` the piles hold their results at the solution already
// (a flexible cap's final pass) and are not evaluated again.
void capsolv_outcome(Model& m, CapContext& c, const CaseLabel& label, std::int32_t& status,
                     std::array<double, 6>& load, const std::array<double, 6>& entry, CapSolution& sol,
                     bool printingPass = true);

// Pieces the plane solution shares.
// Copies `lines` lines of the warning scratch file to the results file and the runtime
// log, never past its end; a file that cannot be read back ends the run with 95.
void copy_warnings(Model& m, std::int32_t& status, std::int32_t lines);
// The multipliers of closely spaced piles in force (the plane's headings when `plane`).
void reduction_table(Model& m, bool plane);
// The cap's load and displacement (n values each) on the detail file.
void detail_table(Model& m, const double* load, const double* D, int n);
// The load, the load fraction and the soil movements at the last converged fraction R.
void scale_to_converged(Model& m, double R, const double* entry, double* load, int n);
// "ANALYSIS COMPLETED", or the partial-solution status line and, with `warning`, its
// warning on the results and summary files.
void completion_line(Model& m, double R, bool warning = true);
// The status line of a solution without results (piles, singular tangent, first step);
// true when one was written.
bool failure_status_line(Model& m, const CapSolution& sol);

}  // namespace pilecap

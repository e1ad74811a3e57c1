// A cap solution at a stiffness-estimation point: the target test, the cap tangent
// and every pile's secant stiffnesses on the equivalent-stiffness file.
#pragma once

#include <cstdint>

#include "capsol/capsolv.h"

namespace pilecap {

// A failed solution (piles, singular tangent, first step, pile warnings) ends a
// running stiffness point: its state becomes -1.
void fail_stiffness_point(Model& m);

// The estimation part of a solution's outcome, after its status lines: the applied
// load at the converged fraction of `entry` and the displacement into `sol`, the
// target test, and at a point that reaches its matrix the matrix lines, the
// equivalent-stiffness pass and the pile records. True when the solution ends here
// (a target miss or the matrix written); false for the reports of a solved case.
// `n` is 6 (spatial) or 3 (plane).
bool stiffness_point_outcome(Model& m, CapContext& c, std::int32_t& status, int n, const double* entry,
                             CapSolution& sol);

// Every pile's secant stiffnesses of the equivalent-stiffness pass on channel 23,
// spatial and plane.
void EQSTWR(Model& m);
void EQSTWR2D(Model& m);

}  // namespace pilecap

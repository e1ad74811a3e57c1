// The points of a flexibility-estimation case (estimation kind 1 to 10): one point per
// cap degree of freedom, solved at each load level with only that DOF loaded, the
// stiffness table of every level from their flexibility columns, then the case under
// its total load.
#pragma once

#include <cstdint>

#include "cases/stiffness_points.h"

namespace pilecap {

// Runs the points of flexibility case c of nc cases; `calls` are the case loop's load
// (for the total-load point) and solver call. The DOF points apply the case's
// concentrated load alone. The flexibility scratch file is started afresh for the case
// and closed at its end. False when the case loop must end (status not 0; channels 12
// and 24 closed).
// What the case loop closes when a stop request or a failure ends it: the point results
// file while its open flag is set (the flag cleared), and the stiffness-matrix file.
void close_point_files(Model& m, std::int32_t& status);

bool run_flexibility_case(Model& m, std::int32_t c, std::int32_t nc, std::int32_t& status,
                          const StiffnessCaseCalls& calls);

}  // namespace pilecap

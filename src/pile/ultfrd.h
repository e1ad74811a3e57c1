// Default ultimate unit side friction and tip resistance at one depth of the soil
// profile, for a driven pile and for a drilled shaft, where the soil input leaves them
// at zero. The flags say whether defaults were computed (1) or the input gives a value
// (0). A soil lookup that fails sets the status word and ULTFRD returns with what it
// has set so far.
#pragma once

#include <cstdint>

#include "soil/warning_sink.h"

namespace pilecap {

struct Model;

// Driven and drilled side friction and tip resistance (force per area) at `depth` for the criterion; status
// 22-27 from a failed soil lookup.
void ULTFRD(const Model& m, std::int32_t criterion, double depth, std::int32_t& sideFlag, double& sideDriven,
            double& sideDrilled, std::int32_t& tipFlag, double& tipDriven, double& tipDrilled,
            std::int32_t& status, WarningSink& sink);

// The side-friction defaults alone, from the lookups GAMAVG, SOILPHI and SOILSTR at
// `depth` (in this order): the driven-pile rules with the stress depth zDriven, the
// drilled-shaft rules with zDrilled; a criterion without a rule keeps f0. Returns false
// when a lookup failed (status set).
bool side_friction_defaults(const Model& m, std::int32_t criterion, double depth, double zDriven, double zDrilled,
                            double f0, double& driven, double& drilled, std::int32_t& status, WarningSink& sink);

// The bearing factor Nq of a cohesionless tip, piecewise linear in the friction angle
// (degrees).
double bearing_factor(double phiDeg);

}  // namespace pilecap

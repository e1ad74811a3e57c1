// The points of a stiffness-estimation case (estimation kind 11 or more): one point per
// load level, each solved once or iterated on the load factor until the controlled
// displacement meets its target, then the equivalent stiffness at the cap origin; the
// case ends with a point under its total load.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "capsol/cap_context.h"
#include "capsol/capsolv.h"
#include "common/model.h"

namespace pilecap {

// The factor of the next loop of a target-deflection point from the history of
// StiffnessEstimationState (kept in ascending order of the factor; the newest pair is
// inserted into that order first). Interpolates on the deflections taken with the
// sign of the target, so a negative target behaves as a positive one. False (the
// factor left as it was) when the two chosen deflections are equal or the factor is
// not finite: the target cannot be reached by interpolation.
bool FACTINTP(Model& m);

// The row checks of an analysed case of estimation kind 11 or more (96): iterations
// of a target-deflection basis, the controlled DOF and its target. `item` names the
// case ("LOAD CASE c").
bool check_stiffness_row(Model& m, std::int32_t& status, const LoadCase& lc, const std::string& item);

// Copies the case's estimation row into EstimationPoints (the values beyond the row
// cleared) and sets the point count.
void set_estimation_points(Model& m, const LoadCase& lc);

// What the point loop asks of the case loop: the case's load at the origin, rebuilt as
// at the start of every point, and one solver call (channel 23 holds the case number
// while the solution runs, the pile tables of a reported solution follow; false when
// the loop must end: status not 0, channel 24 closed).
struct StiffnessCaseCalls {
  std::function<void(std::array<double, 6>& load)> load;
  std::function<bool(const CaseLabel& label, std::array<double, 6>& load, CapSolution& sol)> solve;
};

// The texts that open the point under the case's total load, after the estimation
// points: runtime log, results, summary and status lines, and with `trace` the
// iteration trace.
void total_load_texts(Model& m, bool trace);

// The progress label of the current estimation point of case c of nc: a point before
// the last names itself (" DOF:" or " POINT:", the point and its loop or level).
CaseLabel point_label(const Model& m, std::int32_t c, std::int32_t nc);

// Runs the points of stiffness case c (kind 11 or more) of nc cases. False when the
// case loop must end.
bool run_stiffness_case(Model& m, CapContext& context, std::int32_t c, std::int32_t nc, std::int32_t& status,
                        const StiffnessCaseCalls& calls);

}  // namespace pilecap

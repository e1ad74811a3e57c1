// The loop over load cases and combinations.
#pragma once

#include <cstdint>

#include "capsol/cap_context.h"
#include "capsol/capsolv.h"
#include "common/model.h"

namespace pilecap {

// Runs every load case in turn (progress, stop checks, cap solution, reports) and then the requested p-y
// curve report; status 4 on a stop request, 96/97 for controls or options it cannot run.
void CASELOOP(Model& m, std::int32_t& pyRequest, std::int32_t& status);
// The same with the caller's solution context (pile evaluation, progress and stop
// file access); tests put recorders there.
void CASELOOP(Model& m, std::int32_t& pyRequest, std::int32_t& status, CapContext& context);

// Refuses, before any case runs, what this version cannot analyse (97, the option
// named) and load-step controls that cannot work (96, the case and the field named).
// Skipped cases and combinations are not checked. `pointOfDefinition`: the cap
// solutions in use can solve a load case of type 1.
void check_case_options(Model& m, std::int32_t& status, bool pointOfDefinition = true);

// Writes the pile tables of a case whose solution `sol` was reported, from the results
// its printing pass stored, and ends that pass; the case (or the current combination)
// counts among the envelopes' members with results, or, when its results are for part
// of its load, among those left out of them. A failed write leaves 95 in `status`.
void report_case_piles(Model& m, const CapSolution& sol, std::int32_t& status);

// Sets the cap values, the head arrays and the node rows of both envelopes to 0 for
// every pile, and starts their lists of members afresh.
void ENVCLR(Model& m);

}  // namespace pilecap

// Tables C, D and E of the input echo with the set-up that rides on them: the case
// and combination controls copied into the run records, the default estimation
// levels, the per-pile arrays with the cap element, the section tables.
#pragma once

#include <cstdint>

#include "common/model.h"

namespace pilecap {

// Refuses what the tables cannot hold before any of them is printed: a distributed
// load whose axis is neither 0 nor 1, a pile length of 0 or less, a cross section used
// by a property set whose area or bending stiffness (both axes in a spatial run) is not
// positive (92), a pile whose property set has no sections (94). False once the status
// is set.
bool check_setup_input(Model& m, std::int32_t& status);

// The inertia a section takes: the given one, or for none given (below 1e-10) that of a
// round section, 0.0491 D^4 (about pi/64 D^4).
double inertia_or_default(double i, double d);

// Table C: load cases, combinations, distributed-load sets (channel 32).
void echo_load_cases(Model& m);
// Table D: the pile arrangement, and the per-pile arrays with the cap element.
void echo_pile_arrangement(Model& m);
// Table E: property sets, sections, cross sections, and the section tables.
void echo_pile_properties(Model& m);

// The three in order, after the checks; nothing is printed when a check fails.
void echo_tables_c_to_e(Model& m, std::int32_t& status);

}  // namespace pilecap

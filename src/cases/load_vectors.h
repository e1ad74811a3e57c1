// The load at the cap origin of a load combination, and what a load case of type 1
// prescribes at its point of definition.
#pragma once

#include <array>
#include <cstdint>

#include "capsol/capsolv.h"

namespace pilecap {

struct Model;

// Load of combination k (1-based) at the origin in the degree-of-freedom order: the sum
// over its (case, factor) pairs of factor times the case's equivalent load (LCEQLD:
// scale factor included, zero for a case of type 1). The cases' distributed loads are
// not part of it.
void LOADRES(const Model& m, std::int32_t k, std::array<double, 6>& load);

// Case c of type 1: per degree of freedom either the load (flag not 0, taken as 1) or
// the displacement (flag 0) is kept and the other set to 0; `load` becomes the kept
// loads moved from the point of definition to the origin. Loads, displacements and
// `load` are multiplied by the case's scale factor, the point and the flags are not.
// A plane run reads X, Y and RZ only: the moment in element 3 of the loads, the
// rotation in element 6 of the displacements, flags 1, 2 and 6. Every output is zeroed
// first; a case of another type leaves them all 0.
void DOFLOADS(const Model& m, std::int32_t c, std::array<double, 6>& load, PrescribedDofs& dofs);
// The spatial part of DOFLOADS (same outputs, zeroed by the caller).
void DOFLD3D(const Model& m, std::int32_t c, std::array<double, 6>& load, PrescribedDofs& dofs);

}  // namespace pilecap

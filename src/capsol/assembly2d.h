// The resisting force of the pile rows of a plane group at the cap origin: every row
// evaluated in a parallel loop into its own slot, the slots summed on the calling
// thread in row order (the same bits for any thread count).
#pragma once

#include <cstdint>

#include "capsol/cap_context.h"

namespace pilecap {

// F := sum over the rows before the first failing row of n_p T(p) f(p), f the head
// forces of one pile of row p at its head displacement T(p)^T d (vertical, horizontal,
// rotation about Z). d is copied at entry. A failing row's code becomes `status` (the
// first in row order; a status already set stays and F is then 0); a row whose forces
// are not finite fails as a row without closure (refuse_non_finite). Wall time goes to
// ParallelTime while SolutionPass is 0, else to PrintTime.
void FVEC2D(Model& m, CapContext& c, double* F, const double* d, std::int32_t& status);

}  // namespace pilecap

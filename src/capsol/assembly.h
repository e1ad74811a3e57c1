// The foundation's force vector and tangent at the cap origin: every pile evaluated
// in a parallel loop, each into its own slot, the slots summed on the calling thread
// in pile order (the same bits for any thread count).
#pragma once

#include <cstdint>
#include <span>

#include "capsol/cap_context.h"

namespace pilecap {

// F := sum over the piles before the first failing pile of Ht(p) f(p) at the head
// displacement H(p) D. A failing pile's code becomes `status` (the first in pile order;
// a status already set stays). Wall time goes to ParallelTime.
void FVEC(Model& m, CapContext& c, double* F, const double* D, std::int32_t& status);

// K := sum over every pile of Ht(p) Kp(p) H(p) (column by column); dn, it and f size
// the piles' central differences. Wall time goes to ParallelTime while SolutionPass
// is 0, else to PrintTime.
void STIFF(Model& m, CapContext& c, Matrix6& K, const double* D, const double* dn, std::int32_t it,
           std::int32_t f, std::int32_t& status);

}  // namespace pilecap

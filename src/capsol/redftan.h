// The foundation tangent with the reduction multipliers of closely spaced piles
// following the cap movement: the piles' own tangent holds the multipliers fixed, so
// late iterations of a case with direction-dependent multipliers use this one instead.
#pragma once

#include <array>
#include <cstdint>

#include "capsol/cap_context.h"

namespace pilecap {

// T (6x6, column by column) := dF/dD of FVEC by central differences, the multipliers
// re-oriented (orient_reduction_factors) at every perturbed displacement. Twelve force
// evaluations in the order +1 .. +6, -1 .. -6 with the caller's status word, untested
// between them; steps as the piles' own tangent takes them (dD the last correction, it
// the iteration number, f the point-of-definition flag). D is not changed; the
// multipliers are left as the last evaluation set them.
void REDFTAN(Model& m, CapContext& c, Matrix6& T, const std::array<double, 6>& D, const double* dD,
             const std::array<double, 6>& load, std::int32_t it, std::int32_t f, std::int32_t& status);

}  // namespace pilecap

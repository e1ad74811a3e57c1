// Reduction factors for closely spaced piles: for every pile entry a p-multiplier from
// the spacings of all individual piles to all others, their relative position (side
// by side, leading, trailing, skewed) and the sign of the lateral movement `dir`.
// GRPRF1 stores the direction-1 factors, GRPRF2 the direction-2 factors (the same
// axes: spacing along Y, offsets across it); both set the y-multipliers to 1 and the
// entries' horizontal coordinate to their head Y. No message, no status.
//
// The individual piles are listed on the first call of a run and reused afterwards,
// so a recomputation in every cap iteration allocates nothing.
#pragma once

#include <cstdint>

namespace pilecap {

struct Model;

// GRPRF1: p-multipliers of the first lateral direction.
void GRPRF1(Model& m, double dir);
// GRPRF2: p-multipliers of the second lateral direction.
void GRPRF2(Model& m, double dir);

// The pair factor of two piles at (dx, dt) diameters apart, for movement sign `dir`.
double group_pair_factor(double dx, double dt, double dir);

// The diameter a property set gives the reduction factors: the top diameter of its
// first section, or of its last section when the first one's is below 1e-5.
double group_set_diameter(const Model& m, std::int32_t set);

// Lists the individual piles (done by the first GRPRF call when not done before).
void prepare_group_piles(Model& m);

}  // namespace pilecap

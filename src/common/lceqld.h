// The concentrated loads of one load case reduced to one load at the cap origin.
#pragma once

#include <array>
#include <cstdint>

namespace pilecap {

struct Model;

// Equivalent load of case c (1-based) in the degree-of-freedom order: forces X, Y, Z,
// moments about X, Y, Z; each the sum over the case's loads of the force and of its
// moment about the origin, times the case's scale factor. A plane analysis fills
// only X, Y and the moment about Z; a case of prescribed displacements (type 1)
// gives zeros. The case must exist.
void LCEQLD(const Model& m, std::int32_t c, std::array<double, 6>& load);
// The same computation, used where only the signs of the result matter.
void LCEQLDE(const Model& m, std::int32_t c, std::array<double, 6>& load);

}  // namespace pilecap

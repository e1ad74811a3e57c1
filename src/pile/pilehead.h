// Head forces of one pile of the spatial analysis for a head displacement, and their
// tangent by central differences: the entry points through which the cap solutions
// see a pile. Each call reports into the caller's per-pile outcome and works in the
// caller's per-thread workspace; calls for different piles may run at once.
#pragma once

#include <cstdint>

#include "pile/piletrm.h"

namespace pilecap {

struct Model;
struct PileOutcome;
struct PileWorkspace;

// F := the six forces pile p gives back at its head, in cap axes, for head displacement
// u (cap axes): axial (curve), torsional (curve; 0 for a head pinned in either plane)
// and lateral (beam-column) responses. The call runs with its own status word: a
// failure leaves F = 0 and its code in out.status. A lateral analysis that does not
// close sets out.PileState and leaves only the axial and torsional parts in F.
void PILEHEAD(Model& m, std::int32_t p, double* F, const double* u, PileWorkspace& ws, PileOutcome& out) noexcept;

// Translation and rotation steps of the central differences: f the caller's flag (1
// keeps the base steps), it its iteration number, dn the last correction of the cap
// displacement (only the norms of its translations and rotations are used).
struct TangentSteps {
  double dt = 0.0, dr = 0.0;
};
// The translation and rotation steps of PILEKTAN's central differences (base steps with f = 1, scaled down in
// the first iterations and after small corrections).
TangentSteps pilektan_steps(std::int32_t unitSystem, std::int32_t f, std::int32_t it, const double* dn);

// K (6x6, column by column) := dF/du of PILEHEAD at u, central differences around u;
// thirteen evaluations in the order u, +1 .. +6, -1 .. -6. Not made symmetric.
void PILEKTAN(Model& m, std::int32_t p, Matrix6& K, const double* u, const double* dn, std::int32_t it,
              std::int32_t f, PileWorkspace& ws, PileOutcome& out) noexcept;

}  // namespace pilecap

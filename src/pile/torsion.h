// Torque at a pile head for the twist of the head about the pile axis, from the pile's
// torque-rotation curve. A zero twist is looked up like any other. Beyond either end the
// end torque (end-load option 1) or 0, with a three-line warning for channel 25 while
// the warning switch is 1, counted in the outcome.
#pragma once

#include <cstdint>

namespace pilecap {

struct Model;
struct PileOutcome;

// u: the six head displacements in pile axes; the fourth is the twist.
void PILETORS(const Model& m, std::int32_t p, double& T, const double* u, PileOutcome& out);

}  // namespace pilecap

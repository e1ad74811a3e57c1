// The passive resistance of the soil in front of an embedded cap: a force and a moment
// from a linear pressure over the embedded height of the cap, added to the piles'
// forces in every iteration, with its tangent by central differences.
#pragma once

#include <array>
#include <cstdint>

#include "capsol/cap_context.h"

namespace pilecap {

// The resultant of the pressure on the cap face for the mean ground depth `avg` below
// the pile heads (negative: the ground is above them), the reaction per length p0 at
// the cap base, the cap thickness t and the level zc of the cap base; M is about the
// origin. With the ground not above the heads F = M = 0 and the position is zc.
struct PassiveForce {
  double F = 0.0;
  double M = 0.0;
  double position = 0.0;  // level of the resultant
};
PassiveForce passive_force(double avg, double p0, double t, double zc);

// CapPassiveAvg and CapBaseReaction := the means over the piles of the ground depth
// and of the cap-pass reaction that the last force evaluation left.
void passive_means(Model& m);

// The spatial resistance P (6) of force F and moment M for the cap displacement d: split
// between Y and Z in proportion to |DY| and |DZ|, against the movement; 0 without
// lateral movement.
void passive_split(double F, double M, const double* d, double* P);

// P := the passive resistance at the cap displacement d: the lateral cap movement is set,
// the piles evaluated at d (their forces unused) with the caller's status word, then
// the means and the resultant.
void CAPPASV(Model& m, CapContext& c, double* P, const double* d, std::int32_t& status);

// KP := dP/dd by central differences of CAPPASV, each component + then -; steps as the
// piles' own tangent takes them.
void PASVTAN(Model& m, CapContext& c, Matrix6& KP, const double* d, const double* dd, std::int32_t it,
             std::int32_t f, std::int32_t& status);

// The plane resistance at a horizontal displacement dy after a force evaluation there:
// Fs and Ms are F and M with the sign of the movement (dy = 0 counts as positive).
struct PlanePassive {
  double Fs = 0.0;
  double Ms = 0.0;
  double position = 0.0;
};
PlanePassive plane_passive(Model& m, double dy);

}  // namespace pilecap

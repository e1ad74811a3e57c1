// Soil values at a depth x (the vertical coordinate of the soil layers, internal
// units, positive down), from the profiles the input echo builds.
//
// Three point rules share one search:
// - mean rule: the first point at or below x; at a doubled point (a layer boundary)
//   the mean of the two values, or the one that is not tiny;
// - lower-value rule: the same search, the lower layer's value at a doubled point
//   (the upper one's when the lower is tiny);
// - strict search: the first point strictly below x, so a boundary gives the lower
//   layer's top value.
// Above the first point the point lookups extrapolate the first segment; GAMAVG,
// STRAVG and SOILKD give 0 there.
//
// Lookups with a status word store their code there on failure (only when the word is
// still 0: the first failure stands) and write their warning block through `sink`,
// first for channel 16, then for channel 10; a failure returns 0. The status word is
// never cleared. Below the deepest point the lookups without a range check return the
// deepest value. Nothing here allocates; many threads may call them at once.
#pragma once

#include <cstdint>

#include "soil/warning_sink.h"

namespace pilecap {

struct Model;

// Mean effective unit weight (force/length^3) from the top of the first layer down to
// x; 22 beyond the unit-weight profile.
double GAMAVG(const Model& m, double x, std::int32_t& status, WarningSink& sink);
// Mean strength (force/length^2) from the top of the first layer down to x; 23, near
// the top only.
double STRAVG(const Model& m, double x, std::int32_t& status, WarningSink& sink);
// Strength at x (cohesion, rock strength or stress limit, force/length^2), lower-value
// rule; 23.
double SOILSTR(const Model& m, double x, std::int32_t& status, WarningSink& sink);
// Friction angle at x (radians) for the p-y criteria, mean rule; 24.
double SOILPHI(const Model& m, double x, std::int32_t& status, WarningSink& sink);
// Ultimate unit side friction at x (force/length^2), strict search; 25.
double SOILMLT(const Model& m, double x, std::int32_t& status, WarningSink& sink);
// Ultimate unit tip resistance at x (force/length^2), strict search; 26.
double SOILMLT2(const Model& m, double x, std::int32_t& status, WarningSink& sink);
// Friction angle at x (radians) for the axial and torsional curves, strict search; 27.
double SOILBPHI(const Model& m, double x, std::int32_t& status, WarningSink& sink);

// Subgrade modulus k at x (force/length^3), mean rule; no range check, no code.
double SOILK(const Model& m, double x);
// k at x with a default from the strength when k is nearly zero; its warning stores no
// code.
double SOILKD(const Model& m, double x, WarningSink& sink);
// Rock mass modulus Er at x (force/length^2); no range check, no code.
double SOILER(const Model& m, double x);
// e50 (or krm of weak rock) at x, dimensionless; no range check, no code.
double SOILE50(const Model& m, double x);
// RQD of weak rock at x (per cent); no range check, no code.
double SOILRQD(const Model& m, double x);
// J factor of the soft clays at x, dimensionless; no range check, no code.
double SOILJ(const Model& m, double x);

}  // namespace pilecap

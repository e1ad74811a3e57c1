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

double GAMAVG(const Model& m, double x, std::int32_t& status, WarningSink& sink);    // 22
double STRAVG(const Model& m, double x, std::int32_t& status, WarningSink& sink);    // 23 near the top
double SOILSTR(const Model& m, double x, std::int32_t& status, WarningSink& sink);   // 23
double SOILPHI(const Model& m, double x, std::int32_t& status, WarningSink& sink);   // 24
double SOILMLT(const Model& m, double x, std::int32_t& status, WarningSink& sink);   // 25
double SOILMLT2(const Model& m, double x, std::int32_t& status, WarningSink& sink);  // 26
double SOILBPHI(const Model& m, double x, std::int32_t& status, WarningSink& sink);  // 27

double SOILK(const Model& m, double x);
double SOILKD(const Model& m, double x, WarningSink& sink);  // the strength warning stores no code
double SOILER(const Model& m, double x);
double SOILE50(const Model& m, double x);
double SOILRQD(const Model& m, double x);
double SOILJ(const Model& m, double x);

}  // namespace pilecap

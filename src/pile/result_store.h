// Filing one pile's results: the head arrays and node tables of the current case and
// their running minimum and maximum. Each call writes only pile p's slots.
#pragma once

#include <array>
#include <cstdint>

#include "pile/workspace.h"

namespace pilecap {

struct Model;

// Stores the 25 node quantities of nodes 1 .. t-3 (t = n+4, the tip's row) from `rec`
// (quantity q at rec[q-1], node j at node_index(j)) into the current case and the
// envelopes. Nothing is done when t < 4.
void NODEENV(Model& m, std::int32_t p, std::int32_t t, const std::array<NodeArray, 25>& rec);

// Head results: stress, displacements and forces in cap axes (dg, Fg) and pile axes (d, Fl).
void HDSTOR(Model& m, std::int32_t p, double sigma, const double* dg, const double* d, const double* Fg,
            const double* Fl);

// (X, Y, Z) = the pile-axis vector (x along the axis, y, z along the lateral axes) in
// cap axes, from the pile's angles.
void PILROT(const Model& m, std::int32_t p, double x, double y, double z, double& X, double& Y, double& Z);

// a := min(a, x).
inline void RMIN(double& a, double x) {
  if (a > x) a = x;
}
// a := max(a, x).
inline void RMAX(double& a, double x) {
  if (x > a) a = x;
}

}  // namespace pilecap

// Filing one pile's results: the head arrays and node tables of the current case and
// their running minimum and maximum. Each call writes only pile p's slots; the running
// extremes stay as they are while `EnvelopeMembers::entering` is false (results for
// part of a case's load).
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

// Head results of pile row p of the plane analysis: displacements X, Y and rotation th1
// in cap axes, forces G1, G2 and moment G3 in cap axes, the head stress sigma, then the
// head displacements a, yh, th2 and forces Fa, V, Mh in the row's axes. Writes head
// arrays 1-7 and 14-20 of the current case and their envelopes.
void HDSTOR2D(Model& m, std::int32_t p, double X, double Y, double th1, double a, double yh, double th2, double G1,
              double G2, double G3, double Fa, double V, double Mh, double sigma);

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

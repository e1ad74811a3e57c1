// Values of one pile's nodes for the laterally loaded pile: secant bending stiffness
// from the moment-curvature sets, distributed lateral load, soil movement, and a few
// helpers. They write only the caller's arrays or pile p's slots, allocate nothing and
// may run for different piles on several threads at once.
//
// Layouts: EIMPHIY/EIMPHIZ work on node arrays of the beam-column model (node j at
// node_index(j)); the other routines take arrays with node j (1 .. n+1) at index j-1.
#pragma once

#include <cstdint>

namespace pilecap {

struct Model;

// Secant bending stiffness of plane 1 (plane 2) at the curvatures of deflection line y
// for nodes 1 .. n+1, from the set SECTIDX1 (SECTIDX2) names at each node; nodes of an
// elastic section keep their EI. Pax selects the axial-load level.
// EIMPHIY: plane 1 (deflection y1), curve set from SECTIDX1.
void EIMPHIY(const Model& m, std::int32_t p, double Pax, double* EI, const double* y);
// EIMPHIZ: plane 2 (deflection y2), curve set from SECTIDX2.
void EIMPHIZ(const Model& m, std::int32_t p, double Pax, double* EI, const double* y);

// Secant stiffness of one set at curvature phi and axial load Pax; `current` is
// returned for a level without points. Exposed for the tests.
double moment_curvature_ei(const Model& m, std::int32_t set, double Pax, double phi, double current);

// Distributed lateral load of every node in the first (second) lateral direction. A node
// meets the profile at its distance from the head, (j-1)h, the position the profile
// itself records.
// LDPROFY: the first lateral direction (force per unit length).
void LDPROFY(const Model& m, std::int32_t p, double* w);
// LDPROFZ: the second lateral direction (force per unit length).
void LDPROFZ(const Model& m, std::int32_t p, double* w);

// Soil movement of every node along the first (second) lateral axis, scaled by the load
// fraction. Movement depths are taken relative to the head like the pile's movement
// profile; the ground test stays absolute.
// NODEPRF1: movement along the first lateral axis (length).
void NODEPRF1(const Model& m, std::int32_t p, double* mv);
// NODEPRF2: movement along the second lateral axis (length).
void NODEPRF2(const Model& m, std::int32_t p, double* mv);

// Builds pile p's movement profile (depths relative to its head X, movements in its
// lateral axes) from the current movement values.
void SOILMOVE(Model& m, std::int32_t p);

// Clears a[0..n] (nodes 1 to n+1 of pile p).
void NODEZERO(const Model& m, std::int32_t p, double* a);

// sqrt(a^2 + b^2), each part taken as 0 below 1e-24 in magnitude.
double HYPOT0(double a, double b);

}  // namespace pilecap

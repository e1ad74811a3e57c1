// Section properties of a pile at a position along it, from the section table of its
// property set. x is measured along the pile axis from the origin of the pile head
// coordinate (callers pass a node's coordinate along the pile); d = x minus the head
// depth of pile p is the distance from the head.
//
// Three kinds of lookup:
// - linear (diameter, area, inertias, GJ, Mn, Vn, EI): interpolated within the first
//   section whose bottom is at or below d; above the first top the head value, below
//   the last bottom the last bottom value; a boundary belongs to the upper section.
// - per section (dimensions, shape): the value of that same section.
// - by section tops (Young's modulus, moment-curvature indices): the first section
//   whose successor starts below d, the last section ending at 1.2 x the pile length;
//   a boundary belongs to the lower section.
// A set without sections reads its (zero) section 1. The lookups store nothing and
// allocate nothing: they run inside the parallel loops over piles.
#pragma once

#include <cstdint>

#include "common/pile_tables.h"

namespace pilecap {

// Outer diameter (length), linear.
double SECTDIA(const PileTables& t, std::int32_t p, std::int32_t k, double x);
// Moment of inertia about the first bending axis (length^4), linear.
double SECTI1(const PileTables& t, std::int32_t p, std::int32_t k, double x);
// Moment of inertia about the second bending axis (length^4), linear.
double SECTI2(const PileTables& t, std::int32_t p, std::int32_t k, double x);
// Cross-sectional area (length^2), linear.
double SECTAREA(const PileTables& t, std::int32_t p, std::int32_t k, double x);
// Torsional rigidity GJ (force length^2), linear.
double SECTGJ(const PileTables& t, std::int32_t p, std::int32_t k, double x);
// Nominal moment capacity Mn (force length), linear.
double SECTMN(const PileTables& t, std::int32_t p, std::int32_t k, double x);
// Nominal shear capacity Vn (force), linear.
double SECTVN(const PileTables& t, std::int32_t p, std::int32_t k, double x);
// Bending stiffness EI about the first axis (force length^2), linear.
double SECTEI1(const PileTables& t, std::int32_t p, std::int32_t k, double x);
// Bending stiffness EI about the second axis (force length^2), linear.
double SECTEI2(const PileTables& t, std::int32_t p, std::int32_t k, double x);
// SECTEI1 and SECTEI2 of the positions x[0 .. count-1] (increasing down the pile, as the
// nodes are) into EI1 and EI2: the single lookups' values, one section search for both.
void section_ei_along(const PileTables& t, std::int32_t p, std::int32_t k, const double* x, std::int32_t count,
                      double* EI1, double* EI2);
// Section dimension for bending about the first axis (length), per section.
double SECTDIM1(const PileTables& t, std::int32_t p, std::int32_t k, double x);
// Section dimension for bending about the second axis (length), per section.
double SECTDIM2(const PileTables& t, std::int32_t p, std::int32_t k, double x);
// Shape code (1 circular), per section.
std::int32_t SECTSHP(const PileTables& t, std::int32_t p, std::int32_t k, double x);
// Young's modulus at the section top (force/length^2), by section tops.
double SECTE(const PileTables& t, std::int32_t p, std::int32_t k, double x);
// Moment-curvature curve set of the first bending axis (0 elastic), by section tops.
std::int32_t SECTIDX1(const PileTables& t, std::int32_t p, std::int32_t k, double x);
// Moment-curvature curve set of the second bending axis (0 elastic), by section tops.
std::int32_t SECTIDX2(const PileTables& t, std::int32_t p, std::int32_t k, double x);

}  // namespace pilecap

// Transformations between the cap origin, the head of a pile and the pile's own axes.
#pragma once

#include <array>
#include <cstdint>

#include "common/pile_tables.h"

namespace pilecap {

// A 6x6 matrix stored column by column: element (i, j), 1-based, at (j-1)*6 + i - 1.
using Matrix6 = std::array<double, 36>;
inline constexpr std::size_t m6(int i, int j) { return static_cast<std::size_t>((j - 1) * 6 + (i - 1)); }

// For pile p (its head coordinates and the angles BETA = Angle2, ALPHA = Angle3,
// THETA = PileGeometry.Rotation, radians):
//   O   carries a displacement of the cap origin to the head point,
//   Ot  (its transpose) carries a force at the head point to the cap origin,
//   R   turns cap axes into pile axes (two equal 3x3 blocks; row 1 is the pile axis),
//   Rt  its transpose.
// Every element of the four matrices is written. The pile's slots of PileAngleTrig
// get cos/sin of ALPHA, cos/sin of BETA, then sin and cos of THETA. Safe to call for
// different piles from several threads at once.
void PILETRM(PileTables& t, std::int32_t p, Matrix6& Ot, Matrix6& O, Matrix6& Rt, Matrix6& R);

}  // namespace pilecap

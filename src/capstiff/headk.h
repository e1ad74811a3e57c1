// The linear head stiffness of one pile, rebuilt from the secant stiffnesses of a
// stiffness point: a chain of beam-column elements on nodal springs, condensed from
// the tip to the head, with the head connection applied.
#pragma once

#include <array>
#include <cstdint>

#include "common/model.h"
#include "soil/warning_sink.h"

namespace pilecap {

using Matrix12 = std::array<double, 144>;  // column by column, (i, j) at (j-1)*12 + i-1

// Element matrices (column by column): spatial (axial, y, z, twist, rotation y,
// rotation z at each end) and plane (axial, lateral, rotation at each end). With
// `axialSwitch` exactly 1 the axial force P (compression positive) adds its terms.
void BEAMK12(double EI1, double EI2, double EA, double GJ, double L, double P, std::int32_t axialSwitch,
             Matrix12& K);
void BEAMK6(double EI, double EA, double L, double P, std::int32_t axialSwitch, std::array<double, 36>& K);

// Eliminates DOFs 1..a-m of the a x a matrix K (column by column, modified) in order;
// R := the trailing m x m block (leading dimension m). An exactly zero pivot sets
// `zeroPivot` 1 and leaves R zero.
void CONDENSE(double* K, double* R, std::int32_t a, std::int32_t m, std::int32_t& zeroPivot);

// The stiffness at the head node of a chain of n elements of length h (pile axes,
// 6x6 by columns): node j (0-based j-1) has the rigidities EI1, EI2 and the spring S;
// each element takes the mean of its nodes; EA = GJ = 1.
void condense_chain(std::int32_t n, double h, const double* EI1, const double* EI2, const double* S, double P,
                    std::int32_t axialSwitch, std::array<double, 36>& C);

// a[0..n] := the nodal springs of pile p, nodes 1..n+1.
void NODECOL(const Model& m, std::int32_t p, double* a);

// The head matrix of pile p in its own axes, H 6x6 (spatial) or 3x3 (plane), column by
// column. Its trace lines (pile, springs) go to `trace` for channel 29 when given. A
// head released in a bending plane that has no bending stiffness (no springs, or a
// zero pivot at the head) keeps nothing in that plane and says so in the trace.
void HEADK(const Model& m, std::int32_t p, std::int32_t axialSwitch, std::array<double, 36>& H, WarningSink* trace);
void HEADK2D(const Model& m, std::int32_t p, std::int32_t axialSwitch, std::array<double, 9>& H,
             WarningSink* trace);

}  // namespace pilecap

// y_k = A x_k for a batch of six-component vectors (displacements or forces carried
// between the cap origin and the pile heads, and other six-by-six axis changes).
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace pilecap {

// A: 36 values stored column by column (row r, column c, both from 1, at r + 6(c-1)).
// x and y: n consecutive blocks of six values. y may be the same array as x: each
// vector's six inputs are read before its outputs are written. n <= 0 does nothing.
void MATVEC6(double* y, const double* A, const double* x, std::int32_t n);

// The same on bounded arrays: the batch is cut to the vectors that fit in both x and
// y, so a count larger than the arrays never reads or writes past them.
void MATVEC6(std::span<double> y, const std::array<double, 36>& A, std::span<const double> x,
             std::int32_t n);

}  // namespace pilecap

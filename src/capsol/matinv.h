// In-place inversion of a small dense matrix by Gauss-Jordan elimination with full pivoting.
#pragma once

#include <cstdint>

namespace pilecap {

inline constexpr std::int32_t kMatinvCapacity = 50;

// A is n x n, column by column with leading dimension m (element (i, j), 1-based, at
// A[(i - 1) + (j - 1) m]); it is overwritten by its inverse. flag := 0 on success, 1
// when the matrix is singular (an exactly zero pivot) or cannot be inverted at all
// (a pivot search that finds no candidate, as with NaN entries, or n above the
// capacity of 50); A must then not be used. n <= 0 returns at once with flag 0.
void MATINV(double* A, std::int32_t n, std::int32_t m, std::int32_t& flag);

}  // namespace pilecap

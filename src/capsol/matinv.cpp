#include "capsol/matinv.h"

#include <array>
#include <cmath>
#include <utility>

namespace pilecap {

void MATINV(double* A, std::int32_t n, std::int32_t m, std::int32_t& flag) {
  flag = 0;
  if (n <= 0) return;
  if (n > kMatinvCapacity || m < n) {
    flag = 1;
    return;
  }
  auto a = [A, m](std::int32_t i, std::int32_t j) -> double& {
    return A[static_cast<std::ptrdiff_t>(i - 1) + static_cast<std::ptrdiff_t>(j - 1) * m];
  };
  std::array<std::int32_t, kMatinvCapacity + 1> pivotCount{};
  std::array<std::int32_t, kMatinvCapacity + 1> pivotRow{};
  std::array<std::int32_t, kMatinvCapacity + 1> pivotCol{};

  for (std::int32_t i = 1; i <= n; ++i) {
    double big = 0.0;
    std::int32_t row = 0;
    std::int32_t col = 0;
    for (std::int32_t j = 1; j <= n; ++j) {
      if (pivotCount[static_cast<std::size_t>(j)] == 1) continue;
      for (std::int32_t k = 1; k <= n; ++k) {
        if (pivotCount[static_cast<std::size_t>(k)] != 0) continue;
        // Equality counts, so among equal magnitudes the last one met is taken.
        if (std::fabs(a(j, k)) >= big) {
          big = std::fabs(a(j, k));
          row = j;
          col = k;
        }
      }
    }
    // Only NaN candidates: no pivot at all, which is no better than a zero one.
    if (row == 0) {
      flag = 1;
      return;
    }
    ++pivotCount[static_cast<std::size_t>(col)];
    if (row != col) {
      for (std::int32_t k = 1; k <= n; ++k) std::swap(a(row, k), a(col, k));
    }
    pivotRow[static_cast<std::size_t>(i)] = row;
    pivotCol[static_cast<std::size_t>(i)] = col;
    // Only an exact zero is singular; a pivot that is not finite means the matrix
    // carried a NaN or an infinity, and its "inverse" would be no number either.
    if (a(col, col) == 0.0 || !std::isfinite(a(col, col))) {
      flag = 1;
      return;
    }
    const double p = 1.0 / a(col, col);
    a(col, col) = 1.0;
    for (std::int32_t k = 1; k <= n; ++k) a(col, k) *= p;
    for (std::int32_t r = 1; r <= n; ++r) {
      if (r == col) continue;
      const double t = a(r, col);
      a(r, col) = 0.0;
      for (std::int32_t k = 1; k <= n; ++k) a(r, k) -= a(col, k) * t;
    }
  }
  for (std::int32_t l = n; l >= 1; --l) {
    const std::int32_t r = pivotRow[static_cast<std::size_t>(l)];
    const std::int32_t c = pivotCol[static_cast<std::size_t>(l)];
    if (r != c) {
      for (std::int32_t k = 1; k <= n; ++k) std::swap(a(k, r), a(k, c));
    }
  }
}

}  // namespace pilecap

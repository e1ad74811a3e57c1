#include "common/matvec6.h"

#include <algorithm>

namespace pilecap {

// Deliberately no __restrict: y may alias x. The six inputs of a vector are copied
// before its outputs are stored, and every row is summed from the first column to
// the last, one product at a time (the build forbids contraction into fused
// multiply-adds), so results do not depend on the optimiser.
void MATVEC6(double* y, const double* A, const double* x, std::int32_t n) {
  if (n <= 0) return;
  double a[36];
  std::copy(A, A + 36, a);
  for (std::int32_t k = 0; k < n; ++k) {
    const double* xk = x + 6 * static_cast<std::ptrdiff_t>(k);
    double* yk = y + 6 * static_cast<std::ptrdiff_t>(k);
    const double x1 = xk[0], x2 = xk[1], x3 = xk[2], x4 = xk[3], x5 = xk[4], x6 = xk[5];
    for (int r = 0; r < 6; ++r) {
      double s = a[r] * x1;
      s = s + a[r + 6] * x2;
      s = s + a[r + 12] * x3;
      s = s + a[r + 18] * x4;
      s = s + a[r + 24] * x5;
      s = s + a[r + 30] * x6;
      yk[r] = s;
    }
  }
}

void MATVEC6(std::span<double> y, const std::array<double, 36>& A, std::span<const double> x,
             std::int32_t n) {
  if (n <= 0) return;
  const std::size_t fit = std::min(y.size(), x.size()) / 6;
  const std::int32_t count =
      static_cast<std::int32_t>(std::min<std::size_t>(fit, static_cast<std::size_t>(n)));
  MATVEC6(y.data(), A.data(), x.data(), count);
}

}  // namespace pilecap

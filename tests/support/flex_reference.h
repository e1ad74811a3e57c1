// The foundation of four fixed vertical linear piles at (Y, Z) = (+-5, +-5) ft
// (linear_piles: ka = kt = 1e6, Es = 1000 lb/in2, EI = 7.5e10, n = 100), at the cap
// origin in lb, in, rad, computed apart (python3: the group matrix assembled from the
// cap solution's finite-difference head values and rigid-body kinematics, inverses by
// Gaussian elimination): KF its stiffness, FF its flexibility (KF's inverse, nine digits).
#pragma once

#include <array>
#include <cmath>

namespace pilecap::testing {

using Matrix6x6 = std::array<double, 36>;  // column by column

inline double& entry(Matrix6x6& A, int i, int j) { return A[static_cast<std::size_t>((i - 1) + 6 * (j - 1))]; }
inline double entry(const Matrix6x6& A, int i, int j) { return A[static_cast<std::size_t>((i - 1) + 6 * (j - 1))]; }

inline Matrix6x6 group_flexibility() {
  Matrix6x6 F{};
  entry(F, 1, 1) = 2.5e-07;
  entry(F, 2, 2) = entry(F, 3, 3) = 2.16197827e-06;
  entry(F, 6, 2) = entry(F, 2, 6) = -3.93584269e-09;
  entry(F, 5, 3) = entry(F, 3, 5) = 3.93584269e-09;
  entry(F, 4, 4) = 2.64099217e-10;
  entry(F, 5, 5) = entry(F, 6, 6) = 5.99368383e-11;
  return F;
}

inline Matrix6x6 group_stiffness() {
  Matrix6x6 K{};
  entry(K, 1, 1) = 4000000;
  entry(K, 2, 2) = entry(K, 3, 3) = 525341.0780;
  entry(K, 2, 6) = entry(K, 6, 2) = 34497312.49;
  entry(K, 3, 5) = entry(K, 5, 3) = -34497312.49;
  entry(K, 4, 4) = 3786455762;
  entry(K, 5, 5) = entry(K, 6, 6) = 1.894954801e10;
  return K;
}

// The same foundation with the rotation Z free and its column the unit marker.
inline Matrix6x6 group_stiffness_z_free() {
  Matrix6x6 K{};
  entry(K, 1, 1) = 4000000;
  entry(K, 2, 2) = 462539.3389;
  entry(K, 3, 3) = 525341.078;
  entry(K, 3, 5) = entry(K, 5, 3) = -34497312.49;
  entry(K, 4, 4) = 3786455762;
  entry(K, 5, 5) = 1.894954801e10;
  entry(K, 6, 2) = 0.001820482076;
  entry(K, 6, 6) = 1;
  return K;
}

// The diagonal form: 1 / F_ii.
inline Matrix6x6 group_stiffness_diagonal() {
  Matrix6x6 K{};
  const double d[6] = {4000000, 462539.3389, 462539.3389, 3786455762, 1.668423007e10, 1.668423007e10};
  for (int i = 1; i <= 6; ++i) entry(K, i, i) = d[i - 1];
  return K;
}

// Entries within `rel` of the expected ones; an expected zero within `rel` of the
// geometric mean of its row's and column's diagonal terms.
inline void expect_matrix_near(const Matrix6x6& K, const Matrix6x6& E, int dof, double rel) {
  for (int i = 1; i <= dof; ++i) {
    for (int j = 1; j <= dof; ++j) {
      const double e = entry(E, i, j);
      const double tol = e != 0.0 ? rel * std::fabs(e) : rel * std::sqrt(std::fabs(entry(E, i, i) * entry(E, j, j)));
      EXPECT_NEAR(entry(K, i, j), e, tol) << i << "," << j;
    }
  }
}

}  // namespace pilecap::testing

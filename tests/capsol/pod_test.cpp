// The point-of-definition routines: the clipping of the first iteration, the augmented
// system and its right-hand side, and the transfer to the point, on hand-made values.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "capsol/matinv.h"
#include "capsol/pod.h"

namespace pilecap {
namespace {

using Vec6 = std::array<double, 6>;

TEST(PointOfDefinition, ClipsRowByRow) {
  struct Row {
    const char* name;
    double k11, k12, k22;
    double expected;  // K(1,2) and K(2,1) after clipping
  };
  const Row rows[] = {
      {"above half the diagonal", 4, -3, 10, -2},
      {"0.8 of the diagonal", -5, 4, 10, 2.5},
      {"within the bound", 4, 1.5, 10, 1.5},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    double K[4] = {r.k11, r.k12, r.k12, r.k22};
    clip_tangent(K, 2);
    EXPECT_EQ(K[2], r.expected);
    EXPECT_EQ(K[1], r.expected);
  }
  // A row sees what the rows before it left: K(1,3) = 9 is cut to 5 by row 1, K(2,3) = 5
  // to 3 by row 2, and row 3's bound 0.5 * 4 cuts both again.
  double K[9] = {10, 0, 9, 0, 6, 5, 9, 5, 4};
  clip_tangent(K, 3);
  for (int i : {2, 5, 6, 7}) EXPECT_EQ(K[i], 2.0) << i;
  EXPECT_EQ(K[1], 0.0);
  EXPECT_EQ(K[3], 0.0);
  // Every bound comes from the row's own diagonal, never clipped.
  EXPECT_EQ(K[0], 10.0);
  EXPECT_EQ(K[8], 4.0);
}

// Solves the augmented system of K (6x6) for R and returns the twelve components.
std::array<double, 12> augmented_solve(const double* K, const Vec6& R, const Vec6& D, const Vec6& prescribed,
                                       const double* P, const std::int32_t* flags) {
  Matrix12 A{};
  PODMAT(A, K, P, flags);
  std::int32_t singular = 0;
  MATINV(A.data(), 12, 12, singular);
  EXPECT_EQ(singular, 0);
  double b[12], c[12];
  const Vec6 F{};
  PODRHS(b, c, R.data(), F.data(), prescribed.data(), D.data(), P, flags);
  std::array<double, 12> x{};
  MATVEC12(x.data(), A, b);
  return x;
}

TEST(PointOfDefinition, AugmentedSystem) {
  // A diagonal tangent with couplings, and a point away from the origin.
  double K[36] = {};
  const double diag[6] = {4e6, 2e5, 2e5, 4e6, 2e8, 2e8};
  for (int i = 0; i < 6; ++i) K[i * 7] = diag[i];
  K[5 * 6 + 1] = K[1 * 6 + 5] = 1e6;
  const double P[3] = {10, 100, -50};
  const Vec6 R{1e5, 2e4, -3e4, 1e6, 2e6, -4e6};
  const Vec6 D{};

  // Every load prescribed: the multipliers are 0 and the correction is K^-1 R.
  const std::int32_t loads[6] = {1, 1, 1, 1, 1, 1};
  const auto x = augmented_solve(K, R, D, Vec6{}, P, loads);
  double Kinv[36];
  for (int i = 0; i < 36; ++i) Kinv[i] = K[i];
  std::int32_t singular = 0;
  MATINV(Kinv, 6, 6, singular);
  for (int i = 0; i < 6; ++i) {
    double s = 0;
    for (int j = 0; j < 6; ++j) s += Kinv[j * 6 + i] * R[static_cast<std::size_t>(j)];
    EXPECT_NEAR(x[static_cast<std::size_t>(i)], s, 1e-12 * std::fabs(s) + 1e-18) << i;
    EXPECT_EQ(x[static_cast<std::size_t>(6 + i)], 0.0);
  }

  // Every displacement prescribed: the cap moves so that P reaches the prescription,
  // whatever the residual.
  const std::int32_t disps[6] = {0, 0, 0, 0, 0, 0};
  const Vec6 target{0.1, -0.2, 0.05, 1e-3, -2e-3, 5e-4};
  const auto y = augmented_solve(K, R, D, target, P, disps);
  const double u[6] = {y[0], y[1], y[2], y[3], y[4], y[5]};
  double uP[6];
  point_displacement(u, P, uP);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(uP[i], target[static_cast<std::size_t>(i)], 1e-12) << i;
  // Rigid motion by hand: t + theta x r.
  EXPECT_NEAR(uP[0], u[0] + u[4] * -50 - u[5] * 100, 1e-15);

  // At the origin every flag 0 fixes the cap displacement itself.
  const double O[3] = {0, 0, 0};
  const auto z = augmented_solve(K, R, D, target, O, disps);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(z[static_cast<std::size_t>(i)], target[static_cast<std::size_t>(i)], 1e-15);

  // A load-prescribed degree of freedom without stiffness has nothing to fix it.
  double K0[36];
  for (int i = 0; i < 36; ++i) K0[i] = K[i];
  for (int i = 0; i < 6; ++i) K0[2 * 6 + i] = K0[i * 6 + 2] = 0.0;
  Matrix12 A{};
  PODMAT(A, K0, P, loads);
  MATINV(A.data(), 12, 12, singular);
  EXPECT_EQ(singular, 1);
  // ... while a prescribed displacement does.
  const std::int32_t third[6] = {1, 1, 0, 1, 1, 1};
  PODMAT(A, K0, O, third);
  MATINV(A.data(), 12, 12, singular);
  EXPECT_EQ(singular, 0);
}

TEST(PointOfDefinition, PlaneSystemFixesTheHorizontalDisplacementOfThePoint) {
  const double K[9] = {1e6, 0, 0, 0, 1e5, 1e6, 0, 1e6, 5e7};
  const std::int32_t flags[3] = {1, 0, 1};
  for (double X : {0.0, -50.0}) {
    SCOPED_TRACE(X);
    const double P[2] = {X, 0};
    double A[36];
    PODMAT2D(A, K, P, flags);
    std::int32_t singular = 0;
    MATINV(A, 6, 6, singular);
    ASSERT_EQ(singular, 0);
    const double R[3] = {4e5, 0, 2e6}, F[3] = {1, 2, 3}, D[3] = {0, 0, 0}, presc[3] = {0, 0.15, 0};
    double b[6], c[6], x[6];
    PODRHS2D(b, c, R, F, presc, D, P, flags);
    EXPECT_EQ(c[4], 0.15);
    EXPECT_EQ(c[1], 2.0);
    for (int i = 0; i < 6; ++i) {
      x[i] = 0;
      for (int j = 0; j < 6; ++j) x[i] += A[j * 6 + i] * b[j];
    }
    EXPECT_NEAR(x[1] + X * x[2], 0.15, 1e-14);
  }
}

TEST(PointOfDefinition, TransferToThePoint) {
  const Vec6 D{0.01551724138, 0.2068965517, 0, 0, 0, -3.448275862e-4};
  const double P[3] = {0, 100, 0};
  // The load the piles carry at the origin; DX prescribed, the rest loads.
  Vec6 load{62068.96552, 4e4, 0, 0, 0, -4206896.552};
  const Vec6 prescribed{0, 4e4, 0, 0, 0, 2e6};
  const std::int32_t flags[6] = {0, 1, 1, 1, 1, 1};
  Vec6 dP{}, lP{};
  ASSERT_TRUE(PODXFER(D.data(), load.data(), P, dP.data(), lP.data(), prescribed.data(), flags));
  EXPECT_NEAR(dP[0], 0.05, 1e-9);
  EXPECT_EQ(lP[0], 62068.96552);
  EXPECT_EQ(lP[5], 2e6);
  EXPECT_EQ(load[1], 4e4);
  EXPECT_EQ(load[5], -4206896.552);

  // A prescribed force replaces the origin's, but the moment at P is moved with the
  // origin force as it was.
  Vec6 origin{100, 200, 300, 10, 20, 30};
  const Vec6 given{1, 2, 3, 4, 5, 6};
  const std::int32_t forces[6] = {7, 1, 1, 0, 0, 0};  // any non-zero flag prescribes the load
  const double Q[3] = {2, 3, 5};
  ASSERT_TRUE(PODXFER(D.data(), origin.data(), Q, dP.data(), lP.data(), given.data(), forces));
  EXPECT_EQ(origin[0], 1.0);
  EXPECT_EQ(origin[1], 2.0);
  EXPECT_EQ(origin[2], 3.0);
  EXPECT_EQ(lP[3], 10 - 3 * 300 + 5 * 200);
  EXPECT_EQ(lP[4], 20 + 2 * 300 - 5 * 100);
  EXPECT_EQ(lP[5], 30 - 2 * 200 + 3 * 100);

  // The point at the origin: nothing to transfer.
  const double O[3] = {0, 0, 0};
  EXPECT_FALSE(PODXFER(D.data(), origin.data(), O, dP.data(), lP.data(), given.data(), forces));

  // Plane: (X, Y, M) with M_P = M - X FY + Y FX.
  double l2[3] = {4e5, 29909.67742, 504516.129}, d2[3] = {0.1, 0.1496774194, -6.451612903e-6}, dP2[3], lP2[3];
  const double P2[2] = {-50, 0}, g2[3] = {4e5, 0, 2e6};
  const std::int32_t f2[3] = {1, 0, 1};
  ASSERT_TRUE(PODXFR2D(d2, l2, P2, dP2, lP2, g2, f2));
  EXPECT_NEAR(dP2[1], 0.15, 1e-9);
  EXPECT_EQ(lP2[1], 29909.67742);
  EXPECT_EQ(lP2[2], 2e6);
}

TEST(PointOfDefinition, Markers) {
  const std::int32_t flags[6] = {1, 0, 2, 0, 1, 0};
  char l[6], d[6];
  DOFMARK(flags, 6, l, d);
  EXPECT_EQ(std::string(l, 6), "* * * ");
  EXPECT_EQ(std::string(d, 6), " * * *");
}

}  // namespace
}  // namespace pilecap

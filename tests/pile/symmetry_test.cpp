// A round pile on soft clay (nonlinear springs from one resultant deflection) with
// equal planes and head codes answers a lateral head displacement along itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "pile/pilehead.h"
#include "pile/piletrm.h"
#include "pile_fixture.h"

namespace pilecap {
namespace {

TEST(RoundPileOnSoftClay, ForceAlongTheDisplacement) {
  Model m;
  testing::soft_clay_piles(m);
  PileWorkspace ws;
  double mag0 = 0.0;
  for (int deg = 0; deg < 360; deg += 15) {
    const double phi = deg * std::numbers::pi / 180.0;
    const double a = 0.8;
    const double u[6] = {0, a * std::cos(phi), a * std::sin(phi), 0, 0, 0};
    PileOutcome out;
    double F[6];
    PILEHEAD(m, 1, F, u, ws, out);
    ASSERT_EQ(out.status, 0);
    ASSERT_EQ(out.PileState, 0);
    ASSERT_GT(out.LateralIterations, 3);  // the springs soften
    const double mag = std::hypot(F[1], F[2]);
    // Along the displacement, against it.
    EXPECT_NEAR(F[1] * std::sin(phi) - F[2] * std::cos(phi), 0.0, 1e-12 * mag) << deg;
    EXPECT_LT(F[1] * std::cos(phi) + F[2] * std::sin(phi), 0.0);
    if (deg == 0) mag0 = mag;
    const double tol = deg % 90 == 0 ? 1e-12 : 1e-4;
    EXPECT_NEAR(mag, mag0, tol * mag0) << deg;
  }
}

double largest(const double* F) {
  double a = 0.0;
  for (int i = 0; i < 6; ++i) a = std::max(a, std::abs(F[i]));
  return a;
}

constexpr double kDeg = std::numbers::pi / 180.0;

// Head displacements with every component at work: the axial and torsional curves, both
// lateral planes and both head rotations.
constexpr double kMoves[][6] = {
    {0.0, 0.8, 0.0, 0.0, 0.0, 0.0},
    {0.05, 0.6, -0.4, 0.002, 0.003, -0.004},
    {-0.02, -0.3, 0.9, -0.001, -0.002, 0.0005},
};

// Turning the lateral axes of a round pile a quarter turn about its own axis swaps its
// two planes; the head forces in cap axes stay.
TEST(RoundPileOnSoftClay, ThetaZeroAndNinetyGiveTheSameForces) {
  Model m;
  testing::soft_clay_piles(m);
  PileWorkspace ws;
  for (const auto& u : kMoves) {
    double F[2][6];
    for (int q = 0; q < 2; ++q) {
      m.pileTables.geometry.Rotation[pile_slot(1)] = q * 90.0 * kDeg;
      PileOutcome out;
      PILEHEAD(m, 1, F[q], u, ws, out);
      ASSERT_EQ(out.status, 0);
      ASSERT_EQ(out.PileState, 0);
      ASSERT_GT(out.LateralIterations, 3);
    }
    const double scale = largest(F[0]);
    ASSERT_GT(scale, 0.0);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(F[1][i], F[0][i], 1e-12 * scale) << "u2 = " << u[1] << ", F" << i + 1;
  }
}

// With node depths taken along the pile (batter-depth option off) a battered pile meets
// the same soil at every node as the vertical one: its head forces are those of the
// vertical pile for the displacement in pile axes, turned back to cap axes.
TEST(RoundPileOnSoftClay, BatteredPileAnswersLikeTheVerticalOneTurned) {
  Model m;
  testing::soft_clay_piles(m, 2);  // pile 1 stays vertical
  m.runStatus.BatterDepthOption = 0;
  struct Angles {
    double beta, alpha, theta;  // degrees
  };
  for (const Angles a : {Angles{75, 30, 20}, Angles{60, -135, 45}}) {
    SCOPED_TRACE(::testing::Message() << a.beta << " " << a.alpha << " " << a.theta);
    PileTables& pt = m.pileTables;
    const std::size_t s = pile_slot(2);
    pt.arrays.Angle2[s] = a.beta * kDeg;
    pt.arrays.Angle3[s] = a.alpha * kDeg;
    pt.geometry.Rotation[s] = a.theta * kDeg;
    pt.geometry.Batter[s] = std::numbers::pi / 2.0 - pt.arrays.Angle2[s];
    Matrix6 Ot, O, Rt, R;
    PILETRM(pt, 2, Ot, O, Rt, R);
    PileWorkspace ws;
    for (const auto& u : kMoves) {
      double v[6] = {};
      for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j) v[i - 1] += R[m6(i, j)] * u[j - 1];
      PileOutcome outB, outV;
      double F[6], Fv[6];
      PILEHEAD(m, 2, F, u, ws, outB);
      PILEHEAD(m, 1, Fv, v, ws, outV);
      ASSERT_EQ(outB.status, 0);
      ASSERT_EQ(outV.status, 0);
      ASSERT_EQ(outB.PileState, 0);
      ASSERT_GT(outB.LateralIterations, 3);
      double expected[6] = {};
      for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j) expected[i - 1] += Rt[m6(i, j)] * Fv[j - 1];
      const double scale = largest(F);
      ASSERT_GT(scale, 0.0);
      for (int i = 0; i < 6; ++i) EXPECT_NEAR(F[i], expected[i], 1e-12 * scale) << "u2 = " << u[1] << ", F" << i + 1;
    }
  }
}

}  // namespace
}  // namespace pilecap

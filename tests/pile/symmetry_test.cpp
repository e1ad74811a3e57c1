// A round pile on soft clay (nonlinear springs from one resultant deflection) with
// equal planes and head codes answers a lateral head displacement along itself.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "common/unit_labels.h"
#include "pile/pilehead.h"
#include "pile_fixture.h"

namespace pilecap {
namespace {

void soft_clay(Model& m) {
  testing::PileSpec s;
  s.n = 50;
  testing::build_piles(m, s);
  testing::prepare_frame(m);
  SETUNITS(m);
  m.runControl.LoadingOption = 1;
  m.solutionControl.PileTolerance = 1e-10;
  SoilTables& t = m.soilTables;
  t.layers.LayerCriterion[0] = 1;
  for (std::int32_t k = 1; k <= 2; ++k) {
    at(t.profiles.UnitWeight, k) = 50.0 / 1728.0;
    at(t.profiles.Strength, k) = 600.0 / 144.0;
    at(t.profiles.Strain, k) = 0.01;
  }
}

TEST(RoundPileOnSoftClay, ForceAlongTheDisplacement) {
  Model m;
  soft_clay(m);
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

}  // namespace
}  // namespace pilecap

// Rock curves against values worked out independently from the published formulas
// (US units: in, lb, psi).
#include "soil/py_rock.h"

#include <cmath>

#include <gtest/gtest.h>

namespace pilecap {
namespace {

TEST(WeakRock, ShallowNode) {
  // qa 500 psi, RQD 50, Er 1e5 psi, krm 0.0005, b 24 in, z 2 ft.
  const WeakRockCurve w = weak_rock_curve(500.0, 50.0, 1e5, 0.0005, 24.0, 24.0);
  EXPECT_NEAR(w.alpha_r, 0.666667, 5e-7);
  EXPECT_NEAR(w.pur, 38400.0, 1e-3);
  EXPECT_NEAR(w.Kir, 2.33333e7, 50.0);
  EXPECT_NEAR(w.yrm, 0.012, 1e-15);
  EXPECT_NEAR(w.yA, 3.36800e-4, 5e-10);
  struct {
    double y, p, tol;
  } cases[] = {{1e-5, 233.33, 5e-3}, {0.01, 18344.5, 0.05}, {0.05, 27431.4, 0.05}, {0.192, 38400.0, 1e-3},
               {0.5, 38400.0, 1e-3}};
  for (const auto& c : cases) EXPECT_NEAR(w.p(c.y), c.p, c.tol) << "y = " << c.y;
  EXPECT_TRUE(w.on_initial_line(0.0));
  EXPECT_TRUE(w.on_initial_line(1e-5));
  EXPECT_FALSE(w.on_initial_line(0.01));
}

TEST(WeakRock, DeepNodeAndTheThreeDiameterBoundary) {
  const WeakRockCurve w = weak_rock_curve(500.0, 0.0, 1e5, 0.0005, 24.0, 120.0);
  EXPECT_EQ(w.alpha_r, 1.0);
  EXPECT_NEAR(w.pur, 124800.0, 1e-6);
  EXPECT_NEAR(w.Kir, 5e7, 1e-6);
  EXPECT_NEAR(w.yA, 5.86893e-4, 5e-10);
  EXPECT_NEAR(w.p(0.01), 59619.6, 0.05);
  // Both forms meet at 3b.
  const WeakRockCurve lo = weak_rock_curve(500.0, 0.0, 1e5, 0.0005, 24.0, 72.0 - 2e-8);
  EXPECT_NEAR(lo.pur, w.pur, 1e-3);
  EXPECT_NEAR(lo.Kir, w.Kir, 1e-1);
  EXPECT_NEAR(weak_rock_curve(500.0, 100.0, 1e5, 0.0005, 24.0, 120.0).alpha_r, 1.0 / 3.0, 1e-15);
}

TEST(WeakRock, PlateauStartsAtSixteenStrainDeflections) {
  const WeakRockCurve w = weak_rock_curve(500.0, 50.0, 1e5, 0.0005, 24.0, 24.0);
  EXPECT_NEAR(w.p(16.0 * w.yrm), w.pur, 1e-9);
  const auto y = w.own_points();
  EXPECT_DOUBLE_EQ(y[0], 0.0005 * w.yrm);
  EXPECT_DOUBLE_EQ(y[16], 12.0 * w.yrm);
}

TEST(WeakRock, DegenerateDataStayFinite) {
  // No strength: the curve is zero and a zero deflection takes the initial modulus.
  const WeakRockCurve none = weak_rock_curve(0.0, 50.0, 1e5, 0.0005, 24.0, 24.0);
  EXPECT_TRUE(none.on_initial_line(0.0));
  EXPECT_EQ(none.p(0.0), 0.0);
  EXPECT_EQ(none.p(0.01), 0.0);
  // No strain factor: the initial line runs into the plateau.
  const WeakRockCurve noKrm = weak_rock_curve(500.0, 50.0, 1e5, 0.0, 24.0, 24.0);
  EXPECT_DOUBLE_EQ(noKrm.yA, noKrm.pur / noKrm.Kir);
  EXPECT_NEAR(noKrm.p(1e-4), noKrm.Kir * 1e-4, 1e-6);
  EXPECT_EQ(noKrm.p(0.5), noKrm.pur);
  EXPECT_TRUE(std::isfinite(noKrm.p(0.0)));
  const WeakRockCurve both = weak_rock_curve(0.0, 50.0, 1e5, 0.0, 24.0, 24.0);
  for (double y : {0.0, 1e-6, 1.0}) EXPECT_EQ(both.p(y), 0.0);
}

TEST(Vuggy, TrilinearCurve) {
  const VuggyCurve v = vuggy_curve(1000.0, 130.0 / 1728.0, 24.0);
  EXPECT_EQ(v.s, 500.0);
  EXPECT_NEAR(v.y1, 0.0096, 1e-15);
  EXPECT_NEAR(v.p1, 9600.0, 1e-9);
  EXPECT_NEAR(v.y2, 0.0576, 1e-15);
  struct {
    double y, p, tol;
  } cases[] = {{0.005, 5000.0, 1e-9}, {0.03, 10620.0, 1e-9}, {0.0575, 11995.0, 1e-8}, {0.06, 6.10278, 5e-6}};
  for (const auto& c : cases) EXPECT_NEAR(v.P(c.y, 1.0, 1.0), c.p, c.tol) << "y = " << c.y;
  // The second segment reaches b s at y2.
  EXPECT_NEAR(v.p1 + 100.0 * v.s * (v.y2 - v.y1), 24.0 * 500.0, 1e-9);
  // The p-multiplier on the first two segments, the depth factor on the first only.
  EXPECT_NEAR(v.P(0.005, 0.8, 0.5), 2000.0, 1e-9);
  EXPECT_NEAR(v.P(0.03, 0.8, 0.5), 8496.0, 1e-9);
  EXPECT_NEAR(v.P(0.06, 0.8, 0.5), 6.10278, 5e-6);
  const auto y = v.own_points();
  EXPECT_EQ(y[0], 0.0);
  EXPECT_DOUBLE_EQ(y[15], v.y2);
  EXPECT_DOUBLE_EQ(y[16], 16.0 * v.y2 / 15.0);
}

TEST(Vuggy, NoStrengthHasNoSecondSegment) {
  const VuggyCurve v = vuggy_curve(0.0, 130.0 / 1728.0, 24.0);
  EXPECT_EQ(v.y2, v.y1);
  EXPECT_EQ(v.P(0.001, 1.0, 1.0), 0.0);
  EXPECT_NEAR(v.P(0.01, 1.0, 1.0), 6.10278, 5e-6);
  for (double y : v.own_points()) EXPECT_TRUE(std::isfinite(y));
}

}  // namespace
}  // namespace pilecap

// Stiff clay curves against values worked out independently from the published
// formulas (US units: in, lb, psi, pci).
#include "soil/py_stiffclay.h"

#include <cmath>

#include <gtest/gtest.h>

#include "soil/soil_defaults.h"

namespace pilecap {
namespace {

constexpr double kPsf = 1.0 / 144.0;
constexpr double kPcf = 1.0 / 12.0 / 12.0 / 12.0;

struct Point {
  double y, p, tol;
};

// c = ca = 1500 psf, gamma' 60 pcf, D 24 in, z = zeq = 10 ft, As 0.6, Ac 0.3.
StiffClayFWCurve free_water(std::int32_t loading) {
  const double c = 1500.0 * kPsf;
  double e50 = 0.0, k = 0.0;
  E50STCL(c, e50, 1);
  KSTCLAY(c, k, 1, loading);
  return stiff_clay_fw_curve(c, c, 60.0 * kPcf, 24.0, 120.0, 120.0, e50, k, 0.6, 0.3, loading);
}

TEST(StiffClayFreeWater, UltimateResistanceAndDefaults) {
  const StiffClayFWCurve s = free_water(1);
  EXPECT_NEAR(s.pct, 4137.50, 0.005);
  EXPECT_NEAR(s.pcd, 2750.0, 1e-9);
  EXPECT_NEAR(s.pc, 2750.0, 1e-9);
  EXPECT_NEAR(s.y50, 0.168, 1e-8);
  EXPECT_NEAR(s.kzeq, 500.0 * 120.0, 1e-9);
  EXPECT_NEAR(free_water(0).kzeq, 200.0 * 120.0, 1e-9);
}

TEST(StiffClayFreeWater, StaticCurve) {
  const StiffClayFWCurve s = free_water(1);
  const double a = s.As * s.y50;
  const Point cases[] = {
      {0.001, 60.000, 5e-4},       // the k line is below the curve here
      {a, 1065.07, 5e-3},          // end of the square-root piece
      {6.0 * a, 1478.02, 5e-3},    // the softening piece still holds at its end
      {18.0 * a, 241.13, 5e-3},    // the straight piece reaches the final value
      {3.0, 241.13, 5e-3},
  };
  for (const Point& c : cases) EXPECT_NEAR(s.p(c.y), c.p, c.tol) << "y = " << c.y;
  // Just past 6 As y50 the straight piece takes over from its own start value.
  EXPECT_NEAR(s.p(6.0 * a * (1.0 + 1e-12)), 1478.63, 5e-3);
}

TEST(StiffClayFreeWater, CyclicCurve) {
  const StiffClayFWCurve s = free_water(0);
  EXPECT_NEAR(s.yp, 0.20664, 1e-7);
  const Point cases[] = {
      {0.001, 22.0017, 5e-5},          // the curve, below the k line (24.0)
      {0.45 * s.yp, 825.000, 5e-4},    // peak Ac pc
      {0.6 * s.yp, 772.076, 5e-4},
      {1.8 * s.yp, 427.185, 5e-4},
      {1.0, 427.185, 5e-4},
      {0.0, 0.0, 0.0},
  };
  for (const Point& c : cases) EXPECT_NEAR(s.p(c.y), c.p, c.tol) << "y = " << c.y;
  EXPECT_NEAR(s.p(0.6 * s.yp * (1.0 + 1e-12)), 772.200, 5e-4);
}

TEST(StiffClayFreeWater, OwnReportPointsFollowTheLoading) {
  const StiffClayFWCurve st = free_water(1);
  const auto ys = st.own_points();
  const double a = st.As * st.y50;
  EXPECT_EQ(ys[0], 0.0);
  EXPECT_NEAR(ys[12], 6.0 * a, 1e-12);
  EXPECT_NEAR(ys[16], 26.0 * a, 1e-12);
  const StiffClayFWCurve cy = free_water(0);
  const auto yc = cy.own_points();
  EXPECT_NEAR(yc[12], 0.6 * cy.yp, 1e-12);
  EXPECT_NEAR(yc[13], cy.yp, 1e-12);
  EXPECT_NEAR(yc[16], 10.0 * cy.yp, 1e-12);
}

TEST(StiffClayFreeWater, SumFactorByLoadingOption) {
  EXPECT_NEAR(stiff_clay_fw_sum_factor(0.6, 0.3, 1), 0.0878809, 1e-7);
  EXPECT_NEAR(stiff_clay_fw_sum_factor(0.6, 0.3, 0), 0.03, 1e-12);
  EXPECT_EQ(stiff_clay_fw_sum_factor(0.6, 0.3, 2), 0.0);
}

TEST(StiffClayFreeWater, DeepGovernsComparesAtTheTrueDepth) {
  const double c = 1500.0 * kPsf, g = 60.0 * kPcf;
  // 11cD = 2750; shallow (g D + 2.83 c) z + 2 c D = 500 + 30.31 z: equal at z = 74.2268.
  EXPECT_FALSE(stiff_clay_fw_deep_governs(c, c, g, 24.0, 74.0));
  EXPECT_TRUE(stiff_clay_fw_deep_governs(c, c, g, 24.0, 75.0));
}

// c = ca = 2500 psf, gamma' 120 pcf, D 24, z = zeq = 10 ft, e50 default 0.005.
StiffClayNWCurve no_free_water(std::int32_t kind, std::int32_t loading, double N) {
  const double c = 2500.0 * kPsf;
  double e50 = 0.0, k = 0.0;
  E50STCL(c, e50, 1);
  KSTCLAY(c, k, 1, loading);
  return stiff_clay_nw_curve(kind, c, c, 120.0 * kPcf, 24.0, 120.0, 120.0, e50, k, loading, N);
}

TEST(StiffClayNoFreeWater, StaticAndCyclicCurves) {
  const StiffClayNWCurve s = no_free_water(3, 1, 1.0);
  EXPECT_NEAR(s.pu, 2491.67, 5e-3);
  EXPECT_NEAR(s.y50, 0.3, 1e-8);
  EXPECT_NEAR(s.small_modulus() / 5.32328e13, 1.0, 1e-5);
  for (const Point& c : {Point{0.3, 1245.83, 5e-3}, Point{1.0, 1683.37, 5e-3}, Point{4.8, 2491.67, 5e-3}})
    EXPECT_NEAR(s.p(c.y), c.p, c.tol) << "static y = " << c.y;
  const StiffClayNWCurve cy = no_free_water(3, 0, 100.0);
  for (const Point& c : {Point{0.3, 1022.95, 5e-3}, Point{1.0, 1382.21, 5e-3}})
    EXPECT_NEAR(cy.p(c.y), c.p, c.tol) << "cyclic y = " << c.y;
  // Ten cycles stretch every deflection by 1.6 against the static curve.
  const StiffClayNWCurve c10 = no_free_water(3, 0, 10.0);
  for (double y : {0.01, 0.3, 1.0, 3.0, 7.0})
    EXPECT_NEAR(c10.p(1.6 * y), s.p(y), 1e-9 * s.pu) << "y = " << y;
  EXPECT_NEAR(c10.own_points()[16], 1.2 * 25.6 * s.y50, 1e-12);
}

TEST(StiffClayNoFreeWater, DeepResistanceCaps) {
  // At 50 ft the shallow form exceeds 9cD.
  const double c = 2500.0 * kPsf;
  const StiffClayNWCurve s = stiff_clay_nw_curve(3, c, c, 120.0 * kPcf, 24.0, 600.0, 600.0, 0.005, 0.0, 1, 1.0);
  EXPECT_NEAR(s.pu, 3750.0, 1e-9);
  EXPECT_TRUE(stiff_clay_nw_deep_governs(c, c, 120.0 * kPcf, 24.0, 600.0));
  EXPECT_FALSE(stiff_clay_nw_deep_governs(c, c, 120.0 * kPcf, 24.0, 120.0));
}

TEST(StiffClayNoFreeWater, ZeroCyclesMeansTheStaticCurve) {
  const StiffClayNWCurve st = no_free_water(3, 1, 1.0);
  for (double N : {0.0, -3.0, 0.5}) {
    const StiffClayNWCurve s = no_free_water(3, 0, N);
    for (double y : {0.001, 0.3, 2.0, 10.0}) {
      EXPECT_TRUE(std::isfinite(s.p(y)));
      EXPECT_DOUBLE_EQ(s.p(y), st.p(y)) << "N = " << N << " y = " << y;
    }
    for (double y : s.own_points()) EXPECT_TRUE(std::isfinite(y));
    EXPECT_DOUBLE_EQ(s.ys, 16.0 * s.y50);
  }
}

TEST(StiffClayWithK, InitialLineCapsTheCurve) {
  const StiffClayNWCurve s = no_free_water(10, 1, 1.0);
  EXPECT_NEAR(s.kzeq, 1000.0 * 120.0, 1e-9);
  EXPECT_NEAR(s.p(0.001), 120.000, 5e-4);
  EXPECT_NEAR(s.p(0.01), 532.33, 5e-3);
  EXPECT_DOUBLE_EQ(s.small_modulus(), s.kzeq);
}

TEST(StiffClayDefaults, BandEdgesOfTheWidenedConstants) {
  double k = 0.0, e50 = 0.0;
  KSTCLAY(1000.0 * kPsf, k, 1, 1);
  EXPECT_EQ(k, 250.0);
  KSTCLAY(1000.0 * kPsf, k, 1, 0);
  EXPECT_EQ(k, 100.0);
  E50STCL(2000.0 * kPsf, e50, 1);
  EXPECT_NEAR(e50, 0.007, 1e-9);
  E50STCL(47.88026, e50, 2);
  EXPECT_NEAR(e50, 0.011, 1e-9);
  KSTCLAY(47.88026, k, 2, 1);
  EXPECT_NEAR(k, 67861.78, 0.01);
}

}  // namespace
}  // namespace pilecap

// Liquefied sand curve against values worked out independently from the published
// power law (SI: m, kN; US: in, lb).
#include "soil/py_liqsand.h"

#include <cmath>

#include <gtest/gtest.h>

namespace pilecap {
namespace {

TEST(LiquefiedSand, CoefficientsAndBoundsInSI) {
  const LiqSandCurve s = liq_sand_curve(2.0, 0.6, false);
  EXPECT_NEAR(s.A, 2.31049e-4, 5e-10);
  EXPECT_NEAR(s.B, 3.15967, 5e-6);
  EXPECT_NEAR(s.C, 1.81646, 5e-6);
  EXPECT_NEAR(s.Pd, 3.65375, 5e-6);
  EXPECT_NEAR(s.p150, 16.7517, 5e-5);
  EXPECT_NEAR(s.pD, 59.0020, 5e-5);
  EXPECT_NEAR(s.pu, 54.8063, 5e-5);
  EXPECT_NEAR(s.ycap, 0.141151, 5e-7);
  struct {
    double y, p, tol;
  } cases[] = {{0.010, 0.4472, 5e-5}, {0.050, 8.3201, 5e-5}, {0.100, 29.3046, 5e-5},
               {0.150, 54.8063, 5e-5}, {0.300, 54.8063, 5e-5}};
  for (const auto& c : cases) EXPECT_NEAR(s.p(c.y), c.p, c.tol) << "y = " << c.y;
}

TEST(LiquefiedSand, AtTheGroundSurface) {
  const LiqSandCurve s = liq_sand_curve(0.0, 0.6, false);
  EXPECT_DOUBLE_EQ(s.A, 3e-7);
  EXPECT_DOUBLE_EQ(s.B, 2.8);
  EXPECT_DOUBLE_EQ(s.C, 2.85);
  EXPECT_NEAR(s.pu, 32.8187, 5e-5);
  EXPECT_NEAR(s.p(0.010), 0.0146, 5e-5);
}

TEST(LiquefiedSand, DiameterFactorAroundThirtyCentimetres) {
  EXPECT_NEAR(liq_sand_curve(2.0, 0.3, false).Pd, 1.01286, 5e-6);  // the logarithmic form from 0.3 m on
  EXPECT_NEAR(liq_sand_curve(2.0, std::nextafter(0.3, 0.0), false).Pd, 1.0, 1e-12);
  const LiqSandCurve zero = liq_sand_curve(2.0, 0.0, false);
  EXPECT_EQ(zero.Pd, 0.0);
  EXPECT_EQ(zero.p(0.05), 0.0);
}

TEST(LiquefiedSand, UsUnitsConvertThroughMetres) {
  const LiqSandCurve s = liq_sand_curve(23.6220, 12.0, true);
  EXPECT_NEAR(s.Pd, 1.07334, 5e-6);
  EXPECT_NEAR(s.p150, 8.52521, 5e-6);
  EXPECT_NEAR(s.pD, 8.84929, 5e-6);
  EXPECT_NEAR(s.pu, 52.2885, 5e-5);
  // 39.37 in below the ground takes the coefficients of 1 m.
  const LiqSandCurve m1 = liq_sand_curve(1.0 / 0.0254, 12.0, true);
  EXPECT_NEAR(m1.A, 3e-7 * std::pow(2.0, 6.05), 1e-15);
  // A deflection of 150 mm (5.90551 in) reaches the plateau.
  EXPECT_NEAR(s.p(150.0 / 25.4), s.pu, 1e-9);
}

TEST(LiquefiedSand, OwnReportPointsStartAboveZero) {
  const LiqSandCurve si = liq_sand_curve(2.0, 0.6, false);
  const auto y = si.own_points();
  EXPECT_NEAR(y[0], 1e-4 * si.ycap, 1e-18);
  EXPECT_GT(y[0], 0.0);
  EXPECT_NEAR(y[16], 1.1 * si.ycap, 1e-15);
  const LiqSandCurve us = liq_sand_curve(23.6220, 12.0, true);
  EXPECT_NEAR(us.own_points()[15], us.ycap * 1000.0 / 25.4, 1e-12);
}

}  // namespace
}  // namespace pilecap

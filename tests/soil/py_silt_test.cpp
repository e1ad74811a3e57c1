// Silt curve against values worked out independently from the published formulas (US
// units: in, lb, psi, pci).
#include "soil/py_silt.h"

#include <cmath>

#include <gtest/gtest.h>

#include "soil/soil_defaults.h"

namespace pilecap {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kPsf = 1.0 / 144.0;
constexpr double kPcf = 1.0 / 12.0 / 12.0 / 12.0;

// phi 30 deg, c 200 psf, gamma' 60 pcf, D 24 in, z = zeq = 10 ft, static (A = 0.88).
struct SiltNode {
  double phi = 30.0 * kPi / 180.0, c = 200.0 * kPsf, gamma = 60.0 * kPcf, D = 24.0, z = 120.0;
};

SiltCurve silt_with_k(double k) {
  const SiltNode n;
  const SiltFriction f = silt_friction(n.phi, n.gamma, n.D, n.z, n.z, kPi);
  const double ps = std::min(f.pst, f.psd);
  return silt_curve(ps, silt_cohesion(n.c, n.gamma, n.D, n.z, n.z), 0.88, 0.50, k, n.z, n.D);
}

TEST(Silt, DefaultKFromTheFrictionAngleAsTheRoundTripLeavesIt) {
  const SiltNode n;
  double k = 0.0;
  KCPHI(n.gamma, n.c, n.phi, k, 1, 1);
  EXPECT_NEAR(k, 270.0, 1e-9);  // 29.999999999999996 deg falls in the lowest band
}

TEST(Silt, ResistancesOfOneNode) {
  const SiltNode n;
  const SiltFriction f = silt_friction(n.phi, n.gamma, n.D, n.z, n.z, kPi);
  EXPECT_NEAR(f.pst, 1222.52, 5e-3);
  EXPECT_NEAR(f.psd, 2874.51, 5e-3);
  EXPECT_NEAR(silt_cohesion(n.c, n.gamma, n.D, n.z, n.z), 283.333, 5e-4);  // Np 8.5
  const SiltCurve s = silt_with_k(270.0);
  EXPECT_NEAR(s.kz, 32400.0, 1e-9);
  EXPECT_NEAR(s.pu, 1075.82, 5e-3);
  EXPECT_NEAR(s.pm, 2117.11, 5e-3);
  EXPECT_NEAR(s.m, -2082.59, 5e-3);
  EXPECT_NEAR(s.n, 2.54144, 5e-6);
  EXPECT_NEAR(s.C, 3036.16, 5e-3);
  EXPECT_NEAR(s.yk, 0.0201710, 5e-8);
}

struct ShapeCase {
  double k;
  std::int32_t shape;
  double y, p;
};

TEST(Silt, ThreeShapesByWhereTheInitialLineMeetsTheCurve) {
  const ShapeCase cases[] = {
      {270.0, 1, 0.001, 32.400}, {270.0, 1, 0.2, 1611.74}, {270.0, 1, 0.6, 1700.59}, {270.0, 1, 1.2, 1075.82},
      {20.0, 2, 0.2, 480.0},     {20.0, 2, 0.5, 1200.0},   {20.0, 2, 0.8, 1284.08},  {20.0, 2, 1.2, 1075.82},
      {5.0, 3, 0.2, 120.0},      {5.0, 3, 1.2, 720.0},     {5.0, 3, 2.0, 1075.82},
  };
  for (const ShapeCase& c : cases) {
    const SiltCurve s = silt_with_k(c.k);
    EXPECT_EQ(s.shape, c.shape) << "k = " << c.k;
    EXPECT_NEAR(s.p(c.y), c.p, 5e-3) << "k = " << c.k << " y = " << c.y;
  }
  EXPECT_NEAR(silt_with_k(20.0).yi, 0.658135, 5e-7);
  EXPECT_NEAR(silt_with_k(5.0).yl, 1.79303, 5e-6);
}

TEST(Silt, OwnReportPointsByShape) {
  const SiltCurve s1 = silt_with_k(270.0);  // yk well below 0.75 ym
  auto y = s1.own_points();
  EXPECT_EQ(y[0], 0.0);
  EXPECT_DOUBLE_EQ(y[1], s1.yk / 2.0);
  EXPECT_DOUBLE_EQ(y[2], s1.yk);
  EXPECT_DOUBLE_EQ(y[12], s1.ym);
  EXPECT_DOUBLE_EQ(y[15], s1.yu);
  EXPECT_DOUBLE_EQ(y[16], 1.2 * s1.yu);
  const SiltCurve s2 = silt_with_k(20.0);
  y = s2.own_points();
  EXPECT_DOUBLE_EQ(y[6], 0.875 * s2.yi);
  EXPECT_DOUBLE_EQ(y[7], s2.yi);  // listed twice
  EXPECT_DOUBLE_EQ(y[8], s2.yi);
  EXPECT_DOUBLE_EQ(y[14], s2.yu);
  EXPECT_DOUBLE_EQ(y[16], 1.2 * s2.yu);
  const SiltCurve s3 = silt_with_k(5.0);
  y = s3.own_points();
  EXPECT_DOUBLE_EQ(y[1], s3.yl / 12.0);
  EXPECT_DOUBLE_EQ(y[12], s3.yl);
  EXPECT_DOUBLE_EQ(y[16], 1.2 * s3.yl);
  // A large k puts yk above 0.75 ym: seven points up to yk in sixths.
  SiltCurve s4 = silt_with_k(270.0);
  s4.yk = 0.9 * s4.ym;
  y = s4.own_points();
  EXPECT_DOUBLE_EQ(y[6], s4.yk);
  EXPECT_DOUBLE_EQ(y[12], s4.ym);
}

TEST(Silt, NoCohesionMeansAFrictionalCurve) {
  const SiltNode n;
  // Without cohesion (and even without unit weight) nothing is divided by c.
  EXPECT_EQ(silt_cohesion(0.0, n.gamma, n.D, n.z, n.z), 0.0);
  EXPECT_EQ(silt_cohesion(0.0, 0.0, n.D, n.z, n.z), 0.0);
  const SiltFriction f = silt_friction(n.phi, n.gamma, n.D, n.z, n.z, kPi);
  const double ps = std::min(f.pst, f.psd);
  const SiltCurve s = silt_curve(ps, 0.0, 0.88, 0.5, 270.0, n.z, n.D);
  EXPECT_NEAR(s.p(s.ym), 1.5 * ps, 1e-9 * ps);
}

TEST(Silt, NoDepthGivesNoShapeAndZeroReaction) {
  const SiltNode n;
  const SiltFriction f = silt_friction(n.phi, n.gamma, n.D, n.z, 0.0, kPi);
  const SiltCurve s = silt_curve(std::min(f.pst, f.psd), 0.0, 0.88, 0.5, 270.0, 0.0, n.D);
  EXPECT_EQ(s.shape, 0);
  EXPECT_EQ(s.small_modulus(), 0.0);
  for (double y : {0.0, 1e-15, 0.1, 2.0}) EXPECT_EQ(s.p(y), 0.0);
  const auto y = s.own_points();
  for (double v : y) EXPECT_TRUE(std::isfinite(v));
  EXPECT_DOUBLE_EQ(y[12], s.yu);  // the shape-3 list with yl := yu
  EXPECT_DOUBLE_EQ(y[16], 1.2 * s.yu);
}

TEST(Silt, FactorTablesNearTheSurface) {
  EXPECT_EQ(silt_A_table(1)[0], 2.83);
  EXPECT_EQ(silt_A_table(0)[0], 0.75);
  EXPECT_EQ(silt_B_table(2)[9], 0.55);  // any option but 1 is cyclic
}

}  // namespace
}  // namespace pilecap

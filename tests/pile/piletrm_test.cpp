// PILETRM against an independent construction of the pile axes: the axis
// a = (sin B, cos B cos A, cos B sin A), e1 = -da/dB, e2 = a x e1, rotated by THETA about
// the axis; and against rigid-body motion for the offset matrices.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>

#include "pile/piletrm.h"

namespace pilecap {
namespace {

constexpr double kPi = 3.141592653589793;
double rad(double deg) { return deg * kPi / 180.0; }

using Mat3 = std::array<std::array<double, 3>, 3>;

Mat3 expected_axes(double beta, double alpha, double theta) {
  const double sb = std::sin(beta), cb = std::cos(beta), sa = std::sin(alpha), ca = std::cos(alpha);
  const std::array<double, 3> a{sb, cb * ca, cb * sa};
  const std::array<double, 3> e1{-cb, sb * ca, sb * sa};
  const std::array<double, 3> e2{a[1] * e1[2] - a[2] * e1[1], a[2] * e1[0] - a[0] * e1[2], a[0] * e1[1] - a[1] * e1[0]};
  Mat3 r{};
  for (int k = 0; k < 3; ++k) {
    r[0][k] = a[k];
    r[1][k] = std::cos(theta) * e1[k] + std::sin(theta) * e2[k];
    r[2][k] = -std::sin(theta) * e1[k] + std::cos(theta) * e2[k];
  }
  return r;
}

PileTables one_pile(double x, double y, double z, double beta, double alpha, double theta) {
  PileTables t;
  t.PileCount = 2;
  t.size_piles(2);
  const std::size_t i = pile_slot(2);
  t.arrays.HeadX[i] = x;
  t.arrays.HeadY[i] = y;
  t.arrays.HeadZ[i] = z;
  t.arrays.Angle2[i] = beta;
  t.arrays.Angle3[i] = alpha;
  t.geometry.Rotation[i] = theta;
  return t;
}

std::array<double, 6> times(const Matrix6& m, const std::array<double, 6>& v) {
  std::array<double, 6> out{};
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) out[static_cast<std::size_t>(i - 1)] += m[m6(i, j)] * v[static_cast<std::size_t>(j - 1)];
  return out;
}

TEST(Piletrm, RotationMatchesIndependentAxes) {
  struct Row {
    double beta, alpha, theta;  // degrees
    Mat3 known;                 // rows of r worked out separately (0 where not given)
    bool checkKnown;
  };
  const Row rows[] = {
      {75, 30, 20,
       {{{0.965926, 0.224144, 0.129410}, {-0.243210, 0.615058, 0.750035}, {0.088521, -0.755952, 0.648615}}},
       true},
      {60, -135, 45,
       {{{0.866025, -0.353553, -0.353553}, {-0.353553, 0.066987, -0.933013}, {0.353553, 0.933013, -0.066987}}},
       true},
      {90, 0, 0, {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, true},
      {90, 0, 90, {{{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}}, true},
      {0, 0, 0, {{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}}, true},
      {10, 170, -60, {}, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.beta << " " << r.alpha << " " << r.theta);
    PileTables t = one_pile(1, 2, 3, rad(r.beta), rad(r.alpha), rad(r.theta));
    Matrix6 Ot, O, Rt, R;
    Ot.fill(7.0), O.fill(7.0), Rt.fill(7.0), R.fill(7.0);
    PILETRM(t, 2, Ot, O, Rt, R);
    const Mat3 e = expected_axes(rad(r.beta), rad(r.alpha), rad(r.theta));
    for (int blk : {0, 3})
      for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) {
          const double v = e[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)];
          EXPECT_NEAR(R[m6(blk + i, blk + j)], v, 1e-15) << i << "," << j;
          EXPECT_EQ(Rt[m6(blk + j, blk + i)], R[m6(blk + i, blk + j)]);
          if (r.checkKnown) {
            EXPECT_NEAR(v, r.known[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)], 5e-7);
          }
          // The off-diagonal blocks are cleared.
          EXPECT_EQ(R[m6(blk + i, (blk + 3) % 6 + j)], 0.0);
          EXPECT_EQ(Rt[m6(blk + i, (blk + 3) % 6 + j)], 0.0);
        }
    // Rt R = I.
    for (int i = 1; i <= 6; ++i)
      for (int j = 1; j <= 6; ++j) {
        double s = 0;
        for (int k = 1; k <= 6; ++k) s += Rt[m6(i, k)] * R[m6(k, j)];
        EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-15);
      }
    // The trigonometric slots of the pile, against the cosines and sines of the angles
    // in degrees written out (rounded to 17 digits).
    const std::map<double, std::pair<double, double>> cosSin = {
        {0, {1.0, 0.0}},
        {10, {0.98480775301220806, 0.17364817766693035}},
        {20, {0.93969262078590838, 0.34202014332566873}},
        {30, {0.86602540378443865, 0.5}},
        {45, {0.70710678118654752, 0.70710678118654752}},
        {60, {0.5, 0.86602540378443865}},
        {75, {0.25881904510252076, 0.96592582628906829}},
        {90, {0.0, 1.0}},
        {170, {-0.98480775301220806, 0.17364817766693035}},
        {-60, {0.5, -0.86602540378443865}},
        {-135, {-0.70710678118654752, -0.70710678118654752}},
    };
    const std::size_t i = pile_slot(2);
    const auto& a = cosSin.at(r.alpha);
    const auto& b = cosSin.at(r.beta);
    const auto& th = cosSin.at(r.theta);
    EXPECT_NEAR(t.angleTrig.CosAlpha[i], a.first, 1e-15);
    EXPECT_NEAR(t.angleTrig.SinAlpha[i], a.second, 1e-15);
    EXPECT_NEAR(t.angleTrig.CosBeta[i], b.first, 1e-15);
    EXPECT_NEAR(t.angleTrig.SinBeta[i], b.second, 1e-15);
    EXPECT_NEAR(t.angleTrig.SinTheta[i], th.second, 1e-15);
    EXPECT_NEAR(t.angleTrig.CosTheta[i], th.first, 1e-15);
    EXPECT_EQ(t.angleTrig.CosAlpha[pile_slot(1)], 0.0);  // other piles untouched
  }
}

TEST(Piletrm, OffsetsCarryRigidMotionAndForces) {
  struct Row {
    std::array<double, 3> head;
    std::array<double, 6> u0;  // cap origin displacement
    std::array<double, 6> head_u;
  };
  const Row rows[] = {
      {{0, 10, 0}, {0, 0, 0, 0.5, 0, 0}, {0, 0, 5, 0.5, 0, 0}},
      {{0, 2, 3}, {0, 0, 0, 0.01, 0, 0}, {0, -0.03, 0.02, 0.01, 0, 0}},
      {{4, 0, 0}, {1, 2, 3, 0, 0, 0.1}, {1, 2.4, 3, 0, 0, 0.1}},
      {{1, 2, 3}, {0, 0, 0, 0.1, 0.2, 0.3}, {0.2 * 3 - 0.3 * 2, 0.3 * 1 - 0.1 * 3, 0.1 * 2 - 0.2 * 1, 0.1, 0.2, 0.3}},
  };
  for (const Row& r : rows) {
    PileTables t = one_pile(r.head[0], r.head[1], r.head[2], kPi / 2, 0, 0);
    Matrix6 Ot, O, Rt, R;
    PILETRM(t, 2, Ot, O, Rt, R);
    const auto u = times(O, r.u0);
    for (std::size_t k = 0; k < 6; ++k) EXPECT_NEAR(u[k], r.head_u[k], 1e-15) << k;
    for (int i = 1; i <= 6; ++i)
      for (int j = 1; j <= 6; ++j) EXPECT_EQ(Ot[m6(i, j)], O[m6(j, i)]);
  }
  // A force (0, 0, F) at head (0, 10, 0) gives the moment 10F about X at the origin.
  PileTables t = one_pile(0, 10, 0, kPi / 2, 0, 0);
  Matrix6 Ot, O, Rt, R;
  PILETRM(t, 2, Ot, O, Rt, R);
  const auto f = times(Ot, {0, 0, 3, 0, 0, 0});
  EXPECT_EQ(f, (std::array<double, 6>{0, 0, 3, 30, 0, 0}));
}

TEST(Piletrm, VerticalCapElementIsTheIdentityToRounding) {
  PileTables t = one_pile(-36, 0, 0, kPi / 2, 0, 0);
  Matrix6 Ot, O, Rt, R;
  PILETRM(t, 2, Ot, O, Rt, R);
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) EXPECT_NEAR(R[m6(i, j)], i == j ? 1.0 : 0.0, 1e-15);
}

}  // namespace
}  // namespace pilecap

// Default soil parameters: the strength-band tables at their edges in both unit
// systems (with the single-precision band widths round strengths fall into the lower
// band), the friction-angle fits against values computed outside the code, and the
// dispatchers by criterion.
#include "soil/soil_defaults.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pilecap {
namespace {

constexpr double F(float v) { return static_cast<double>(v); }
constexpr double kPi = 3.141592653589793;
double psf(double v) { return v / 12.0 / 12.0; }
double rad(double deg) { return deg * kPi / 180.0; }

TEST(SoilDefaults, StrengthBandTablesUs) {
  struct Case {
    double psf;
    double e50Soft, kStatic, kCyclic, e50Stiff;
  } cases[] = {
      {200, 0.02f, 250, 100, 0.011f},   {500, 0.02f, 250, 100, 0.011f},   {600, 0.01f, 250, 100, 0.011f},
      {1000, 0.01f, 250, 100, 0.011f},  {1500, 0.005f, 500, 200, 0.007f}, {2000, 0.005f, 500, 200, 0.007f},
      {3000, 0.005f, 1000, 400, 0.005f}, {4000, 0.005f, 1000, 400, 0.005f}, {5000, 0.004f, 2000, 800, 0.004f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.psf);
    const double s = psf(c.psf);
    double e = -1, ks = -1, kc = -1, es = -1;
    E50CLAY(s, e, 1);
    KSTCLAY(s, ks, 1, 1);
    KSTCLAY(s, kc, 1, 0);
    E50STCL(s, es, 1);
    EXPECT_EQ(e, F(static_cast<float>(c.e50Soft)));
    EXPECT_EQ(ks, c.kStatic);
    EXPECT_EQ(kc, c.kCyclic);
    EXPECT_EQ(es, F(static_cast<float>(c.e50Stiff)));
  }
}

TEST(SoilDefaults, BandEdges) {
  // s equal to a limit belongs to the upper band; the widths are the float values.
  const double soft = F(3.4722223f), stiff = F(6.9444447f);
  EXPECT_EQ(strength_band(soft, soft, true), 2);
  EXPECT_EQ(strength_band(std::nextafter(soft, 0.0), soft, true), 1);
  EXPECT_EQ(strength_band(8 * soft, soft, true), 5);
  EXPECT_EQ(strength_band(8 * stiff, stiff, false), 4);
  EXPECT_EQ(strength_band(4 * stiff, stiff, false), 4);
  EXPECT_EQ(strength_band(std::nextafter(4 * stiff, 0.0), stiff, false), 3);
  // SI widths.
  double k = 0, e = 0;
  KSTCLAY(71.82, k, 2, 1);
  EXPECT_EQ(k, 135723.5625);
  KSTCLAY(F(47.88026f), k, 2, 0);
  EXPECT_EQ(k, F(54289.42f));
  KSTCLAY(47.88, k, 2, 0);
  EXPECT_EQ(k, F(27144.71f));
  E50CLAY(F(23.94013f) * 8, e, 2);
  EXPECT_EQ(e, F(0.004f));
  E50STCL(200.0, e, 2);
  EXPECT_EQ(e, F(0.004f));
}

TEST(SoilDefaults, UnknownKeysLeaveTheOutput) {
  double k = 7.0, e = 7.0;
  KSTCLAY(1.0, k, 3, 1);
  EXPECT_EQ(k, 7.0);
  KSTCLAY(1.0, k, 1, 2);
  EXPECT_EQ(k, 7.0);
  E50STCL(1.0, e, 3);
  EXPECT_EQ(e, 7.0);
  KSANDPHI(rad(30), 0.07, k, 3);
  EXPECT_EQ(k, 7.0);
  E50CLAY(1.0, e, 3);
  EXPECT_EQ(e, F(0.001f));
  E50CRIT(1.0, e = 7.0, 4, 1);
  EXPECT_EQ(e, 7.0);
}

TEST(SoilDefaults, SandFitAgainstIndependentValues) {
  const double heavy = 120.0 / 12 / 12 / 12, light = 0.03;
  struct Case {
    double deg, above, below;
  } cases[] = {{30, 47.6940, 34.5449}, {35, 142.527, 85.6161}, {40, 258.200, 146.206}, {45, 394.713, 228.766},
               {27.6423, 10.20678, 10.20678}, {15, 10.206787 * 15 / 27.6423, 10.206726 * 15 / 27.6423}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.deg);
    double a = 0, b = 0, a2 = 0, si = 0;
    KSANDPHI(rad(c.deg), heavy, a, 1);
    KSANDPHI(rad(c.deg), light, b, 1);
    KSANDPH2(rad(c.deg), heavy, a2, 1);
    EXPECT_NEAR(a, c.above, 6e-4);
    EXPECT_NEAR(b, c.below, 6e-4);
    EXPECT_EQ(a2, a);
    KSANDPHI(rad(c.deg), 18.0, si, 2);
    EXPECT_NEAR(si, a * F(271.44714f), 1e-9 * si);
  }
  double k = 0;
  KSANDPHI(rad(45.0001), heavy, k, 1);
  EXPECT_EQ(k, F(394.71298f));
  KSANDPHI(rad(45.0001), light, k, 1);
  EXPECT_EQ(k, F(228.76556f));
  KSANDPHI(rad(46), 18.0, k, 2);
  EXPECT_EQ(k, F(107143.71f));
  KSANDPHI(rad(46), 12.225, k, 2);  // at the limit counts as light
  EXPECT_EQ(k, F(62097.758f));
}

TEST(SoilDefaults, SiltModulus) {
  double ks = 0, kc = 0;
  KCPHI(0.03, psf(600), rad(33), ks, 1, 1);
  KCPHI(0.03, psf(600), rad(33), kc, 1, 0);
  EXPECT_EQ(ks, 310.0);
  EXPECT_EQ(kc, 160.0);
  KCPHI(0.05, psf(600), rad(30), ks, 1, 1);
  EXPECT_EQ(ks, 275.0);
  KCPHI(0.05, psf(600), rad(37), ks, 1, 1);
  EXPECT_EQ(ks, 475.0);
  KCPHI(10.0, 30.0, rad(40), ks, 2, 1);
  EXPECT_EQ(ks, F(67861.78f) + F(33930.9f));
}

TEST(SoilDefaults, EchoDispatchers) {
  const double heavy = 120.0 / 1728;
  struct Case {
    std::int32_t criterion;
    double kInput;
    std::int32_t staticFlag, cyclicFlag;
    double kStatic, kCyclic;
  } cases[] = {
      {4, 0.0, 1, 0, 47.6940, 0.0},     // sand: the fit, no cyclic default
      {4, -1.0, 1, 0, 47.6940, -1.0},
      {3, 0.0, 1, 0, 0.0, 0.0},         // no rule: the input stays
      {2, 0.0, 1, 1, 250.0, 100.0},
      {10, 0.0, 1, 1, 250.0, 100.0},
      {14, 0.0, 1, 1, 250.0, 100.0},
      {7, 0.0, 1, 1, 250.0 + 25.0, 100.0 + 25.0},
      {8, 0.0, 1, 0, 47.6940, 0.0},
      {2, 75.0, 0, 0, 75.0, 75.0},      // an input value is kept
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.criterion);
    double ks = -9, kc = -9;
    std::int32_t sf = -9, cf = -9;
    KCRIT(psf(1000), rad(30), heavy, c.kInput, ks, kc, 1, c.criterion, sf, cf);
    EXPECT_EQ(sf, c.staticFlag);
    EXPECT_EQ(cf, c.cyclicFlag);
    EXPECT_NEAR(ks, c.kStatic, 6e-4);
    EXPECT_NEAR(kc, c.kCyclic, 6e-4);
  }
  struct ECase {
    std::int32_t criterion, unitSystem;
    double input, expected;
    std::int32_t flag;
  } ecases[] = {{1, 1, 0.0, F(0.01f), 1},  {13, 1, 0.0, F(0.01f), 1}, {2, 1, 0.0, F(0.011f), 1},
                {3, 1, -2.0, F(0.011f), 1}, {4, 1, 0.0, 0.0, 1},      {1, 1, 0.001, 0.001, 0},
                {1, 3, 0.0, F(0.001f), 1}, {2, 3, 0.0, 0.0, 1}};
  for (const auto& c : ecases) {
    double e = -9;
    std::int32_t f = -9;
    E50CRITI(psf(1000), c.input, e, c.unitSystem, c.criterion, f);
    EXPECT_EQ(e, c.expected) << c.criterion << " " << c.unitSystem;
    EXPECT_EQ(f, c.flag) << c.criterion;
  }
  double e = 0;
  E50CRIT(psf(5000), e, 14, 1);
  EXPECT_EQ(e, F(0.004f));
  E50CRIT(psf(5000), e, 10, 1);
  EXPECT_EQ(e, F(0.004f));
}

}  // namespace
}  // namespace pilecap

// The p-y curve mathematics and the equivalent depth against values computed
// independently from the published p-y formulas (US internal units: lb, in, psi, pci).
#include <gtest/gtest.h>

#include <cmath>

#include "soil/eqdepth.h"
#include "soil/py_elastic.h"
#include "soil/py_sand.h"
#include "soil/py_softclay.h"
#include "soil/py_user.h"
#include "soil/soil_defaults.h"

namespace pilecap {
namespace {

constexpr double kPi = 3.141592653589793;
double psf(double v) { return v / 144.0; }
double pcf(double v) { return v / 12.0 / 12.0 / 12.0; }
double deg(double v) { return v * kPi / 180.0; }

// Five significant digits of the quoted value.
::testing::AssertionResult Near5(double actual, double expected) {
  if (std::fabs(actual - expected) <= 1e-5 * std::fabs(expected) + 1e-12) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "actual " << actual << " expected " << expected;
}

double default_e50(double c) {
  double e50 = 0.0;
  E50CLAY(c, e50, 1);
  return e50;
}

// c = 600 psf, gamma' = 50 pcf, D = 24 in, z = zeq = 10 ft, default e50, J = 0.5.
SoftClayCurve clay(std::int32_t loading, double z = 120.0) {
  const double c = psf(600.0);
  return soft_clay_curve(SoftClayKind::Plain, c, pcf(50.0), 24.0, z, z, default_e50(c), 0.5, 0.0, loading);
}

TEST(SoftClayCurve, UltimateAndCyclicValues) {
  const SoftClayCurve s = clay(0);
  EXPECT_TRUE(Near5(s.Np, 6.33333));
  EXPECT_TRUE(Near5(s.pu, 633.333));
  EXPECT_TRUE(Near5(s.y50, 0.6));
  EXPECT_TRUE(Near5(s.zr, 216.0));
  EXPECT_TRUE(Near5(s.pc, 456.0));
  EXPECT_TRUE(Near5(s.pres, 253.333));
  EXPECT_TRUE(Near5(s.small_modulus(), 8.08882e11));
}

TEST(SoftClayCurve, StaticAndCyclicReactions) {
  struct Row {
    std::int32_t loading;
    double y, p;
  };
  const Row rows[] = {
      {1, 0.06, 146.984}, {1, 0.6, 316.667}, {1, 1.8, 456.712}, {1, 3.0, 541.492}, {1, 4.8, 633.333},
      {1, 6.0, 633.333},
      // The widened float default e50 puts 3 y50 at 1.79999996, just below 1.8.
      {0, 1.79, 455.865}, {0, 1.8, 456.000}, {0, 1.81, 455.719}, {0, 5.4, 354.667}, {0, 9.0, 253.333},
      {0, 12.0, 253.333},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << "loading " << r.loading << " y " << r.y);
    EXPECT_TRUE(Near5(clay(r.loading).p(r.y), r.p));
  }
}

TEST(SoftClayCurve, DeepCyclicCapsNpAndHoldsPc) {
  const SoftClayCurve s = clay(0, 600.0);
  EXPECT_TRUE(Near5(s.pu, 900.0));
  EXPECT_TRUE(Near5(s.p(5.4), 648.0));
}

TEST(SoftClayCurve, JAndInitialLineVariants) {
  const double c = psf(600.0), g = pcf(50.0), e50 = default_e50(c);
  const SoftClayCurve j = soft_clay_curve(SoftClayKind::WithJ, c, g, 24.0, 120.0, 120.0, e50, 0.25, 0.0, 1);
  EXPECT_TRUE(Near5(j.Np, 5.08333));
  EXPECT_TRUE(Near5(j.pu, 508.333));

  double k = 0.0;
  KSTCLAY(c, k, 1, 1);
  EXPECT_EQ(k, 250.0);
  const SoftClayCurve kk = soft_clay_curve(SoftClayKind::WithK, c, g, 24.0, 120.0, 120.0, e50, 0.5, k, 1);
  EXPECT_TRUE(Near5(kk.kzeq, 30000.0));
  EXPECT_TRUE(Near5(kk.small_modulus(), 30000.0));
  EXPECT_TRUE(Near5(kk.p(0.001), 30.0));
  EXPECT_TRUE(Near5(kk.p(0.01), 80.888));
  EXPECT_TRUE(Near5(kk.p(0.1), 174.268));

  // J = 0.5 from the profile gives the plain curve.
  const SoftClayCurve j5 = soft_clay_curve(SoftClayKind::WithJ, c, g, 24.0, 120.0, 120.0, e50, 0.5, 0.0, 0);
  for (double y : {0.1, 2.0, 5.0, 10.0}) EXPECT_EQ(j5.p(y), clay(0).p(y));
}

TEST(SoftClayCurve, NoStrengthAndNoWeightStayFinite) {
  // c = gamma = 0: zr is 0/0 and must take the diameter, so the cyclic tail stays finite.
  const SoftClayCurve s = soft_clay_curve(SoftClayKind::Plain, 0.0, 0.0, 24.0, 120.0, 120.0, 0.02, 0.5, 0.0, 0);
  EXPECT_EQ(s.zr, 24.0);
  for (double y : {0.5, 2.0, 5.0, 40.0}) {
    EXPECT_TRUE(std::isfinite(s.p(y)));
    EXPECT_EQ(s.p(y), 0.0);
  }
}

TEST(DepthFactorTables, FixedTables) {
  struct Row {
    double r, f1, f2;
  };
  const Row rows[] = {{0.5, 0.3415, 0.245}, {2.5, 0.57, 0.3}, {7.0, 0.6, 0.3}, {-0.5, 0.1045, 0.155}};
  for (const Row& r : rows) {
    EXPECT_TRUE(Near5(dfact1_table(r.r), r.f1)) << r.r;
    EXPECT_TRUE(Near5(dfact2_table(r.r), r.f2)) << r.r;
  }
  EXPECT_TRUE(Near5(sand_A(0.25, 1), (2.83 + 2.48) / 2.0));
  EXPECT_TRUE(Near5(sand_B(0.25, 1), (2.14 + 1.83) / 2.0));
}

class ConstantDiameter final : public DepthRatio {
 public:
  explicit ConstantDiameter(double b) : b_(b) {}
  double operator()(double zi) const override { return zi / b_; }

 private:
  double b_;
};

EqDepthInput sand_input(std::int32_t code, double S) {
  EqDepthInput in;
  in.code = code;
  in.loading = 1;
  in.S = S;
  in.b = 24.0;
  in.gamma = pcf(60.0);
  const SandAngles a = sand_angles(deg(35.0), kPi);
  in.phi = a.phi;
  in.alpha = a.alpha;
  in.beta = a.beta;
  in.K0 = a.K0;
  in.Ka = a.Ka;
  in.tb2 = std::pow(std::tan(a.beta), 2);
  in.zn = 120.0;
  return in;
}

TEST(EqDepth, Branches) {
  const ConstantDiameter b24(24.0);
  EqDepthInput clayIn;
  clayIn.code = 1;
  clayIn.b = 24.0;
  clayIn.c = psf(600.0);
  clayIn.gamma = pcf(50.0);
  const double Fr = 129600.0;
  EqDepthInput stiffFw;
  stiffFw.code = 2;
  stiffFw.b = 24.0;
  stiffFw.c = stiffFw.ca = psf(1500.0);
  stiffFw.gamma = pcf(60.0);
  EqDepthInput stiffNw = stiffFw;
  stiffNw.code = 3;
  stiffNw.c = stiffNw.ca = psf(2500.0);
  stiffNw.gamma = pcf(120.0);

  struct Row {
    const char* what;
    EqDepthInput in;
    std::int32_t loading;
    double S, z;
  };
  const Row rows[] = {
      {"soft clay static", clayIn, 1, 50000.0, 110.321},
      {"soft clay static at Fr", clayIn, 1, Fr, 216.0},
      {"soft clay static deep", clayIn, 1, 200000.0, 294.222},
      {"soft clay cyclic below", clayIn, 0, 0.999 * 0.72 * Fr, 172.680},
      {"soft clay cyclic above", clayIn, 0, 1.001 * 0.72 * Fr, 216.144},
      {"API sand", sand_input(8, 0.0), 1, 20000.0, 56.5824},
      {"API sand deeper", sand_input(8, 0.0), 1, 100000.0, 126.856},
      {"sand", sand_input(4, 0.0), 1, 20000.0, 55.4036},
      {"sand deeper", sand_input(4, 0.0), 1, 100000.0, 125.075},
      {"stiff clay free water", stiffFw, 1, 5000.0, 52.1038},
      {"stiff clay free water deep", stiffFw, 1, 20000.0, 117.090},
      {"stiff clay no free water", stiffNw, 1, 50000.0, 34.9456},
      {"stiff clay no free water 10", stiffNw, 1, 500000.0, 212.719},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    EqDepthInput in = r.in;
    in.loading = r.loading;
    in.S = r.S;
    if (std::string(r.what) == "stiff clay no free water 10") in.code = 10;
    double z = -1.0;
    ASSERT_TRUE(eqdepth_solve(in, b24, z));
    EXPECT_TRUE(Near5(z, r.z));
  }
}

TEST(EqDepth, UnsoundInputsGiveNoDepth) {
  const ConstantDiameter b24(24.0);
  EqDepthInput noPhi = sand_input(8, 1000.0);
  noPhi.phi = noPhi.alpha = 0.0;
  noPhi.beta = kPi / 4.0;
  noPhi.Ka = std::pow(std::tan(kPi / 4.0), 2);
  noPhi.tb2 = std::pow(std::tan(noPhi.beta), 2);
  EqDepthInput noWeight;
  noWeight.code = 1;
  noWeight.b = 24.0;
  noWeight.c = 0.0;
  noWeight.gamma = 0.0;
  noWeight.S = 1000.0;
  EqDepthInput oddLoading;
  oddLoading.code = 2;
  oddLoading.loading = 7;
  oddLoading.b = 24.0;
  oddLoading.c = oddLoading.ca = psf(1500.0);
  oddLoading.gamma = pcf(60.0);
  oddLoading.S = 5000.0;
  for (const EqDepthInput& in : {noPhi, noWeight, oddLoading}) {
    double z = 123.0;
    EXPECT_FALSE(eqdepth_solve(in, b24, z));
    EXPECT_EQ(z, 123.0);
  }
}

TEST(SandCurve, StaticCyclicAndShallow) {
  const SandAngles a = sand_angles(deg(35.0), kPi);
  const double g = pcf(60.0), b = 24.0;
  double k = 0.0;
  KSANDPHI(a.phi, g, k, 1);
  EXPECT_TRUE(Near5(k, 85.6161));
  const SandUltimate u = sand_ultimate(a, g, 120.0, 120.0, b);
  EXPECT_TRUE(Near5(u.pst, 1827.14));
  EXPECT_TRUE(Near5(u.psd, 5379.35));
  const double ps = std::min(u.pst, u.psd);
  EXPECT_TRUE(Near5(sand_A(5.0, 1), 0.88));
  EXPECT_TRUE(Near5(sand_B(5.0, 1), 0.50));
  const SandCurve s = sand_curve(ps, sand_A(5.0, 1), sand_B(5.0, 1), b, k * 120.0, 120.0);
  EXPECT_TRUE(Near5(s.pu, 1607.88));
  EXPECT_TRUE(Near5(s.pm, 913.571));
  EXPECT_TRUE(Near5(s.m, 1388.63));
  EXPECT_TRUE(Near5(s.n, 1.64474));
  EXPECT_TRUE(Near5(s.C, 1594.74));
  EXPECT_TRUE(Near5(s.yk, 0.00863186));
  EXPECT_TRUE(Near5(s.kz, 10273.9));
  const double ys[] = {0.005, 0.2, 0.6, 1.2}, ps1[] = {51.370, 599.399, 1191.30, 1607.88};
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Near5(s.p(ys[i]), ps1[i])) << ys[i];

  EXPECT_TRUE(Near5(sand_B(5.0, 0), 0.55));
  const SandCurve cy = sand_curve(ps, sand_A(5.0, 0), sand_B(5.0, 0), b, k * 120.0, 120.0);
  EXPECT_TRUE(Near5(cy.pm, 1004.93));
  EXPECT_TRUE(Near5(cy.n, 2.08333));
  EXPECT_TRUE(Near5(cy.yk, 0.0266555));
  const double ys2[] = {0.2, 0.6, 1.2}, ps2[] = {720.511, 1246.11, 1607.88};
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Near5(cy.p(ys2[i]), ps2[i])) << ys2[i];

  // phi 30, gamma' 110 pcf, z 3 ft: the upper fit of k and a modulus line that meets the
  // parabola late.
  const SandAngles a30 = sand_angles(deg(30.0), kPi);
  const double g110 = pcf(110.0);
  double k30 = 0.0;
  KSANDPHI(a30.phi, g110, k30, 1);
  EXPECT_TRUE(Near5(k30, 47.694));
  const SandUltimate u30 = sand_ultimate(a30, g110, 36.0, 36.0, b);
  EXPECT_TRUE(Near5(u30.pst, 304.382));
  EXPECT_TRUE(Near5(sand_A(1.5, 1), 1.76));
  EXPECT_TRUE(Near5(sand_B(1.5, 1), 1.27));
  const SandCurve s30 =
      sand_curve(std::min(u30.pst, u30.psd), sand_A(1.5, 1), sand_B(1.5, 1), b, k30 * 36.0, 36.0);
  EXPECT_TRUE(Near5(s30.pu, 535.713));
  EXPECT_TRUE(Near5(s30.yk, 0.174187));
  const double ys3[] = {0.01, 0.3, 0.6, 1.0}, ps3[] = {17.170, 353.720, 446.224, 535.713};
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Near5(s30.p(ys3[i]), ps3[i])) << ys3[i];
}

TEST(SandCurve, NoFrictionalResistanceIsZeroEverywhere) {
  for (double phi : {0.0, deg(35.0)}) {
    const SandAngles a = sand_angles(phi, kPi);
    const double g = phi == 0.0 ? pcf(60.0) : 0.0;
    const SandUltimate u = sand_ultimate(a, g, 120.0, 120.0, 24.0);
    const SandCurve s = sand_curve(std::min(u.pst, u.psd), 0.88, 0.5, 24.0, 50.0 * 120.0, 120.0);
    for (double y : {1e-6, 0.2, 0.9, 5.0}) EXPECT_EQ(s.p(y), 0.0) << phi << " " << y;
  }
  // At the ground surface (zc = 0) the modulus line is zero and so is the curve.
  const SandCurve top = sand_curve(10.0, 2.83, 2.14, 24.0, 0.0, 0.0);
  EXPECT_EQ(top.yk, 48.0);
  EXPECT_EQ(top.p(0.5), 0.0);
}

TEST(ApiSandCurve, StaticAndShallow) {
  const SandAngles a = sand_angles(deg(35.0), kPi);
  const ApiSandCoefficients c = api_sand_coefficients(a);
  EXPECT_TRUE(Near5(c.C1, 2.97045));
  EXPECT_TRUE(Near5(c.C2, 3.41918));
  EXPECT_TRUE(Near5(c.C3, 53.7935));
  const double g = pcf(60.0);
  double kd = 0.0;
  KSANDPHI(a.phi, g, kd, 1);
  const ApiSandCurve s = api_sand_curve(c, g, 120.0, 120.0, 24.0, kd * 120.0, 1);
  EXPECT_TRUE(Near5(s.zr, 407.003));
  EXPECT_TRUE(Near5(s.pu, 1827.14));
  EXPECT_TRUE(Near5(s.A, 0.9));
  EXPECT_TRUE(Near5(s.pa, 1644.43));
  EXPECT_TRUE(Near5(s.yr, 0.160058));
  const double ys[] = {0.1, 0.5, 1.0}, ps[] = {911.740, 1638.08, 1644.42};
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Near5(s.p(ys[i]), ps[i])) << ys[i];

  const ApiSandCurve sh = api_sand_curve(c, g, 24.0, 24.0, 24.0, kd * 24.0, 1);
  EXPECT_TRUE(Near5(sh.A, 2.2));
  EXPECT_TRUE(Near5(sh.pu, 127.793));
  EXPECT_TRUE(Near5(sh.pa, 281.144));
  const double ys2[] = {0.05, 0.2, 1.0}, ps2[] = {98.398, 252.464, 281.143};
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Near5(sh.p(ys2[i]), ps2[i])) << ys2[i];
}

TEST(ApiSandCurve, ZeroFrictionAngleAndSurfaceGiveZero) {
  const SandAngles a = sand_angles(0.0, kPi);
  const ApiSandCurve s = api_sand_curve(api_sand_coefficients(a), pcf(60.0), 120.0, 120.0, 24.0, 0.0, 1);
  EXPECT_TRUE(s.none);
  EXPECT_EQ(s.p(0.3), 0.0);
  EXPECT_EQ(s.p3(24.0), 0.0);
  const ApiSandCurve top =
      api_sand_curve(api_sand_coefficients(sand_angles(0.6, kPi)), pcf(60.0), 0.0, 0.0, 24.0, 0.0, 1);
  EXPECT_EQ(top.p(0.3), 0.0);
  EXPECT_DOUBLE_EQ(top.A, 3.0);
}

TEST(ElasticCurve, LimitAndMultiplier) {
  const ElasticCurve e = elastic_curve(100.0, 50.0, 24.0, 1.0);
  EXPECT_EQ(e.kb, 2400.0);
  EXPECT_EQ(e.pl, 1200.0);
  EXPECT_EQ(e.yl, 0.5);
  EXPECT_EQ(e.P(0.25), 600.0);
  EXPECT_EQ(e.P(0.5), 1200.0);
  EXPECT_EQ(e.P(1.0), 1200.0);
  EXPECT_EQ(elastic_curve(100.0, 50.0, 24.0, 0.8).P(0.25), 480.0);
  const ElasticCurve open = elastic_curve(100.0, 0.0, 24.0, 1.0);
  EXPECT_EQ(open.P(10.0), 24000.0);
  EXPECT_DOUBLE_EQ(open.report_step(24.0), 0.075);
  EXPECT_EQ(e.report_step(24.0), 0.05);
}

TEST(UserCurve, InterpolationAndFlatTail) {
  UserPyCurve c;
  c.Depth = 60.0;
  c.PointCount = 3;
  c.Y = {0.0, 0.5, 1.0};
  c.P = {0.0, 100.0, 150.0};
  struct Row {
    double a, p;
  };
  for (const Row& r : {Row{0.25, 50.0}, Row{0.5, 100.0}, Row{0.75, 125.0}, Row{1.0, 150.0}, Row{2.0, 150.0},
                       Row{1e-14, 2e-12}}) {
    EXPECT_DOUBLE_EQ(user_curve_p(c, r.a), r.p) << r.a;
  }
  EXPECT_EQ(user_curve_ultimate(c), 150.0);
}

}  // namespace
}  // namespace pilecap

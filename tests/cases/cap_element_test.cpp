// The element through the thickness of an embedded cap, on fixture PE0: the linear pile
// at the origin (user curves) under a cap 4 ft thick with an equivalent diameter of 10 ft
// (width b = 120 in), embedded-cap option 2 with a spring mode and 4 increments, the
// element from X = -48 in to the pile head in an elastic subgrade of k = 10 lb/in3 from
// X = -60 in down: Es = k b = 1200 lb/in2 at every element node. The element is rigid,
// so its reaction is a closed form: with w the head deflection and t the slope, the soil
// force is -Es (w L + t L^2/2) and its moment about the head -Es (w L^2/2 + t c2 L^3),
// where c2 is the trapezoidal rule's second moment (0.375, 0.3359375, 0.33375 for n =
// 1, 4, 10). Resisting sense about the origin: Kyy = 57 600, Kyt = -1 382 400,
// Ktt = 44 582 400. The cap displacements of PE0 come from an independent dense solve of
// the discretised beam with that element (python3).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "capsol/capelem.h"
#include "capsol/capsolv.h"
#include "input/stages.h"
#include "run/run_dir.h"
#include "support/cap_doubles.h"
#include "support/linear_runs.h"
#include "support/run_stages.h"

namespace pilecap::testing {
namespace {

constexpr double kEs = 1200.0, kL = 48.0, kX = -48.0;  // element modulus, length, head X (in)

RunInput pe0(const std::vector<Vec6>& loads, const std::vector<PileAt>& piles = {PileAt{}}) {
  RunInput s = linear_run(piles, loads);
  InputTables& in = s.in;
  in.Option[3] = 2;
  in.capInput.Thickness = 4.0;
  in.capInput.EqDiameter = 10.0;
  in.embeddedCap.LateralMode = 1;
  in.embeddedCap.Increments = 4;
  for (InputPile& p : in.piles.Pile) p.HeadToGround = -5.0;
  InputSoilLayer& l = in.soilLayers.Layer[0];
  l.Criterion = 12;
  l.Top = -5.0;
  l.PointCount = 2;
  l.ValueCount = 4;
  for (SoilPointValues& p : l.Point) {
    p = SoilPointValues{};
    p.UnitWeight = 100.0;
    p.SubgradeModulus = 10.0;
  }
  for (LoadCase& c : in.loadCaseTables.Case) c.StepFactor = 1.0;
  return s;
}

// The model of a run on `setup` ready for its first case.
std::unique_ptr<Model> ready(const RunInput& setup) {
  InputBuilder(setup).write("t.inp");
  auto m = std::make_unique<Model>();
  std::int32_t status = 0;
  run_input_stages(*m, status);
  EXPECT_EQ(status, 0);
  return m;
}

// The element's soil force and moment about its head along one plane, for a head
// deflection w and a slope t growing w downwards.
struct PlaneForces {
  double V, M;
};
PlaneForces closed_form(double w, double t, double c2) {
  return {-kEs * (w * kL + t * kL * kL / 2.0), -kEs * (w * kL * kL / 2.0 + t * c2 * kL * kL * kL)};
}

using CapElement = RunDir;

TEST_F(CapElement, ReactionAgainstTheClosedForm) {
  write_names();
  auto mp = ready(pe0({Vec6{0, 1e4, 0, 0, 0, 0}}));
  Model& m = *mp;
  struct Row {
    const char* name;
    Vec6 d;
  };
  const Row rows[] = {
      {"translation Y", {0, 0.1, 0, 0, 0, 0}},
      {"translation Z", {0, 0, 0.1, 0, 0, 0}},
      {"rotation about Z", {0, 0, 0, 0, 0, 1e-3}},
      {"rotation about Y", {0, 0, 0, 0, 1e-3, 0}},
      {"all six", {0.01, 0.1, -0.05, 2e-4, 1e-3, -1e-3}},  // X and the rotation about X do nothing
      {"zero", {0, 0, 0, 0, 0, 0}},
  };
  const std::pair<std::int32_t, double> second[] = {{1, 0.375}, {4, 0.3359375}, {10, 0.33375}};
  for (const auto& [n, c2] : second) {
    m.input.embeddedCap.Increments = n;
    for (const Row& r : rows) {
      SCOPED_TRACE(std::string(r.name) + ", n = " + std::to_string(n));
      std::int32_t status = 0;
      double R[6];
      CAPREAC(m, R, r.d.data(), status);
      ASSERT_EQ(status, 0);
      // Head deflections: y = DY + X thZ with slope thZ; z = DZ - X thY with slope -thY.
      const double y0 = r.d[1] + kX * r.d[5], z0 = r.d[2] - kX * r.d[4];
      const PlaneForces fy = closed_form(y0, r.d[5], c2), fz = closed_form(z0, -r.d[4], c2);
      // About the head: M1 (about Z) follows y, M2 (about Y) is minus z's moment.
      double V1, V2, M1, M2;
      CAPLAT(m, y0, r.d[5], z0, r.d[4], V1, V2, M1, M2, status);
      ASSERT_EQ(status, 0);
      const double tol = 1e-9 * 5e5;
      EXPECT_NEAR(V1, fy.V, tol);
      EXPECT_NEAR(V2, fz.V, tol);
      EXPECT_NEAR(M1, fy.M, tol);
      EXPECT_NEAR(M2, -fz.M, tol);
      // At the origin: the forces, and their moments carried up from the head at X.
      const double want[6] = {0, fy.V, fz.V, 0, -fz.M - kX * fz.V, fy.M + kX * fy.V};
      for (int i = 0; i < 6; ++i) EXPECT_NEAR(R[i], want[i], tol) << i;
    }
  }
  // The worked numbers of a translation of 0.1 with n = 4.
  m.input.embeddedCap.Increments = 4;
  std::int32_t status = 0;
  double R[6];
  const Vec6 dy{0, 0.1, 0, 0, 0, 0}, dz{0, 0, 0.1, 0, 0, 0};
  CAPREAC(m, R, dy.data(), status);
  EXPECT_NEAR(R[1], -5760.0, 1e-8);
  EXPECT_NEAR(R[5], 138240.0, 1e-7);
  CAPREAC(m, R, dz.data(), status);
  EXPECT_NEAR(R[2], -5760.0, 1e-8);
  EXPECT_NEAR(R[4], -138240.0, 1e-7);
  // A status already set is kept and nothing is added.
  status = 22;
  CAPREAC(m, R, dy.data(), status);
  EXPECT_EQ(status, 22);
  for (double v : R) EXPECT_EQ(v, 0.0);
}

// The tangent by central differences of a linear element: the closed-form stiffness.
TEST_F(CapElement, TangentAndItsSteps) {
  write_names();
  auto mp = ready(pe0({Vec6{0, 1e4, 0, 0, 0, 0}}));
  Model& m = *mp;
  CapContext c;
  const Vec6 d{0, 0.07, 0.02, 0, 1e-4, -4e-4}, dd{};
  Matrix6 want{};
  want[m6(2, 2)] = want[m6(3, 3)] = -57600.0;
  want[m6(2, 6)] = want[m6(6, 2)] = 1382400.0;
  want[m6(3, 5)] = want[m6(5, 3)] = -1382400.0;
  want[m6(5, 5)] = want[m6(6, 6)] = -44582400.0;
  for (std::int32_t f : {0, 1}) {
    SCOPED_TRACE(f);
    Matrix6 K;
    K.fill(-1.0);
    CAPKNUM(m, c, K, d.data(), dd.data(), 1, f);
    // Each column to 1e-6 of its largest entry: the rotation steps of 1e-13 leave about
    // that much of the reactions' rounding.
    for (int j = 1; j <= 6; ++j) {
      double big = 57600.0;
      for (int i = 1; i <= 6; ++i) big = std::max(big, std::fabs(want[m6(i, j)]));
      for (int i = 1; i <= 6; ++i) EXPECT_NEAR(K[m6(i, j)], want[m6(i, j)], 1e-6 * big) << i << "," << j;
    }
  }

  struct Row {
    std::int32_t f, it;
    Vec6 dd;
    double st, sr;
  };
  const Row rows[] = {
      {1, 1, {}, 1e-7, 1e-13},                                 // a point of definition keeps the base steps
      {0, 2, {}, 1e-11, 1e-13},                                // the first two iterations: translation only
      {0, 3, {1e-3, 0, 0, 1e-9, 0, 0}, 1e-7, 1e-13},           // 100 s_t = 1e-5 is not above 1e-3
      {0, 3, {0, 1e-6, 0, 0, 0, 1e-12}, 1e-11, 1e-15},         // both corrections small
      {0, 3, {0, 0, 1e-5, 0, 2e-11, 0}, 1e-7, 1e-13},          // equal is not above; nor is the rotation
  };
  for (const Row& r : rows) {
    double st = 1e-7, sr = 1e-13;
    FDSTEP(r.dd.data(), st, sr, r.f, r.it);
    EXPECT_DOUBLE_EQ(st, r.st) << r.f << " " << r.it;
    EXPECT_DOUBLE_EQ(sr, r.sr) << r.f << " " << r.it;
  }
}

// The node trace of one evaluation on channel 16 against gfortran's list-directed output of
// the same evaluation (tools/gfortran/gen-capelem_trace).
TEST_F(CapElement, TraceAsGfortranWritesIt) {
  write_names();
  auto mp = ready(pe0({Vec6{0, 1e4, 0, 0, 0, 0}}));
  Model& m = *mp;
  std::int32_t status = 0;
  double R[6];
  const Vec6 zero{};
  CAPREAC(m, R, zero.data(), status);  // the element's nodes
  m.channels[16].close();
  ASSERT_TRUE(m.channels[16].open_write("trace.out"));
  double V1, V2, M1, M2;
  CAPLAT(m, 0.5, std::ldexp(1.0, -10), -0.25, std::ldexp(1.0, -12), V1, V2, M1, M2, status);
  ASSERT_EQ(status, 0);
  m.channels[16].close();
  EXPECT_EQ(slurp("trace.out"), slurp(PILECAP_SOURCE_DIR "/tests/io/tables/capelem_trace.txt"));
}

// The element's nodes in two layers (k = 10 lb/in3 down to X = -30 in, 20 below): with
// n = 4 the nodes at -48 and -36 in have Es = 1200, those at -24, -12 and 0 in 2400, so a
// translation u gives V1 = -u h (600 + 1200 + 2400 + 2400 + 1200) and M1 = -u h^2 (150 +
// 1200 + 4800 + 7200 + 4500) about the head. A node below the deepest layer, with the
// springs from the soil layers, ends the evaluation with status 3 and the fatal block.
TEST_F(CapElement, LayersAlongTheElement) {
  write_names();
  RunInput s = pe0({Vec6{0, 1e4, 0, 0, 0, 0}});
  InputSoilLayer lower = s.in.soilLayers.Layer[0];
  lower.Tag = 2;
  lower.Top = -2.5;
  for (SoilPointValues& p : lower.Point) p.SubgradeModulus = 20.0;
  s.in.soilLayers.Layer[0].Bottom = -2.5;
  s.in.soilLayers.Layer.push_back(lower);
  s.in.soilLayers.Count = 2;
  auto mp = ready(s);
  Model& m = *mp;
  const Vec6 dy{0, 0.1, 0, 0, 0, 0};
  std::int32_t status = 0;
  double R[6];
  CAPREAC(m, R, dy.data(), status);
  ASSERT_EQ(status, 0);
  const double V1 = -0.1 * 12.0 * 7800.0, M1 = -0.1 * 144.0 * 17850.0;
  EXPECT_NEAR(R[1], V1, 1e-8);
  EXPECT_NEAR(R[5], M1 + kX * V1, 1e-7);

  m.runStatus.PySource = 0;
  m.soilTables.layers.LayerBottom[1] = -20.0;
  m.channels[10].close();
  ASSERT_TRUE(m.channels[10].open_write("fatal.log"));
  CAPREAC(m, R, dy.data(), status);
  EXPECT_EQ(status, 3);
  for (double v : R) EXPECT_EQ(v, 0.0);
  m.channels[10].close();
  EXPECT_NE(slurp("fatal.log").find("     THE PILE LENGTH,   0.48E+02( IN), EXTENDS BELOW THE\n"
                                    "     BOTTOM OF THE DEEPEST LAYER."),
            std::string::npos)
      << slurp("fatal.log");
}

// What one Newton iteration costs with the element, on two piles: the main force evaluation, twelve
// more inside the element's tangent and the piles' own tangent; thirteen element
// evaluations, each leaving its trace.
TEST_F(CapElement, EvaluationsPerIteration) {
  write_names();
  auto mp = ready(pe0({Vec6{0, 1e4, 0, 0, 0, 0}}, {PileAt{0, -5}, PileAt{0, 5}}));
  Model& m = *mp;
  m.channels[16].close();
  ASSERT_TRUE(m.channels[16].open_write("solve.out"));
  RunPiles run;
  doubles::CountingPiles piles(run);
  CapContext c;
  c.piles = &piles;
  std::int32_t status = 0;
  Vec6 load{0, 1e4, 0, 0, 0, 0};
  SolutionControl& sc = m.solutionControl;
  sc.StepFactor = 1.0;
  sc.MinStepFactor = 0.1;
  sc.MaxIterations = 50;
  sc.Tolerance = 1e-10;
  const CapSolution s = CAPSOLV(m, c, CaseLabel{1, 1}, status, load);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(s.steps, 1);
  EXPECT_GT(s.iterations, 1);
  EXPECT_EQ(piles.tangents.load(), 2L * s.iterations);
  EXPECT_EQ(piles.heads.load(), 13L * 2 * s.iterations + 2);  // and the printing pass
  m.channels[16].close();
  const std::string out = slurp("solve.out");
  std::size_t traces = 0;
  for (std::size_t at = out.find(" REACTIONS CAP\n"); at != std::string::npos; at = out.find(" REACTIONS CAP\n", at + 1))
    ++traces;
  EXPECT_EQ(traces, 13u * static_cast<std::size_t>(s.iterations));
}

// Whole runs: the cap displacement on channel 14 and the element's reaction at the origin,
// read from the trace of the last evaluation (SY and MY about the element head).
TEST_F(CapElement, WholeRunsOfPE0) {
  struct Case {
    const char* name;
    Vec6 load;
    double DY, thZ, R2, R6;
  };
  const Case cases[] = {
      {"Fy", {0, 1e4, 0, 0, 0, 0}, 0.06917353106, -4.238263181e-4, -4570.2929, 114520.68},
      {"Mz", {0, 0, 0, 0, 0, 1e6}, -0.04238263181, 1.105724032e-3, 3969.7925, -107885.58},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    write_names();
    InputBuilder(pe0({k.load})).write("t.inp");
    ASSERT_EQ(run(), 0) << slurp("t.log");
    const auto d = detail_displacements("t.detl");
    ASSERT_EQ(d.size(), 1u);
    EXPECT_NEAR(d[0][1], k.DY, 1e-6 * std::fabs(k.DY));
    EXPECT_NEAR(d[0][5], k.thZ, 1e-6 * std::fabs(k.thZ));
    EXPECT_NEAR(d[0][2], 0.0, 1e-12);
    // The last FORCE and MOMENT records: the resisting sums about the element head.
    const auto lines = items_of(lines_of("t.out"));
    double SY = 0.0, MY = 0.0;
    for (const auto& l : lines) {
      if (l.size() == 3 && l[0] == "FORCE") SY = std::stod(l[1]);
      if (l.size() == 3 && l[0] == "MOMENT") MY = std::stod(l[1]);
    }
    // R(2) = V1 = -SY; R(6) = M1 + X V1 = -MY - X SY.
    EXPECT_NEAR(-SY, k.R2, 1e-6 * std::fabs(k.R2));
    EXPECT_NEAR(-MY - kX * SY, k.R6, 1e-6 * std::fabs(k.R6));
  }
}

// The element in the minimal run's sand (its width in the sand's curves, where a pile's
// section would be read): above the ground it changes nothing, bit for bit; with the
// ground above the cap top it stiffens the cap.
TEST_F(CapElement, InSand) {
  struct Case {
    const char* name;
    int option;
    double top;  // ft
  };
  const Case cases[] = {{"no option", 0, 0.0}, {"element above the ground", 2, 0.0}, {"element in the sand", 2, -5.0}};
  std::string without;
  double DYwithout = 0.0;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    write_names();
    RunInput s = linear_run({PileAt{}}, {Vec6{0, 1e4, 0, 0, 0, 0}});
    s.in.Option[3] = k.option;
    s.in.capInput.Thickness = 4.0;
    s.in.capInput.EqDiameter = 10.0;
    s.in.embeddedCap.LateralMode = 1;
    s.in.embeddedCap.Increments = 4;
    s.in.soilLayers.Layer[0].Top = k.top;
    InputBuilder(s).write("t.inp");
    ASSERT_EQ(run(), 0) << slurp("t.log");
    const std::string d = line_after("t.detl", "* DISPLACEMENT OF PILE CAP AT ORIGIN *");
    ASSERT_FALSE(d.empty());
    const double DY = detail_displacements("t.detl")[0][1];
    if (k.option == 0) {
      without = d;
      DYwithout = DY;
    } else if (k.top == 0.0) {
      EXPECT_EQ(d, without);
    } else {
      EXPECT_LT(DY, 0.9 * DYwithout);
      EXPECT_GT(DY, 0.0);
    }
  }
}

// A soil lookup of the element that fails ends the case at once with its code: the
// element's soil ends 2 ft above the pile heads.
TEST_F(CapElement, StatusOfTheElementEndsTheRun) {
  write_names();
  RunInput s = pe0({Vec6{0, 1e4, 0, 0, 0, 0}});
  s.in.soilLayers.Layer[0].Bottom = -2.0;
  InputBuilder(s).write("t.inp");
  const std::int32_t status = run();
  EXPECT_EQ(status, 23) << slurp("t.log");  // the strength at the element's lower nodes
  EXPECT_EQ(slurp("t.detl").find("* DISPLACEMENT OF PILE CAP AT ORIGIN *"), std::string::npos);
}

}  // namespace
}  // namespace pilecap::testing

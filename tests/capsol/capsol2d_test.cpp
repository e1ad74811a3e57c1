// The plane cap solution on pile rows whose head response is known: linear rows (the
// expected displacements from a dense solve, tools/capsol_doubles.py), the order and
// steps of the force evaluations of the tangent, and rows that soften, fail, resist
// nothing laterally or warn, for the load steps and outcome texts.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <numbers>
#include <sstream>
#include <vector>

#include "capsol/assembly2d.h"
#include "capsol/capsol2d.h"
#include "common/model.h"
#include "common/run_files.h"
#include "plane_rows.h"
#include "support/input_run.h"

namespace pilecap {
namespace {

using Vec6 = std::array<double, 6>;
using testing::Plane;
using testing::Row;
using testing::TestRows;

const double kB = std::atan(0.25);
const std::vector<Row> kPA{{0, 60, 0, 2}, {0, -60, 0, 2}};
const std::vector<Row> kPB{{0, 60, kB, 2}, {0, -60, -kB, 2}};

TEST(Capsol2dDoubles, LinearRowsMatchTheDenseSolve) {
  struct Case {
    const char* name;
    std::vector<Row> rows;
    Vec6 D;
  };
  const Case cases[] = {{"P-A", kPA, {0.1, 0.1983471074, 8.264462810e-5}},
                        {"P-B", kPB, {0.1059190031, 0.1920763790, 8.308803127e-4}}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Plane g(k.rows);
    std::int32_t status = 0;
    const CapSolution s = g.solve({4e5, 4e4, 2e6}, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(s.convergedIterations, 2);
    EXPECT_EQ(s.converged, 1.0);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(s.D[static_cast<std::size_t>(i)], k.D[static_cast<std::size_t>(i)], 1e-9 * std::fabs(k.D[static_cast<std::size_t>(i)]));
    // The tangent against the exact sum over the rows of n T k T^T.
    const double kl[9] = {1e6, 0, 0, 0, 5e4, 1e6, 0, 1e6, 5e7};
    double exact[9] = {};
    for (const Row& r : k.rows) {
      Matrix3 T{};
      const double cb = std::cos(r.beta), sb = std::sin(r.beta);
      T = {cb, sb, r.x * sb - r.y * cb, -sb, cb, r.x * cb + r.y * sb, 0, 0, 1};
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
          double sum = 0;
          for (int a = 0; a < 3; ++a)
            for (int b = 0; b < 3; ++b) sum += T[static_cast<std::size_t>(a * 3 + i)] * kl[b * 3 + a] * T[static_cast<std::size_t>(b * 3 + j)];
          exact[j * 3 + i] += r.count * sum;
        }
    }
    for (int j = 0; j < 3; ++j) {
      double big = 0;
      for (int i = 0; i < 3; ++i) big = std::max(big, std::fabs(exact[j * 3 + i]));
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(s.K[static_cast<std::size_t>(j * 3 + i)], exact[j * 3 + i], 1e-9 * big) << i << j;
    }
    EXPECT_NE(g.file("t.stat").find("    1 ANALYSIS COMPLETED"), std::string::npos);
    EXPECT_NE(g.file("t.out").find("NUMBER OF ITERATIONS =   2"), std::string::npos);
    EXPECT_NE(g.file("t.log").find("NUMBER OF GLOBAL ITERATIONS =    2"), std::string::npos);
  }
}

TEST(Capsol2dDoubles, SingleRowAtTheOriginCountsItsPiles) {
  Plane g({{0, 0, 0, 3}});
  const double d[3] = {0.1, 0.2, -3e-3};
  double F[3];
  std::int32_t status = 0;
  FVEC2D(*g.m, g.c, F, d, status);
  EXPECT_EQ(F[0], 3 * (1e6 * 0.1));
  EXPECT_EQ(F[1], 3 * (5e4 * 0.2 + 1e6 * -3e-3));
  EXPECT_EQ(F[2], 3 * (1e6 * 0.2 + 5e7 * -3e-3));
}

TEST(Capsol2dDoubles, RowAlongTheHorizontalTakesItsAxialForceFromY) {
  Plane g({{12, 0, std::numbers::pi / 2, 1}});
  const double d[3] = {0.3, 0.1, 2e-3};
  double F[3];
  std::int32_t status = 0;
  FVEC2D(*g.m, g.c, F, d, status);
  ASSERT_EQ(g.rows.calls.size(), 1u);
  EXPECT_NEAR(g.rows.calls[0][0], 0.1 + 12 * 2e-3, 1e-15);  // u1 = dY + x theta
}

TEST(Capsol2dProtocol, SevenEvaluationsPerIterationInTheirOrder) {
  for (int unit : {1, 2}) {
    Plane g({{0, 0, 0, 1}});
    g.m->UnitSystem = unit;
    std::int32_t status = 0;
    const CapSolution s = g.solve({1e5, 1e4, 1e6}, status);
    ASSERT_EQ(status, 0);
    const double t = unit == 2 ? 2.54e-7 : 1.0e-5, r = 1.0e-8;
    const auto& calls = g.rows.calls;
    // Two iterations of seven evaluations, then the printing pass.
    ASSERT_EQ(calls.size(), 15u);
    EXPECT_EQ(s.evaluations, 2);
    const double steps[3] = {t, t, r};
    for (std::size_t it = 0; it < 2; ++it) {
      const auto& base = calls[7 * it];
      for (int sign = 0; sign < 2; ++sign) {
        for (int j = 0; j < 3; ++j) {
          const auto& u = calls[7 * it + 1 + static_cast<std::size_t>(3 * sign + j)];
          for (int k = 0; k < 3; ++k) {
            const double want = k == j ? (sign == 0 ? base[static_cast<std::size_t>(k)] - steps[j] : base[static_cast<std::size_t>(k)] + steps[j])
                                       : base[static_cast<std::size_t>(k)];
            EXPECT_EQ(u[static_cast<std::size_t>(k)], want) << "iteration " << it << " sign " << sign << " dof " << j;
          }
        }
      }
    }
    // The printing pass is at the solution.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(calls[14][static_cast<std::size_t>(k)], s.D[static_cast<std::size_t>(k)]);
  }
}

TEST(Capsol2dProtocol, ForceAssemblyWorksOnACopyOfTheDisplacement) {
  // Moving the caller's vector while the rows are evaluated changes nothing.
  struct Mover final : public PileEvaluator {
    double* d = nullptr;
    std::vector<double> seen;
    void head(Model&, std::int32_t, double*, const double*, PileWorkspace&, PileOutcome&) noexcept override {}
    void tangent(Model&, std::int32_t, Matrix6&, const double*, const double*, std::int32_t, std::int32_t,
                 PileWorkspace&, PileOutcome&) noexcept override {}
    void row(Model&, std::int32_t, double* f, const double* u, const Matrix3&, PileWorkspace&,
             PileOutcome&) noexcept override {
      seen.push_back(u[0]);
      d[0] += 1.0;
      f[0] = f[1] = f[2] = 0.0;
    }
  };
  Plane g({{0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}});
  g.m->runControl.RequestedThreads = 1;
  Mover mover;
  double d[3] = {0.5, 0, 0};
  mover.d = d;
  g.c.piles = &mover;
  double F[3];
  std::int32_t status = 0;
  FVEC2D(*g.m, g.c, F, d, status);
  EXPECT_EQ(mover.seen, (std::vector<double>{0.5, 0.5, 0.5}));
}

TEST(Capsol2dConvergence, PlaneFloorsWithoutTheRelaxedTest) {
  struct Case {
    double err, inc, tot, mx;
    bool absTest;
    bool pass;
  };
  const double tol = 1e-6, limit = 1e-3;
  const Case cases[] = {
      {1.0, 5e-9, 1.0, 1.0, false, false},    // iteration 41 would pass in space; not here
      {1e-6, 1.0, 1.0, 1.0, false, true},     // err equal to the tolerance
      {1.0, 1e-10, 1.0, 1.0, false, true},    // increment at the floor
      {1.0, 1.0, 1e-10, 1.0, false, true},    // total at the floor
      {1.0, 1.0, 1.0, 1e-3, true, true},      // absolute test at its limit
      {1.0, 1.0, 1.0, 1e-3, false, false},
      {1.0, 1.0, 1.0, 2e-3, true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(plane_part_passes(c.err, c.inc, c.tot, c.mx, limit, c.absTest, tol), c.pass)
        << c.err << " " << c.inc << " " << c.tot << " " << c.mx;
  }
}

TEST(Capsol2dConvergence, CofactorInverseRefusesANonFiniteDeterminant) {
  double K[9] = {2, 1, 0, 1, 3, 1, 0, 1, 4};
  ASSERT_TRUE(invert3(K));
  const double A[9] = {2, 1, 0, 1, 3, 1, 0, 1, 4};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double s = 0;
      for (int k = 0; k < 3; ++k) s += A[k * 3 + i] * K[j * 3 + k];
      EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-15);
    }
  double N[9] = {std::nan(""), 0, 0, 0, 1, 0, 0, 0, 1};
  EXPECT_FALSE(invert3(N));
  double Z[9] = {1, 0, 0, 0, 1e-8, 0, 0, 0, 1e-7};
  EXPECT_FALSE(invert3(Z));
}

std::vector<std::string> step_lines(const std::string& log) {
  std::vector<std::string> out;
  std::istringstream in(log);
  std::string l;
  while (std::getline(in, l))
    if (l.rfind("     STEP ", 0) == 0) out.push_back(l);
  return out;
}

std::string step_line(int s, double t, double d) {
  char b[80];
  std::snprintf(b, sizeof b, "     STEP %5d, TCUR %10.4f, DTCUR %10.4f", s, t, d);
  return b;
}

TEST(Capsol2dScenarios, StepsHalvingAndOutcomes) {
  {  // linear, StepFactor 0.4
    Plane g(kPA);
    g.m->solutionControl.StepFactor = 0.4;
    std::int32_t status = 0;
    const CapSolution s = g.solve({4e5, 4e4, 2e6}, status);
    EXPECT_EQ(step_lines(g.file("t.log")),
              (std::vector<std::string>{step_line(1, 0.4, 0.4), step_line(2, 0.8, 0.4), step_line(3, 1.0, 0.4)}));
    EXPECT_NEAR(s.D[0], 0.1, 1e-12);
    EXPECT_NEAR(s.D[1], 0.1983471074, 1e-9);
  }
  {  // zero load: iteration 2 on the floors
    Plane g(kPA);
    std::int32_t status = 0;
    const CapSolution s = g.solve(Vec6{}, status);
    EXPECT_EQ(s.convergedIterations, 2);
    for (double v : s.D) EXPECT_EQ(v, 0.0);
  }
  {  // bilinear axial rows: halving down to a partial solution at 75 %
    Plane g(kPA);
    g.rows.axial = [](double u) { return u <= 0.08 ? 1e6 * u : 8e4 + 5e5 * (u - 0.08); };
    auto& sc = g.m->solutionControl;
    sc.StepFactor = 0.5;
    sc.MinStepFactor = 0.1;
    sc.MaxIterations = 1;
    sc.Tolerance = 1e-4;
    std::int32_t status = 0;
    const CapSolution s = g.solve({4e5, 0, 0}, status);
    EXPECT_EQ(status, 0);
    const std::string log = g.file("t.log");
    EXPECT_EQ(step_lines(log), (std::vector<std::string>{step_line(1, .5, .5), step_line(2, 1, .5),
                                                          step_line(2, .75, .25), step_line(3, 1, .25),
                                                          step_line(3, .875, .125)}));
    EXPECT_NE(log.find("PILE CAP DISPL DOES NOT CONVERGE AFTER,    1  ITERATIONS"), std::string::npos);
    const std::string out = g.file("t.out");
    EXPECT_NE(out.find("  RESULTS ARE FOR    75.00% OF THE TOTAL LOAD"), std::string::npos);
    EXPECT_NE(out.find("NUMBER OF ITERATIONS =   2"), std::string::npos);
    EXPECT_NE(g.file("t.stat").find("    2 SOLUTION AT    75.00 % OF THE TOTAL LOAD"), std::string::npos);
    EXPECT_EQ(s.converged, 0.75);
    EXPECT_NEAR(s.D[0], 0.075, 1e-9);
    EXPECT_NE(g.file("t.detl").find("    0.07500000"), std::string::npos);
  }
  {  // no lateral resistance: singular at every attempt
    Plane g(kPA);
    g.rows.kl = g.rows.c = g.rows.km = 0.0;
    std::int32_t status = 0;
    g.solve({1e5, 0, 0}, status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(g.file("t.out").find("     ** WARNING **  DETERMINANT OF STIFFNESS MATRIX IS ZERO"), std::string::npos);
    EXPECT_NE(g.file("t.log").find("     ** WARNING **  DETERMINANT OF STIFFNESS MATRIX IS ZERO"), std::string::npos);
    // The plane names its own DOFs beside the warning.
    for (const char* f : {"t.out", "t.log"})
      EXPECT_NE(g.file(f).find("** WARNING **  NO STIFFNESS ALONG HORIZONTAL Y OF THE CAP:"), std::string::npos) << f;
    EXPECT_EQ(g.file("t.stat"), "    7 SINGULAR STIFFNESS MATRIX \n");
    EXPECT_EQ(g.file("t.out").find("* TABLE L *"), std::string::npos);
  }
  {  // a row that does not close beyond 0.08
    Plane g(kPA);
    g.rows.state = [](double u) { return u > 0.08 ? 1 : 0; };
    auto& sc = g.m->solutionControl;
    sc.StepFactor = 0.5;
    sc.MinStepFactor = 0.1;
    std::int32_t status = 0;
    g.solve({4e5, 0, 0}, status);
    EXPECT_NE(g.file("t.log").find("NO CLOSURE ON LATERAL PILE ANALYSIS    "), std::string::npos);
    EXPECT_EQ(g.file("t.stat"), "    6 NO CONVERGENCE ON PILES   \n");
  }
}

TEST(Capsol2dScenarios, BearingAndPullOutWarnings) {
  Plane g({{0, 60, 0, 2}, {0, -60, 0, 2}, {0, 0, 0, 1}});
  g.rows.warn = [](std::int32_t p, double, PileOutcome& out) {
    const bool pull = p == 2;
    out.messages.line(25, "");
    out.messages.line(25, std::string(pull ? "PULL " : "BEAR ") + std::to_string(p));
    out.messages.line(25, "DETAIL " + std::to_string(p));
    (pull ? out.PulloutCount : out.BearingCount) += 1;
  };
  std::int32_t status = 0;
  g.solve({4e5, 0, 0}, status);
  ASSERT_EQ(status, 0);
  const std::string out = g.file("t.out"), log = g.file("t.log");
  EXPECT_NE(out.find("     ** WARNING **  SOME PILES, MAY FAIL IN BEARING!\n"
                     "                    AXIAL DISPLACEMENT ESTIMATED IS LARGER THAN\n"
                     "                    MAXIMUM DISPLACEMENT DEFINED IN LOAD-SETTLEMENT CURVE"),
            std::string::npos);
  EXPECT_NE(out.find("SOME PILES, MAY FAIL IN PULL OUT!"), std::string::npos);
  EXPECT_NE(log.find("     ** WARNING **  SOME PILES, MAY FAIL IN BEARING!\n"), std::string::npos);
  EXPECT_EQ(log.find("IN LOAD-SETTLEMENT CURVE"), std::string::npos);
  EXPECT_EQ(out.find("TORSION"), std::string::npos);
  // Nine copied lines of 256 columns, rows in order.
  const std::string pad(256 - 6, ' ');
  const std::string copied = std::string(256, ' ') + "\nBEAR 1" + pad + "\nDETAIL 1";
  EXPECT_NE(out.find(copied), std::string::npos);
  EXPECT_LT(out.find("BEAR 1"), out.find("PULL 2"));
  EXPECT_LT(out.find("PULL 2"), out.find("BEAR 3"));
  EXPECT_NE(log.find("BEAR 3" + std::string(250, ' ')), std::string::npos);
}

TEST(Capsol2dScenarios, StopRequestAtTheSecondPoll) {
  struct Recorder final : public RunFileAccess {
    int polls = 0;
    void progress(const Model&, std::string_view) override {}
    int stop(const Model&) override { return ++polls == 2 ? 1 : 0; }
  };
  Plane g(kPA);
  Recorder rec;
  g.c.files = &rec;
  std::int32_t status = 0;
  const CapSolution s = g.solve({4e5, 0, 0}, status);
  EXPECT_EQ(status, 4);
  EXPECT_FALSE(s.reported);
  EXPECT_FALSE(g.m->channels[25].is_open());
  EXPECT_EQ(g.file("t.out").find("* TABLE L *"), std::string::npos);
}

}  // namespace
}  // namespace pilecap

namespace pilecap {
namespace {

// The warning scratch file holds the warnings of the latest main force evaluation only:
// it is empty while an evaluation runs, a later evaluation with fewer (or no) warnings
// leaves nothing of an earlier one, and the report copies the last evaluation's lines.
TEST(Capsol2dScenarios, WarningScratchHoldsTheLastEvaluationOnly) {
  struct Case {
    const char* name;
    bool allEvaluations;  // false: warnings at the first evaluation only
  };
  for (const Case& k : {Case{"every evaluation", true}, Case{"first evaluation only", false}}) {
    SCOPED_TRACE(k.name);
    Plane g(kPA);
    // Rows may run on several threads: each counts its own evaluations.
    std::array<int, 3> evaluations{};
    std::vector<std::string> seenDuring;
    const std::string path = g.dir.path("t.s25");
    g.rows.warn = [&](std::int32_t p, double, PileOutcome& out) {
      const int evaluation = ++evaluations[static_cast<std::size_t>(p)];
      if (p == 1) {
        std::ifstream in(path);
        std::ostringstream text;
        text << in.rdbuf();
        seenDuring.push_back(text.str());
      }
      if (!k.allEvaluations && evaluation > 1) return;
      out.messages.line(25, "");
      out.messages.line(25, "BEAR " + std::to_string(p) + " EVAL " + std::to_string(evaluation));
      out.messages.line(25, "DETAIL " + std::to_string(p));
      out.BearingCount += 1;
    };
    std::int32_t status = 0;
    const CapSolution s = g.solve({4e5, 0, 0}, status);
    ASSERT_EQ(status, 0);
    const int evaluation = evaluations[1];
    ASSERT_GE(evaluation, 2);
    EXPECT_EQ(evaluations[2], evaluation);
    EXPECT_EQ(static_cast<int>(s.evaluations), evaluation);
    for (const std::string& t : seenDuring) EXPECT_EQ(t, "");
    EXPECT_FALSE(g.m->channels[25].is_open());
    const std::string scratch = g.file("t.s25"), out = g.file("t.out");
    if (k.allEvaluations) {
      const std::string e = " EVAL " + std::to_string(evaluation);
      EXPECT_EQ(scratch, "\nBEAR 1" + e + "\nDETAIL 1\n\nBEAR 2" + e + "\nDETAIL 2\n");
      EXPECT_NE(out.find("BEAR 2" + e), std::string::npos);
      EXPECT_EQ(out.find("EVAL 1 "), std::string::npos);
    } else {
      EXPECT_EQ(scratch, "");
      EXPECT_EQ(out.find("BEAR "), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace pilecap

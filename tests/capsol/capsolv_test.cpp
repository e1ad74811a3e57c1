// The spatial cap solution on test piles whose head response is known: linear piles
// with a chosen local stiffness (expected displacements from an independent dense
// solve, tools/capsol_doubles.py), and axial laws that soften, fail or curve, for the
// load steps, the halving and the outcome texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <numbers>
#include <sstream>

#include "capsol/assembly.h"
#include "capsol/capsolv.h"
#include "common/matvec6.h"
#include "common/model.h"
#include "common/run_files.h"
#include "support/cap_doubles.h"
#include "support/input_run.h"

namespace pilecap {
namespace {

namespace fs = std::filesystem;
using Vec6 = std::array<double, 6>;

using doubles::Group;
using doubles::TestPiles;

struct LinearRow {
  const char* name;
  int geometry;  // 0 vertical, 1 batter in Y, 2 batter on the diagonals, 3 heads at X = 24 with THETA, 4 as 3 with THETA 0
  Vec6 load;
  Vec6 D;
};

TEST(CapSolvDoubles, LinearGroupsMatchTheDenseSolve) {
  const Vec6 loadC{4e5, 4e4, 2e4, 1e6, -1e6, 2e6};
  const LinearRow rows[] = {
      {"A", 0, {4e5, 4e4, 0, 0, 0, 2e6}, {0.1, 0.1983471074, 0, 0, 0, 8.264462810e-5}},
      {"A'", 0, {4e5, 0, 4e4, 0, -2e6, 0}, {0.1, 0, 0.1983471074, 0, -8.264462810e-5, 0}},
      {"A''", 0, {0, 0, 0, 1e6, 0, 0}, {0, 0, 0, 6.925207756e-4, 0, 0}},
      {"B", 1, {4e5, 4e4, 0, 0, 0, 2e6}, {0.1059190031, 0.1920763790, 0, 0, 0, 8.308803127e-4}},
      {"C", 2, loadC, {0.1059190031, 0.1968280877, 0.09841404384, 6.172199222e-4, -3.136824391e-4, 6.273648782e-4}},
      {"D", 3, loadC, {0.1, 0.1992727273, 0.09963636364, 6.925207756e-4, -8.264462810e-6, 1.652892562e-5}},
      {"D0", 4, loadC, {0.1, 0.1992727273, 0.09963636364, 6.925207756e-4, -8.264462810e-6, 1.652892562e-5}},
  };
  const double deg = std::numbers::pi / 180.0;
  for (const LinearRow& r : rows) {
    SCOPED_TRACE(r.name);
    Group g;
    auto& a = g.m->pileTables.arrays;
    if (r.geometry == 1) g.batter_outward_y();
    if (r.geometry == 2) {
      const double alpha[4] = {45, -45, 135, -135};
      for (int i = 0; i < 4; ++i) {
        a.Angle2[static_cast<std::size_t>(i)] = std::atan(4.0);
        a.Angle3[static_cast<std::size_t>(i)] = alpha[i] * deg;
      }
    }
    if (r.geometry >= 3) {
      const double theta[4] = {90 * deg, 90 * deg, 0.3, 1.0};
      for (int i = 0; i < 4; ++i) {
        a.HeadX[static_cast<std::size_t>(i)] = 24.0;
        g.m->pileTables.geometry.Rotation[static_cast<std::size_t>(i)] = r.geometry == 3 ? theta[i] : 0.0;
      }
    }
    std::int32_t status = 0;
    const CapSolution s = g.solve(r.load, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(s.iterations, 2);
    EXPECT_EQ(s.steps, 1);
    EXPECT_EQ(s.converged, 1.0);
    for (int i = 0; i < 6; ++i) {
      const double e = r.D[static_cast<std::size_t>(i)];
      EXPECT_NEAR(s.D[static_cast<std::size_t>(i)], e, 1e-9 * std::max(1.0, std::fabs(e)) + 1e-12) << i;
    }
    // Equilibrium at the end.
    double res = 0, nl = 0;
    for (int i = 0; i < 6; ++i) {
      res += std::pow(r.load[static_cast<std::size_t>(i)] + s.F[static_cast<std::size_t>(i)], 2);
      nl += std::pow(r.load[static_cast<std::size_t>(i)], 2);
    }
    EXPECT_LE(std::sqrt(res), 1e-8 * std::sqrt(nl));
    EXPECT_NE(g.file("t.stat").find("    1 ANALYSIS COMPLETED"), std::string::npos);
    EXPECT_NE(g.file("t.out").find("* TABLE L *   COMPUTATION ON PILE CAP"), std::string::npos);
  }
}

TEST(CapSolvDoubles, CaseAPileForcesStepsAndDoubledLoad) {
  const Vec6 load{4e5, 4e4, 0, 0, 0, 2e6};
  Group g;
  std::int32_t status = 0;
  const CapSolution one = g.solve(load, status);
  // Axial forces of the piles at Y = +60 and Y = -60 at the solution.
  std::array<double, 6> F{};
  g.m->runStatus.SolutionPass = 0;
  for (int p : {1, 3}) {
    PileOutcome out;
    auto ws = std::make_unique<PileWorkspace>();
    Matrix6 Ot, O, Rt, R;
    PILETRM(g.m->pileTables, p, Ot, O, Rt, R);
    double u[6], f[6];
    MATVEC6(u, O.data(), one.D.data(), 1);
    g.piles.head(*g.m, p, f, u, *ws, out);
    F[static_cast<std::size_t>(p)] = -f[0];
  }
  EXPECT_NEAR(F[1], 95041.32, 0.01);
  EXPECT_NEAR(F[3], 104958.68, 0.01);

  Group g2;
  Vec6 twice = load;
  for (double& v : twice) v *= 2;
  const CapSolution two = g2.solve(twice, status);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(two.D[static_cast<std::size_t>(i)], 2 * one.D[static_cast<std::size_t>(i)], 1e-12);

  Group g3;
  g3.m->solutionControl.StepFactor = 0.25;
  const CapSolution quarter = g3.solve(load, status);
  EXPECT_EQ(quarter.steps, 4);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(quarter.D[static_cast<std::size_t>(i)], one.D[static_cast<std::size_t>(i)], 1e-12);
}

TEST(CapSolvDoubles, SinglePileAtTheOriginGivesItsOwnForces) {
  Group g(1);
  std::array<double, 6> F{};
  const double D[6] = {0.1, 0.2, -0.3, 1e-3, -2e-3, 3e-3};
  std::int32_t status = 0;
  FVEC(*g.m, g.c, F.data(), D, status);
  double f[6];
  PileOutcome out;
  auto ws = std::make_unique<PileWorkspace>();
  g.piles.head(*g.m, 1, f, D, *ws, out);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(F[static_cast<std::size_t>(i)], f[i]);
}

// Steps and outcome texts with axial laws on four vertical piles under Fx = 4e5.
TEST(CapSolvScenarios, StepsHalvingAndOutcomes) {
  auto steps_of = [](const std::string& log) {
    std::vector<std::string> out;
    std::istringstream in(log);
    std::string l;
    while (std::getline(in, l))
      if (l.rfind("     STEP ", 0) == 0) out.push_back(l);
    return out;
  };
  auto step_line = [](int s, double t, double d) {
    char b[80];
    std::snprintf(b, sizeof b, "     STEP %5d, TCUR %10.4f, DTCUR %10.4f", s, t, d);
    return std::string(b);
  };
  const Vec6 load{4e5, 0, 0, 0, 0, 0};

  {  // linear, StepFactor 0.4: steps at 0.4, 0.8 and exactly 1.0
    Group g;
    g.m->solutionControl.StepFactor = 0.4;
    std::int32_t status = 0;
    const CapSolution s = g.solve(load, status);
    EXPECT_EQ(steps_of(g.file("t.log")),
              (std::vector<std::string>{step_line(1, 0.4, 0.4), step_line(2, 0.8, 0.4), step_line(3, 1.0, 0.4)}));
    EXPECT_NEAR(s.D[0], 0.1, 1e-12);
    EXPECT_EQ(s.converged, 1.0);
  }
  {  // zero load converges at iteration 2 on the floors
    Group g;
    std::int32_t status = 0;
    const CapSolution s = g.solve(Vec6{}, status);
    EXPECT_EQ(s.iterations, 2);
    for (double v : s.D) EXPECT_EQ(v, 0.0);
  }
  {  // bilinear axial law
    Group g;
    g.piles.axial = [](double d, double& f, double& k) {
      if (d <= 0.05) {
        f = 1e6 * d;
        k = 1e6;
      } else {
        f = 5e4 + 1e5 * (d - 0.05);
        k = 1e5;
      }
    };
    std::int32_t status = 0;
    const CapSolution s = g.solve(load, status);
    EXPECT_NEAR(s.D[0], 0.55, 1e-9);
  }
  auto softening = [](double at) {
    return [at](double d, double& f, double& k) {
      k = 1e6;  // the tangent stays that of the first branch
      f = d <= at ? 1e6 * d : 1e6 * at + 5e5 * (d - at);
    };
  };
  {  // softening beyond 0.08: halving down to a partial solution at 75 %
    Group g;
    g.piles.axial = softening(0.08);
    g.controls(0.5, 0.1, 5, 1e-4);
    std::int32_t status = 0;
    const CapSolution s = g.solve(load, status);
    EXPECT_EQ(status, 0);
    const std::string log = g.file("t.log");
    EXPECT_EQ(steps_of(log), (std::vector<std::string>{step_line(1, .5, .5), step_line(2, 1, .5),
                                                        step_line(2, .75, .25), step_line(3, 1, .25),
                                                        step_line(3, .875, .125)}));
    EXPECT_NE(log.find("PILE CAP DISPL DOES NOT CONVERGE AFTER,    5  ITERATIONS"), std::string::npos);
    const std::string out = g.file("t.out");
    EXPECT_NE(out.find("  RESULTS ARE FOR    75.00% OF THE TOTAL LOAD"), std::string::npos);
    EXPECT_NE(out.find("NUMBER OF GLOBAL ITERATIONS =    6"), std::string::npos);
    EXPECT_NE(g.file("t.stat").find("    2 SOLUTION AT    75.00 % OF THE TOTAL LOAD"), std::string::npos);
    EXPECT_EQ(s.converged, 0.75);
    EXPECT_NEAR(s.D[0], 0.075, 1e-9);
  }
  {  // the same, but the piles fail beyond 0.08
    Group g;
    g.piles.axial = softening(0.08);
    g.piles.state = [](double d) { return d > 0.08 ? 1 : 0; };
    g.controls(0.5, 0.1, 5, 1e-4);
    std::int32_t status = 0;
    g.solve(load, status);
    const std::string log = g.file("t.log");
    EXPECT_EQ(steps_of(log), (std::vector<std::string>{step_line(1, .5, .5), step_line(2, 1, .5),
                                                        step_line(2, .75, .25), step_line(3, 1, .25),
                                                        step_line(3, .875, .125)}));
    EXPECT_NE(log.find("NO CLOSURE ON LATERAL PILE ANALYSIS"), std::string::npos);
    EXPECT_EQ(g.file("t.stat"), "    6 NO CONVERGENCE ON PILES   \n");
    EXPECT_EQ(g.file("t.out").find("* TABLE L *"), std::string::npos);
  }
  {  // softening beyond 0.03 with no room to halve twice: nothing converges
    Group g;
    g.piles.axial = softening(0.03);
    g.controls(1.0, 0.5, 5, 1e-4);
    std::int32_t status = 0;
    g.solve(load, status);
    EXPECT_EQ(steps_of(g.file("t.log")),
              (std::vector<std::string>{step_line(1, 1, 1), step_line(1, .5, .5)}));
    EXPECT_EQ(g.file("t.stat"), "    3 NO CONVERGENCE ON PILE CAP\n");
    EXPECT_EQ(g.file("t.out").find("* TABLE L *"), std::string::npos);
  }
}

// A retried first step starts from zero: once the first attempt at the whole load has
// failed, the solution goes on, bit for bit, as when the load is applied at half from
// the start: the same log lines, the same iteration trace, the same displacement.
TEST(CapSolvScenarios, RetriedFirstStepKeepsNothingOfTheFailedAttempt) {
  auto setup = [](Group& g, double step) {
    g.piles.axial = [](double d, double& f, double& k) {
      f = 1e6 * d / (1 + 5 * d);
      k = 1e6 / ((1 + 5 * d) * (1 + 5 * d));
    };
    g.piles.state = [](double d) { return d > 0.08 ? 1 : 0; };
    auto& sc = g.m->solutionControl;
    sc.StepFactor = step;
    sc.MinStepFactor = 0.1;
    sc.MaxIterations = 8;
    sc.Tolerance = 1e-2;
  };
  // The log from the last start of step 1 on.
  auto from_last_first_step = [](const std::string& log) {
    const auto at = log.rfind("     STEP     1,");
    return at == std::string::npos ? std::string() : log.substr(at);
  };
  const Vec6 load{4e5, 0, 0, 0, 0, 0};
  Group retried, direct;
  setup(retried, 1.0);
  setup(direct, 0.5);
  std::int32_t status = 0;
  const CapSolution a = retried.solve(load, status);
  ASSERT_EQ(status, 0);
  const CapSolution b = direct.solve(load, status);
  ASSERT_EQ(status, 0);

  const std::string logRetried = retried.file("t.log"), logDirect = direct.file("t.log");
  ASSERT_NE(logRetried.find("     STEP     1, TCUR     1.0000, DTCUR     1.0000"), std::string::npos)
      << "the whole load must be tried first";
  const std::string tail = from_last_first_step(logDirect);
  ASSERT_EQ(tail.rfind("     STEP     1, TCUR     0.5000, DTCUR     0.5000", 0), 0u);
  EXPECT_EQ(from_last_first_step(logRetried), tail);
  const std::string traceRetried = retried.file("t.itr"), traceDirect = direct.file("t.itr");
  ASSERT_FALSE(traceDirect.empty());
  ASSERT_GT(traceRetried.size(), traceDirect.size());
  EXPECT_EQ(traceRetried.substr(traceRetried.size() - traceDirect.size()), traceDirect);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(a.D[static_cast<std::size_t>(i)], b.D[static_cast<std::size_t>(i)]) << i;
  EXPECT_EQ(a.converged, b.converged);
}

// Both assembly loops leave the pile state of the first failing pile in pile order,
// never a 4 of a pile before it nor a failure of a later pile.
TEST(CapAssembly, PileStatesMergeByRankInPileOrder) {
  class StateByPile final : public PileEvaluator {
   public:
    std::array<std::int32_t, 4> states{};
    void head(Model&, std::int32_t p, double* F, const double*, PileWorkspace&, PileOutcome& out) noexcept override {
      for (int i = 0; i < 6; ++i) F[i] = 0.0;
      out.set_state(states[static_cast<std::size_t>(p - 1)]);
    }
    void tangent(Model&, std::int32_t p, Matrix6& K, const double*, const double*, std::int32_t, std::int32_t,
                 PileWorkspace&, PileOutcome& out) noexcept override {
      K.fill(0.0);
      out.set_state(states[static_cast<std::size_t>(p - 1)]);
    }
  };
  std::array<std::int32_t, 4> order{0, 1, 4, 5};  // sorted: next_permutation visits all 24 orders
  do {
    Group g;
    StateByPile piles;
    piles.states = order;
    g.c.piles = &piles;
    std::int32_t expect = 0;
    for (std::int32_t s : order) {
      if (s == 1 || s == 5) {
        expect = s;
        break;
      }
    }
    const std::string trace = std::to_string(order[0]) + std::to_string(order[1]) + std::to_string(order[2]) +
                              std::to_string(order[3]);
    const double D[6] = {};
    double F[6];
    std::int32_t status = 0;
    g.m->runStatus.PileState = 0;
    FVEC(*g.m, g.c, F, D, status);
    EXPECT_EQ(g.m->runStatus.PileState, expect) << "FVEC " << trace;
    Matrix6 K;
    const double dn[6] = {1e-3, 1e-3, 1e-3, 1e-5, 1e-5, 1e-5};
    g.m->runStatus.PileState = 0;
    STIFF(*g.m, g.c, K, D, dn, 1, 0, status);
    EXPECT_EQ(g.m->runStatus.PileState, expect) << "STIFF " << trace;
  } while (std::next_permutation(order.begin(), order.end()));
}

// Beside the singular-matrix warning, the cap DOFs nothing holds are named (each kind against its own
// largest diagonal); a matrix that is singular with every diagonal in place names none.
TEST(CapSolvScenarios, SingularTangentNamesTheDofsWithoutStiffness) {
  struct Row {
    const char* name;
    void (*set)(Matrix6& Kl);
    const char* named;  // nullptr: no such warning
  } rows[] = {
      {"translations only",
       [](Matrix6& Kl) {
         Kl.fill(0.0);
         Kl[m6(1, 1)] = 1e6;
         Kl[m6(2, 2)] = Kl[m6(3, 3)] = 5e4;
       },
       "     ** WARNING **  NO STIFFNESS ALONG ROTATION X, ROTATION Y, ROTATION Z OF THE CAP:"},
      {"no lateral stiffness along Z",
       [](Matrix6& Kl) { Kl[m6(3, 3)] = Kl[m6(3, 5)] = Kl[m6(5, 3)] = 0.0; },
       "     ** WARNING **  NO STIFFNESS ALONG HORIZONTAL Z OF THE CAP:"},
      {"rank deficient",
       [](Matrix6& Kl) {
         Kl.fill(0.0);
         for (int i = 1; i <= 6; ++i) Kl[m6(i, i)] = 1e6;
         Kl[m6(1, 2)] = Kl[m6(2, 1)] = 1e6;
       },
       nullptr},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Group g(1);
    r.set(g.piles.Kl);
    std::int32_t status = 0;
    g.solve(Vec6{1e5, 0, 0, 0, 0, 0}, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(g.file("t.stat"), "    7 SINGULAR STIFFNESS MATRIX \n");
    for (const char* f : {"t.out", "t.log"}) {
      const std::string text = g.file(f);
      EXPECT_NE(text.find("** WARNING **  DETERMINANT OF STIFFNESS MATRIX IS ZERO"), std::string::npos) << f;
      if (r.named == nullptr) {
        EXPECT_EQ(text.find("NO STIFFNESS ALONG"), std::string::npos) << f;
      } else {
        const std::size_t at = text.find(r.named);
        ASSERT_NE(at, std::string::npos) << f << "\n" << text;
        EXPECT_NE(text.find("CHECK THE PILE ANGLES", at), std::string::npos) << f;
      }
    }
  }
}

TEST(CapSolvScenarios, SingularTangentAndReductionDirection) {
  {
    Group g(1);
    g.piles.Kl.fill(0.0);
    g.piles.Kl[m6(1, 1)] = 1e6;
    g.piles.Kl[m6(2, 2)] = 5e4;
    g.piles.Kl[m6(3, 3)] = 5e4;
    std::int32_t status = 0;
    g.solve(Vec6{1e5, 0, 0, 0, 0, 0}, status);
    EXPECT_EQ(status, 0);
    const std::string out = g.file("t.out");
    EXPECT_NE(out.find("     ** WARNING **  DETERMINANT OF STIFFNESS MATRIX IS ZERO"), std::string::npos);
    EXPECT_EQ(g.file("t.stat"), "    7 SINGULAR STIFFNESS MATRIX \n");
  }
  {
    Group g;
    auto& r = g.m->input.groupReductionFactors;
    r.ReductionMode = 2;
    for (int i = 0; i < 4; ++i) {
      r.KeptPFactor1[static_cast<std::size_t>(i)] = 0.5 + 0.1 * i;
      r.KeptYFactor1[static_cast<std::size_t>(i)] = 2.0 + i;
      r.PFactor2[static_cast<std::size_t>(i)] = 0.3;
      r.YFactor2[static_cast<std::size_t>(i)] = 7.0;
    }
    orient_reduction_factors(*g.m, Vec6{}, Vec6{4e5, 0, 0, 0, 0, 0});
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(r.PFactor1[static_cast<std::size_t>(i)], 0.5 + 0.1 * i);
      EXPECT_EQ(r.YFactor1[static_cast<std::size_t>(i)], 2.0 + i);
    }
    r.ReductionMode = 3;
    orient_reduction_factors(*g.m, Vec6{}, Vec6{});
    EXPECT_DOUBLE_EQ(r.PFactor1[0], std::sqrt(0.25 / 2 + 0.09 / 2));
  }
}

}  // namespace
}  // namespace pilecap

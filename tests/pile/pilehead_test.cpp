// Head forces and tangent of one pile: the transformation into and out of the pile
// axes, the axial factor, the torque rule, failures, the tangent against independent
// values, and the step rule.
#include "pile/pilehead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "pile/springs.h"
#include "pile/axial_dist.h"
#include "pile_fixture.h"
#include "tz_fixture.h"

namespace pilecap {
namespace {

double rel(double a, double b) { return std::fabs(a - b) / std::fabs(b); }

struct Head {
  Model m;
  PileWorkspace ws;
  PileOutcome out;
  explicit Head(const testing::PileInput& s) {
    testing::build_piles(m, s);
    testing::prepare_frame(m);
  }
  std::array<double, 6> F(const std::array<double, 6>& u, int p = 1) {
    std::array<double, 6> f{};
    PILEHEAD(m, p, f.data(), u.data(), ws, out);
    return f;
  }
};

TEST(Pilehead, ElasticPileThroughTheFrame) {
  // The elastic criterion of the p-y frame on table 1's pile: fixed head, y = 1 in.
  Head h{testing::PileInput{}};
  const auto f = h.F({0, 1, 0, 0, 0, 0});
  EXPECT_EQ(h.out.status, 0);
  EXPECT_LT(rel(f[1], -131335.269), 1e-6) << f[1];
  EXPECT_LT(rel(f[5], -8624328.12), 1e-6) << f[5];
  // cos(90 degrees) is 6e-17 in double: the other terms are zero to rounding.
  for (int i : {0, 2, 3, 4}) EXPECT_NEAR(f[static_cast<std::size_t>(i)], 0.0, 1e-15 * 8.6e6);
}

struct Term {
  int i, j;
  double v;
};

// The reference values carry three decimals (one for the K55 group): within half a unit
// of their last digit or the relative tolerance, whichever is larger.
double allowed(const Term& t, double tol) {
  const double half = std::fabs(t.v) > 1e9 ? 0.05 : 0.0005;
  return std::max(half, tol * std::fabs(t.v));
}

void expect_table2(const Matrix6& K, double V, double tol, double tol44) {
  const Term terms[] = {{1, 1, -1e6},         {2, 2, -V},          {3, 3, -V},          {2, 6, -8624328.12},
                        {6, 2, -8624328.12},  {3, 5, 8624328.12},  {5, 3, 8624328.12},  {4, 4, -1e10},
                        {5, 5, -1137387002.5}, {6, 6, -1137387002.5}};
  bool named[7][7] = {};
  for (const Term& t : terms) {
    named[t.i][t.j] = true;
    EXPECT_NEAR(K[m6(t.i, t.j)], t.v, allowed(t, t.i == 4 ? tol44 : tol)) << "K" << t.i << t.j;
  }
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) {
      if (!named[i][j]) {
        EXPECT_NEAR(K[m6(i, j)], 0.0, 1e-6) << "K" << i << j;
      }
    }
}

TEST(Pilektan, ElasticPileAtRest) {
  for (double toGround : {-0.012, 0.0}) {
    testing::PileInput s;
    s.headToGround = toGround;
    Head h{s};
    Matrix6 K{};
    const double dn[6] = {};
    const double u[6] = {};
    PILEKTAN(h.m, 1, K, u, dn, 1, 1, h.ws, h.out);
    EXPECT_EQ(h.out.status, 0);
    expect_table2(K, toGround < 0 ? 131335.269 : 125335.269, 1e-9, 1e-6);
    for (int i = 1; i <= 6; ++i)
      for (int j = 1; j < i; ++j)
        EXPECT_NEAR(K[m6(i, j)], K[m6(j, i)], 1e-9 * std::max(1e3, std::fabs(K[m6(i, j)]))) << i << j;
  }
}

TEST(Pilektan, ElasticPileDisplaced) {
  Head h{testing::PileInput{}};
  Matrix6 K{};
  const double dn[6] = {};
  const double u[6] = {0, 1, 0.5, 0, 0.001, -0.002};
  PILEKTAN(h.m, 1, K, u, dn, 1, 1, h.ws, h.out);
  const Term terms[] = {{1, 1, -1e6},          {2, 2, -131335.269},   {3, 3, -131335.269},
                        {2, 6, -8624328.12},   {6, 2, -8624328.12},   {3, 5, 8624328.12},
                        {5, 3, 8624328.12},    {5, 5, -1137387002.5}, {6, 6, -1137387002.5}};
  for (const Term& t : terms) EXPECT_LT(rel(K[m6(t.i, t.j)], t.v), 1e-4) << "K" << t.i << t.j;
  // The axial force does not see lateral moves (cos 90 degrees leaves rounding only).
  for (int j = 2; j <= 6; ++j) EXPECT_NEAR(K[m6(1, j)], 0.0, 1e-6) << j;
}

// A pile on soft clay, displaced into the nonlinear range in every component: the
// tangent against central differences of PILEHEAD taken here with steps of our own
// (1e-4 in, 1e-6 rad), each entry within 1e-3 of the scale of its row and column.
TEST(Pilektan, SoftClayPileAgainstCentralDifferencesOfPilehead) {
  Model m;
  testing::soft_clay_piles(m);
  PileWorkspace ws;
  PileOutcome out;
  const double u[6] = {0.05, 0.6, -0.4, 0.002, 0.003, -0.004};
  double secant[6];
  PILEHEAD(m, 1, secant, u, ws, out);
  ASSERT_EQ(out.status, 0);
  ASSERT_GT(out.LateralIterations, 3) << "the springs must soften";
  Matrix6 fd{};
  for (int j = 0; j < 6; ++j) {
    const double h = j < 3 ? 1e-4 : 1e-6;
    double v[6], Fp[6], Fm[6];
    std::copy(u, u + 6, v);
    v[j] = u[j] + h;
    PILEHEAD(m, 1, Fp, v, ws, out);
    v[j] = u[j] - h;
    PILEHEAD(m, 1, Fm, v, ws, out);
    for (int i = 0; i < 6; ++i) fd[m6(i + 1, j + 1)] = (Fp[i] - Fm[i]) / (2 * h);
  }
  // The base steps (f = 1) and those of later iterations; the steps of the first two
  // iterations (1e-11 in) lie below what a lateral solution resolved to 1e-10 can tell.
  for (const auto& [f, it] : {std::pair{1, 1}, std::pair{0, 3}}) {
    SCOPED_TRACE(::testing::Message() << "f " << f << ", iteration " << it);
    Matrix6 K{};
    const double dn[6] = {0.01, 0.01, 0.01, 1e-4, 1e-4, 1e-4};
    PILEKTAN(m, 1, K, u, dn, it, f, ws, out);
    ASSERT_EQ(out.status, 0);
    ASSERT_EQ(out.PileState, 0);
    for (int i = 1; i <= 6; ++i)
      for (int j = 1; j <= 6; ++j) {
        const double scale = std::sqrt(std::fabs(fd[m6(i, i)] * fd[m6(j, j)]));
        EXPECT_NEAR(K[m6(i, j)], fd[m6(i, j)], 1e-3 * scale) << "K" << i << j;
      }
  }
  // Softened: the lateral diagonal lies well below that of the elastic start.
  Matrix6 K0{};
  const double zero[6] = {}, dn[6] = {};
  PILEKTAN(m, 1, K0, zero, dn, 1, 1, ws, out);
  EXPECT_LT(std::fabs(fd[m6(2, 2)]), 0.8 * std::fabs(K0[m6(2, 2)]));
}

struct StepCase {
  int units, f, it;
  double trans, rot;  // norms of the last correction
  double dt, dr;
};
void PrintTo(const StepCase& c, std::ostream* os) {
  *os << "units " << c.units << ", f " << c.f << ", iteration " << c.it << ", corrections " << c.trans << " and "
      << c.rot;
}

class PilektanSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(PilektanSteps, Rule) {
  const StepCase& c = GetParam();
  const double dn[6] = {c.trans, 0, 0, 0, 0, c.rot};
  const TangentSteps s = pilektan_steps(c.units, c.f, c.it, dn);
  EXPECT_EQ(s.dt, c.dt);
  EXPECT_EQ(s.dr, c.dr);
}

const double kT = 1.0000000116860974e-07;   // 1.0E-7 in single precision
const double kTs = 2.5399999881159374e-09;  // 2.54E-9 in single precision

INSTANTIATE_TEST_SUITE_P(
    Table, PilektanSteps,
    ::testing::Values(StepCase{1, 1, 5, 0, 0, kT, 1e-11}, StepCase{2, 1, 1, 0, 0, kTs, 1e-11},
                      StepCase{1, 0, 1, 1, 1, kT * 1e-4, 1e-11}, StepCase{2, 0, 2, 1, 1, kTs * 1e-4, 1e-11},
                      StepCase{1, 0, 3, 1e-6, 1e-3, kT * 1e-4, 1e-11},  // small translation: shrink
                      StepCase{1, 0, 3, 1e-3, 1e-3, kT, 1e-11},
                      StepCase{1, 0, 3, 1e-3, 1e-10, kT, 1e-13},        // small rotation
                      StepCase{2, 0, 4, 1e-3, 1e-9, kTs, 1e-11},        // exactly 1e-9 keeps 1e-11
                      StepCase{1, 0, 3, 100 * kT, 1e-3, kT, 1e-11}));   // equal: not shrunk

TEST(Pilehead, Table) {
  // Axial: the head force acts along cap X on a vertical pile.
  {
    Head h{testing::PileInput{}};
    const auto f = h.F({0.25, 0, 0, 0, 0, 0});
    EXPECT_NEAR(f[0], -2.5e5, 1e-9);
    for (int i = 1; i < 6; ++i) EXPECT_NEAR(f[static_cast<std::size_t>(i)], 0.0, 1e-9);
    h.m.pileTables.arrays.AxialFactor[0] = 2.0;
    const auto g = h.F({0.25, 0, 0, 0, 0, 0});
    EXPECT_NEAR(g[0], -5e5, 1e-9);
  }
  // A pinned head in either plane carries no torque.
  for (int plane = 0; plane < 2; ++plane) {
    Head h{testing::PileInput{}};
    (plane == 0 ? h.m.pileTables.flags.ConnZ : h.m.pileTables.flags.ConnY)[0] = 1;
    const auto f = h.F({0, 0, 0, 0.05, 0, 0});
    EXPECT_EQ(f[0], 0.0);
    EXPECT_NEAR(f[3], 0.0, 1e-6) << "plane " << plane;
  }
  {
    Head h{testing::PileInput{}};
    const auto f = h.F({0, 0, 0, 0.05, 0, 0});
    EXPECT_NEAR(f[3], -5e8, 1e-3);
  }
  // A pile below the deepest layer: status 3, F = 0.
  {
    testing::PileInput s;
    s.layerBottom = 1000.0;
    Head h{s};
    const auto f = h.F({0.1, 1, 0, 0.01, 0, 0});
    EXPECT_EQ(h.out.status, 3);
    for (double v : f) EXPECT_EQ(v, 0.0);
    EXPECT_FALSE(h.out.messages.empty());
  }
}

TEST(Pilehead, NoClosureLeavesAxialAndTorsion) {
  Head h{testing::PileInput{}};
  h.m.LlpIterLimit = 2;
  const auto f = h.F({0.25, 1, 0, 0.05, 0, 0});
  EXPECT_EQ(h.out.status, 0);
  EXPECT_EQ(h.out.PileState, 1);
  EXPECT_NEAR(f[0], -2.5e5, 1e-9);
  EXPECT_NEAR(f[3], -5e8, 1e-3);
  EXPECT_NEAR(f[1], 0.0, 1e-6);
  EXPECT_NEAR(f[5], 0.0, 1e-6);
}


// With the axial force distributed along the pile, each axial evaluation solves the t-z
// problem on its own and may take another number of passes, so the axial column is
// checked against the routine's own evaluations, not against a smooth slope; it must
// differ from the column of the curve alone.
TEST(Pilektan, AxialColumnFromTheDistributedEvaluations) {
  Head h{testing::PileInput{}};
  ASSERT_EQ(testing::make_generated(h.m, true), 0);
  const std::array<double, 6> u{0.03, 0.5, 0.0, 0.0, 0.0, 0.0};
  const double dt = static_cast<double>(1.0E-7f);
  const double dn[6] = {};
  Matrix6 K{};
  PILEKTAN(h.m, 1, K, u.data(), dn, 1, 1, h.ws, h.out);
  ASSERT_EQ(h.out.status, 0);
  EXPECT_EQ(h.out.PileState, 0);
  std::array<double, 6> up = u, um = u;
  up[0] += dt;
  um[0] -= dt;
  const auto Fp = h.F(up), Fm = h.F(um);
  ASSERT_EQ(h.out.status, 0);
  EXPECT_NE(h.ws.axForce[node_index(101)], 0.0);  // distributed down to the tip
  for (int i = 0; i < 6; ++i)
    EXPECT_NEAR(K[m6(i + 1, 1)], (Fp[static_cast<std::size_t>(i)] - Fm[static_cast<std::size_t>(i)]) / (2.0 * dt),
                1e-9 * std::fabs(K[m6(1, 1)]))
        << "K" << i + 1 << "1";

  h.m.runControl.AxialDistSwitch = 0;
  Matrix6 K0{};
  PILEKTAN(h.m, 1, K0, u.data(), dn, 1, 1, h.ws, h.out);
  EXPECT_GT(std::fabs(K[m6(1, 1)] - K0[m6(1, 1)]), 1e-3 * std::fabs(K0[m6(1, 1)]));
}

// A lateral analysis that does not close (1) is reported over a distribution that did
// not converge (4) in the same evaluation, and over the 4 of any of the tangent's calls.
TEST(Pilehead, NoClosureOutranksAnUnsettledDistribution) {
  struct Row {
    const char* name;
    bool halvedTips;
    std::int32_t iterLimit, state;
  } rows[] = {{"distribution alone", true, 100, 4}, {"both", true, 2, 1}, {"lateral alone", false, 2, 1}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    for (bool tangent : {false, true}) {
      Head h{testing::PileInput{}};
      ASSERT_EQ(testing::make_generated(h.m, true), 0);
      // Tip movements halved: no bracket of the table holds the solution.
      if (r.halvedTips)
        for (double& t : h.m.pileAnalysis.tzCurves[0].TipMove) t = t / 2.0;
      h.m.LlpIterLimit = r.iterLimit;
      const std::array<double, 6> u{0.03, 1.0, 0.0, 0.0, 0.0, 0.0};
      if (tangent) {
        Matrix6 K{};
        const double dn[6] = {};
        PILEKTAN(h.m, 1, K, u.data(), dn, 1, 1, h.ws, h.out);
      } else {
        h.F(u);
      }
      EXPECT_EQ(h.out.status, 0) << tangent;
      EXPECT_EQ(h.out.PileState, r.state) << tangent;
      if (r.halvedTips && !tangent) {
        EXPECT_EQ(axsolv_passes(), 26);
      }
    }
  }
}

}  // namespace
}  // namespace pilecap

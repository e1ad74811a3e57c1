// The beam-column of the laterally loaded pile: the recursion against a dense solve of
// the same difference equations, the beam on elastic foundation against independent
// reference values and closed forms, equilibrium, and the closure rule.
#include "pile/llp3d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "pile_fixture.h"
#include "support/dense_solve.h"
#include "pile/outcome.h"
#include "pile/workspace.h"

namespace pilecap {
namespace {

using testing::LinearSprings;
using testing::PileInput;
using testing::dense_solve;

// ---- Recursion against a dense solve ------------------------------------------------------

struct DenseCase {
  int n;
  int code;
};
void PrintTo(const DenseCase& c, std::ostream* os) { *os << c.n << " nodes, head code " << c.code; }

class RecursionVsDense : public ::testing::TestWithParam<DenseCase> {};

TEST_P(RecursionVsDense, SameDeflections) {
  const auto [n, code] = GetParam();
  std::mt19937 rng(1234u + static_cast<unsigned>(n * 7 + code));
  std::uniform_real_distribution<double> u01(0.0, 1.0);
  const double h = 1200.0 / n;
  NodeArray EI{}, P{}, Es{}, W{}, A{}, B{}, C{}, y{};
  for (int j = 0; j <= n + 3; ++j) EI[node_index(j)] = (0.5 + 1.5 * u01(rng)) * 7.5e10;
  for (int j = 1; j <= n + 1; ++j) {
    Es[node_index(j)] = 2000.0 * u01(rng);
    P[node_index(j)] = (u01(rng) - 0.5) * 4e5;
    W[node_index(j)] = (u01(rng) - 0.5) * 100.0;
  }
  PlaneHead head{code, 3e9, 0.004, 0.7};
  llp_head_rows(head, EI[node_index(1)], h, A.data(), B.data(), C.data());
  llp_solve_plane(n, h, EI.data(), P.data(), Es.data(), W.data(), A.data(), B.data(), C.data(), y.data());

  // Unknowns y(0) .. y(n+3) at column j.
  const int N = n + 4;
  std::vector<std::vector<double>> a(static_cast<std::size_t>(N), std::vector<double>(static_cast<std::size_t>(N)));
  std::vector<double> rhs(static_cast<std::size_t>(N));
  auto R = [&](int j) { return EI[node_index(j)]; };
  auto set = [&](int row, int j, double v) { a[static_cast<std::size_t>(row)][static_cast<std::size_t>(j)] += v; };
  set(0, 1, 1.0);
  rhs[0] = head.yh;
  const double R1 = R(1);
  if (code == 1) {
    set(1, 0, 1.0), set(1, 1, -2.0), set(1, 2, 1.0);
  } else if (code == 2) {
    set(1, 2, 1.0), set(1, 0, -1.0);
    rhs[1] = -2.0 * h * head.S;
  } else {
    // R (y0 - 2y1 + y2)/h^2 = kt ((y2 - y0)/(2h) + S)
    set(1, 0, R1 / (h * h) + head.ktheta / (2 * h));
    set(1, 1, -2.0 * R1 / (h * h));
    set(1, 2, R1 / (h * h) - head.ktheta / (2 * h));
    rhs[1] = head.ktheta * head.S;
  }
  const double h2 = h * h, h4 = h2 * h2;
  for (int j = 2; j <= n + 1; ++j) {
    const double Pj = P[node_index(j)] * h2;
    set(j, j - 2, R(j - 1));
    set(j, j - 1, -2 * R(j - 1) - 2 * R(j) + Pj);
    set(j, j, R(j - 1) + 4 * R(j) + R(j + 1) - 2 * Pj + Es[node_index(j)] * h4);
    set(j, j + 1, -2 * R(j) - 2 * R(j + 1) + Pj);
    set(j, j + 2, R(j + 1));
    rhs[static_cast<std::size_t>(j)] = W[node_index(j)] * h4;
  }
  // Tip: zero moment, EI y''' + P y' = 0.
  set(n + 2, n, 1.0), set(n + 2, n + 1, -2.0), set(n + 2, n + 2, 1.0);
  const double q = P[node_index(n + 1)] * h2 / R(n + 1) - 2.0;
  set(n + 3, n - 1, 1.0), set(n + 3, n + 3, -1.0), set(n + 3, n, q), set(n + 3, n + 2, -q);
  const std::vector<double> x = dense_solve(a, rhs);
  double ymax = 0.0;
  for (double v : x) ymax = std::max(ymax, std::fabs(v));
  for (int j = 0; j <= n + 3; ++j) {
    EXPECT_NEAR(y[node_index(j)], x[static_cast<std::size_t>(j)], 1e-10 * ymax) << "node " << j;
  }
}

INSTANTIATE_TEST_SUITE_P(Profiles, RecursionVsDense,
                         ::testing::Values(DenseCase{5, 1}, DenseCase{5, 2}, DenseCase{5, 3}, DenseCase{17, 1},
                                           DenseCase{17, 2}, DenseCase{17, 3}, DenseCase{100, 1},
                                           DenseCase{100, 2}, DenseCase{100, 3}));

// Both planes in one pass on rows built once: the bits of two single-plane solves, also
// when the rows are reused for new springs.
TEST(RecursionBothPlanes, SameBitsAsOnePlaneAtATime) {
  const int n = 60;
  const double h = 20.0;
  std::mt19937 rng(99u);
  std::uniform_real_distribution<double> u01(0.0, 1.0);
  NodeArray EI1{}, EI2{}, P{}, Es{}, W1{}, W2{};
  for (int j = 0; j <= n + 3; ++j) {
    EI1[node_index(j)] = (0.5 + u01(rng)) * 7.5e10;
    EI2[node_index(j)] = (0.5 + u01(rng)) * 5e10;
  }
  for (int j = 1; j <= n + 1; ++j) {
    P[node_index(j)] = (u01(rng) - 0.5) * 4e5;
    W1[node_index(j)] = (u01(rng) - 0.5) * 100.0;
    W2[node_index(j)] = (u01(rng) - 0.5) * 100.0;
  }
  PlaneRows r1, r2;
  llp_plane_rows(n, h, EI1.data(), P.data(), r1);
  llp_plane_rows(n, h, EI2.data(), P.data(), r2);
  for (int pass = 0; pass < 2; ++pass) {
    for (int j = 1; j <= n + 1; ++j) Es[node_index(j)] = 3000.0 * u01(rng);
    NodeArray A1{}, B1{}, C1{}, y1{}, A2{}, B2{}, C2{}, y2{}, a1{}, b1{}, c1{}, z1{}, a2{}, b2{}, c2{}, z2{};
    llp_head_rows(PlaneHead{2, 0.0, 0.003, 0.6}, EI1[node_index(1)], h, A1.data(), B1.data(), C1.data());
    llp_head_rows(PlaneHead{3, 2e9, -0.001, 0.2}, EI2[node_index(1)], h, A2.data(), B2.data(), C2.data());
    a1 = A1, b1 = B1, c1 = C1, a2 = A2, b2 = B2, c2 = C2;
    llp_solve_planes(n, r1, r2, Es.data(), W1.data(), W2.data(), A1.data(), B1.data(), C1.data(), y1.data(),
                     A2.data(), B2.data(), C2.data(), y2.data());
    llp_solve_plane(n, h, EI1.data(), P.data(), Es.data(), W1.data(), a1.data(), b1.data(), c1.data(), z1.data());
    llp_solve_plane(n, h, EI2.data(), P.data(), Es.data(), W2.data(), a2.data(), b2.data(), c2.data(), z2.data());
    EXPECT_EQ(0, std::memcmp(y1.data(), z1.data(), sizeof y1)) << pass;
    EXPECT_EQ(0, std::memcmp(y2.data(), z2.data(), sizeof y2)) << pass;
  }
}

TEST(Recursion, ZeroPivotRowBecomesZero) {
  // All stiffness zero: every pivot is exactly 0, nothing divides by zero.
  const int n = 4;
  NodeArray EI{}, P{}, Es{}, W{}, A{}, B{}, C{}, y{};
  EI.fill(0.0);
  EI[node_index(n + 1)] = 1.0;  // q stays finite
  llp_head_rows(PlaneHead{1, 0, 0, 1.0}, 0.0, 1.0, A.data(), B.data(), C.data());
  llp_solve_plane(n, 1.0, EI.data(), P.data(), Es.data(), W.data(), A.data(), B.data(), C.data(), y.data());
  for (int j = 2; j <= n - 1; ++j) {  // rows whose five coefficients are all 0
    EXPECT_EQ(A[node_index(j)], 0.0);
    EXPECT_EQ(B[node_index(j)], 0.0);
    EXPECT_EQ(C[node_index(j)], 0.0);
  }
  for (double v : y) EXPECT_TRUE(std::isfinite(v));
}

// ---- The pile through LLP3D --------------------------------------------------------------

struct LlpResult {
  bool closed = false;
  double V1 = 0, V2 = 0, M1 = 0, M2 = 0;
};

struct Harness {
  Model m;
  PileWorkspace ws;
  PileOutcome out;
  LinearSprings springs{1000.0};
  explicit Harness(const PileInput& s) {
    testing::build_piles(m, s);
    springs = LinearSprings(s.k * s.b);
    ws.springs = &springs;
  }
  LlpResult run(double yt, double S1, double Fa = 0.0, int p = 1, double zt = 0.0, double S2 = 0.0) {
    std::int32_t status = 0;
    PNODES(m, p, status, out.messages);
    EXPECT_EQ(status, 0);
    LlpResult r;
    const double d[6] = {0, yt, zt, 0, S2, -S1};
    Matrix6 Rt{};
    for (int i = 1; i <= 6; ++i) Rt[m6(i, i)] = 1.0;
    r.closed = LLP3D(m, p, yt, S1, zt, S2, Fa, 0.0, r.V1, r.V2, r.M1, r.M2, status, d, Rt, ws, out);
    EXPECT_EQ(status, 0);
    return r;
  }
};

double rel(double a, double b) { return std::fabs(a - b) / std::fabs(b); }

struct Table1Row {
  const char* name;
  PileInput setup;
  double yh, S, Fa;
  double V, M;  // FD reference; M NaN when not checked
};
void PrintTo(const Table1Row& r, std::ostream* os) { *os << r.name; }

PileInput pile_with(int conn, double toGround = -0.012, double L = 1200.0, double EI = 7.5e10, int n = 100) {
  PileInput s;
  s.conn = conn;
  s.headToGround = toGround;
  s.L = L;
  s.EI = EI;
  s.n = n;
  return s;
}

class BeamOnElasticFoundation : public ::testing::TestWithParam<Table1Row> {};

TEST_P(BeamOnElasticFoundation, MatchesReference) {
  const Table1Row& row = GetParam();
  Harness hz(row.setup);
  const LlpResult r = hz.run(row.yh, row.S, row.Fa);
  ASSERT_TRUE(r.closed);
  EXPECT_LT(rel(r.V1, row.V), 1e-6) << r.V1;
  if (!std::isnan(row.M)) {
    EXPECT_LT(rel(r.M1, row.M), 1e-6) << r.M1;
  }
  // Plane 2 is not driven.
  EXPECT_EQ(r.V2, 0.0);
  EXPECT_EQ(r.M2, 0.0);
}

const double kNaN = std::nan("");

INSTANTIATE_TEST_SUITE_P(
    Table1, BeamOnElasticFoundation,
    ::testing::Values(Table1Row{"fixed_below", pile_with(2), 1, 0, 0, 131335.269, 8624328.12},
                      Table1Row{"fixed_at", pile_with(2, 0.0), 1, 0, 0, 125335.269, 8624328.12},
                      Table1Row{"pinned_below", pile_with(1), 1, 0, 0, 65940.6101, kNaN},
                      Table1Row{"pinned_at", pile_with(1, 0.0), 1, 0, 0, 59940.6101, kNaN},
                      Table1Row{"fixed_Pplus", pile_with(2), 1, 0, 5e5, 129425.675, 8625358.61},
                      Table1Row{"pinned_Pplus", pile_with(1), 1, 0, 5e5, 63058.2645, kNaN},
                      Table1Row{"fixed_Pminus", pile_with(2), 1, 0, -5e5, 133217.496, 8623297.93},
                      Table1Row{"pinned_Pminus", pile_with(1), 1, 0, -5e5, 68754.4639, kNaN},
                      Table1Row{"fixed_n50", pile_with(2, -0.012, 1200, 7.5e10, 50), 1, 0, 0, 130535.855, kNaN},
                      Table1Row{"fixed_n20", pile_with(2, -0.012, 1200, 7.5e10, 20), 1, 0, 0, 125628.081, kNaN},
                      Table1Row{"slope_fixed", pile_with(2), 0, 1, 0, -8624328.12, -1137387002.0},
                      Table1Row{"short_fixed", pile_with(2, -0.012, 120), 1, 0, 0, 106417.274, 6024292.56},
                      Table1Row{"short_pinned", pile_with(1, -0.012, 120), 1, 0, 0, 29809.173, kNaN},
                      Table1Row{"rigid_fixed", pile_with(2, -0.012, 120, 7.5e14), 1, 0, 0, 119998.341, 7199572.42},
                      Table1Row{"rigid_pinned", pile_with(1, -0.012, 120, 7.5e14), 1, 0, 0, 30004.896, kNaN}),
    [](const ::testing::TestParamInfo<Table1Row>& i) { return std::string(i.param.name); });

TEST(BeamOnElasticFoundationExtra, RestrainedHeadAndItsLimits) {
  PileInput s = pile_with(3);
  Harness hz(s);
  hz.m.pileTables.arrays.SpringZ[0] = 1e9;
  LlpResult r = hz.run(1, 0);
  EXPECT_LT(rel(r.V1, 96536.2202), 1e-6);
  EXPECT_LT(rel(r.M1, 4034986.70), 1e-6);
  const double slope = (hz.ws.y1[node_index(2)] - hz.ws.y1[node_index(0)]) / (2 * 10 * 1.2 * 1.0);
  EXPECT_LT(rel(slope, -4.0349867e-3), 1e-6);
  EXPECT_LT(rel(r.M1, -1e9 * slope), 1e-6);

  hz.m.pileTables.arrays.SpringZ[0] = 0.0;  // kt = 0: the pinned head
  r = hz.run(1, 0);
  EXPECT_LT(rel(r.V1, 65940.6101), 1e-6);
  EXPECT_NEAR(r.M1, 0.0, 1e-6 * 8.6e6);
  hz.m.pileTables.arrays.SpringZ[0] = 1e16;  // a stiff restraint: the fixed head
  r = hz.run(1, 0);
  EXPECT_LT(rel(r.V1, 131335.269), 1e-6);
  EXPECT_LT(rel(r.M1, 8624328.12), 1e-6);
}

TEST(BeamOnElasticFoundationExtra, PinnedHeadSlopeAndClosedForms) {
  const double EI = 7.5e10, Es = 1000.0;
  const double beta = std::pow(Es / (4 * EI), 0.25);
  Harness hz(pile_with(1));
  const LlpResult r = hz.run(1, 0);
  const double slope = (hz.ws.y1[node_index(2)] - hz.ws.y1[node_index(0)]) / 24.0;
  EXPECT_LT(rel(slope, -7.58258016e-3), 1e-6);
  EXPECT_LT(rel(slope, -beta), 2.5e-3);
  EXPECT_LT(rel(r.V1, 2 * std::pow(beta, 3) * EI), 3e-3);
  Harness hf(pile_with(2));
  const LlpResult f = hf.run(1, 0);
  EXPECT_LT(rel(f.V1, 4 * std::pow(beta, 3) * EI), 3e-3);
  EXPECT_LT(rel(f.M1, 2 * beta * beta * EI), 5e-3);
}

TEST(BeamOnElasticFoundationExtra, SecondOrderConvergence) {
  const double EI = 7.5e10, Es = 1000.0;
  const double beta = std::pow(Es / (4 * EI), 0.25);
  const double exact = 4 * std::pow(beta, 3) * EI;
  double err[3];
  const int ns[3] = {20, 50, 100};
  for (int i = 0; i < 3; ++i) {
    Harness hz(pile_with(2, -0.012, 1200, EI, ns[i]));
    err[i] = std::fabs(hz.run(1, 0).V1 - exact);
  }
  const double o1 = std::log(err[0] / err[1]) / std::log(50.0 / 20.0);
  const double o2 = std::log(err[1] / err[2]) / std::log(100.0 / 50.0);
  EXPECT_GT(o1, 1.8);
  EXPECT_GT(o2, 1.8);
}

TEST(BeamOnElasticFoundationExtra, HeadMomentBalancesTheSoilReactions) {
  // No axial or lateral load: the head moment is the moment of the soil reactions about
  // the head (trapezoid rule, end nodes halved).
  for (int conn : {2, 3}) {
    Harness hz(pile_with(conn));
    hz.m.pileTables.arrays.SpringZ[0] = 5e8;
    const LlpResult r = hz.run(1, 0);
    const double h = 12.0;
    double sum = 0.0;
    for (int j = 1; j <= 101; ++j) {
      const double w = (j == 1 || j == 101) ? 0.5 : 1.0;
      sum += w * 1000.0 * hz.ws.y1[node_index(j)] * (j - 1) * h * h;
    }
    EXPECT_LT(rel(r.M1, sum), 1e-9) << "code " << conn;
  }
}

TEST(LlpClosure, IterationLimit) {
  // Start moduli, then k b, then unchanged: the third solution closes.
  Harness hz(pile_with(2));
  hz.m.LlpIterLimit = 2;
  LlpResult r = hz.run(1, 0);
  EXPECT_FALSE(r.closed);
  EXPECT_EQ(hz.out.PileState, 1);
  EXPECT_EQ(r.V1, 0.0);
  EXPECT_EQ(r.M1, 0.0);
  ASSERT_EQ(hz.out.messages.lines().size(), 6u);
  EXPECT_EQ(hz.out.messages.lines()[2].second,
            "     ** WARNING **  NO CLOSURE OF A LLP AFTER     2  ITERATIONS          PILE GROUP    1");
  EXPECT_EQ(hz.out.messages.lines()[2].first, 16);
  EXPECT_EQ(hz.out.messages.lines()[5].first, 10);

  Harness h3(pile_with(2));
  h3.m.LlpIterLimit = 3;
  r = h3.run(1, 0);
  EXPECT_TRUE(r.closed);
  EXPECT_EQ(h3.out.PileState, 0);
  EXPECT_LT(rel(r.V1, 131335.269), 1e-6);

  Harness h1(pile_with(2));
  h1.m.LlpIterLimit = 1;
  EXPECT_FALSE(h1.run(1, 0).closed);
}

}  // namespace
}  // namespace pilecap

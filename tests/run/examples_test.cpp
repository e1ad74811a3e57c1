// The shipped examples run end to end through the pilecap host: each ends with status 0,
// every analysed case and combination is reported complete, and for each of them the pile-head
// forces on the detail file balance the load on the cap (support/detail_file.h), to the
// cases' convergence tolerance of 1e-5 (a flexible cap's to 1e-3: its plate iterations stop at a
// residual of their own). The 2x2 group's load sharing is checked apart
// from the engine through its linear twin; the battered group's thread-count independence
// is tested by tests/cases/caseloop_threads_test.cpp. Under an embedded cap the soil's
// passive push carries part of the load.
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "run/run_dir.h"
#include "support/dense_solve.h"
#include "support/detail_file.h"
#include "support/linear_runs.h"

namespace pilecap::testing {
namespace {

struct Head {
  double x, y, z;  // ft, cap axes
};

struct Example {
  const char* name;
  int cases;  // analysed load cases
  std::vector<Head> heads;
  double balance = 1e-5;  // relative tolerance of the balance
  int combinations = 0;   // analysed load combinations
};
// Test listings name the example, not its bytes.
void PrintTo(const Example& e, std::ostream* os) { *os << e.name; }

std::vector<Head> battered_heads() {
  std::vector<Head> h;
  for (double y : {4.0, 0.0, -4.0})
    for (double z : {4.0, 0.0, -4.0}) h.push_back({0.0, y, z});
  return h;
}

std::vector<Example> examples() {
  return {
      {"single_pile", 2, {{0.0, 0.0, 0.0}}},
      {"group_2x2", 4, {{0.0, 2.25, 2.25}, {0.0, 2.25, -2.25}, {0.0, -2.25, 2.25}, {0.0, -2.25, -2.25}}},
      {"group_2x2_combinations", 3, {{0.0, 2.25, 2.25}, {0.0, 2.25, -2.25}, {0.0, -2.25, 2.25}, {0.0, -2.25, -2.25}}, 1e-5, 3},
      {"battered_3x3", 3, battered_heads()},
      {"generated_curves", 2, {{0.0, 3.0, 3.0}, {0.0, 3.0, -3.0}, {0.0, -3.0, 3.0}, {0.0, -3.0, -3.0}}},
      {"curve_export", 2, {{0.0, 3.0, 3.0}, {0.0, 3.0, -3.0}, {0.0, -3.0, 3.0}, {0.0, -3.0, -3.0}}},
      {"flexible_cap", 3, battered_heads(), 1e-3},
      {"foundation_stiffness", 2, {{0.0, 2.25, 2.25}, {0.0, 2.25, -2.25}, {0.0, -2.25, 2.25}, {0.0, -2.25, -2.25}}},
      {"embedded_cap", 2, {{0.0, 2.25, 2.25}, {0.0, 2.25, -2.25}, {0.0, -2.25, 2.25}, {0.0, -2.25, -2.25}}},
  };
}

// The block structure of a spatial export file of `piles` piles cut into `n` steps,
// with p-y curves of `npts` points: the file header, then per pile the pile-data block
// (n stations), the p-y block (n + 1 stations, 2 npts - 1 points under a curve header
// with flag 1), the load-settlement and torque-rotation blocks (n + 1 stations, 19
// numbered points under a flag 1 19).
void expect_export_structure(const std::vector<std::string>& lines, int piles, int n, int npts) {
  const auto r = items_of(lines);
  auto ints = [&](std::size_t i) {
    std::vector<int> v;
    for (const std::string& t : r.at(i)) v.push_back(std::stoi(t));
    return v;
  };
  ASSERT_FALSE(r.empty());
  EXPECT_EQ(ints(0), (std::vector<int>{piles, 3, 1}));
  std::size_t i = 1;
  int curves = 0;
  for (int p = 1; p <= piles; ++p) {
    SCOPED_TRACE("pile " + std::to_string(p));
    ASSERT_LT(i, r.size());
    EXPECT_EQ(ints(i), (std::vector<int>{p, n, 0}));
    i += 1 + 5;  // length, head, three direction lines
    for (int j = 1; j <= n; ++j, i += 2) {
      ASSERT_LT(i + 1, r.size());
      EXPECT_EQ(std::stoi(r[i][0]), j);
      EXPECT_EQ(r[i + 1].size(), 6u);
    }
    for (int kind = 1; kind <= 3; ++kind) {
      SCOPED_TRACE("kind " + std::to_string(kind));
      ASSERT_LT(i, r.size());
      EXPECT_EQ(ints(i), (std::vector<int>{p, n + 1, kind}));
      ++i;
      for (int j = 1; j <= n + 1; ++j) {
        ASSERT_LT(i + 1, r.size());
        EXPECT_EQ(std::stoi(r[i][0]), j);
        const std::vector<int> h = ints(i + 1);
        i += 2;
        const int count = kind == 1 ? 2 * npts - 1 : 19;
        if (h[0] == 0) {
          EXPECT_EQ(h[1], 0);
          continue;
        }
        EXPECT_EQ(h[0], 1);
        ASSERT_EQ(h[1], count);
        ++curves;
        for (int k = 1; k <= count; ++k, ++i) {
          ASSERT_LT(i, r.size());
          ASSERT_EQ(r[i].size(), 3u);
          EXPECT_EQ(std::stoi(r[i][0]), k);
        }
      }
    }
  }
  EXPECT_EQ(i, r.size());
  EXPECT_GT(curves, 0);
}

class Examples : public RunDir, public ::testing::WithParamInterface<Example> {};

TEST_P(Examples, RunsCompleteAndPileHeadsBalanceTheCapLoad) {
  const Example& ex = GetParam();
  const std::string name = ex.name;
  fs::copy_file(fs::path(PILECAP_SOURCE_DIR) / "examples" / name / (name + ".inp"), dir_ / (name + ".inp"));

  std::string out;
  ASSERT_EQ(run_host(dir_ / (name + ".inp"), out), 0) << out;
  EXPECT_NE(out.find("pilecap: status 0: ANALYSIS COMPLETED"), std::string::npos) << out;

  // Status file: each analysed case's block reports its analysis complete.
  const auto stat = lines_of(dir_ / (name + ".stat"));
  int cases = 0, completed = 0, combs = 0, combsCompleted = 0;
  int* done = nullptr;  // the count of the block being read
  for (const std::string& l : stat) {
    if (l.rfind("LOAD CASE :", 0) == 0) {
      ++cases;
      done = &completed;
    } else if (l.rfind("LOAD COMB. :", 0) == 0) {
      ++combs;
      done = &combsCompleted;
    } else if (l.rfind("LOAD CASE", 0) == 0 || l.rfind("LOAD COMB", 0) == 0) {
      done = nullptr;
    } else if (done != nullptr && l == "    1 ANALYSIS COMPLETED") {
      ++*done;
      done = nullptr;
    }
  }
  EXPECT_EQ(cases, ex.cases);
  EXPECT_EQ(completed, ex.cases);
  EXPECT_EQ(combs, ex.combinations);
  EXPECT_EQ(combsCompleted, ex.combinations);

  // Detail file: cap load of TABLE L against the sum over the piles, per analysed case.
  std::vector<HeadAt> heads;
  for (const Head& h : ex.heads) heads.push_back({12.0 * h.x, 12.0 * h.y, 12.0 * h.z});
  int checked = 0;
  for (const DetailSet& s : read_detail(dir_ / (name + ".detl"))) {
    if (s.heading.rfind("LOAD CASE :", 0) != 0 && s.heading.rfind("LOAD COMB. :", 0) != 0) continue;
    expect_cap_balance(s, heads, ex.balance, name + " " + s.heading);
    ++checked;
  }
  EXPECT_EQ(checked, ex.cases + ex.combinations);

  // A stiffness estimation: one matrix block per level, and the detail file's point lines.
  if (name == "foundation_stiffness") {
    int blocks = 0, points = 0;
    for (const std::string& l : lines_of(dir_ / (name + ".kmat"))) blocks += l == "     * EQV. STIFFNESS MATRIX AT ORIGIN *";
    for (const std::string& l : lines_of(dir_ / (name + ".detl"))) points += l.rfind("        1   N:", 0) == 0;
    EXPECT_EQ(blocks, 3);
    EXPECT_EQ(points, 3);
    // The flexibility case: its stiffness table at both levels on the results file.
    const std::string results = slurp(dir_ / (name + ".out"));
    EXPECT_NE(results.find("     DOF   : 2 (FORCE Y)\n"), std::string::npos);
    const auto at = results.rfind("     * PILE CAP STIFFNESS ESTIMATION *\n");
    ASSERT_NE(at, std::string::npos);
    EXPECT_NE(results.find("       N:    2  FACTOR :    1.0000\n    DOF", at), std::string::npos);
  }
  if (name == "curve_export") expect_export_structure(lines_of(dir_ / (name + ".cexp")), 4, 10, 17);
}

// The 2x2 group's load sharing against a reference worked out here: its linear twin
// (the same heads, 4.5 ft apart with fixed connections, and the same four cases) on the
// linear piles of the fixture kit (ka = 1e6 lb/in, kt = 1e6 lb-in/rad, Es = 1000 lb/in2,
// EI = 7.5e10 lb-in2, n = 100 over 100 ft). Each pile's lateral head stiffness comes
// from a dense solve of its discretised beam; the cap stiffness is their sum through
// the heads' rigid-body kinematics, and a dense solve of it gives the cap displacement.
// Equilibrium alone cannot tell a wrong sharing; this can.
constexpr double kEI = 7.5e10, kEs = 1000.0, kKa = 1e6, kKt = 1e6, kH = 12.0;
constexpr int kN = 100;

// Head force and moment (conjugate to the head deflection and to the slope dy/dx, x
// down the pile) for a head deflection y0 and slope s0 under an axial compression Q: the
// beam-column EI y(4) + Q y(2) + Es y = 0 in central differences from the head (node 1)
// to the tip (node n+1), one fictitious node above the head and two below the tip, the
// tip free of moment and shear (EI y(3) + Q y(1) = 0). The head force is the soil
// reaction summed with half weight at the two ends; the moment -EI y(2) at the head.
std::array<double, 2> head_forces(double y0, double s0, double Q) {
  const int N = kN + 4;
  std::vector<std::vector<double>> a(N, std::vector<double>(N, 0.0));
  std::vector<double> rhs(N, 0.0);
  auto set = [&](int r, int c, double v) { a[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] += v; };
  set(0, 1, 1.0);
  rhs[0] = y0;
  set(1, 2, 1.0), set(1, 0, -1.0);
  rhs[1] = 2.0 * kH * s0;
  const double h2 = kH * kH, h4 = h2 * h2;
  for (int j = 2; j <= kN + 1; ++j) {
    set(j, j - 2, kEI), set(j, j - 1, -4 * kEI + Q * h2), set(j, j, 6 * kEI - 2 * Q * h2 + kEs * h4);
    set(j, j + 1, -4 * kEI + Q * h2), set(j, j + 2, kEI);
  }
  set(kN + 2, kN, 1.0), set(kN + 2, kN + 1, -2.0), set(kN + 2, kN + 2, 1.0);
  const double q = Q * h2 / kEI;
  set(kN + 3, kN - 1, 1.0), set(kN + 3, kN + 3, -1.0), set(kN + 3, kN, -2.0 + q), set(kN + 3, kN + 2, 2.0 - q);
  const std::vector<double> y = dense_solve(a, rhs);
  double V = 0.0;
  for (int j = 1; j <= kN + 1; ++j) V += (j == 1 || j == kN + 1 ? 0.5 : 1.0) * kEs * y[static_cast<std::size_t>(j)] * kH;
  return {V, -kEI * (y[0] - 2 * y[1] + y[2]) / h2};
}

// The lateral head stiffness [[Kyy, Kys], [Ksy, Kss]] under compression Q; the sign of
// the moment row makes it the moment that turns the head the positive way.
std::array<double, 4> lateral_stiffness(double Q) {
  const auto a = head_forces(1.0, 0.0, Q), b = head_forces(0.0, 1.0, Q);
  const double sm = b[1] > 0 ? 1.0 : -1.0;
  return {a[0], b[0], sm * a[1], sm * b[1]};
}

// Cap displacement of vertical fixed-head piles at (0, Y, Z) in, under load F. Each
// pile's lateral stiffness depends on its axial force, which depends on the solution:
// solved again until the displacement stands still.
Vec6 reference_displacement(const std::vector<std::array<double, 2>>& heads, const Vec6& F) {
  Vec6 D{};
  for (int pass = 0; pass < 50; ++pass) {
    // Pile coordinates q = (axial, y-deflection, y-slope, z-deflection, z-slope, twist)
    // as B D; stiffness blockdiag(ka, S, S, kt); the cap K = sum B^T k B.
    std::vector<std::vector<double>> K(6, std::vector<double>(6, 0.0));
    for (const auto& [Y, Z] : heads) {
      const double B[6][6] = {{1, 0, 0, 0, Z, -Y}, {0, 1, 0, -Z, 0, 0}, {0, 0, 0, 0, 0, 1},
                              {0, 0, 1, Y, 0, 0},  {0, 0, 0, 0, -1, 0}, {0, 0, 0, 1, 0, 0}};
      const double Q = kKa * (D[0] + Z * D[4] - Y * D[5]);
      const std::array<double, 4> S = lateral_stiffness(Q);
      double k[6][6] = {};
      k[0][0] = kKa;
      k[1][1] = S[0], k[1][2] = S[1], k[2][1] = S[2], k[2][2] = S[3];
      k[3][3] = S[0], k[3][4] = S[1], k[4][3] = S[2], k[4][4] = S[3];
      k[5][5] = kKt;
      for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c) {
          double v = 0.0;
          for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 6; ++j) v += B[i][r] * k[i][j] * B[j][c];
          K[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] += v;
        }
    }
    const std::vector<double> d = dense_solve(K, std::vector<double>(F.begin(), F.end()));
    double change = 0.0, size = 0.0;
    for (std::size_t i = 0; i < 6; ++i) {
      change = std::max(change, std::fabs(d[i] - D[i]));
      size = std::max(size, std::fabs(d[i]));
      D[i] = d[i];
    }
    if (change <= 1e-14 * size) break;
  }
  return D;
}

using ExamplesReference = RunDir;

TEST_F(ExamplesReference, LinearTwinOfTheGroupSharesTheLoadAsTheDenseSolve) {
  const std::array<double, 4> S = lateral_stiffness(0.0);
  ASSERT_NEAR(S[1], S[2], 1e-9 * std::fabs(S[1])) << "the head stiffness is symmetric";
  // The model of the pile against the single fixed pile of the linear fixtures (one pile
  // at the origin: Fy = 1e4 lb gives DY = 0.1516516147 in, RZ = -1.149910525e-3).
  const Vec6 single = reference_displacement({{0.0, 0.0}}, {0, 1e4, 0, 0, 0, 0});
  ASSERT_NEAR(single[1], 0.1516516147, 1e-6 * 0.1516516147);
  ASSERT_NEAR(single[5], -1.149910525e-3, 1e-6 * 1.149910525e-3);

  const std::vector<PileAt> piles = {{2.25, 2.25}, {2.25, -2.25}, {-2.25, 2.25}, {-2.25, -2.25}};
  const std::vector<Vec6> loads = {
      {4e5, 0, 0, 0, 0, 0}, {4e5, 6e4, 0, 0, 0, 0}, {4e5, 0, 6e4, 0, 0, 0}, {4e5, 0, 0, 0, 0, 3.6e6}};
  write_names();
  InputBuilder(linear_run(piles, loads)).write("t.inp");
  ASSERT_EQ(run(), 0) << slurp("t.log");
  std::vector<std::array<double, 2>> heads;
  for (const PileAt& p : piles) heads.push_back({12.0 * p.Y, 12.0 * p.Z});
  const auto d = detail_displacements("t.detl");
  ASSERT_EQ(d.size(), loads.size());
  for (std::size_t c = 0; c < loads.size(); ++c) {
    SCOPED_TRACE(c + 1);
    const Vec6 e = reference_displacement(heads, loads[c]);
    double big = 0.0, bigRot = 0.0;
    for (int i = 0; i < 3; ++i) big = std::max(big, std::fabs(e[static_cast<std::size_t>(i)]));
    for (int i = 3; i < 6; ++i) bigRot = std::max(bigRot, std::fabs(e[static_cast<std::size_t>(i)]));
    for (std::size_t i = 0; i < 6; ++i) {
      const double scale = i < 3 ? big : bigRot;
      EXPECT_NEAR(d[c][i], e[i], 1e-6 * scale + 1e-12) << "component " << i + 1;
    }
  }
  expect_cases_balance("t.detl", piles, loads.size());
}

// The plane examples: status 0, every analysed case complete, and the rows' head
// forces (one pile each, times the piles of the row) balance the cap load.
using PlaneExamples = RunDir;

TEST_F(PlaneExamples, RunCompleteAndBalance) {
  struct PlaneExample {
    const char* name;
    int cases;
    std::vector<PlaneRowHead> rows;  // inches
  };
  const PlaneExample examples[] = {
      {"minimal", 1, {{0.0, 0.0, 3}}},
      {"plane_rows", 3, {{0.0, 54.0, 3}, {0.0, 0.0, 4}, {0.0, -54.0, 3}}},
  };
  for (const PlaneExample& ex : examples) {
    SCOPED_TRACE(ex.name);
    const std::string name = ex.name;
    fs::copy_file(fs::path(PILECAP_SOURCE_DIR) / "examples" / name / (name + ".inp"), dir_ / (name + ".inp"));
    std::string out;
    ASSERT_EQ(run_host(dir_ / (name + ".inp"), out), 0) << out;
    const std::string stat = slurp(dir_ / (name + ".stat"));
    int completed = 0;
    for (auto k = stat.find("    1 ANALYSIS COMPLETED\n"); k != std::string::npos;
         k = stat.find("    1 ANALYSIS COMPLETED\n", k + 1))
      ++completed;
    EXPECT_EQ(completed, ex.cases);
    const auto sets = read_plane_detail(dir_ / (name + ".detl"));
    ASSERT_GE(sets.size(), static_cast<std::size_t>(ex.cases));
    for (int c = 0; c < ex.cases; ++c) expect_plane_balance(sets[static_cast<std::size_t>(c)], ex.rows, 1e-5);
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, Examples, ::testing::ValuesIn(examples()),
                         [](const ::testing::TestParamInfo<Example>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace pilecap::testing

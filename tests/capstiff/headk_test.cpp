// The head matrix of the beam-column chain against an independent dense assembly and
// Schur complement (tools/reference/headk_reference.py, its table in tests/fixtures/references):
// synthetic chains, the linear fixture pile with and without its axial force, and the
// head releases against a chain with one extra rotational DOF condensed by hand.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "capstiff/headk.h"
#include "support/input_builder.h"
#include "support/input_run.h"
#include "support/linear_runs.h"

namespace pilecap {
namespace {

using M6 = std::array<double, 36>;
constexpr std::size_t at(int i, int j) { return static_cast<std::size_t>((j - 1) * 6 + (i - 1)); }

void expect_rel(double got, double want, double tol, const std::string& what) {
  EXPECT_NEAR(got, want, tol * std::fabs(want)) << what;
}

struct Chain {
  const char* name;
  double EI, h;
  int n;
  std::vector<double> S;  // springs, node 1 first
  double Kvv, Kvt, Ktt, tol;
};

std::vector<double> uniform_springs(int n, double k) {
  std::vector<double> S(static_cast<std::size_t>(n + 1), k);
  S.front() *= 0.5;
  S.back() *= 0.5;
  return S;
}

TEST(Headk, ChainsMatchTheDenseCondensation) {
  const Chain rows[] = {
      {"EI 1e6, springs 400h", 1e6, 1.0, 100, uniform_springs(100, 400.0), 4000.002772, 19966.63884, 199999.3038, 1e-9},
      {"nearly rigid", 1e8, 1.0, 4, {10, 20, 20, 20, 10}, 79.9997880009, 159.999372003, 439.998130675, 1e-7},
      {"one element", 1e6, 2.0, 1, {50, 70}, 119.986935772, 139.973871544, 279.947743088, 1e-9},
  };
  for (const Chain& c : rows) {
    std::vector<double> EI(c.S.size(), c.EI);
    M6 C{};
    condense_chain(c.n, c.h, EI.data(), EI.data(), c.S.data(), 0.0, 0, C);
    // Plane 1 (y, rotation z) and plane 2 (z, rotation y) with the coupling negated.
    expect_rel(C[at(2, 2)], c.Kvv, c.tol, c.name);
    expect_rel(C[at(2, 6)], c.Kvt, c.tol, c.name);
    expect_rel(C[at(6, 2)], c.Kvt, c.tol, c.name);
    expect_rel(C[at(6, 6)], c.Ktt, c.tol, c.name);
    expect_rel(C[at(3, 3)], c.Kvv, c.tol, c.name);
    expect_rel(C[at(3, 5)], -c.Kvt, c.tol, c.name);
    expect_rel(C[at(5, 5)], c.Ktt, c.tol, c.name);
    // The planes do not couple.
    EXPECT_EQ(C[at(2, 3)], 0.0) << c.name;
    EXPECT_EQ(C[at(5, 6)], 0.0) << c.name;
  }
}

TEST(Headk, ChainWithoutSpringsHasNoBendingStiffness) {
  const int n = 100;
  std::vector<double> EI(n + 1, 7.5e10), S(n + 1, 0.0);
  M6 C{};
  condense_chain(n, 12.0, EI.data(), EI.data(), S.data(), 0.0, 0, C);
  const double scale = 4.0 * 7.5e10 / 12.0;
  for (int i : {2, 3, 5, 6})
    for (int j : {2, 3, 5, 6}) EXPECT_LE(std::fabs(C[at(i, j)]), 1e-12 * scale) << i << "," << j;
}

TEST(Headk, CondenseStopsAtAnExactZeroPivot) {
  std::array<double, 9> K = {0.0, 1.0, 2.0, 1.0, 3.0, 4.0, 2.0, 4.0, 5.0};
  std::array<double, 4> R = {9, 9, 9, 9};
  std::int32_t flag = 0;
  CONDENSE(K.data(), R.data(), 3, 2, flag);
  EXPECT_EQ(flag, 1);
  for (double v : R) EXPECT_EQ(v, 0.0);
  std::array<double, 9> K2 = {2.0, 1.0, 0.0, 1.0, 3.0, 1.0, 0.0, 1.0, 4.0};
  CONDENSE(K2.data(), R.data(), 3, 2, flag);
  EXPECT_EQ(flag, 0);
  EXPECT_DOUBLE_EQ(R[0], 3.0 - 0.5);
  EXPECT_DOUBLE_EQ(R[1], 1.0);
  EXPECT_DOUBLE_EQ(R[3], 4.0);
}

// The fixture pile of the linear runs, its springs as the equivalent-stiffness file
// gives them (Es 1000 x h 12, halved at the ends), KA = KT = 1e6.
struct FixturePile {
  std::unique_ptr<Model> m;
  explicit FixturePile(int conn = 2, double kr = 0.0) {
    testing::RunInput s = testing::linear_piles({{0.0, 0.0, conn}});
    s.in.piles.Pile[0].SpringY = s.in.piles.Pile[0].SpringZ = kr;
    testing::TempDir dir;
    testing::InputBuilder(s).write(dir.path("t.inp"));
    testing::InputRun r = testing::run_input(dir.path("t.inp"), testing::Stages::Echo);
    EXPECT_EQ(r.status, 0);
    m = std::move(r.model);
    EquivStiffness& e = m->pileAnalysis.equivStiffness;
    for (int j = 1; j <= 101; ++j) e.NodalSpring(j, 1) = (j == 1 || j == 101) ? 6000.0 : 12000.0;
    e.AxialSpring[0] = 1e6;
    e.TorsionSpring[0] = 1e6;
  }
};

TEST(Headk, FixturePileWithItsAxialForce) {
  struct Row {
    const char* name;
    std::int32_t sw;
    double P, Kvv, Kvt, Ktt;
  };
  const Row rows[] = {
      {"no axial terms", 0, 0.0, 131607.4541, 8648245.016, 1139750735},
      {"compression", 1, 1e5, 131303.0622, 8648231.113, 1137112811},
      {"tension", 1, -1e5, 131911.1436, 8648258.916, 1142382583},
      {"switch 0 ignores P", 0, 1e5, 131607.4541, 8648245.016, 1139750735},
      {"switch 1 with P = 0", 1, 0.0, 131607.4541, 8648245.016, 1139750735},
  };
  FixturePile f;
  for (const Row& r : rows) {
    f.m->pileAnalysis.equivStiffness.AxialForce[0] = r.P;
    M6 H{};
    HEADK(*f.m, 1, r.sw, H, nullptr);
    expect_rel(H[at(2, 2)], r.Kvv, 1e-9, r.name);
    expect_rel(H[at(2, 6)], r.Kvt, 1e-9, r.name);
    expect_rel(H[at(6, 6)], r.Ktt, 1e-9, r.name);
    expect_rel(H[at(3, 5)], -r.Kvt, 1e-9, r.name);
    expect_rel(H[at(5, 5)], r.Ktt, 1e-9, r.name);
    EXPECT_EQ(H[at(1, 1)], 1e6) << r.name;
    EXPECT_EQ(H[at(4, 4)], 1e6) << r.name;
    for (int i = 1; i <= 6; ++i)
      for (int j = 1; j <= 6; ++j)
        EXPECT_NEAR(H[at(i, j)], H[at(j, i)], 1e-12 * std::fabs(H[at(i, j)])) << r.name << " " << i << "," << j;
  }
}

TEST(Headk, ReleasedHeads) {
  FixturePile fixed;
  M6 F{};
  HEADK(*fixed.m, 1, 0, F, nullptr);
  const double Kvv = F[at(2, 2)], Kvt = F[at(2, 6)], Ktt = F[at(6, 6)];

  // An elastic restraint kr in series: the chain's head rotation joined to the cap's by
  // a spring, the head rotation condensed out.
  const double kr = 1e9;
  FixturePile elastic(3, kr);
  M6 E{};
  HEADK(*elastic.m, 1, 0, E, nullptr);
  const double a = Ktt + kr;
  expect_rel(E[at(2, 2)], Kvv - Kvt * Kvt / a, 1e-9, "code 3 Kvv");
  expect_rel(E[at(2, 6)], Kvt * kr / a, 1e-9, "code 3 Kvt");
  expect_rel(E[at(6, 6)], kr - kr * kr / a, 1e-9, "code 3 Ktt");
  expect_rel(E[at(2, 2)], 96653.78375, 1e-9, "code 3 table");
  expect_rel(E[at(2, 6)], 4041706.763, 1e-9, "code 3 table");
  expect_rel(E[at(6, 6)], 532655844.6, 1e-9, "code 3 table");

  FixturePile pinned(1);
  M6 P{};
  HEADK(*pinned.m, 1, 0, P, nullptr);
  FixturePile zeroSpring(3, 0.0);
  M6 Z{};
  HEADK(*zeroSpring.m, 1, 0, Z, nullptr);
  for (const M6* H : {&P, &Z}) {
    expect_rel((*H)[at(2, 2)], 65985.96376, 1e-9, "pinned Kvv");
    expect_rel((*H)[at(3, 3)], 65985.96376, 1e-9, "pinned Kvv");
    for (int k = 1; k <= 6; ++k) {
      EXPECT_EQ((*H)[at(6, k)], 0.0);
      EXPECT_EQ((*H)[at(5, k)], 0.0);
    }
  }
}

TEST(Headk, ReleasedHeadWithoutSpringsKeepsNothingInThatPlane) {
  FixturePile f(1);
  EquivStiffness& e = f.m->pileAnalysis.equivStiffness;
  for (int j = 1; j <= 101; ++j) e.NodalSpring(j, 1) = 0.0;
  BufferedSink trace;
  M6 H{};
  HEADK(*f.m, 1, 0, H, &trace);
  for (double v : H) EXPECT_TRUE(std::isfinite(v));
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j)
      if (!((i == 1 && j == 1) || (i == 4 && j == 4))) {
        EXPECT_EQ(H[at(i, j)], 0.0) << i << "," << j;
      }
  std::vector<std::string> lines;
  for (const auto& [unit, text] : trace.lines()) {
    EXPECT_EQ(unit, 29);
    lines.push_back(text);
  }
  ASSERT_EQ(lines.size(), 2u + 101u + 2u);
  EXPECT_EQ(lines[0], "     PILE=    1     NNODES=  101");
  EXPECT_EQ(lines[1], "   1000000.0000000000        1000000.0000000000     ");
  EXPECT_EQ(lines[103], "     PILE=    1 NO BENDING STIFFNESS, PLANE 1");
  EXPECT_EQ(lines[104], "     PILE=    1 NO BENDING STIFFNESS, PLANE 2");
}

}  // namespace
}  // namespace pilecap

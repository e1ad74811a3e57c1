// The tangent that follows the reduction multipliers of closely spaced piles: four
// vertical piles whose lateral stiffness is 5e4 times their combined p-multiplier,
// against derivatives taken independently (python3, central differences of the closed
// form 2e5 m(D) DY, m = sqrt((0.8 c)^2 + (0.5 s)^2)), and its place in the solution.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "capsol/redftan.h"
#include "support/cap_doubles.h"

namespace pilecap {
namespace {

using doubles::Group;
using doubles::TestPiles;
using doubles::Vec6;

void reduced_group(Group& g) {
  g.piles.reduced = true;
  auto& k = g.piles.Kl;
  k[m6(2, 6)] = k[m6(6, 2)] = k[m6(3, 5)] = k[m6(5, 3)] = 0.0;
  auto& r = g.m->input.groupReductionFactors;
  r.ReductionMode = 2;
  for (std::size_t i = 0; i < 4; ++i) {
    r.KeptPFactor1[i] = 0.8;
    r.PFactor2[i] = 0.5;
  }
}

// The largest magnitude in column j.
double column_max(const Matrix6& K, int j) {
  double a = 0.0;
  for (int i = 1; i <= 6; ++i) a = std::max(a, std::fabs(K[m6(i, j)]));
  return a;
}

TEST(Redftan, FollowsTheMultipliersOfTheMovement) {
  // dF/dD of the lateral block (row, column) at D = (0, 0.1, 0.05, 0, 0, 0); F is the
  // piles' resisting force, so the entries are negative.
  const double expected[2][2] = {{-166580.71899655624, 33294.8009690881}, {-8323.700239998288, -133285.91803201562}};
  const Vec6 D{0, 0.1, 0.05, 0, 0, 0};
  const Vec6 load{0, 1e4, 1e4, 0, 0, 0};
  struct Row {
    const char* name;
    std::int32_t it, flag;
    double dn;   // translation norm of the previous correction
    double tol;  // relative to the column's largest entry
  };
  const Row rows[] = {
      {"point flag: base steps", 1, 1, 0.0, 1e-7},
      {"late iteration, large correction: base steps", 11, 0, 1e-3, 1e-7},
      {"first iterations: translation step 1e-11", 1, 0, 0.0, 1e-5},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Group g;
    reduced_group(g);
    Matrix6 T{};
    const double dn[6] = {r.dn, 0, 0, 0, 0, 0};
    std::int32_t status = 0;
    REDFTAN(*g.m, g.c, T, D, dn, load, r.it, r.flag, status);
    ASSERT_EQ(status, 0);
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j)
        EXPECT_NEAR(T[m6(i + 2, j + 2)], expected[i][j], r.tol * column_max(T, j + 2)) << i << j;
    // The multipliers are those of the last evaluation, a rotation away from D: the
    // same as D's own.
    const double kept = g.m->input.groupReductionFactors.PFactor1[0];
    orient_reduction_factors(*g.m, D, load);
    EXPECT_EQ(kept, g.m->input.groupReductionFactors.PFactor1[0]);
    EXPECT_NEAR(kept, 0.7496665925596525, 1e-15);
  }
}

TEST(Redftan, WithoutLateralMovementAcrossItIsThePilesOwnTangent) {
  // With DZ = 0 the multiplier is even in DZ: T is the tangent at fixed multipliers.
  Group g;
  reduced_group(g);
  const Vec6 D{0.01, 0.1, 0, 1e-4, -2e-4, 3e-4};
  const Vec6 load{};
  const double dn[6] = {};
  Matrix6 T{}, K{};
  std::int32_t status = 0;
  REDFTAN(*g.m, g.c, T, D, dn, load, 1, 1, status);
  orient_reduction_factors(*g.m, D, load);
  STIFF(*g.m, g.c, K, D.data(), dn, 1, 1, status);
  ASSERT_EQ(status, 0);
  EXPECT_NEAR(K[m6(2, 2)], -4 * 5e4 * 0.8, 1e-6);
  for (int j = 1; j <= 6; ++j)
    for (int i = 1; i <= 6; ++i) EXPECT_NEAR(T[m6(i, j)], K[m6(i, j)], 1e-8 * column_max(K, j)) << i << j;
}

// Counts the evaluations of every pile and snapshots the counts at every progress text
// (the start of each iteration and the end of each attempt).
class Counting final : public doubles::CountingPiles, public RunFileAccess {
 public:
  explicit Counting(TestPiles& p) : CountingPiles(p) {}
  std::vector<std::pair<long, long>> snaps;
  void progress(const Model&, std::string_view) override { snaps.emplace_back(heads, tangents); }
  int stop(const Model&) override { return 0; }
};

TEST(Redftan, ReplacesAWrongTangentFromTheEleventhIteration) {
  // The piles report twice their true slope: each iteration halves the error until
  // the tangent that follows the multipliers takes over.
  Group g;
  g.piles.tangentScale = 2.0;
  g.m->input.groupReductionFactors.ReductionMode = 2;
  g.controls(1.0, 0.1, 60, 1e-9);
  Counting count(g.piles);
  g.c.piles = &count;
  g.c.files = &count;
  std::int32_t status = 0;
  const CapSolution s = g.solve(Vec6{4e5, 4e4, 0, 0, 0, 2e6}, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(s.steps, 1);
  EXPECT_EQ(s.convergedIterations, 12);
  const Vec6 A{0.1, 0.1983471074, 0, 0, 0, 8.264462810e-5};
  for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(s.D[i], A[i], 1e-9 * std::max(1.0, std::fabs(A[i])) + 1e-12);
  // Snapshots at the starts of iterations 1..12 and at the end of the attempt.
  ASSERT_GE(count.snaps.size(), 13u);
  const long N = 4;
  for (std::size_t k = 1; k <= 12; ++k) {
    SCOPED_TRACE(k);
    const long h = count.snaps[k].first - count.snaps[k - 1].first;
    const long t = count.snaps[k].second - count.snaps[k - 1].second;
    EXPECT_EQ(h, k <= 10 ? N : 13 * N);
    EXPECT_EQ(t, k <= 10 ? N : 0);
  }
}

}  // namespace
}  // namespace pilecap

// The group's stiffness at the cap origin from given head matrices (a stand-in for the
// beam-column model): spatial groups against the rigid-body sums of an independent
// script, the solver's linear case C, and the plane rows counted by their piles.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

#include "capsol/matinv.h"
#include "capstiff/captstf.h"
#include "common/matvec6.h"

namespace pilecap {
namespace {

constexpr std::size_t at(int i, int j) { return static_cast<std::size_t>((j - 1) * 6 + (i - 1)); }

// Every pile has the head matrix H (pile axes).
class GivenHeads final : public HeadStiffness {
 public:
  std::array<double, 36> H{};
  void head(const Model&, std::int32_t, std::int32_t, std::array<double, 36>& out, WarningSink*) override { out = H; }
};

// The local matrix of the solver's test piles.
std::array<double, 36> test_pile_matrix() {
  std::array<double, 36> H{};
  const double diag[6] = {1e6, 5e4, 5e4, 1e6, 5e7, 5e7};
  for (int i = 1; i <= 6; ++i) H[at(i, i)] = diag[i - 1];
  H[at(2, 6)] = H[at(6, 2)] = 1e6;
  H[at(3, 5)] = H[at(5, 3)] = -1e6;
  return H;
}

std::unique_ptr<Model> spatial_group(int n) {
  auto m = std::make_unique<Model>();
  m->runStatus.AnalysisType = 3;
  m->pileTables.PileCount = n;
  m->pileTables.size_piles(n);
  for (int p = 0; p < n; ++p) m->pileTables.arrays.Angle2[static_cast<std::size_t>(p)] = std::numbers::pi / 2.0;
  return m;
}

void expect_matrix(const Matrix6& K, const double (&want)[6][6], double tol) {
  double scale = 0.0;
  for (int i = 0; i < 6; ++i) scale = std::max(scale, std::fabs(want[i][i]));
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) {
      // The zeros of the rigid-body sum hold to round-off of the largest entry.
      const double w = want[i - 1][j - 1];
      EXPECT_NEAR(K[at(i, j)], w, w == 0.0 ? 1e-12 * scale : tol * std::fabs(w)) << i << "," << j;
    }
}

TEST(Captstf, CaseCGroupAndItsDisplacement) {
  auto m = spatial_group(4);
  auto& a = m->pileTables.arrays;
  const double Y[4] = {60, 60, -60, -60}, Z[4] = {60, -60, 60, -60}, alpha[4] = {45, -45, 135, -135};
  for (int i = 0; i < 4; ++i) {
    const auto s = static_cast<std::size_t>(i);
    a.HeadY[s] = Y[i];
    a.HeadZ[s] = Z[i];
    a.Angle2[s] = std::atan(4.0);
    a.Angle3[s] = alpha[i] * std::numbers::pi / 180.0;
  }
  GivenHeads heads;
  heads.H = test_pile_matrix();
  CapContext c;
  Matrix6 K{};
  sum_head_stiffness(*m, c, 0, K, &heads);
  const double want[6][6] = {{3776470.588, 0, 0, 0, 0, 0},
                             {0, 311764.7059, 0, 0, 0, -34053629.08},
                             {0, 0, 311764.7059, 0, 34053629.08, 0},
                             {0, 0, 0, 1620168054, 0, 0},
                             {0, 0, 34053629.08, 0, 1.387184873e10, 0},
                             {0, -34053629.08, 0, 0, 0, 1.387184873e10}};
  expect_matrix(K, want, 1e-9);
  // The solver's case C: this matrix carries its load to its displacement.
  const double load[6] = {4e5, 4e4, 2e4, 1e6, -1e6, 2e6};
  const double D[6] = {0.1059190031, 0.1968280877, 0.09841404384, 6.172199222e-4, -3.136824391e-4, 6.273648782e-4};
  double KD[6];
  MATVEC6(KD, K.data(), D, 1);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(KD[i], load[i], 1e-8 * 4e5) << i;
}

TEST(Captstf, OffsetRotatedPileAndPileAtTheOrigin) {
  auto m = spatial_group(1);
  GivenHeads heads;
  heads.H = test_pile_matrix();
  CapContext c;
  Matrix6 K{};
  sum_head_stiffness(*m, c, 0, K, &heads);
  for (std::size_t i = 0; i < 36; ++i) EXPECT_NEAR(K[i], heads.H[i], 1e-9 * 5e7) << i;

  auto& a = m->pileTables.arrays;
  a.HeadX[0] = 24.0;
  a.HeadY[0] = 60.0;
  a.HeadZ[0] = -36.0;
  m->pileTables.geometry.Rotation[0] = 30.0 * std::numbers::pi / 180.0;
  sum_head_stiffness(*m, c, 0, K, &heads);
  const double want[6][6] = {{1e6, 0, 0, 0, -3.6e7, -6e7},
                             {0, 5e4, 0, 1.8e6, 0, 2.2e6},
                             {0, 0, 5e4, 3e6, -2.2e6, 0},
                             {0, 1.8e6, 3e6, 2.458e8, -1.32e8, 7.92e7},
                             {-3.6e7, 0, -2.2e6, -1.32e8, 1.4228e9, 2.16e9},
                             {-6e7, 2.2e6, 0, 7.92e7, 2.16e9, 3.7268e9}};
  expect_matrix(K, want, 1e-9);
}

TEST(Captstf, PlaneRowsCountTheirPiles) {
  auto m = std::make_unique<Model>();
  m->runStatus.AnalysisType = 2;
  PileTables& t = m->pileTables;
  t.PileCount = 2;
  t.size_piles(2);
  GivenHeads heads;
  // The fixture pile's plane head matrix (axial, lateral, rotation).
  heads.H.fill(0.0);
  const double H3[9] = {1e6, 0, 0, 0, 131607.4541, 8648245.016, 0, 8648245.016, 1139750735};
  std::copy(H3, H3 + 9, heads.H.begin());
  t.PileHeadDepth = {0.0, 24.0, 0.0};
  t.geometry.HeadHorizontal = {-60.0, 60.0, 0.0};
  t.geometry.Batter = {0.0, std::atan(0.25), 0.0};
  t.PileRowCount = {3.0, 2.0, 0.0};
  CapContext c;
  Matrix6 K{};
  sum_head_stiffness(*m, c, 0, K, &heads);
  const double want[3][3] = {{4897836.171, 408655.3157, 71742542.29},
                             {408655.3157, 760201.0995, 26974565.88},
                             {71742542.29, 26974565.88, 2.367333942e10}};
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_NEAR(K[at(i, j)], want[i - 1][j - 1], 1e-8 * std::fabs(want[i - 1][j - 1])) << i << "," << j;
  for (int i = 1; i <= 6; ++i)
    for (int j = 4; j <= 6; ++j) EXPECT_EQ(K[at(i, j)], 0.0);

  // One vertical row of four at the origin: four times the pile.
  t.PileCount = 1;
  t.PileHeadDepth[0] = 0.0;
  t.geometry.HeadHorizontal[0] = 0.0;
  t.geometry.Batter[0] = 0.0;
  t.PileRowCount[0] = 4.0;
  sum_head_stiffness(*m, c, 0, K, &heads);
  EXPECT_NEAR(K[at(2, 2)], 526429.8165, 1e-9 * 526429.8165);
  EXPECT_NEAR(K[at(2, 3)], 34592980.06, 1e-9 * 34592980.06);
  EXPECT_NEAR(K[at(3, 3)], 4559002939, 1e-9 * 4559002939);
}

}  // namespace
}  // namespace pilecap

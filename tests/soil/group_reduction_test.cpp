// Reduction factors for closely spaced piles against the published group p-multipliers
// 0.64 (s/b)^0.34 (side by side), 0.7 (s/b)^0.26 (leading), 0.48 (s/b)^0.38
// (trailing), evaluated by hand for small groups with D = 24 in.
#include "soil/group_reduction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "common/model.h"

namespace pilecap {
namespace {

struct PileAt {
  double y, z;
  double rows = 1.0;     // plane: piles of the row
  double spacing = 0.0;  // plane: spacing in the row
  std::int32_t set = 1;
};

std::unique_ptr<Model> group(const std::vector<PileAt>& piles, bool plane = false,
                             std::vector<double> setDiameters = {24.0}) {
  auto m = std::make_unique<Model>();
  m->runStatus.AnalysisType = plane ? 2 : 3;
  PileTables& t = m->pileTables;
  const auto n = static_cast<std::int32_t>(piles.size());
  t.PileCount = n;
  t.size_piles(n);
  t.size_sets(static_cast<std::int32_t>(setDiameters.size()));
  for (std::size_t k = 0; k < setDiameters.size(); ++k) {
    t.groupProps[k].SectionCount = 1;
    t.sections[k].Props[0].DiamTop = setDiameters[k];
  }
  for (std::size_t i = 0; i < piles.size(); ++i) {
    t.arrays.HeadY[i] = piles[i].y;
    t.arrays.HeadZ[i] = piles[i].z;
    t.PileRowCount[i] = plane ? piles[i].rows : 1.0;
    t.geometry.Spacing[i] = piles[i].spacing;
    t.PileGroupOf[i] = piles[i].set;
  }
  m->input.groupReductionFactors.reset(n + 1);
  return m;
}

std::vector<double> p1(const Model& m) {
  const auto& f = m.input.groupReductionFactors.PFactor1;
  return {f.begin(), f.begin() + m.pileTables.PileCount};
}

void expect_factors(const std::vector<double>& got, const std::vector<double>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 5e-6) << "entry " << i + 1;
}

TEST(GroupReduction, SpatialGroupsByHand) {
  struct Case {
    const char* name;
    std::vector<PileAt> piles;
    double dir;
    std::vector<double> expected;
  } cases[] = {
      {"single pile", {{0, 0}}, 1.0, {1.0}},
      {"side by side at 3D", {{0, 0}, {0, 72}}, 1.0, {0.92982, 0.92982}},
      {"in line at 3D, moving +Y", {{0, 0}, {72, 0}}, 1.0, {0.72870, 0.93143}},
      {"in line at 3D, moving -Y", {{0, 0}, {72, 0}}, -1.0, {0.93143, 0.72870}},
      {"three in line", {{0, 0}, {72, 0}, {144, 0}}, 1.0, {0.69101, 0.67873, 0.93143}},
      {"skewed 2D by 2D", {{0, 0}, {48, 48}}, 1.0, {0.81804, 0.91434}},
      {"2 x 2 at 3D", {{0, 0}, {0, 72}, {72, 0}, {72, 72}}, 1.0, {0.62303, 0.62303, 0.86607, 0.86607}},
      {"in line beyond 8D", {{0, 0}, {8.01 * 24, 0}}, 1.0, {1.0, 1.0}},
      {"side by side beyond 5D", {{0, 0}, {0, 5.01 * 24}}, 1.0, {1.0, 1.0}},
      {"skewed beyond 8D", {{0, 0}, {6 * 24, 6 * 24}}, 1.0, {1.0, 1.0}},
      {"two piles at one position", {{0, 0}, {0, 0}}, 1.0, {1.0, 1.0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = group(c.piles);
    GRPRF1(*m, c.dir);
    expect_factors(p1(*m), c.expected);
    for (std::int32_t i = 0; i < m->pileTables.PileCount; ++i) {
      EXPECT_EQ(m->input.groupReductionFactors.YFactor1[static_cast<std::size_t>(i)], 1.0);
      EXPECT_EQ(m->pileTables.geometry.HeadHorizontal[static_cast<std::size_t>(i)], c.piles[static_cast<std::size_t>(i)].y);
    }
  }
}

TEST(GroupReduction, SecondDirectionStoresItsOwnArrays) {
  auto m = group({{0, 0}, {72, 0}});
  GRPRF1(*m, 1.0);
  GRPRF2(*m, -1.0);
  const auto& r = m->input.groupReductionFactors;
  EXPECT_NEAR(r.PFactor1[1], 0.93143, 5e-6);
  EXPECT_NEAR(r.PFactor2[1], 0.72870, 5e-6);
  EXPECT_EQ(r.YFactor2[0], 1.0);
}

TEST(GroupReduction, PlaneRowsExpandAcrossTheRow) {
  // A row of 3 at 3D: offsets 0, +s, -s; the entry takes the mean of its piles.
  auto m = group({{0, 0, 3, 72}}, true);
  GRPRF1(*m, 1.0);
  expect_factors(p1(*m), {(0.86457 + 2 * 0.92982) / 3});
  EXPECT_NEAR(p1(*m)[0], 0.90807, 5e-6);
  // Even rows: +0.5s, -0.5s, +1.5s, -1.5s; 4 piles at 2D, the inner pair has two
  // neighbours at 2D and one at 4D, the outer pair one each at 2D, 4D and 6D (> 5: none).
  const double f2 = 0.64 * std::pow(2.0, 0.34), f4 = std::min(1.0, 0.64 * std::pow(4.0, 0.34));
  auto even = group({{0, 0, 4, 48}}, true);
  GRPRF1(*even, 1.0);
  expect_factors(p1(*even), {(2 * f2 * f2 * f4 + 2 * f2 * f4) / 4});
  // A row with no piles keeps 1 and does not disturb the others.
  auto none = group({{0, 0, 0, 72}, {0, 0, 2, 72}}, true);
  GRPRF1(*none, 1.0);
  expect_factors(p1(*none), {1.0, 0.92982});
}

TEST(GroupReduction, Diameters) {
  // Section 1 without a diameter falls back to the set's last section.
  auto m = group({{0, 0}, {0, 72}});
  m->pileTables.groupProps[0].SectionCount = 2;
  m->pileTables.sections[0].Props[0].DiamTop = 0.0;
  m->pileTables.sections[0].Props[1].DiamTop = 24.0;
  GRPRF1(*m, 1.0);
  expect_factors(p1(*m), {0.92982, 0.92982});
  // The mean diameter of each pair (24 and 48 in: 2 diameters at 72 in).
  auto mean = group({{0, 0, 1, 0, 1}, {0, 72, 1, 0, 2}}, false, {24.0, 48.0});
  mean->input.depthFactorSets.Option = 1;
  GRPRF1(*mean, 1.0);
  const double f = 0.64 * std::pow(2.0, 0.34);
  expect_factors(p1(*mean), {f, f});
  // No diameter at all: no reduction, and nothing undefined.
  auto zero = group({{0, 0}, {0, 72}}, false, {0.0});
  GRPRF1(*zero, 1.0);
  expect_factors(p1(*zero), {1.0, 1.0});
  // No piles: nothing to do.
  auto empty = group({});
  GRPRF1(*empty, 1.0);
  EXPECT_TRUE(p1(*empty).empty());
}

// A second call for the other direction replaces every factor of the first: the three
// piles in line, moving -Y, give the +Y row of the hand table reversed.
TEST(GroupReduction, RecomputationFollowsTheNewDirection) {
  auto m = group({{0, 0}, {72, 0}, {144, 0}});
  GRPRF1(*m, 1.0);
  expect_factors(p1(*m), {0.69101, 0.67873, 0.93143});
  GRPRF1(*m, -1.0);
  expect_factors(p1(*m), {0.93143, 0.67873, 0.69101});
}

}  // namespace
}  // namespace pilecap

// The axial force along a pile on a generated load-settlement curve: the solution
// gives back every point of the generated table in one pass (the same walk), the
// rigid pile's node forces are its side friction summed from the tip, displacements
// beyond the table take the end row, a bracket that cannot hold the solution ends in
// pile state 4, and piles keep their own tables.
#include "pile/axial_dist.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "pile/axial.h"
#include "pile/curve_cache.h"
#include "pile/outcome.h"
#include "pile/workspace.h"
#include "tz_fixture.h"

namespace pilecap {
namespace {

using testing::tz_model;
using testing::TzPileInput;

void generate(Model& m, std::int32_t p) { ASSERT_EQ(testing::generate_ls_curve(m, p), 0); }

struct Solve {
  std::int32_t status = 0;
  double F = 0.0;
  PileOutcome out;
  NodeArray U{}, Q{};
};

Solve axpile(const Model& m, std::int32_t p, double d) {
  Solve s;
  auto ws = std::make_unique<PileWorkspace>();
  AXPILE(m, p, s.F, d, s.U.data(), s.Q.data(), s.status, ws->transfer, s.out);
  return s;
}

std::unique_ptr<Model> distributed(double E, int piles = 1) {
  TzPileInput setup;
  setup.E = E;
  setup.piles = piles;
  auto m = tz_model(setup);
  m->runControl.AxialDistSwitch = 1;
  m->runStatus.CurveExtendOption = 1;
  return m;
}

TEST(AxialDistribution, EveryTablePointComesBackInOnePass) {
  auto m = distributed(29e6);
  generate(*m, 1);
  const TzCurveColumn& col = m->pileAnalysis.tzCurves.at(0);
  for (int r = 0; r < 19; ++r) {
    if (r == 9) continue;
    SCOPED_TRACE(r + 1);
    const Solve s = axpile(*m, 1, col.HeadMove[static_cast<std::size_t>(r)]);
    ASSERT_EQ(s.status, 0);
    EXPECT_EQ(axsolv_passes(), 1);
    EXPECT_NEAR(s.F, col.HeadLoad[static_cast<std::size_t>(r)], 1e-12 * std::fabs(col.HeadLoad[static_cast<std::size_t>(r)]));
    EXPECT_NEAR(s.U[node_index(41)], col.TipMove[static_cast<std::size_t>(r)],
                1e-12 * std::fabs(col.TipMove[static_cast<std::size_t>(r)]));
    EXPECT_EQ(s.out.PileState, 0);
  }
}

TEST(AxialDistribution, RigidPileNodeForces) {
  auto m = distributed(1e18);
  generate(*m, 1);
  Solve s = axpile(*m, 1, 0.03);
  ASSERT_EQ(s.status, 0);
  EXPECT_NEAR(s.F, 17509.876, 1e-3);
  // The curve alone interpolates less: its rows are 0.01 and 0.05 apart.
  const CurveTable* c = m->pileAnalysis.axialCurves.curve(-1);
  EXPECT_NEAR(c->y(14) + (c->y(15) - c->y(14)) * (0.03 - c->x(14)) / (c->x(15) - c->x(14)), 16562.37, 1e-2);
  for (int j = 1; j <= 41; ++j) EXPECT_NEAR(s.U[node_index(j)], 0.03, 1e-9) << j;
  EXPECT_NEAR(s.Q[node_index(41)], 545.23609, 1e-5);
  EXPECT_NEAR(s.Q[node_index(21)], 9027.5561, 1e-4);
  EXPECT_EQ(s.Q[node_index(1)], s.F);

  s = axpile(*m, 1, -0.03);
  ASSERT_EQ(s.status, 0);
  EXPECT_NEAR(s.F, -16964.641, 1e-3);
  EXPECT_NEAR(s.Q[node_index(41)], -0.0014771, 1e-7);  // tip area 0.0001 in uplift

  // The axial factor scales the node forces, not the head force AXPILE returns.
  m->pileTables.arrays.AxialFactor[0] = 2.0;
  const Solve twice = axpile(*m, 1, 0.03);
  EXPECT_NEAR(twice.F, 17509.876, 1e-3);
  EXPECT_NEAR(twice.Q[node_index(41)], 2.0 * 545.23609, 2e-5);
  EXPECT_EQ(twice.Q[node_index(1)], 2.0 * twice.F);
}

TEST(AxialDistribution, UpliftTakesNewtonSteps) {
  auto m = distributed(29e6);
  generate(*m, 1);
  const Solve s = axpile(*m, 1, -0.2);
  ASSERT_EQ(s.status, 0);
  EXPECT_EQ(axsolv_passes(), 2);
  EXPECT_NEAR(s.U[node_index(1)], -0.2, 1e-4 * 0.2);
}

TEST(AxialDistribution, BeyondTheTableAndWithoutDistribution) {
  auto m = distributed(29e6);
  generate(*m, 1);
  const TzCurveColumn& col = m->pileAnalysis.tzCurves.at(0);
  struct Row {
    const char* name;
    double d;
    std::int32_t hold, switchValue;
    bool distributed;
    int endRow;
  } rows[] = {{"beyond the compression end, end load held", col.HeadMove[18] + 1.0, 1, 1, true, 18},
              {"beyond the uplift end, end load held", col.HeadMove[0] - 1.0, 1, 1, true, 0},
              {"beyond the end without the end-load option", col.HeadMove[18] + 1.0, 0, 1, false, 0},
              {"switch 2", 0.03, 1, 2, false, 0},
              {"zero displacement", 0.0, 1, 1, false, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    m->runStatus.CurveExtendOption = r.hold;
    m->runControl.AxialDistSwitch = r.switchValue;
    const Solve s = axpile(*m, 1, r.d);
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.out.PileState, 0);
    if (!r.distributed) {
      for (int j = 1; j <= 41; ++j) {
        EXPECT_EQ(s.U[node_index(j)], 0.0);
        EXPECT_EQ(s.Q[node_index(j)], 0.0);
      }
      continue;
    }
    EXPECT_EQ(axsolv_passes(), 1);
    EXPECT_EQ(s.F, col.HeadLoad[static_cast<std::size_t>(r.endRow)]);
    EXPECT_EQ(s.U[node_index(41)], col.TipMove[static_cast<std::size_t>(r.endRow)]);
  }
  // A user curve never gets a distribution.
  m->runControl.AxialDistSwitch = 1;
  m->pileAnalysis.axialCurves.UserCount = 1;
  m->pileAnalysis.axialCurves.User = {m->pileAnalysis.axialCurves.Generated[0]};
  m->pileTables.arrays.LsCurve[0] = 1;
  const Solve u = axpile(*m, 1, 0.03);
  EXPECT_GT(u.F, 0.0);
  for (double v : u.Q) EXPECT_EQ(v, 0.0);
}

TEST(AxialDistribution, BracketThatCannotHoldTheSolution) {
  auto m = distributed(29e6);
  generate(*m, 1);
  // Tip movements halved: the true tip movement lies outside every bracket.
  for (double& t : m->pileAnalysis.tzCurves[0].TipMove) t = t / 2.0;
  const Solve s = axpile(*m, 1, 0.03);
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(axsolv_passes(), 26);
  EXPECT_EQ(s.out.PileState, 4);
  EXPECT_TRUE(s.out.messages.empty());
  EXPECT_NE(s.Q[node_index(1)], 0.0);  // the last pass
  EXPECT_EQ(s.F, s.Q[node_index(1)]);
  // A failure of the lateral analysis replaces the 4; a 4 never replaces a failure.
  PileOutcome o = s.out;
  o.set_state(1);
  EXPECT_EQ(o.PileState, 1);
  o.set_state(4);
  EXPECT_EQ(o.PileState, 1);
}

TEST(AxialDistribution, PilesOfOneSetKeepTheirOwnTables) {
  auto m = distributed(29e6, 2);
  // Pile 2: head 5 ft lower, ground 5 ft below its head (no side friction up there).
  m->pileTables.PileHeadDepth[1] = 60.0;
  m->pileTables.arrays.HeadToGround[1] = 60.0;
  generate(*m, 1);
  generate(*m, 2);
  const auto& cols = m->pileAnalysis.tzCurves;
  ASSERT_EQ(cols.size(), 2u);
  EXPECT_NE(cols[0].HeadLoad[14], cols[1].HeadLoad[14]);
  for (std::int32_t p = 1; p <= 2; ++p) {
    SCOPED_TRACE(p);
    const TzCurveColumn& col = cols[static_cast<std::size_t>(p - 1)];
    const Solve s = axpile(*m, p, col.HeadMove[14]);
    ASSERT_EQ(s.status, 0);
    EXPECT_EQ(axsolv_passes(), 1);
    EXPECT_NEAR(s.F, col.HeadLoad[14], 1e-12 * col.HeadLoad[14]);
  }
}

TEST(AxialDistribution, FailedTablesLeaveTheNodesEmpty) {
  auto m = distributed(29e6);
  generate(*m, 1);
  m->pileTables.sections[0].Aux[0].ETop = 0.0;  // AE 0 after the curve was made
  Solve s = axpile(*m, 1, 0.03);
  EXPECT_EQ(s.status, 37);
  for (double v : s.Q) EXPECT_EQ(v, 0.0);
  EXPECT_FALSE(s.out.messages.empty());
}

// The per-pile memo serves the tables of later evaluations: with it, repeated
// evaluations in both directions (and a failing table, whose error must come out at
// every call) give the same bits, status and message lines as without it.
TEST(AxialDistribution, CurveMemoChangesNothing) {
  struct Case {
    const char* name;
    bool failing;
  } cases[] = {{"sound tables", false}, {"AE 0 after the curve was made", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto plain = distributed(29e6);
    generate(*plain, 1);
    auto memo = distributed(29e6);
    generate(*memo, 1);
    size_curve_cache(memo->pileAnalysis, 2);
    ASSERT_NE(memo->pileAnalysis.curveCache.cache, nullptr);
    for (Model* m : {plain.get(), memo.get()})
      if (c.failing) m->pileTables.sections[0].Aux[0].ETop = 0.0;
    for (double d : {0.03, -0.02, 0.03, 0.01, -0.02}) {
      SCOPED_TRACE(d);
      const Solve a = axpile(*plain, 1, d);
      const Solve b = axpile(*memo, 1, d);
      EXPECT_EQ(a.status, c.failing ? 37 : 0);
      EXPECT_EQ(b.status, a.status);
      EXPECT_EQ(std::memcmp(&a.F, &b.F, sizeof a.F), 0);
      EXPECT_TRUE(a.U == b.U);
      EXPECT_TRUE(a.Q == b.Q);
      EXPECT_EQ(a.out.messages.empty(), !c.failing);
      EXPECT_TRUE(a.out.messages.lines() == b.out.messages.lines());
    }
    const PileCurveMemo& slot = memo->pileAnalysis.curveCache.cache->slots[0];
    EXPECT_EQ(slot.sides, c.failing ? PileCurveMemo::Empty : PileCurveMemo::Kept);  // a failure keeps nothing
  }
}

}  // namespace
}  // namespace pilecap

// Whole runs with distributed loads on linear piles (user curves: Es = 1000 lb/in2,
// ka = 1e6 lb/in, EI 7.5e10 lb-in2, n = 100 over 100 ft):
// - one pile under the cap with no cap load and a load falling linearly from 60 to
//   20 lb/in moves as a rigid body with its load: y = w(x)/Es exactly (DY = 0.06 in,
//   rotation -1/30000), the soil reaction equal to the load and no bending; the same
//   load along local z mirrors it;
// - a pile battered 1:4 under a global horizontal load: with the case's switch on, the
//   axial part along the pile reaches the cap load at the origin as a force at the head
//   (hand values); with the switch off the cap load stays zero; the lateral profile is
//   the same both ways;
// - the plane twins: the free row, and a row battered 1:4 whose axial part reaches the
//   plane cap load (hand values).
#include <gtest/gtest.h>

#include <cmath>

#include "run/run_dir.h"
#include "support/detail_file.h"
#include "support/linear_runs.h"

namespace pilecap::testing {
namespace {

// Every case of the run: no concentrated load, one distributed-load row, the controls
// under which the rotations converge well below the tolerances here.
LoadCase dist_case(const LoadCase& proto, DistLoadRow row, std::int32_t toHead) {
  LoadCase c = proto;
  set_controls(c, 30, 100, 1e-8, 1.0, 0.1, 2);
  c.Loads.clear();
  c.LoadCount = 0;
  c.DistLoads = {row};
  c.DistLoadCount = 1;
  c.GlobalAxialAtHead = toHead;
  for (int q : {2, 3, 9, 10, 15, 16, 22, 23}) c.PrintFlags[static_cast<std::size_t>(q - 1)] = 1;
  return c;
}

using DistLoadRuns = RunDir;

TEST_F(DistLoadRuns, FreePileMovesWithItsLoad) {
  RunInput s = linear_piles({PileAt{}});
  s.in.distLoadCurves.Set = {{2, {0.0, 100.0}, {60.0, 20.0}}};
  s.in.distLoadCurves.SetCount = 1;
  const LoadCase proto = s.in.loadCaseTables.Case[0];
  s.in.loadCaseTables.Case = {dist_case(proto, {0, 0, 1, 1, 0, 1, 1.0, 0, 0.0}, 0),
                              dist_case(proto, {0, 0, 1, 1, 0, 0, 0.0, 1, 1.0}, 0)};
  write_names();
  InputBuilder(s).write("t.inp");
  ASSERT_EQ(run(), 0) << slurp("t.log");
  const auto sets = read_detail("t.detl");
  ASSERT_EQ(sets.size(), 2u);
  for (int along = 0; along < 2; ++along) {
    SCOPED_TRACE(along == 0 ? "along y" : "along z");
    const DetailSet& d = sets[static_cast<std::size_t>(along)];
    expect_cap_balance(d, {{0, 0, 0}}, 1e-8, d.heading);
    const std::size_t translation = along == 0 ? 1 : 2, rotation = along == 0 ? 5 : 4;
    const double sign = along == 0 ? -1.0 : 1.0;
    EXPECT_NEAR(d.displacement[translation], 0.06, 1e-8 * 0.06);
    EXPECT_NEAR(d.displacement[rotation], sign * 1.0 / 30000.0, 1e-8 / 30000.0);
    for (std::size_t i = 0; i < 6; ++i) {
      if (i != translation && i != rotation) {
        EXPECT_LE(std::fabs(d.displacement[i]), 1e-12) << i;
      }
    }
    const DetailPile& p = d.piles.at(0);
    ASSERT_EQ(p.rows.size(), 101u);
    const int y = along == 0 ? 2 : 3, moment = along == 0 ? 9 : 10, soil = along == 0 ? 15 : 16,
              load = along == 0 ? 22 : 23;
    for (std::size_t j = 0; j <= 100; ++j) {
      const double w = 60.0 - 0.4 * static_cast<double>(j);
      EXPECT_NEAR(p.node(y, j), w / 1000.0, 1e-8) << j;
      EXPECT_NEAR(p.node(load, j), w, 1e-6 * w) << j;
      EXPECT_NEAR(p.node(soil, j), w, 1e-5 * w) << j;
      EXPECT_LT(std::fabs(p.node(moment, j)), 1.0) << j;
    }
  }
}

TEST_F(DistLoadRuns, AxialPartOfAGlobalLoadAtTheHead) {
  const double beta = std::atan(4.0) * 180.0 / 3.141592653589793;  // 1 horizontal to 4 vertical
  const std::vector<PileAt> pile = {{5, 5, 2, beta, 0, 0}};
  RunInput s = linear_piles(pile);
  s.in.distLoadCurves.Set = {{2, {0.0, 100.0}, {10.0, 10.0}}};
  s.in.distLoadCurves.SetCount = 1;
  const LoadCase proto = s.in.loadCaseTables.Case[0];
  const DistLoadRow row{0, 1, 1, 1, 0, 1, 1.0, 0, 0.0};
  s.in.loadCaseTables.Case = {dist_case(proto, row, 1), dist_case(proto, row, 0)};
  write_names();
  InputBuilder(s).write("t.inp");
  ASSERT_EQ(run(), 0) << slurp("t.log");
  const auto sets = read_detail("t.detl");
  ASSERT_EQ(sets.size(), 2u);
  const std::array<double, 6> hand{48000.0 / 17, 12000.0 / 17, 0, -720000.0 / 17, 2880000.0 / 17, -2880000.0 / 17};
  for (std::size_t k = 0; k < 6; ++k) {
    EXPECT_NEAR(sets[0].load.at(k), hand[k], 1e-8 * 3e5) << k;
    EXPECT_EQ(sets[1].load.at(k), 0.0) << k;
  }
  for (const DetailSet& d : sets) {
    // Without the axial part nothing loads the cap: the head forces are round-off, and the
    // balance is checked against 1 lb (lb-in) at 1e-6.
    expect_cap_balance(d, heads_of(pile), &d == &sets[0] ? 1e-8 : 1e-6, d.heading);
    const DetailPile& p = d.piles.at(0);
    ASSERT_EQ(p.rows.size(), 101u);
    for (std::size_t j : {0u, 37u, 100u}) {
      EXPECT_NEAR(p.node(22, j), 40.0 / std::sqrt(17.0), 1e-6) << j;
      EXPECT_EQ(p.node(23, j), 0.0) << j;
    }
  }
}

TEST_F(DistLoadRuns, PlaneTwins) {
  {  // one free row at the origin
    RunInput s = linear_rows({RowAt{}}, {{0, 0, 0}});
    s.in.distLoadCurves.Set = {{2, {0.0, 100.0}, {60.0, 20.0}}};
    s.in.distLoadCurves.SetCount = 1;
    s.in.loadCaseTables.Case = {dist_case(s.in.loadCaseTables.Case[0], {0, 0, 1, 1, 0, 1, 1.0, 0, 0.0}, 0)};
    write_names();
    InputBuilder(s).write("t.inp");
    ASSERT_EQ(run(), 0) << slurp("t.log");
    const auto sets = read_plane_detail("t.detl");
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_LE(std::fabs(sets[0].D[0]), 1e-12);
    EXPECT_NEAR(sets[0].D[1], 0.06, 1e-8 * 0.06);
    EXPECT_NEAR(sets[0].D[2], -1.0 / 30000.0, 1e-8 / 30000.0);
  }
  // A row of 10 ft in 10 increments, battered 1:4, head 2 ft from the origin, 3 lb/in.
  for (std::int32_t toHead : {1, 0}) {
    SCOPED_TRACE(toHead);
    const double batter = std::atan(0.25) * 180.0 / 3.141592653589793;
    RunInput s = linear_rows({RowAt{0, 2, batter}}, {{0, 0, 0}});
    s.in.propertySets.Set[0].Increments = 10;
    s.in.propertySets.Set[0].Length = 10.0;
    s.in.distLoadCurves.Set = {{2, {0.0, 10.0}, {3.0, 3.0}}};
    s.in.distLoadCurves.SetCount = 1;
    s.in.loadCaseTables.Case = {dist_case(s.in.loadCaseTables.Case[0], {0, 1, 1, 1, 0, 1, 1.0, 0, 0.0}, toHead)};
    write_names();
    InputBuilder(s).write("t.inp");
    ASSERT_EQ(run(), 0) << slurp("t.log");
    const auto sets = read_plane_detail("t.detl");
    ASSERT_EQ(sets.size(), 1u);
    const std::array<double, 3> hand{1440.0 / 17, 360.0 / 17, -34560.0 / 17};
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(sets[0].load[k], toHead * hand[k], 1e-8 * 2100) << k;
  }
}

}  // namespace
}  // namespace pilecap::testing

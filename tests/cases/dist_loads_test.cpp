// Distributed loads along the piles, by hand: the piles a row loads (either order, the
// increment by its magnitude, the ends alone for increment 0), the intensity of a load
// curve between and at its points (single-precision end tolerance, steps), global loads
// split into the pile's axes as the pile transformation splits them, the axial part
// carried to the head and from there into the cap load, and the profiles of cases and
// combinations adding up.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "cases/dist_loads.h"
#include "common/model.h"
#include "pile/piletrm.h"

namespace pilecap {
namespace {

constexpr double kDeg = 3.141592653589793 / 180.0;

TEST(DistLoads, PilesOfARow) {
  struct Row {
    std::int32_t first, last, increment;
    std::vector<std::int32_t> piles;
  };
  const Row rows[] = {
      {2, 8, 0, {2, 8}},     {8, 2, 0, {2, 8}},       {3, 3, 0, {3}},          {5, 0, 0, {5}},
      {5, 0, 2, {5}},        {2, 8, 3, {2, 5, 8}},    {8, 2, 3, {2, 5, 8}},    {2, 9, 3, {2, 5, 8}},
      {1, 10, 4, {1, 5, 9}}, {0, 5, 1, {}},           {-2, 4, 1, {}},          {3, 5, -1, {3, 4, 5}},
      {8, 2, -3, {2, 5, 8}}, {1, 2147483647, 2147483647, {1}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << r.first << ", " << r.last << ", " << r.increment);
    std::vector<std::int32_t> got;
    for_each_loaded_pile(r.first, r.last, r.increment, [&](std::int32_t p) { got.push_back(p); });
    EXPECT_EQ(got, r.piles);
  }
}

DistLoadSet curve(std::vector<double> depth, std::vector<double> load) {
  return {static_cast<std::int32_t>(depth.size()), std::move(depth), std::move(load)};
}

TEST(DistLoads, CurveIntensity) {
  DistLoadCurves c;
  c.Set = {curve({0, 120, 240}, {10, 30, 30}), curve({5}, {7}), curve({0, 120, 120, 240}, {0, 0, 50, 50}),
           curve({9.99999996e-9, 100}, {4, 4})};
  c.SetCount = 4;
  struct Row {
    std::int32_t set;
    double s, q;
  };
  const Row rows[] = {
      {1, 0, 10},        {1, 60, 20},        {1, 120, 30},       {1, 240, 30}, {1, 240 + 5e-9, 30},
      {1, 240 + 2e-8, 0}, {1, -5e-9, 10},     {1, -2e-8, 0},      {2, 5, 0},    {2, 0, 0},
      {0, 60, 0},        {3, 119.99, 0},     {3, 120, 50},       {3, 180, 50},
      {4, 0, 0},  // 9.99999996e-9 from the first depth is beyond the single-precision 1.0E-8
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << r.set << " at " << r.s);
    EXPECT_DOUBLE_EQ(dist_load_at(c, r.set, r.s), r.q);
  }
  EXPECT_EQ(dist_load_at(c, 4, 5e-9), 4.0);
}

// N piles of one property set: n increments over L, heads and angles set by the test.
std::unique_ptr<Model> piles(std::int32_t N, std::int32_t n, double L, std::int32_t analysisType) {
  auto m = std::make_unique<Model>();
  m->runStatus.AnalysisType = analysisType;
  PileTables& t = m->pileTables;
  t.PileCount = N;
  t.size_piles(N);
  t.size_sets(1);
  for (auto& g : t.PileGroupOf) g = 1;
  t.GroupIncrements[0] = n;
  t.groupProps[0].IncrementLength = L / n;
  m->pileAnalysis.size_results(N + 1, n);
  m->runConstants.Pi = 3.141590118408203;
  return m;
}

// One case with one row of uniform intensity 1 (set 1 from 0 to L) and the factors qy, qz.
void uniform_case(Model& m, double L, std::int32_t axis, double qy, double qz, std::int32_t toHead,
                  std::int32_t first = 1, std::int32_t last = 0) {
  m.input.distLoadCurves.Set = {curve({0, L}, {1, 1})};
  m.input.distLoadCurves.SetCount = 1;
  LoadCase c;
  c.ScaleFactor = 1.0;
  c.GlobalAxialAtHead = toHead;
  c.DistLoads = {{0, axis, first, last, 0, 1, qy, 1, qz}};
  c.DistLoadCount = 1;
  m.input.loadCaseTables.Case = {c};
}

TEST(DistLoads, GlobalLoadInThePileAxes) {
  struct Row {
    double beta, alpha, theta, qy, qz;
    double axial, y, z;
  };
  const Row rows[] = {
      {60, 0, 0, 2, 0, 1.000000, 1.732051, 0},
      {75, 30, 20, 2, -1, 0.318878, 0.480081, -2.160518},
      {60, -135, 45, 1.5, 2.5, -1.414214, -2.232051, 1.232051},
      {90, 30, 0, 3, 0, 0, 2.598076, -1.500000},
  };
  const double L = 1200.0;
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << r.beta << ", " << r.alpha << ", " << r.theta);
    auto m = piles(1, 100, L, 3);
    PileTables& t = m->pileTables;
    t.arrays.Angle2[0] = r.beta * kDeg;
    t.arrays.Angle3[0] = r.alpha * kDeg;
    t.geometry.Rotation[0] = r.theta * kDeg;
    uniform_case(*m, L, 1, r.qy, r.qz, 1);
    DLCASE(*m, 1);
    Matrix6 Ot, O, Rt, R;
    PILETRM(t, 1, Ot, O, Rt, R);
    const double axial = R[m6(1, 2)] * r.qy + R[m6(1, 3)] * r.qz;
    const double y = R[m6(2, 2)] * r.qy + R[m6(2, 3)] * r.qz;
    const double z = R[m6(3, 2)] * r.qy + R[m6(3, 3)] * r.qz;
    EXPECT_NEAR(axial, r.axial, 1e-6);
    EXPECT_NEAR(y, r.y, 1e-6);
    EXPECT_NEAR(z, r.z, 1e-6);
    EXPECT_NEAR(axial * axial + y * y + z * z, r.qy * r.qy + r.qz * r.qz, 1e-12);
    const LoadProfiles& lp = m->pileAnalysis.loadProfiles;
    EXPECT_EQ(m->pileAnalysis.distLoadHead.NodeCount[0], 101);
    for (std::int32_t l : {1, 50, 101}) {
      EXPECT_NEAR(lp.LoadY(l, 1), y, 1e-12) << l;
      EXPECT_NEAR(lp.LoadZ(l, 1), z, 1e-12) << l;
      EXPECT_DOUBLE_EQ(lp.Position(l, 1), (l - 1) * 12.0);
    }
    EXPECT_NEAR(m->pileAnalysis.distLoadHead.HeadAxialLoad[0], axial * L, 1e-9 * L);
    EXPECT_EQ(m->pileAnalysis.caseFlags.DistLoadFlag, 1);  // set even where the axial part is 0
    EXPECT_EQ(m->runConstants.Pi, 3.141592653589793);
  }
}

TEST(DistLoads, HeadLoadsAtTheOrigin) {
  using Vec6 = std::array<double, 6>;
  struct Row {
    const char* name;
    std::int32_t type;
    double beta, alpha, theta, qy, qz, L;
    std::int32_t n;
    double X, Y, Z;
    double R;
    Vec6 gain;
  };
  const double batter = std::atan(0.25) / kDeg;  // plane: 1 horizontal to 4 vertical
  const Row rows[] = {
      {"spatial", 3, 60, 0, 0, 2, 0, 10, 10, 0, 3, 0, 10, {8.660254, 5, 0, 0, 0, -25.980762}},
      {"spatial, turned", 3, 75, 30, 20, 2, -1, 1200, 100, 0, 24, -36, 382.65386,
       {369.61524, 85.769515, 49.519053, 4276.1598, -13306.149, -8870.7658}},
      {"plane", 2, batter, 0, 0, 3, 0, 120, 10, 0, 24, 0, 87.312825, {84.705882, 21.176471, 0, 0, 0, -2032.9412}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    for (std::int32_t toHead : {1, 0}) {
      auto m = piles(1, r.n, r.L, r.type);
      PileTables& t = m->pileTables;
      if (r.type == 2) {
        t.geometry.Batter[0] = r.beta * kDeg;
      } else {
        t.arrays.Angle2[0] = r.beta * kDeg;
        t.arrays.Angle3[0] = r.alpha * kDeg;
        t.geometry.Rotation[0] = r.theta * kDeg;
      }
      t.arrays.HeadX[0] = r.X;
      t.arrays.HeadY[0] = r.Y;
      t.arrays.HeadZ[0] = r.Z;
      uniform_case(*m, r.L, 1, r.qy, r.qz, toHead);
      DLCASE(*m, 1);
      Vec6 load{1, 2, 3, 4, 5, 6};
      DLRESULT(*m, load);
      EXPECT_NEAR(m->pileAnalysis.distLoadHead.HeadAxialLoad[0], toHead * r.R, 1e-5 * r.R);
      for (std::size_t k = 0; k < 6; ++k)
        EXPECT_NEAR(load[k] - (k + 1.0), toHead * r.gain[k], 1e-7 * (1.0 + std::fabs(r.gain[k]))) << k;
      if (r.type == 2) {
        EXPECT_NEAR(m->pileAnalysis.loadProfiles.LoadY(5, 1), 2.9104275, 1e-7);
      }
    }
  }
}

TEST(DistLoads, LocalLoadsLeaveTheCapLoad) {
  auto m = piles(2, 10, 120, 3);
  m->pileTables.arrays.Angle2[0] = 60 * kDeg;
  uniform_case(*m, 120, 0, 2, -1, 1, 1, 2);
  DLCASE(*m, 1);
  std::array<double, 6> load{};
  DLRESULT(*m, load);
  EXPECT_EQ(load, (std::array<double, 6>{}));
  EXPECT_EQ(m->pileAnalysis.caseFlags.DistLoadFlag, 0);
  for (std::int32_t p : {1, 2}) {
    EXPECT_EQ(m->pileAnalysis.distLoadHead.NodeCount[static_cast<std::size_t>(p - 1)], 11);
    EXPECT_EQ(m->pileAnalysis.loadProfiles.LoadY(11, p), 2.0);
    EXPECT_EQ(m->pileAnalysis.loadProfiles.LoadZ(11, p), -1.0);
  }
}

// Rows of a case, cases of a combination and overlapping ranges add up, each case scaled
// by its scale factor times the pair's factor; a new case starts from clear profiles.
TEST(DistLoads, ProfilesAddUp) {
  auto m = piles(3, 10, 120, 3);
  uniform_case(*m, 120, 0, 1, 0, 0, 1, 2);
  LoadCase& c1 = m->input.loadCaseTables.Case[0];
  c1.ScaleFactor = 2.0;
  c1.DistLoads.push_back({0, 0, 2, 3, 0, 1, 10, 0, 0});  // pile 2 twice
  LoadCase c2 = c1;
  c2.ScaleFactor = 1.0;
  c2.DistLoads = {{0, 0, 3, 0, 0, 1, 100, 0, 0}};
  m->input.loadCaseTables.Case.push_back(c2);
  LoadComb k;
  k.PairCase = {1, 2, 1};
  k.PairFactor = {0.5, 1.5, 0.25};
  m->input.loadCombTables.Comb = {k};
  const LoadProfiles& lp = m->pileAnalysis.loadProfiles;
  DLCOMB(*m, 1);
  // Case 1 contributes 2 x (0.5 + 0.25) = 1.5 times its rows, case 2 1.5 times its own.
  EXPECT_DOUBLE_EQ(lp.LoadY(6, 1), 1.5 * 1);
  EXPECT_DOUBLE_EQ(lp.LoadY(6, 2), 1.5 * 11);
  EXPECT_DOUBLE_EQ(lp.LoadY(6, 3), 1.5 * 10 + 150);
  DLCASE(*m, 2);
  EXPECT_EQ(lp.LoadY(6, 1), 0.0);
  EXPECT_EQ(lp.LoadY(6, 3), 100.0);
  EXPECT_EQ(m->pileAnalysis.distLoadHead.NodeCount[0], 0);
  DLRESET(*m);
  EXPECT_EQ(lp.LoadY(6, 3), 0.0);
  EXPECT_EQ(m->pileAnalysis.distLoadHead.NodeCount[2], 0);
}

}  // namespace
}  // namespace pilecap

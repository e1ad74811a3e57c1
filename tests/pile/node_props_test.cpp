// Node property routines: secant bending stiffness from moment-curvature sets, load and
// movement profiles, and the laterally loaded pile under load, movement and nonlinear
// bending against independent values.
#include "pile/node_props.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "pile/llp3d.h"
#include "pile/piletrm.h"
#include "pile_fixture.h"

namespace pilecap {
namespace {

double rel(double a, double b) { return std::fabs(a - b) / std::fabs(b); }

MomentCurvatureLevel level(double load, std::initializer_list<std::pair<double, double>> phiM) {
  MomentCurvatureLevel l;
  l.AxialLoad = load;
  for (auto [phi, M] : phiM) {
    l.Curvature.push_back(phi);
    l.Moment.push_back(M);
  }
  l.PointCount = static_cast<std::int32_t>(phiM.size());
  return l;
}

void add_set(Model& m, std::vector<MomentCurvatureLevel> levels) {
  SectionTables& st = m.pileAnalysis.sectionTables;
  MomentCurvatureSetTable s;
  s.LevelCount = static_cast<std::int32_t>(levels.size());
  s.Level = std::move(levels);
  st.Set.push_back(std::move(s));
  st.SetCount = static_cast<std::int32_t>(st.Set.size());
}

void use_set(Model& m, int c) {
  m.generalOptions.MomentCurvatureOption = 1;
  m.pileTables.sections[0].Aux[0].EiIndexZ = c;
  m.pileTables.sections[0].Aux[0].EiIndexY = c;
}

struct EiCase {
  const char* name;
  double a;    // y = a x^2: curvature 2a
  double Pax;
  double EI;
};
void PrintTo(const EiCase& c, std::ostream* os) { *os << c.name; }

class Eimphi : public ::testing::TestWithParam<EiCase> {};

TEST_P(Eimphi, SecantStiffnessAlongAParabola) {
  const EiCase& c = GetParam();
  Model m;
  testing::PileInput s;
  s.n = 10;
  testing::build_piles(m, s);
  std::int32_t status = 0;
  BufferedSink sink;
  PNODES(m, 1, status, sink);
  // Set 1: bilinear, 7.5e10 up to a curvature of 1e-5, then the moment held.
  add_set(m, {level(0.0, {{0, 0}, {1e-5, 7.5e5}, {1e-3, 7.5e5}})});
  // Set 2: two straight levels, 7.5e10 at no axial load, 5e10 at 1e6.
  add_set(m, {level(0.0, {{0, 0}, {1e-3, 7.5e7}}), level(1e6, {{0, 0}, {1e-3, 5e7}})});
  use_set(m, c.Pax == 0.0 ? 1 : 2);
  NodeArray EI{}, y{};
  EI.fill(1.0);
  const double h = 120.0;
  for (int j = -2; j <= s.n + 4; ++j) y[node_index(j)] = c.a * (j * h) * (j * h);
  EIMPHIY(m, 1, c.Pax, EI.data(), y.data());
  for (int j = 1; j <= s.n + 1; ++j) EXPECT_LT(rel(EI[node_index(j)], c.EI), 1e-12) << j;
  EXPECT_EQ(EI[node_index(0)], 1.0);          // only real nodes are updated
  EXPECT_EQ(EI[node_index(s.n + 2)], 1.0);
}

INSTANTIATE_TEST_SUITE_P(Cases, Eimphi,
                         ::testing::Values(EiCase{"elastic_part", 2.5e-6, 0.0, 7.5e10},
                                           EiCase{"held_moment", 1e-5, 0.0, 3.75e10},
                                           EiCase{"straight_zero", 0.0, 0.0, 7.5e10},
                                           EiCase{"levels_blend", 1e-6, 2.5e5, 6.875e10},
                                           EiCase{"below_first", 1e-6, -1e5, 7.5e10},
                                           EiCase{"above_last", 1e-6, 2e6, 5e10},
                                           EiCase{"nan_load", 1e-6, std::nan(""), 7.5e10}),
                         [](const ::testing::TestParamInfo<EiCase>& i) { return std::string(i.param.name); });

TEST(Eimphi, ElasticSectionKeepsItsStiffness) {
  Model m;
  testing::PileInput s;
  s.n = 4;
  testing::build_piles(m, s);
  std::int32_t status = 0;
  BufferedSink sink;
  PNODES(m, 1, status, sink);
  add_set(m, {level(0.0, {{0, 0}, {1e-5, 7.5e5}})});
  use_set(m, 0);
  NodeArray EI{}, y{};
  EI.fill(3.0);
  EIMPHIZ(m, 1, 0.0, EI.data(), y.data());
  for (double v : EI) EXPECT_EQ(v, 3.0);
}

// ---- Profiles ------------------------------------------------------------------------------

struct Profiles : ::testing::Test {
  Model m;
  void SetUp() override {
    testing::PileInput s;
    s.n = 10;  // h = 120
    testing::build_piles(m, s);
    std::int32_t status = 0;
    BufferedSink sink;
    PNODES(m, 1, status, sink);
  }
};

TEST_F(Profiles, LoadProfileByDistanceFromTheHead) {
  LoadProfiles& lp = m.pileAnalysis.loadProfiles;
  m.pileAnalysis.distLoadHead.NodeCount[0] = 4;
  const double pos[4] = {120.0, 359.999995, 360.0, 600.0};
  const double q[4] = {10.0, 30.0, 50.0, 70.0};
  for (int l = 1; l <= 4; ++l) {
    lp.Position(l, 1) = pos[l - 1];
    lp.LoadY(l, 1) = q[l - 1];
    lp.LoadZ(l, 1) = -q[l - 1];
  }
  // The head lies 5 ft below the origin: the profile is still met by distance from the head.
  m.pileTables.arrays.HeadX[0] = 60.0;
  m.pileTables.PileHeadDepth[0] = 60.0;
  std::int32_t status = 0;
  BufferedSink sink;
  PNODES(m, 1, status, sink);
  double w[11], wz[11];
  LDPROFY(m, 1, w);
  LDPROFZ(m, 1, wz);
  const double expect[11] = {0, 10, 20, 40, 60, 70, 0, 0, 0, 0, 0};
  for (int j = 0; j < 11; ++j) {
    EXPECT_NEAR(w[j], expect[j], 1e-6) << "node " << j + 1;
    EXPECT_NEAR(wz[j], -expect[j], 1e-6);
  }
}

TEST_F(Profiles, MovementProfile) {
  SoilMovement& sm = m.input.soilMovement;
  sm.PointCount = 3;
  sm.Depth = {240.0, 480.0, 720.0};
  sm.MoveY = {1.0, 3.0, 5.0};
  sm.MoveZ = {0.0, 0.0, -2.0};
  sm.LoadFraction = 0.5;
  m.pileTables.arrays.HeadToGround[0] = 300.0;  // ground between nodes 3 and 4
  SOILMOVE(m, 1);
  double mv[11], mz[11];
  NODEPRF1(m, 1, mv);
  NODEPRF2(m, 1, mz);
  // Nodes at 0, 120, ..., 1200; ground at 300; movement from 240 to 720.
  const double expect[11] = {0, 0, 0, 0.5 * 2.0, 0.5 * 3.0, 0.5 * 4.0, 0.5 * 5.0, 0, 0, 0, 0};
  for (int j = 0; j < 11; ++j) EXPECT_DOUBLE_EQ(mv[j], expect[j]) << "node " << j + 1;
  EXPECT_DOUBLE_EQ(mz[6], 0.5 * -2.0);
  EXPECT_DOUBLE_EQ(mz[5], 0.5 * -1.0);
}

TEST_F(Profiles, MovementTurnedIntoThePileAxes) {
  m.runStatus.AnalysisType = 3;
  const double deg = std::numbers::pi / 180.0;
  m.pileTables.arrays.Angle2[0] = 75 * deg;
  m.pileTables.arrays.Angle3[0] = 30 * deg;
  m.pileTables.geometry.Rotation[0] = 20 * deg;
  m.pileTables.arrays.HeadX[0] = 12.0;
  SoilMovement& sm = m.input.soilMovement;
  sm.PointCount = 2;
  sm.Depth = {100.0, 200.0};
  sm.MoveY = {0.3, -0.1};
  sm.MoveZ = {0.7, 0.4};
  SOILMOVE(m, 1);
  Matrix6 Ot, O, Rt, R;
  PILETRM(m.pileTables, 1, Ot, O, Rt, R);
  for (int r = 1; r <= 2; ++r) {
    const std::size_t i = static_cast<std::size_t>(r - 1);
    EXPECT_DOUBLE_EQ(m.pileAnalysis.soilMovement.at(1, r, 1), sm.Depth[i] - 12.0);
    EXPECT_NEAR(m.pileAnalysis.soilMovement.at(2, r, 1), R[m6(2, 2)] * sm.MoveY[i] + R[m6(2, 3)] * sm.MoveZ[i], 1e-15);
    EXPECT_NEAR(m.pileAnalysis.soilMovement.at(3, r, 1), R[m6(3, 2)] * sm.MoveY[i] + R[m6(3, 3)] * sm.MoveZ[i], 1e-15);
  }
}

TEST(Hypot0, SmallPartsAreZero) {
  EXPECT_EQ(HYPOT0(3.0, 4.0), 5.0);
  EXPECT_EQ(HYPOT0(1e-25, 1e-25), 0.0);
  EXPECT_EQ(HYPOT0(-1e-25, 2.0), 2.0);
}

// ---- The pile under nonlinear bending, load and movement ----------------------------------

struct Pile {
  Model m;
  PileWorkspace ws;
  PileOutcome out;
  testing::LinearSprings springs{1000.0};
  explicit Pile(const testing::PileInput& s) {
    testing::build_piles(m, s);
    ws.springs = &springs;
  }
  bool run(double yt, double S1, double& V, double& M) {
    std::int32_t status = 0;
    PNODES(m, 1, status, out.messages);
    Matrix6 Rt{};
    const double d[6] = {};
    double V2, M2;
    const bool ok = LLP3D(m, 1, yt, S1, 0.0, 0.0, 0.0, 0.0, V, V2, M, M2, status, d, Rt, ws, out);
    EXPECT_EQ(status, 0);
    return ok;
  }
};

TEST(NonlinearBending, StraightSetReproducesTheElasticPile) {
  // The fictitious nodes keep the section's EI; the set gives the real nodes theirs.
  for (int order : {0, 1, 2}) {
    Pile pl{testing::PileInput{}};
    add_set(pl.m, {level(0.0, {{0, 0}, {1.0, 7.5e10}})});
    use_set(pl.m, 1);
    pl.m.runControl.EiUpdateOrder = order;
    double V, M;
    ASSERT_TRUE(pl.run(1, 0, V, M));
    EXPECT_LT(rel(V, 131335.269), 1e-6) << order;
    EXPECT_LT(rel(M, 8624328.12), 1e-6) << order;
  }
}

TEST(DistributedLoad, PileMovesWithItsLoad) {
  for (int conn : {1, 2}) {
    testing::PileInput s;
    s.conn = conn;
    Pile pl{s};
    LoadProfiles& lp = pl.m.pileAnalysis.loadProfiles;
    pl.m.pileAnalysis.distLoadHead.NodeCount[0] = 101;
    for (int l = 1; l <= 101; ++l) {
      lp.Position(l, 1) = (l - 1) * 12.0;
      lp.LoadY(l, 1) = 50.0;
    }
    double V, M;
    ASSERT_TRUE(pl.run(0.05, 0, V, M));
    for (int j = 1; j <= 101; ++j) EXPECT_NEAR(pl.ws.y1[node_index(j)], 0.05, 1e-12);
    EXPECT_NEAR(V, 0.0, 1e-9 * 50.0 * 1200.0);
    EXPECT_NEAR(M, 0.0, 1e-9 * 7.5e10 * 0.05 / 144.0);
  }
}

struct MoveCase {
  int conn;
  double V, M;
};

void set_uniform_movement(Model& m, double shift) {
  SoilMovement& sm = m.input.soilMovement;
  sm.PointCount = 2;
  sm.Depth = {0.0 + shift, 1320.0 + shift};
  sm.MoveY = {0.1, 0.1};
  sm.MoveZ = {0.0, 0.0};
  sm.LoadFraction = 1.0;
}

TEST(SoilMovementLoad, UniformMovementOnAHeldHead) {
  for (const MoveCase c : {MoveCase{2, -13133.5269, -862432.812}, MoveCase{1, -6594.06101, 0.0}}) {
    testing::PileInput s;
    s.conn = c.conn;
    Pile pl{s};
    set_uniform_movement(pl.m, 0.0);
    double V, M;
    ASSERT_TRUE(pl.run(0.0, 0, V, M));
    EXPECT_LT(rel(V, c.V), 1e-6) << V;
    if (c.M != 0.0) {
      EXPECT_LT(rel(M, c.M), 1e-6) << M;
    } else {
      EXPECT_NEAR(M, 0.0, 1e-6 * 862432.812);
    }
  }
}

TEST(SoilMovementLoad, SameProblemFiveFeetDown) {
  // Linear load and movement along the pile; then head, layers, ground and movement
  // depths all 60 in deeper (the load profile is measured from the head and stays).
  double V[2], M[2];
  std::vector<double> y[2];
  for (int shifted = 0; shifted < 2; ++shifted) {
    const double dz = shifted ? 60.0 : 0.0;
    testing::PileInput s;
    Pile pl{s};
    Model& m = pl.m;
    m.pileTables.arrays.HeadX[0] = dz;
    m.pileTables.PileHeadDepth[0] = dz;
    m.soilTables.layers.LayerTop[0] = dz;
    m.soilTables.layers.LayerBottom[0] = 1320.0 + dz;
    at(m.soilTables.profiles.PropertyDepth, 1) = dz;
    at(m.soilTables.profiles.PropertyDepth, 2) = 1320.0 + dz;
    set_up_pile_nodes(m);
    SoilMovement& sm = m.input.soilMovement;
    sm.PointCount = 2;
    sm.Depth = {dz, 1320.0 + dz};
    sm.MoveY = {0.2, 0.0};
    sm.MoveZ = {0.0, 0.1};
    sm.LoadFraction = 1.0;
    LoadProfiles& lp = m.pileAnalysis.loadProfiles;
    m.pileAnalysis.distLoadHead.NodeCount[0] = 101;
    for (int l = 1; l <= 101; ++l) {
      lp.Position(l, 1) = (l - 1) * 12.0;
      lp.LoadY(l, 1) = 40.0 - 0.4 * (l - 1);
    }
    ASSERT_TRUE(pl.run(0.01, 0, V[shifted], M[shifted]));
    for (int j = 1; j <= 101; ++j) y[shifted].push_back(pl.ws.y1[node_index(j)]);
  }
  EXPECT_LT(rel(V[1], V[0]), 1e-9);
  EXPECT_LT(rel(M[1], M[0]), 1e-9);
  for (int j = 0; j < 101; ++j) EXPECT_NEAR(y[1][static_cast<std::size_t>(j)], y[0][static_cast<std::size_t>(j)], 1e-12);
}

}  // namespace
}  // namespace pilecap

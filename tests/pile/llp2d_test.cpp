// The laterally loaded pile row of the plane analysis: against the spatial pile's first
// plane, its soil-spring failure, what its printing and equivalent-stiffness passes store,
// and the head shear under a distributed load and a soil movement.
#include "pile/llp2d.h"

#include <gtest/gtest.h>

#include <cmath>

#include "pile/llp3d.h"
#include "pile/outcome.h"
#include "pile/pnodes.h"
#include "pile/workspace.h"
#include "pile_fixture.h"

namespace pilecap {
namespace {

using testing::LinearSprings;
using testing::PileInput;

struct Row {
  Model m;
  PileWorkspace ws;
  PileOutcome out;
  LinearSprings springs{1000.0};
  std::int32_t status = 0;

  explicit Row(const PileInput& s, bool linear = true) {
    testing::build_piles(m, s);
    m.runStatus.AnalysisType = 2;
    if (linear) ws.springs = &springs;
  }
  void place(double x, double y, double beta) {
    m.pileTables.PileHeadDepth[0] = x;
    m.pileTables.arrays.HeadX[0] = x;
    m.pileTables.geometry.HeadHorizontal[0] = y;
    m.pileTables.geometry.Batter[0] = beta;
    m.pileTables.arrays.Angle3[0] = beta;
  }
  bool run(const double* u, double Fa, double& V, double& M) {
    PNODES2D(m, 1, status, out.messages);
    EXPECT_EQ(status, 0);
    Matrix3 T;
    plane_head_transfer(m.pileTables, 1, T);
    return LLP2D(m, 1, u[1], u[2], Fa, V, M, status, u, T, ws, out);
  }
};

// LLP3D driven in its first plane only: S1 = -theta.
void spatial_plane1(Model& m, PileWorkspace& ws, double yt, double theta, double Fa, double& V, double& M) {
  PileOutcome out;
  std::int32_t status = 0;
  PNODES(m, 1, status, out.messages);
  const double d[6] = {0, yt, 0, 0, 0, theta};
  Matrix6 Rt{};
  double V2, M2;
  ASSERT_TRUE(LLP3D(m, 1, yt, -theta, 0.0, 0.0, Fa, 0.0, V, V2, M, M2, status, d, Rt, ws, out));
  ASSERT_EQ(status, 0);
}

struct SameAsSpatialCase {
  int code;
  double yt, theta, Fa;
};

TEST(Llp2d, GivesTheSpatialPilesFirstPlane) {
  const SameAsSpatialCase cases[] = {{1, 0.5, 0.0, 0.0},       {2, 0.5, 0.0, 0.0},     {3, 0.5, 0.0, 0.0},
                                     {2, 0.3, 0.002, 2e5},     {3, 0.3, 0.002, 2e5},   {1, -0.2, 0.0, -1e5},
                                     {2, 0.0, -0.001, -1e5},   {3, 0.0, -0.001, -1e5}};
  for (const SameAsSpatialCase& c : cases) {
    PileInput s;
    s.conn = c.code;
    Row row(s);
    row.m.pileTables.arrays.SpringZ[0] = 1e9;
    const double u[3] = {0.0, c.yt, c.theta};
    double V = 0, M = 0;
    ASSERT_TRUE(row.run(u, c.Fa, V, M));

    Model m3;
    testing::build_piles(m3, s);
    m3.pileTables.arrays.SpringZ[0] = 1e9;
    PileWorkspace ws3;
    LinearSprings springs(1000.0);
    ws3.springs = &springs;
    double V3 = 0, M3 = 0;
    spatial_plane1(m3, ws3, c.yt, c.theta, c.Fa, V3, M3);
    const double scale = std::fabs(V3) * 12.0 + std::fabs(M3);
    EXPECT_NEAR(V, V3, 1e-12 * std::fabs(V3) + 1e-15 * scale) << c.code << " " << c.yt << " " << c.theta;
    EXPECT_NEAR(M, M3, 1e-12 * scale) << c.code << " " << c.yt << " " << c.theta;
  }
}

void soft_clay(Model& m) {
  testing::prepare_frame(m);
  m.runControl.LoadingOption = 1;
  m.solutionControl.PileTolerance = 1e-10;
  SoilTables& t = m.soilTables;
  t.layers.LayerCriterion[0] = 1;
  for (std::int32_t k = 1; k <= 2; ++k) {
    at(t.profiles.UnitWeight, k) = 50.0 / 1728.0;
    at(t.profiles.Strength, k) = 600.0 / 144.0;
    at(t.profiles.Strain, k) = 0.01;
  }
}

TEST(Llp2d, SoftClayAsTheSpatialPileWithinTheClosureTolerance) {
  for (double yt : {0.8, -0.8}) {
    PileInput s;
    s.n = 50;
    Row row(s, false);
    soft_clay(row.m);
    const double u[3] = {0.0, yt, 0.0};
    double V = 0, M = 0;
    ASSERT_TRUE(row.run(u, 0.0, V, M));
    EXPECT_EQ(row.out.PileState, 0);

    Model m3;
    testing::build_piles(m3, s);
    soft_clay(m3);
    PileWorkspace ws3;
    double V3 = 0, M3 = 0;
    spatial_plane1(m3, ws3, std::fabs(yt), 0.0, 0.0, V3, M3);
    const double sign = yt < 0 ? -1.0 : 1.0;
    EXPECT_NEAR(V, sign * V3, 1e-6 * std::fabs(V3)) << yt;
    EXPECT_NEAR(M, sign * M3, 1e-6 * std::fabs(M3)) << yt;
  }
}

class FailingSprings final : public PySprings {
 public:
  void moduli(Model&, std::int32_t, bool, const double*, const double*, const double*, double* Es, double*, double*,
              std::int32_t& status, PileOutcome&, KeptCurves&) noexcept override {
    Es[0] = 1000.0;
    if (status == 0) status = 22;
  }
};

TEST(Llp2d, SoilSpringFailureReturnsNothing) {
  Row row(PileInput{});
  FailingSprings failing;
  row.ws.springs = &failing;
  row.m.runStatus.SolutionPass = 1;
  row.m.input.envelopeControl.FirstCaseFlag = 1;
  const double u[3] = {0.01, 0.2, 0.001};
  double V = 5, M = 5;
  EXPECT_FALSE(row.run(u, 1e4, V, M));
  EXPECT_EQ(row.status, 22);
  EXPECT_EQ(V, 0.0);
  EXPECT_EQ(M, 0.0);
  for (int a = 1; a <= HeadArrays; ++a) EXPECT_EQ(row.m.pileAnalysis.CaseResults.Head(a, 1), 0.0) << a;
}

// ---- Printing pass --------------------------------------------------------------------

struct PrintCase {
  double x, y, beta;
};

TEST(Llp2d, PrintingPassStoresThePlaneQuantities) {
  for (const PrintCase& c : {PrintCase{0, 0, 0}, PrintCase{24, 60, std::atan(0.25)}}) {
    Row row(PileInput{});
    row.place(c.x, c.y, c.beta);
    Model& m = row.m;
    m.runStatus.SolutionPass = 1;
    m.input.envelopeControl.FirstCaseFlag = 1;
    const double u[3] = {0.05, 0.3, 0.001}, Fa = 5e4;
    double V = 0, M = 0;
    ASSERT_TRUE(row.run(u, Fa, V, M));
    const double cb = std::cos(c.beta), sb = std::sin(c.beta);
    const ResultSet& r = m.pileAnalysis.CaseResults;
    const double sigma = Fa / 314.159 + std::fabs(M) * 20.0 / (2.0 * 2500.0);
    const double expected[] = {0, u[0] * cb - u[1] * sb, u[0] * sb + u[1] * cb, u[2], cb * Fa - sb * V,
                               sb * Fa + cb * V, M, sigma, 0, 0, 0, 0, 0, 0, u[0], u[1], u[2], Fa, V, M, sigma};
    for (int a = 1; a <= 20; ++a) {
      EXPECT_NEAR(r.Head(a, 1), expected[a], 1e-12 * (std::fabs(expected[a]) + 1e-300)) << "head array " << a;
    }
    for (int a = 21; a <= HeadArrays; ++a) EXPECT_EQ(r.Head(a, 1), 0.0) << a;
    // The envelopes of the first case are the case itself.
    EXPECT_EQ(m.pileAnalysis.MaxEnvelope.Head(5, 1), r.Head(5, 1));
    EXPECT_EQ(m.pileAnalysis.MinEnvelope.Head(19, 1), r.Head(19, 1));

    const int kept[] = {1, 2, 5, 6, 9, 12, 15, 18, 19, 20, 22, 24, 25};
    for (int j : {1, 2, 50, 101}) {
      const std::int32_t rr = ResultSet::row_of_node(j);
      const double y = row.ws.y1[node_index(j)];
      EXPECT_EQ(r.Node(2, rr, 1), y) << j;
      EXPECT_EQ(r.Node(1, rr, 1), 0.0);
      EXPECT_NEAR(r.Node(5, rr, 1), -y * sb, 1e-15) << j;
      EXPECT_NEAR(r.Node(6, rr, 1), y * cb, 1e-15) << j;
      EXPECT_EQ(r.Node(9, rr, 1), -row.ws.M1[node_index(j)]) << j;
      EXPECT_EQ(r.Node(15, rr, 1), 1000.0 * y) << j;
      EXPECT_EQ(r.Node(18, rr, 1), Fa);
      EXPECT_EQ(r.Node(20, rr, 1), 7.5e10);
      EXPECT_EQ(r.Node(24, rr, 1), 0.0);  // ratios are 0 for a load case
      EXPECT_EQ(r.Node(25, rr, 1), 0.0);
      for (int q = 1; q <= 25; ++q) {
        if (std::find(std::begin(kept), std::end(kept), q) == std::end(kept)) {
          EXPECT_EQ(r.Node(q, rr, 1), 0.0) << "quantity " << q << " node " << j;
        }
      }
    }
    EXPECT_EQ(r.Node(9, ResultSet::row_of_node(1), 1), -M);  // the node moment flips, the head moment does not
  }
}

// ---- Equivalent-stiffness pass --------------------------------------------------------

TEST(Llp2d, EquivalentStiffnessPassKeepsTheStiffnessOfAnUnmovedHead) {
  struct Case {
    double u1, yt, expectAxial;
  };
  for (const Case c : {Case{0.0, 0.0, 1e6}, Case{0.1, 0.1, 1e6}, Case{0.1, 0.0, 1e6}}) {
    Row row(PileInput{});
    Model& m = row.m;
    m.runStatus.SolutionPass = 2;
    // The fixture's load-settlement curve: 1e6 lb/in through the origin.
    const double Fa = 1e6 * c.u1;
    const double u[3] = {c.u1, c.yt, 0.0};
    double V = 0, M = 0;
    ASSERT_TRUE(row.run(u, Fa, V, M));
    const PileRowWork& w = m.pileAnalysis.pileRowWork;
    EXPECT_EQ(w.AxialForce[0], Fa);
    EXPECT_DOUBLE_EQ(w.AxialStiffness[0], c.expectAxial);
    EXPECT_EQ(w.IncrementLength[0], 12.0);
    EXPECT_EQ(w.TorsionStiffness[0], 12.0);
    for (int j = 1; j <= 101; ++j) {
      const std::int32_t r = ResultSet::row_of_node(j);
      EXPECT_EQ(w.NodeDistance(r, 1), (j - 1) * 12.0);
      EXPECT_EQ(w.Modulus1(r, 1), 1000.0) << j;
      EXPECT_EQ(w.Modulus2(r, 1), 0.0);
    }
  }
}

// ---- Head shear under a distributed load and a soil movement --------------------------

double rel(double a, double b) { return std::fabs(a - b) / std::fabs(b); }

TEST(Llp2d, RowMovingWithItsLoadCarriesNoHeadForce) {
  for (int conn : {1, 2}) {
    PileInput s;
    s.conn = conn;
    Row row(s);
    LoadProfiles& lp = row.m.pileAnalysis.loadProfiles;
    row.m.pileAnalysis.distLoadHead.NodeCount[0] = 101;
    for (int l = 1; l <= 101; ++l) {
      lp.Position(l, 1) = (l - 1) * 12.0;
      lp.LoadY(l, 1) = 50.0;
    }
    const double u[3] = {0.0, 0.05, 0.0};
    double V = 1, M = 1;
    ASSERT_TRUE(row.run(u, 0.0, V, M));
    for (int j = 1; j <= 101; ++j) EXPECT_NEAR(row.ws.y1[node_index(j)], 0.05, 1e-12);
    EXPECT_NEAR(V, 0.0, 1e-9 * 50.0 * 1200.0) << conn;
    EXPECT_NEAR(M, 0.0, 1e-9 * 7.5e10 * 0.05 / 144.0) << conn;
  }
}

TEST(Llp2d, UniformSoilMovementOnAHeldHead) {
  const struct {
    int conn;
    double V;
  } cases[] = {{2, -13133.5269}, {1, -6594.06101}};
  for (const auto& c : cases) {
    PileInput s;
    s.conn = c.conn;
    Row row(s);
    SoilMovement& sm = row.m.input.soilMovement;
    sm.PointCount = 2;
    sm.Depth = {0.0, 1320.0};
    sm.MoveY = {0.1, 0.1};
    sm.MoveZ = {0.0, 0.0};
    sm.LoadFraction = 1.0;
    const double u[3] = {0.0, 0.0, 0.0};
    double V = 0, M = 0;
    ASSERT_TRUE(row.run(u, 0.0, V, M));
    EXPECT_LT(rel(V, c.V), 1e-6) << c.conn << " " << V;
  }
}

}  // namespace
}  // namespace pilecap

// The beam on elastic foundation from an input data file: one vertical pile in one
// elastic layer (criterion 12), written by the fixture builder, read, converted and
// echoed, then evaluated through PILEHEAD with the run's own p-y frame. The head forces
// match reference values of the difference scheme worked out independently, the closed
// forms of the semi-infinite beam within the discretisation gap, and converge at second
// order in the increment length.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "common/model.h"
#include "pile/outcome.h"
#include "pile/pilehead.h"
#include "pile/workspace.h"
#include "support/input_builder.h"
#include "support/input_run.h"

namespace pilecap::testing {
namespace {

// US units, L = 100 ft in n = 100 increments, D = 20 in, I = 2500 in4, E = 3.0e7 psi
// (EI = 7.5e10 lb in2); one layer from 0 to 110 ft, k = 50 pci and strength 0
// (Es = k b = 1000 lb/in2); head at X = 0, 0.001 ft above the ground; fixed heads;
// linear user curves for the axial and torsional responses.
struct Pile {
  int conn = 2;
  double spring = 0.0;        // head restraint of code 3, lb in/rad
  double headToGround = -0.001;  // ft
  double length = 100.0;      // ft
  double E = 3.0e7;           // psi
  int n = 100;
};

RunInput elastic_run(const Pile& q) {
  RunInput s = minimal_spatial();
  InputTables& in = s.in;
  in.Option[6] = 1;
  in.Option[7] = 1;
  in.userLs.Curve = {{1, 3, {{-1e6, -1.0}, {0.0, 0.0}, {1e6, 1.0}}}};
  in.userTr.Curve = {{1, 3, {{-1e9, -0.1}, {0.0, 0.0}, {1e9, 0.1}}}};
  InputPile& p = in.piles.Pile[0];
  p.ConnZ = p.ConnY = q.conn;
  p.SpringZ = p.SpringY = q.spring;
  p.LsCurve = 1;
  p.TrCurve = 1;
  p.HeadX = p.HeadY = p.HeadZ = 0.0;
  p.Alpha = 0.0;
  p.Beta = 90.0;
  p.Theta = 0.0;
  p.HeadToGround = q.headToGround;
  InputPropertySet& g = in.propertySets.Set[0];
  g.Increments = q.n;
  g.Length = q.length;
  g.Section = {{0.0, q.length, 1}};
  InputCrossSection& x = in.sections.Section[0];
  x.TopDims.Diameter = 20.0;
  x.TopConst.Area = 314.159;
  x.TopConst.Iz = x.TopConst.Iy = 2500.0;
  x.TopConst.E = q.E;
  x.TopConst.G = q.E / 2.5;
  x.BotDims = x.TopDims;
  x.BotConst = x.TopConst;
  InputSoilLayer& l = in.soilLayers.Layer[0];
  l.Criterion = 12;
  l.Top = 0.0;
  l.Bottom = 110.0;
  l.PointCount = 2;
  l.ValueCount = 4;
  for (int u = 0; u < 2; ++u) {
    l.Point[static_cast<std::size_t>(u)] = {};
    l.Point[static_cast<std::size_t>(u)].UnitWeight = 110.0;
    l.Point[static_cast<std::size_t>(u)].SubgradeModulus = 50.0;
  }
  in.TrList.clear();
  in.LsList.clear();
  return s;
}

// Head forces in cap axes for the head displacement u, from a run read from its file.
struct Evaluated {
  std::array<double, 6> F{};
  PileOutcome out;
};

Evaluated head_forces(const Pile& q, const std::array<double, 6>& u) {
  TempDir dir;
  InputBuilder(elastic_run(q)).write(dir.path("t.inp"));
  InputRun r = run_input(dir.path("t.inp"), Stages::Echo);
  Evaluated e;
  EXPECT_EQ(r.status, 0) << (r.model->error.detail.empty() ? "" : r.model->error.detail[0]);
  if (r.status != 0) return e;
  PileWorkspace ws;
  PILEHEAD(*r.model, 1, e.F.data(), u.data(), ws, e.out);
  return e;
}

double rel(double a, double b) { return std::fabs(a - b) / std::fabs(b); }

TEST(ElasticPileFromInput, TableOfReferenceValues) {
  const double kNo = std::nan("");
  struct Row {
    const char* name;
    Pile pile;
    std::array<double, 6> u;  // head displacement, cap axes
    double V, M;              // head shear and moment of plane 1 (M NaN: not given)
  };
  Pile fixed, pinned, atGround, pinnedAtGround, restrained, n50, n20, shortFixed, shortPinned, rigidFixed,
      rigidPinned;
  pinned.conn = 1;
  atGround.headToGround = 0.0;
  pinnedAtGround = pinned;
  pinnedAtGround.headToGround = 0.0;
  restrained.conn = 3;
  restrained.spring = 1e9;
  n50.n = 50;
  n20.n = 20;
  shortFixed.length = 10.0;
  shortPinned = shortFixed;
  shortPinned.conn = 1;
  rigidFixed = shortFixed;
  rigidFixed.E = 3.0e11;  // EI = 7.5e14
  rigidPinned = rigidFixed;
  rigidPinned.conn = 1;
  const Row rows[] = {
      {"fixed, below ground", fixed, {0, 1, 0, 0, 0, 0}, 131335.269, 8624328.12},
      {"fixed, at ground", atGround, {0, 1, 0, 0, 0, 0}, 125335.269, 8624328.12},
      {"pinned, below ground", pinned, {0, 1, 0, 0, 0, 0}, 65940.6101, 0.0},
      {"pinned, at ground", pinnedAtGround, {0, 1, 0, 0, 0, 0}, 59940.6101, 0.0},
      {"restraint 1e9", restrained, {0, 1, 0, 0, 0, 0}, 96536.2202, 4034986.70},
      {"P = +5e5, fixed", fixed, {0.5, 1, 0, 0, 0, 0}, 129425.675, 8625358.61},
      {"P = +5e5, pinned", pinned, {0.5, 1, 0, 0, 0, 0}, 63058.2645, 0.0},
      {"P = -5e5, fixed", fixed, {-0.5, 1, 0, 0, 0, 0}, 133217.496, 8623297.93},
      {"P = -5e5, pinned", pinned, {-0.5, 1, 0, 0, 0, 0}, 68754.4639, 0.0},
      {"n = 50", n50, {0, 1, 0, 0, 0, 0}, 130535.855, kNo},
      {"n = 20", n20, {0, 1, 0, 0, 0, 0}, 125628.081, kNo},
      // Plane 1 takes the head slope -u6.
      {"unit head slope, fixed", fixed, {0, 0, 0, 0, 0, -1}, -8624328.12, -1137387002.0},
      {"L = 10 ft, fixed", shortFixed, {0, 1, 0, 0, 0, 0}, 106417.274, 6024292.56},
      {"L = 10 ft, pinned", shortPinned, {0, 1, 0, 0, 0, 0}, 29809.173, 0.0},
      {"L = 10 ft, EI = 7.5e14, fixed", rigidFixed, {0, 1, 0, 0, 0, 0}, 119998.341, 7199572.42},
      {"L = 10 ft, EI = 7.5e14, pinned", rigidPinned, {0, 1, 0, 0, 0, 0}, 30004.896, 0.0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Evaluated e = head_forces(row.pile, row.u);
    ASSERT_EQ(e.out.status, 0);
    ASSERT_EQ(e.out.PileState, 0);
    // F = -(Fa, V1, V2, T, -M2, M1) for a vertical pile.
    EXPECT_LT(rel(-e.F[1], row.V), 1e-6) << -e.F[1];
    if (row.M == 0.0) {
      EXPECT_NEAR(e.F[5], 0.0, 1e-9 * row.V * 1200.0);
    } else if (!std::isnan(row.M)) {
      EXPECT_LT(rel(-e.F[5], row.M), 1e-6) << -e.F[5];
    }
    // The axial force from the load-settlement curve, the other plane not driven.
    EXPECT_LT(std::fabs(e.F[0] + 1e6 * row.u[0]), 1e-6);
    EXPECT_NEAR(e.F[2], 0.0, 1e-15 * 1.2e9);
    EXPECT_NEAR(e.F[3], 0.0, 1e-15 * 1.2e9);
    EXPECT_NEAR(e.F[4], 0.0, 1e-15 * 1.2e9);
  }
}

TEST(ElasticPileFromInput, SecondPlaneAnswersLikeTheFirst) {
  // Plane 2 takes (u3, +u5): the head shear and moment of table 1 with the sign of M.
  const Evaluated e = head_forces(Pile{}, {0, 0, 1, 0, 0, 0});
  ASSERT_EQ(e.out.status, 0);
  EXPECT_LT(rel(-e.F[2], 131335.269), 1e-6) << e.F[2];
  EXPECT_LT(rel(e.F[4], 8624328.12), 1e-6) << e.F[4];
  EXPECT_NEAR(e.F[1], 0.0, 1e-15 * 1.2e9);
  EXPECT_NEAR(e.F[5], 0.0, 1e-15 * 1.2e9);
}

TEST(ElasticPileFromInput, ClosedFormsAndSecondOrderConvergence) {
  const double EI = 7.5e10, Es = 1000.0;
  const double beta = std::pow(Es / (4 * EI), 0.25);
  const std::array<double, 6> u{0, 1, 0, 0, 0, 0};
  Pile pinned;
  pinned.conn = 1;
  const Evaluated f = head_forces(Pile{}, u);
  const Evaluated p = head_forces(pinned, u);
  EXPECT_LT(rel(-f.F[1], 4 * std::pow(beta, 3) * EI), 3e-3);
  EXPECT_LT(rel(-f.F[5], 2 * beta * beta * EI), 5e-3);
  EXPECT_LT(rel(-p.F[1], 2 * std::pow(beta, 3) * EI), 3e-3);

  const double exact = 4 * std::pow(beta, 3) * EI;
  double err[3];
  const int ns[3] = {20, 50, 100};
  for (int i = 0; i < 3; ++i) {
    Pile q;
    q.n = ns[i];
    err[i] = std::fabs(-head_forces(q, u).F[1] - exact);
  }
  EXPECT_GT(std::log(err[0] / err[1]) / std::log(50.0 / 20.0), 1.8);
  EXPECT_GT(std::log(err[1] / err[2]) / std::log(100.0 / 50.0), 1.8);
}

}  // namespace
}  // namespace pilecap::testing

// Generated head curves against closed forms: the rigid pile (tip curve plus side
// friction), the elastic pile on linear springs (lambda = sqrt(k pi D / AE)), the
// torsional twin, the tip-curve classes against published tables, the segment
// iteration bound and the side-curve interpolation by depth.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include "pile/tz_curves.h"
#include "pile/tz_generate.h"
#include "support/input_run.h"
#include "tz_fixture.h"

namespace pilecap {
namespace {

using testing::pv;
using testing::tz_model;
using testing::TzPileInput;

struct Branch {
  std::int32_t status = 0, npts = 0;
  double load[MaxTorqueHeadPoints]{}, move[MaxTorqueHeadPoints]{};
};

Branch ls(Model& m, std::int32_t mode, std::int32_t p = 1) {
  Branch b;
  TZLSIN(m, 1, mode, p, p, b.status, b.npts, b.load, b.move);
  return b;
}

Branch tr(Model& m, std::int32_t mode) {
  Branch b;
  TQTRIN(m, 1, mode, 1, 1, b.status, b.npts, b.load, b.move);
  return b;
}

const double kTip[9] = {0.0001, 0.001, 0.005, 0.01, 0.05, 0.1, 0.5, 1.0, 2.0};

TEST(TzGenerate, RigidPileMatchesClosedForm) {
  // Head load = tip curve + t(w) x 3.1416 x 24 x 480.
  const double up[9] = {56.5488913, 565.488193, 2827.44065, 5654.88091, 26379.3889,
                        43615.0773, 57905.9776, 57905.9799, 57905.9829};
  const double down[9] = {90.2462436, 636.761264, 3065.71691, 5991.85444, 27132.8846,
                          44680.6812, 60257.879,  61135.2473, 62211.6726};
  auto m = tz_model({});
  const Branch b1 = ls(*m, 1), b2 = ls(*m, 2);
  ASSERT_EQ(b1.status, 0);
  ASSERT_EQ(b2.status, 0);
  EXPECT_EQ(b2.npts, 9);
  for (int i = 0; i < 9; ++i) {
    EXPECT_NEAR(b1.load[i], up[i], 1e-7 * up[i]) << i;
    EXPECT_NEAR(b2.load[i], down[i], 1e-7 * down[i]) << i;
    EXPECT_NEAR(b1.move[i], kTip[i], 1e-12) << i;
    EXPECT_NEAR(b2.move[i], kTip[i], 1e-12) << i;
    // E = 1e18 is not infinite: the head moves a little more than the tip.
    EXPECT_GT(b2.move[i], kTip[i]) << i;
  }
  // The t-z tables of curve 1: uplift reversed and negated, the origin, compression.
  const TzCurveColumn& c = m->pileAnalysis.tzCurves.at(0);
  EXPECT_EQ(c.HeadMove[0], -b1.move[8]);
  EXPECT_EQ(c.HeadLoad[8], -b1.load[0]);
  EXPECT_EQ(c.TipMove[8], -0.0001);
  EXPECT_EQ(c.HeadMove[9], 0.0);
  EXPECT_EQ(c.HeadLoad[18], b2.load[8]);
  EXPECT_EQ(c.TipMove[18], 2.0);
  EXPECT_NEAR(c.TipLoad[18], 4305.701, 1e-3);  // between the tip-curve points 0.8 and 5.0
}

TEST(TzGenerate, ElasticPileHeadTable) {
  TzPileInput s;
  s.E = 29e6;
  auto m = tz_model(s);
  const Branch b = ls(*m, 2);
  ASSERT_EQ(b.status, 0);
  const struct {
    int i;
    double load, move;
  } rows[] = {{0, 96.8214256, 0.000128666269},
              {3, 6267.10012, 0.0114507881},
              {4, 27987.6954, 0.0563481466},
              {5, 45695.5232, 0.11037088},
              {8, 62211.6726, 2.01491285}};
  for (const auto& r : rows) {
    EXPECT_NEAR(b.load[r.i], r.load, 1e-6 * r.load) << r.i;
    EXPECT_NEAR(b.move[r.i], r.move, 1e-6 * r.move) << r.i;
  }
}

TEST(TzGenerate, TipDepthMeasuredFromTheGroundAtThePile) {
  // Sand with no input side friction or tip resistance: the defaults depend on the
  // depth below the ground; moving head, ground and layers down together changes nothing.
  TzPileInput s;
  s.layer = {4, 0.0, 50.0, pv(120.0, 0.0, 35.0, 50.0), pv(120.0, 0.0, 35.0, 50.0)};
  auto a = tz_model(s);
  s.shiftFt = 5.0;
  auto b = tz_model(s);
  for (std::int32_t mode = 1; mode <= 2; ++mode) {
    const Branch x = ls(*a, mode), y = ls(*b, mode);
    ASSERT_EQ(x.status, 0);
    ASSERT_EQ(y.status, 0);
    for (int i = 0; i < 9; ++i) {
      EXPECT_NEAR(y.load[i], x.load[i], 1e-9 * x.load[i]) << mode << " " << i;
      EXPECT_NEAR(y.move[i], x.move[i], 1e-9 * x.move[i]) << mode << " " << i;
    }
  }
}

TEST(TzGenerate, RigidTorsionMatchesClosedForm) {
  // R = 12 in: curves at 0.1 (ultimate 1e-6), 300.05 and 599.9; the first resistance
  // ramps from curve 1 to the middle of the layer.
  const double torque[9] = {466.421661,  4664.21661,  23321.08305, 46642.1661, 217580.5222,
                            359742.6549, 477615.7792, 477615.7792, 477615.7792};
  auto m = tz_model({});
  for (std::int32_t mode = 1; mode <= 2; ++mode) {
    const Branch b = tr(*m, mode);
    ASSERT_EQ(b.status, 0);
    EXPECT_EQ(b.npts, 9);
    for (int i = 0; i < 9; ++i) {
      EXPECT_NEAR(b.load[i], torque[i], 1e-7 * torque[i]) << mode << " " << i;
      EXPECT_NEAR(b.move[i], kTip[i] / 12.0, 1e-7 * kTip[i] / 12.0) << mode << " " << i;
    }
  }
}

TEST(TzGenerate, TorqueCurveOfALowGjPileRisesFromASmallRotation) {
  // A 12.2-in pile of GJ 1.22e7 lb in2 (a small H-pile), 40 ft in stiff clay of 3000
  // psf: the first tip rotation already turns the head by radians, and further on the
  // head rotation passes a peak (the clay's side curves soften). The head table lists
  // every walk: those in front of the nine from tip rotations 1E4 times smaller each,
  // until the head turns 0.01 rad or less. The curve keeps the walks whose head rotation
  // exceeds the last kept, so it starts at 0.01 rad or less and rises strictly to the
  // walk of the largest tip rotation.
  TzPileInput setup;
  setup.D = 12.2;
  setup.GJ = 1.22e7;
  setup.layer.criterion = 3;
  setup.layer.t.Strength = setup.layer.b.Strength = 3000.0;
  setup.layer.t.SideFriction = setup.layer.b.SideFriction = 0.0;
  auto m = tz_model(setup);
  testing::TempDir dir;
  for (int u : {10, 16, 20}) ASSERT_TRUE(m->channels[u].open_write(dir.path("c" + std::to_string(u))));
  const Branch up = tr(*m, 1), down = tr(*m, 2);
  m->channels.close_all();
  ASSERT_EQ(up.status, 0);
  ASSERT_EQ(down.status, 0);

  // The head tables of both modes (mode 1 negated): torque, head rotation, tip rotation.
  std::vector<std::vector<std::array<double, 3>>> tables;
  std::ifstream in(dir.path("c20"));
  for (std::string l; std::getline(in, l);) {
    if (l.find("TOP  MOM.") != std::string::npos) {
      tables.emplace_back();
      std::getline(in, l);
      continue;
    }
    std::istringstream row(l);
    double v[4];
    if (tables.empty() || !(row >> v[0] >> v[1] >> v[2] >> v[3])) continue;
    tables.back().push_back({std::fabs(v[0]), std::fabs(v[1]), std::fabs(v[2])});
  }
  ASSERT_EQ(tables.size(), 2u);
  const auto& walks = tables[1];
  ASSERT_GT(walks.size(), 9u);
  ASSERT_LE(walks.size(), 9u + 15u);
  const std::size_t low = walks.size() - 9;
  // The first of the nine turns the head far beyond 0.01 rad: the case the rule is for.
  EXPECT_GT(walks[low][1], 1.0);
  EXPECT_NEAR(walks[low][2], 0.0001 / 6.1, 1e-3 * 0.0001 / 6.1);
  for (std::size_t i = 0; i < low; ++i) {
    EXPECT_NEAR(walks[i][2], walks[i + 1][2] * 1e-4, 1e-3 * walks[i][2]) << i;
    if (i > 0) {
      EXPECT_GT(walks[i][1], 0.01) << "no more walks than needed";
    }
  }
  EXPECT_LE(walks[0][1], 0.01);
  // The head rotation falls somewhere along the nine: some walk is left out.
  bool falls = false;
  for (std::size_t i = low + 1; i < walks.size(); ++i) falls = falls || walks[i][1] < walks[i - 1][1];
  EXPECT_TRUE(falls);
  EXPECT_LT(static_cast<std::size_t>(down.npts), walks.size());

  for (const Branch* b : {&up, &down}) {
    ASSERT_GE(b->npts, 2);
    EXPECT_LE(b->move[0], 0.01);
    EXPECT_NEAR(b->move[0], walks[0][1], 1e-3 * walks[0][1]);
    EXPECT_NEAR(b->load[0], walks[0][0], 1e-3 * walks[0][0]);
    for (int i = 1; i < b->npts; ++i) EXPECT_GT(b->move[i], b->move[i - 1]) << i;
    EXPECT_NEAR(b->move[b->npts - 1], walks.back()[1], 1e-3 * walks.back()[1]);
    EXPECT_NEAR(b->load[b->npts - 1], walks.back()[0], 1e-3 * walks.back()[0]);
  }
  EXPECT_EQ(up.npts, down.npts);
}

TEST(TzGenerate, StiffnessNotAboveZeroStops) {
  struct Row {
    const char* name;
    bool torsion;
    double E, GJ;
    std::int32_t status;
  } rows[] = {{"GJ 0", true, 1e18, 0.0, 37},   {"GJ 1e-6", true, 1e18, 1e-6, 37},
              {"AE 0", false, 0.0, 1e18, 37},  {"AE negative", false, -1.0, 1e18, 37},
              {"GJ fine", true, 1e18, 1.0, 0}, {"AE fine", false, 1.0, 0.0, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TzPileInput s;
    s.E = r.E;
    s.GJ = r.GJ;
    auto m = tz_model(s);
    const Branch b = r.torsion ? tr(*m, 2) : ls(*m, 2);
    EXPECT_EQ(b.status, r.status);
    if (r.status != 0) {
      EXPECT_EQ(b.npts, 0);
    }
  }
}

TEST(TzGenerate, SegmentThatDoesNotSettleStopsTheCurve) {
  // Axial: a diameter of 1e39 in puts the first point of the clay t-z shape (0.3 of
  // 2 psi at 0.0016 D) beyond every guess, so the side curve is linear with the gain
  // 0.6 x 3.1416 h^2 / (0.0128 AE) per evaluation of the midpoint guess; 2 doubles the
  // error each time. Torsion: a 0.2-in pile in clay (the US shape, 18 x 2 psi per in up
  // to 0.01 in) with GJ for a gain of 0.99: the error shrinks by 1 % per evaluation and
  // is still above 1e-4 rad after 100, while R theta stays on the first segment.
  const double h = 12.0;
  struct Row {
    bool torsion;
    double D, E, GJ;
    std::int32_t criterion;
    const char* line;
  } rows[] = {{false, 1e39, 0.6 * 3.1416 * h * h / 0.0128 / 2.0 / 36.9137, 1e18, 0,
               "     LS CURVE, PILE    1: ITERATION OF SEGMENT    1 DOES NOT SETTLE AT TIP MOVEMENT  1.0000E-04"},
              {true, 0.2, 1e18, 18.0 * 2.0 * 0.1 * 3.1416 * 0.2 * 0.1 * h * h / 8.0 / 0.99, 11,
               "     TR CURVE, PILE    1: ITERATION OF SEGMENT    1 DOES NOT SETTLE AT TIP MOVEMENT  1.0000E-03"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.torsion ? "torque-rotation" : "load-settlement");
    TzPileInput setup;
    setup.E = r.E;
    setup.GJ = r.GJ;
    if (r.torsion) {  // clay of 1000 psf: the tip checks pass
      setup.layer.criterion = r.criterion;
      setup.layer.t.Strength = setup.layer.b.Strength = 1000.0;
    }
    auto m = tz_model(setup);
    PileSectionProps& sp = m->pileTables.sections[0].Props[0];
    sp.DiamTop = sp.DiamBot = r.D;
    testing::TempDir dir;
    for (int u : {10, 16, 20}) ASSERT_TRUE(m->channels[u].open_write(dir.path("c" + std::to_string(u))));
    const Branch b = r.torsion ? tr(*m, 2) : ls(*m, 2);
    m->channels.close_all();
    EXPECT_EQ(b.status, 36);
    EXPECT_TRUE(m->pileAnalysis.tzCurves.empty());
    const std::string block = "\n" + std::string(29, ' ') + "**** WARNING ****\n" + r.line + "\n";
    std::string text[3];
    int i = 0;
    for (int u : {10, 16, 20}) {
      std::ifstream in(dir.path("c" + std::to_string(u)));
      std::stringstream t;
      t << in.rdbuf();
      text[i++] = t.str();
    }
    EXPECT_EQ(text[0], block);
    EXPECT_EQ(text[1], block);
    // No head table: the generation stopped at the first tip movement.
    EXPECT_EQ(text[2].find("TOP "), std::string::npos) << text[2];
  }
}

TEST(TzGenerate, TipCurveClasses) {
  // Cohesive driven tip (soft clay, e50 0.01, D_tip 24): w_f = 8 e50 D = 1.92 in,
  // q = Q sqrt(w / (2 w_f / 8 ... )) with S sqrt(w_f) = Q.
  TzPileInput s;
  SoilPointValues clay = pv(110.0, 1440.0, 0.0, 50.0, 288.0, 0.0);
  clay.Strain = 0.01;
  s.layer = {1, 0.0, 50.0, clay, clay};
  auto m = tz_model(s);
  TipCurve tip;
  std::int32_t status = 0;
  NullSink sink;
  build_tip_curve(*m, 1, CurveKind::LoadSettlement, false, 0.0, tip, status, sink);
  ASSERT_EQ(status, 0);
  const double Q = 9.0 * 10.0 * 36.9137;
  const double ratio[7] = {0.35355339, 0.5, 0.61237244, 0.70710678, 0.79056942, 0.8660254, 0.93541435};
  for (int j = 1; j <= 7; ++j) {
    EXPECT_NEAR(tip.w[j], 0.24 * j, 1e-12);
    EXPECT_NEAR(tip.q[j] / Q, ratio[j - 1], 1e-8);
  }
  EXPECT_NEAR(tip.w[8], 1.92, 1e-12);
  EXPECT_NEAR(tip.w[9], 19.2, 1e-12);
  EXPECT_NEAR(tip.q[8], Q, 1e-9);
  EXPECT_NEAR(tip.q[9], Q, 1e-9);

  // The cohesive driven tip of a user layer (criterion 5, with a friction angle so the
  // tip is not taken as clay) is the API Q-z curve of the input tip resistance.
  SoilPointValues user = pv(110.0, 1440.0, 10.0, 50.0, 288.0, 14400.0);
  s.layer = {5, 0.0, 50.0, user, user};
  m = tz_model(s);
  const double Qu = 100.0 * 36.9137;
  build_tip_curve(*m, 1, CurveKind::LoadSettlement, false, 0.0, tip, status, sink);
  ASSERT_EQ(status, 0);
  const double wd[10] = {0, 0.002, 0.013, 0.042, 0.073, 0.1, 0.12, 0.15, 0.18, 0.2};
  const double qr[10] = {0, 0.25, 0.5, 0.75, 0.9, 1, 1, 1, 1, 1};
  for (int j = 0; j < 10; ++j) {
    EXPECT_NEAR(tip.w[j], wd[j] * 24.0, 1e-12);
    EXPECT_NEAR(tip.q[j], qr[j] * Qu, 1e-9);
  }

  // A soft-clay tip without strength and without input tip resistance: 33, then 35 for
  // the torque-rotation curve; uplift (tip area 0.0001) alike.
  SoilPointValues none = pv(110.0, 0.0, 0.0, 50.0, 288.0, 0.0);
  none.Strain = 0.01;
  s.layer = {1, 0.0, 50.0, none, none};
  m = tz_model(s);
  for (CurveKind kind : {CurveKind::LoadSettlement, CurveKind::TorqueRotation}) {
    for (bool uplift : {true, false}) {
      status = 0;
      build_tip_curve(*m, 1, kind, uplift, 0.0, tip, status, sink);
      EXPECT_EQ(status, kind == CurveKind::LoadSettlement ? 33 : 35);
    }
  }
}

// Ten-point curves linear over their whole range, T = slope x Z.
SideCurves linear_side(double slope, double lastZ, std::vector<double> depths) {
  SideCurves c;
  c.count = static_cast<std::int32_t>(depths.size());
  for (std::size_t i = 0; i < depths.size(); ++i) {
    c.depth[i] = depths[i];
    for (int j = 0; j < TzPoints; ++j) {
      c.Z[i][j] = j == 0 ? 0.0 : lastZ * std::pow(10.0, j - 9.0);
      c.T[i][j] = slope * c.Z[i][j];
    }
  }
  return c;
}

StiffnessTable uniform(double value, double L) {
  StiffnessTable t;
  t.count = 2;
  t.distance = {0.0, L};
  t.value = {value, value};
  return t;
}

TEST(TzWalk, ElasticPileOnLinearSprings) {
  const double A = 36.91371368, E = 29e6, L = 1200.0, D = 24.0;
  const SideCurves side = linear_side(10.0, 1e40, {-1.0, 1e6});
  const StiffnessTable ae = uniform(A * E, L);
  TipCurve tip;
  for (int j = 0; j < TzPoints; ++j) {
    tip.w[j] = j;
    tip.q[j] = 2e5 * j;
  }
  double P[MaxSegmentEnds], w[MaxSegmentEnds];
  struct Row {
    int n;
    double tipMove, load, move, loadTol;
    int evaluations;
  } rows[] = {{100, 1.0, 1375957.93, 1.8155212, 0.01, 2},
              {100, 0.01, 13718.966, 0.0181391, 0.001, 1},
              {20, 1.0, 1375872.87, -1.0, 0.01, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << "n " << r.n << " tip " << r.tipMove);
    WalkSetup s;
    s.n = r.n;
    s.L = L;
    s.h = L / r.n;
    s.xs0 = L - s.h / 2.0;
    s.dxs = s.h;
    s.forceFactor = 3.1416 * D * s.h;
    s.curves = &side;
    s.stiffness = &ae;
    s.tip = &tip;
    const WalkResult res = tz_walk(s, r.tipMove, P, w);
    ASSERT_EQ(res.status, 0);
    EXPECT_NEAR(P[r.n], r.load, r.loadTol);
    if (r.move > 0) {
      EXPECT_NEAR(w[r.n], r.move, 1e-7);
    }
    if (r.evaluations > 0) {
      EXPECT_EQ(res.evaluations, r.evaluations);
    }
  }

  // Torsion: GJ = 5.7105515e10, R = 12, side 10 psi/in x R theta.
  const StiffnessTable gj = uniform(5.7105515e10, L);
  WalkSetup s;
  s.n = 100;
  s.L = L;
  s.h = 12.0;
  s.xs0 = L - 6.0;
  s.dxs = 12.0;
  s.moveScale = 12.0;
  s.forceFactor = 3.1416 * D * 12.0 * 12.0;
  s.curves = &side;
  s.stiffness = &gj;
  ASSERT_EQ(tz_walk(s, 1e-4, P, w).status, 0);
  EXPECT_NEAR(P[100], 19708.542, 1e-3);
  EXPECT_NEAR(w[100], 2.7031771e-4, 1e-11);
}

TEST(TzWalk, SegmentIterationIsBounded) {
  // One segment whose midpoint guess doubles its error each evaluation:
  // k pi D h^2 / (8 AE) = 2.
  const double D = 24.0, h = 12.0, AE = 1.070497e9;
  const double k = 2.0 * 8.0 * AE / (3.1416 * D * h * h);
  const StiffnessTable ae = uniform(AE, h);
  double P[MaxSegmentEnds], w[MaxSegmentEnds];
  WalkSetup s;
  s.n = 1;
  s.L = h;
  s.h = h;
  s.xs0 = h / 2.0;
  s.forceFactor = 3.1416 * D * h;
  s.stiffness = &ae;
  const SideCurves endless = linear_side(k, 1e40, {0.0, 100.0});
  s.curves = &endless;
  WalkResult r = tz_walk(s, 1.0, P, w);
  EXPECT_EQ(r.status, 36);
  EXPECT_EQ(r.segment, 1);
  EXPECT_EQ(r.evaluations, MaxSegmentEvaluations);
  // Ending at 1e5 in, the guess runs off the curve, the resistance saturates and the
  // segment settles.
  const SideCurves bounded = linear_side(k, 1e5, {0.0, 100.0});
  s.curves = &bounded;
  r = tz_walk(s, 1.0, P, w);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.evaluations, 18);
}

TEST(TzWalk, SideResistanceByDepth) {
  // Curves: two at the ground (0), then 0.1, 300 and 600, slopes 1, 1, 2, 4, 8.
  SideCurves c = linear_side(1.0, 1e6, {0.0, 0.0, 0.1, 300.0, 600.0});
  const double slopes[5] = {1.0, 1.0, 2.0, 4.0, 8.0};
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < TzPoints; ++j) c.T[static_cast<std::size_t>(i)][j] = slopes[i] * c.Z[static_cast<std::size_t>(i)][j];
  const struct {
    const char* name;
    double x, t;
  } rows[] = {{"above the first curve", -5.0, 0.0},
              {"at the ground", 0.0, 1.0},
              {"ground ramp", 0.05, 1.5},
              {"at a curve", 0.1, 2.0},
              {"between curves", 150.05, 3.0},
              {"between the last two: the last alone", 450.0, 8.0},
              {"below the last curve", 700.0, 8.0}};
  for (const auto& r : rows) EXPECT_NEAR(side_resistance(c, r.x, 1.0), r.t, 1e-12) << r.name;
  // Beyond the last point of a curve its last resistance.
  EXPECT_NEAR(side_resistance(c, 700.0, 1e9), 8.0e6, 1e-3);
}

TEST(TzWalk, StiffnessLookupIsBounded) {
  StiffnessTable t;
  t.count = 4;
  t.distance = {0.0, 100.0, 100.0, 300.0};
  t.value = {10.0, 20.0, 40.0, 80.0};
  const struct {
    double s, v;
  } rows[] = {{-1.0, 10.0}, {0.0, 10.0}, {50.0, 15.0}, {100.0, 20.0}, {200.0, 60.0}, {300.0, 80.0}, {400.0, 80.0}};
  for (const auto& r : rows) EXPECT_EQ(stiffness_at(t, r.s), r.v) << r.s;
  // Two entries at one distance: the lower entry's value, no division by zero.
  t.count = 2;
  t.distance = {0.0, 0.0};
  t.value = {10.0, 30.0};
  EXPECT_EQ(stiffness_at(t, 5.0), 30.0);
}

}  // namespace
}  // namespace pilecap

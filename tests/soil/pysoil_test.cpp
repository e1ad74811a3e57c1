// The p-y frame: PYSOIL, PYUSER and PYFACTOR on small models built here, against
// values computed independently from the published p-y formulas (US internal units).
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "common/model.h"
#include "common/status_messages.h"
#include "soil/pysoil.h"
#include "support/py_model.h"

namespace pilecap {
namespace {

using pytest::LayerInput;
using pytest::NodeArrays;
using pytest::PileInput;

using pytest::deg;
using pytest::kPi;
using pytest::layer_input;
using pytest::pcf;
using pytest::psf;

::testing::AssertionResult Near5(double actual, double expected) {
  if (std::fabs(actual - expected) <= 1e-5 * std::fabs(expected) + 1e-12) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "actual " << actual << " expected " << expected;
}

LayerInput soft_clay(double top, double bottom, double e50 = 0.0) {
  LayerInput l;
  l.code = 1;
  l.top = top;
  l.bottom = bottom;
  l.c = psf(600.0);
  l.gamma = pcf(50.0);
  l.e50 = e50;
  l.J = 0.5;
  return l;
}
LayerInput sand(std::int32_t code, double top, double bottom) {
  LayerInput l;
  l.code = code;
  l.top = top;
  l.bottom = bottom;
  l.phi = deg(35.0);
  l.gamma = pcf(60.0);
  return l;
}

struct PyRun {
  BufferedSink sink;
  std::int32_t pileState = 0;
  std::vector<std::string> detail;
  PyPileEnv env{sink, pileState, false, &detail};
  std::int32_t status = 0;

  std::int32_t soil(Model& m, NodeArrays& a, std::int32_t p = 1, std::int32_t q = 1) {
    status = 0;
    return PYSOIL(m, env, 1, status, p, q, a.y, a.Es, a.m1, a.m2, a.EsM, a.pr);
  }
  void user(Model& m, NodeArrays& a, std::int32_t p = 1) { PYUSER(m, env, p, a.y, a.Es, a.m1, a.m2, a.EsM, a.pr); }
};

// Node 11 of a pile with its head at the ground, h = 12 in: 10 ft below the ground.
constexpr std::size_t kNode11 = 10;

TEST(PySoil, SoftClayThroughTheFrame) {
  struct Row {
    std::int32_t loading;
    double y, p;
  };
  const Row rows[] = {{1, 0.06, 146.984}, {1, 0.6, 316.667}, {1, 1.8, 456.712}, {1, 4.8, 633.333},
                      {0, 1.8, 456.000},  {0, 5.4, 354.667}, {0, 12.0, 253.333}};
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << r.loading << " " << r.y);
    auto m = pytest::make_model(PileInput{}, {soft_clay(0.0, 600.0)});
    m->runControl.LoadingOption = r.loading;
    NodeArrays a(31, r.y);
    PyRun run;
    EXPECT_EQ(run.soil(*m, a), 0);
    EXPECT_TRUE(Near5(a.pr[kNode11], -r.p));
    EXPECT_TRUE(Near5(a.Es[kNode11] * r.y, r.p));
  }
}

TEST(PySoil, ReductionAndDepthFactors) {
  auto m = pytest::make_model(PileInput{}, {soft_clay(0.0, 600.0)});
  m->input.groupReductionFactors.PFactor1[0] = 0.7;
  NodeArrays a(31, 0.6);
  PyRun run;
  run.soil(*m, a);
  EXPECT_TRUE(Near5(a.Es[kNode11], 369.444));
  EXPECT_TRUE(Near5(a.pr[kNode11], -221.667));

  // Depth factors pm 0.5, ym 2 over the whole pile, used only with the option on and a set.
  DepthFactorSet s;
  s.PointCount = 2;
  s.Depth = {0.0, 600.0};
  s.PFactor = {0.5, 0.5};
  s.YFactor = {2.0, 2.0};
  m->input.depthFactorSets.SetCount = 1;
  m->input.depthFactorSets.Set = {s};
  m->pileTables.arrays.FactorSet[0] = 1;
  run.soil(*m, a);
  EXPECT_TRUE(Near5(a.Es[kNode11], 369.444)) << "option off";
  m->input.depthFactorSets.UseFlag = 1;
  run.soil(*m, a);
  EXPECT_TRUE(Near5(a.Es[kNode11], 92.3611));
  EXPECT_TRUE(Near5(a.pr[kNode11], -110.833));
  m->pileTables.arrays.FactorSet[0] = 0;
  run.soil(*m, a);
  EXPECT_TRUE(Near5(a.Es[kNode11], 369.444)) << "no set";

  // Below the deflection floor: the curve's own modulus, no multiplier of any kind.
  m->pileTables.arrays.FactorSet[0] = 1;
  NodeArrays z(31, 0.0);
  run.soil(*m, z);
  EXPECT_TRUE(Near5(z.Es[kNode11], 8.08882e11));
}

TEST(PyFactor, OutsideAtPointsAndBetween) {
  auto m = pytest::make_model(PileInput{}, {soft_clay(0.0, 600.0)});
  DepthFactorSet s;
  s.PointCount = 3;
  s.Depth = {60.0, 120.0, 240.0};
  s.PFactor = {0.4, 0.6, 1.0};
  s.YFactor = {3.0, 2.0, 1.5};
  m->input.depthFactorSets.Set = {s};
  m->pileTables.arrays.FactorSet[0] = 1;
  struct Row {
    double x, pm, ym;
  };
  for (const Row& r : {Row{10.0, 1, 1}, Row{60.0, 0.4, 3.0}, Row{90.0, 0.5, 2.5}, Row{120.0, 0.6, 2.0},
                       Row{180.0, 0.8, 1.75}, Row{240.0, 1.0, 1.5}, Row{241.0, 1, 1}}) {
    std::int32_t set = -1;
    double pm = 0, ym = 0;
    PYFACTOR(*m, 1, set, r.x, pm, ym);
    EXPECT_EQ(set, 1);
    EXPECT_DOUBLE_EQ(pm, r.pm) << r.x;
    EXPECT_DOUBLE_EQ(ym, r.ym) << r.x;
  }
  m->pileTables.arrays.FactorSet[0] = 0;
  std::int32_t set = -1;
  double pm = 0, ym = 0;
  PYFACTOR(*m, 1, set, 120.0, pm, ym);
  EXPECT_EQ(set, 0);
  EXPECT_EQ(pm, 1.0);
  EXPECT_EQ(ym, 1.0);
}

TEST(PySoil, LayeredSoftClayOverSand) {
  LayerInput clay = soft_clay(0.0, 120.0, 0.01);
  auto m = pytest::make_model(PileInput{}, {clay, sand(4, 120.0, 600.0)});
  PyRun run;
  struct Row {
    double y, p;
  };
  for (const Row& r : {Row{0.05, 212.641}, Row{0.2, 465.356}, Row{0.6, 882.886}, Row{1.2, 1174.58}}) {
    NodeArrays a(31, r.y);
    EXPECT_EQ(run.soil(*m, a), 0);
    EXPECT_TRUE(Near5(a.pr[kNode11], -r.p)) << r.y;
  }
  EXPECT_TRUE(Near5(m->lateralSoil.LayerResistanceSum(1, 1), 50400.0));
  EXPECT_TRUE(Near5(m->lateralSoil.EquivalentDepth(2, 1), 99.2973));
  NodeArrays a(31, 0.2);
  run.soil(*m, a);
  EXPECT_TRUE(Near5(-a.pr[kNode11 + 1], 544.903));

  // Settled once: a later call with a stronger clay keeps the depth.
  const double settled = m->lateralSoil.EquivalentDepth(2, 1);
  at(m->soilTables.profiles.Strength, 1) = at(m->soilTables.profiles.Strength, 2) = psf(1200.0);
  run.soil(*m, a);
  EXPECT_EQ(m->lateralSoil.EquivalentDepth(2, 1), settled);

  // Report mode uses the settled depth; without one, the depth below the layer top.
  auto fresh = pytest::make_model(PileInput{}, {clay, sand(4, 120.0, 600.0)});
  fresh->runControl.PyContext = 1;
  fresh->runControl.PyReportFlag = 1;
  fresh->lateralSoil.curveExport.StoreFlag = 1;
  fresh->lateralSoil.pyReport.CurrentPointCount = 1;
  fresh->input.curveExport.Deflections = {0.2};
  NodeArrays b(31, 0.0);
  run.soil(*fresh, b);
  EXPECT_EQ(fresh->lateralSoil.EquivalentDepth(2, 1), 0.0) << "report mode never settles";
  fresh->lateralSoil.EquivalentDepth(2, 1) = settled;
  run.soil(*fresh, b);
  // Export stores the last node's curve: node 31 at 30 ft; node 11's value is in pr.
  EXPECT_TRUE(Near5(b.pr[kNode11], 465.356)) << "a report point lies on the positive branch";
}

TEST(PySoil, TwoSoftClayLayersOfOneCodeUseTheTrueDepth) {
  auto m = pytest::make_model(PileInput{}, {soft_clay(0.0, 120.0), soft_clay(120.0, 600.0)});
  NodeArrays a(31, 0.6);
  PyRun run;
  run.soil(*m, a);
  EXPECT_EQ(m->lateralSoil.EquivalentDepth(2, 1), 120.0);
  auto one = pytest::make_model(PileInput{}, {soft_clay(0.0, 600.0)});
  NodeArrays b(31, 0.6);
  run.soil(*one, b);
  for (std::size_t j = 10; j < 31; ++j) EXPECT_DOUBLE_EQ(a.pr[j], b.pr[j]) << j;
}

TEST(PySoil, SandApiSandAndElasticLayers) {
  {
    auto m = pytest::make_model(PileInput{}, {sand(4, 0.0, 600.0)});
    for (auto [y, p] : {std::pair{0.005, 51.370}, {0.2, 599.399}, {1.2, 1607.88}}) {
      NodeArrays a(31, y);
      PyRun run;
      run.soil(*m, a);
      EXPECT_TRUE(Near5(a.pr[kNode11], -p)) << y;
    }
  }
  {
    auto m = pytest::make_model(PileInput{}, {sand(8, 0.0, 600.0)});
    for (auto [y, p] : {std::pair{0.1, 911.740}, {0.5, 1638.08}, {1.0, 1644.42}}) {
      NodeArrays a(31, y);
      PyRun run;
      run.soil(*m, a);
      EXPECT_TRUE(Near5(a.pr[kNode11], -p)) << y;
    }
  }
  {
    LayerInput e;
    e.code = 12;
    e.bottom = 600.0;
    e.k = 100.0;
    e.c = 50.0;
    e.gamma = pcf(60.0);
    auto m = pytest::make_model(PileInput{}, {e});
    m->input.groupReductionFactors.PFactor1[0] = 0.8;
    NodeArrays a(31, 0.25);
    PyRun run;
    run.soil(*m, a);
    EXPECT_DOUBLE_EQ(a.Es[kNode11], 1920.0);
    EXPECT_DOUBLE_EQ(a.pr[kNode11], -384.0);
    m->input.groupReductionFactors.YFactor1[0] = 2.0;
    run.soil(*m, a);
    EXPECT_DOUBLE_EQ(a.Es[kNode11], 960.0);
    EXPECT_DOUBLE_EQ(a.pr[kNode11], -384.0);
    NodeArrays z(31, 0.0);
    run.soil(*m, z);
    EXPECT_DOUBLE_EQ(z.Es[kNode11], 1200.0) << "kb / RF_y at a zero deflection";
  }
}

// User curves at 5 ft and 15 ft; the node at 10 ft.
void add_user_curves(Model& m) {
  UserPySet set;
  set.CurveCount = 2;
  UserPyCurve c1, c2;
  c1.Depth = 60.0;
  c2.Depth = 180.0;
  c1.PointCount = c2.PointCount = 3;
  c1.Y = c2.Y = {0.0, 0.5, 1.0};
  c1.P = {0.0, 100.0, 150.0};
  c2.P = {0.0, 300.0, 450.0};
  set.Curve = {c1, c2};
  m.soilTables.userPy.SetCount = 1;
  m.soilTables.userPy.Set = {set};
  m.pileTables.arrays.PySet[0] = 1;
}

TEST(PyUser, InterpolatesInDepthAndEndsWithAMessage) {
  PileInput ps;
  ps.n = 15;  // tip at 15 ft, the second curve's depth
  LayerInput u;
  u.code = 5;
  u.bottom = 600.0;
  u.gamma = pcf(50.0);
  for (double a : {0.25, 2.0}) {
    auto m = pytest::make_model(ps, {u});
    add_user_curves(*m);
    m->pileTables.arrays.HeadToGround[0] = 3.0;
    NodeArrays arr(107, a);
    PyRun run;
    run.user(*m, arr);
    const std::size_t i = 3 + 10;  // entry 14: 10 ft below the head
    EXPECT_DOUBLE_EQ(arr.Es[i], a == 0.25 ? 400.0 : 150.0);
    EXPECT_DOUBLE_EQ(arr.pr[i], a == 0.25 ? -150.0 : -450.0);
    // Above the first curve: the first curve alone (no extrapolation below zero).
    EXPECT_DOUBLE_EQ(arr.Es[3], a == 0.25 ? 200.0 : 75.0);
    EXPECT_EQ(run.pileState, 0);
    EXPECT_EQ(m->lateralSoil.ground(1), 3.0);

    // PYSOIL with a layer of code 5 gives the same node values.
    NodeArrays s(16, a);
    m->pileTables.arrays.HeadToGround[0] = 0.0;
    run.soil(*m, s);
    EXPECT_DOUBLE_EQ(s.Es[10], a == 0.25 ? 400.0 : 150.0);
    EXPECT_DOUBLE_EQ(s.pr[10], a == 0.25 ? -150.0 : -450.0);
  }
  ps.n = 20;
  auto m = pytest::make_model(ps, {u});
  add_user_curves(*m);
  NodeArrays arr(107, 0.25);
  PyRun run;
  run.user(*m, arr);
  EXPECT_EQ(run.pileState, 5);
  ASSERT_EQ(run.sink.lines().size(), 6u);
  EXPECT_EQ(run.sink.lines()[2].first, 16);
  EXPECT_EQ(run.sink.lines()[2].second, "  -  P-Y CURVES DO NOT EXTEND THE LENGTH OF THE PILE, PILE GROUP =     1");
  EXPECT_EQ(run.sink.lines()[5].first, 10);
  EXPECT_EQ(arr.Es[3 + 16], -7.0) << "the node below the last curve is left alone";
  EXPECT_EQ(m->lateralSoil.ground(1), 0.0) << "head-relative after the early return";

  // The user layer past its curves: the message once, and the nodes below the deepest
  // curve take that curve; the pile stays in a state the case can go on from.
  NodeArrays s(21, 0.25);
  PyRun r2;
  r2.soil(*m, s);
  EXPECT_EQ(r2.pileState, 0);
  ASSERT_EQ(r2.sink.lines().size(), 3u);
  EXPECT_EQ(r2.sink.lines()[2], (std::pair<int, std::string>{32, "     P-Y CURVES DO NOT EXTEND THE LENGTH OF THE PILE"}));
  for (std::size_t j = 16; j <= 20; ++j) {
    EXPECT_DOUBLE_EQ(s.Es[j], 600.0) << j;
    EXPECT_DOUBLE_EQ(s.pr[j], -150.0) << j;
  }
}

TEST(PySoil, FrameCases) {
  // Head 2 ft above the ground: nodes 1 and 2 above it, node 3 exactly at it.
  PileInput above;
  above.headToGround = 24.0;
  auto m = pytest::make_model(above, {soft_clay(0.0, 600.0)});
  NodeArrays a(31, 0.6);
  a.pr[0] = 11.0;
  PyRun run;
  run.soil(*m, a);
  EXPECT_EQ(a.Es[0], 0.0);
  EXPECT_EQ(a.pr[0], 11.0) << "a node above the ground keeps pr";
  EXPECT_EQ(a.Es[2], 0.0);
  EXPECT_GT(a.Es[3], 0.0);
  EXPECT_EQ(m->lateralSoil.ground(1), 24.0);

  // Wholly above the ground.
  PileInput high;
  high.headToGround = 1000.0;
  auto mh = pytest::make_model(high, {soft_clay(0.0, 600.0)});
  NodeArrays b(31, 0.6);
  run.soil(*mh, b);
  for (double e : b.Es) EXPECT_EQ(e, 0.0);

  // Codes 0 and 15 act as code 1.
  for (std::int32_t code : {0, 15}) {
    auto mc = pytest::make_model(PileInput{}, {soft_clay(0.0, 600.0)});
    mc->soilTables.layers.LayerCriterion[0] = code;
    auto m1 = pytest::make_model(PileInput{}, {soft_clay(0.0, 600.0)});
    NodeArrays c0(31, 0.6), c1(31, 0.6);
    run.soil(*mc, c0);
    run.soil(*m1, c1);
    EXPECT_EQ(c0.pr, c1.pr) << code;
  }

  // A layer holding only the tip node: skipped in the analysis, evaluated otherwise.
  auto mt = pytest::make_model(PileInput{}, {soft_clay(0.0, 360.0), sand(4, 360.0, 600.0)});
  NodeArrays t(31, 0.6);
  run.soil(*mt, t);
  EXPECT_EQ(mt->soilTables.nodes.FirstNode(2, 1), 31);
  EXPECT_EQ(t.Es[30], -7.0);
  mt->runControl.PyContext = 1;
  mt->runControl.PyReportFlag = 1;
  mt->lateralSoil.curveExport.StoreFlag = 1;
  run.soil(*mt, t);
  EXPECT_NE(t.Es[30], -7.0);
  EXPECT_EQ(mt->lateralSoil.curveExport.Kind, 4);

  // Reduction factors: of p in the analysis, of q in report mode.
  PileInput two;
  two.piles = 2;
  auto mq = pytest::make_model(two, {soft_clay(0.0, 600.0)});
  mq->input.groupReductionFactors.PFactor1[1] = 0.5;
  NodeArrays q1(31, 0.6);
  run.soil(*mq, q1, 1, 2);
  EXPECT_TRUE(Near5(q1.pr[kNode11], -316.667));
  mq->runControl.PyContext = 1;
  mq->runControl.PyReportFlag = 1;
  mq->lateralSoil.curveExport.StoreFlag = 1;
  mq->lateralSoil.pyReport.CurrentPointCount = 1;
  mq->input.curveExport.Deflections = {0.6};
  run.soil(*mq, q1, 1, 2);
  EXPECT_TRUE(Near5(q1.pr[kNode11], -158.333));
}

TEST(PySoil, EmbeddedCapPass) {
  PileInput ps;
  ps.headDepth = 24.0;  // head 2 ft below the cap top, 2 ft below the ground at the origin
  ps.headToGround = -24.0;
  auto m = pytest::make_model(ps, {soft_clay(0.0, 600.0)});
  NodeArrays a(31, 0.6);
  PyRun run;
  m->lateralSoil.cap_reaction(1) = -99.0;
  run.soil(*m, a);
  EXPECT_EQ(m->lateralSoil.cap_reaction(1), -99.0) << "not written without the option";
  m->input.capInput.EmbeddedCapOption = 1;
  m->input.capInput.Width = 120.0;
  m->input.capInput.Thickness = 24.0;
  m->input.groupReductionFactors.PFactor1[0] = 0.5;
  run.soil(*m, a);
  // Node 1 at 2 ft with the cap width, by hand: pu = (3 + gamma z / c + 0.5 z / 120) c 120
  // = 3.266667 x 4.166667 psi x 120 in = 1633.333 lb/in; y50 = 2.5 x 0.01 x 120 = 3 in
  // (e50 as the single-precision default); half of pu (0.6 / 3)^(1/3) with the p-factor.
  EXPECT_TRUE(Near5(m->lateralSoil.cap_reaction(1), 477.5896));
  EXPECT_EQ(m->lateralSoil.ground(1), -24.0);
}

TEST(PySoil, SignedMovementInThePlaneAnalysis) {
  auto m = pytest::make_model(PileInput{}, {soft_clay(0.0, 600.0)});
  m->input.soilMovement.PointCount = 1;
  m->runStatus.AnalysisType = 2;
  NodeArrays a(31, 0.0);
  for (auto& v : a.m1) v = -0.6;
  PyRun run;
  run.soil(*m, a);
  // y = 0 lies above a movement of -0.6: the soil pushes the pile the negative way.
  EXPECT_TRUE(Near5(a.pr[kNode11], -316.667));
  // Es = 316.667 / 0.6 lb/in2 at the relative deflection of 0.6; times the movement.
  EXPECT_TRUE(Near5(a.EsM[kNode11], -316.667));
  m->runStatus.AnalysisType = 3;
  NodeArrays b(31, 0.0);
  for (auto& v : b.m1) v = -0.6;
  run.soil(*m, b);
  EXPECT_TRUE(Near5(b.pr[kNode11], 316.667)) << "spatial: the magnitude as specified";
}

TEST(PySoil, StatusCodes) {
  // API sand with phi 0: at the layer's first node no check, at the second code 30.
  LayerInput api = sand(8, 0.0, 600.0);
  api.phi = 0.0;
  auto m = pytest::make_model(PileInput{}, {api});
  NodeArrays a(31, 0.5);
  a.pr[1] = 5.0;
  PyRun run;
  EXPECT_EQ(run.soil(*m, a), 30);
  ASSERT_GE(run.sink.lines().size(), 8u);
  EXPECT_EQ(run.sink.lines()[2].second, "       THE FRICTION ANGLE IS 0 FOR SAND ACCORING TO THE INPUT");
  EXPECT_EQ(run.sink.lines()[0].first, 10);
  EXPECT_EQ(run.sink.lines()[4].first, 32);
  EXPECT_EQ(a.pr[1], 5.0) << "node 2 gets no reaction";
  EXPECT_EQ(a.Es[2], -7.0) << "node 3 is not visited";

  // A lookup failure in layer 1 (unit weights end at 5 ft) does not stop layer 2, whose
  // own failure writes its block; the first code stands.
  auto mf = pytest::make_model(PileInput{}, {soft_clay(0.0, 240.0), sand(4, 240.0, 600.0)});
  mf->soilTables.profiles.UnitWeightCount = 2;
  at(mf->soilTables.profiles.UnitWeightDepth, 2) = 60.0;
  at(mf->soilTables.profiles.Strength, 3) = at(mf->soilTables.profiles.Strength, 4) = 1.0;
  PyRun r2;
  NodeArrays f(31, 0.5);
  EXPECT_EQ(r2.soil(*mf, f), 22);
  std::size_t blocks16 = 0;
  for (const auto& l : r2.sink.lines()) blocks16 += l.first == 16 && !l.second.empty() ? 1 : 0;
  EXPECT_GE(blocks16, 2u) << "both layers warned";

  // OPEN units without a k: 98 naming the layer.
  for (std::int32_t code : {4, 8, 14}) {
    LayerInput l = code == 14 ? soft_clay(0.0, 600.0) : sand(code, 0.0, 600.0);
    l.code = code;
    auto mo = pytest::make_model(PileInput{}, {l}, 3);
    PyRun r4;
    NodeArrays o(31, 0.5);
    EXPECT_EQ(r4.soil(*mo, o), 98) << code;
    ASSERT_FALSE(r4.sink.lines().empty());
    EXPECT_NE(r4.sink.lines()[2].second.find("SOIL LAYER   1"), std::string::npos);
  }
  // Code 14 in US with an unknown loading option has no default either.
  LayerInput k14 = soft_clay(0.0, 600.0);
  k14.code = 14;
  auto mk = pytest::make_model(PileInput{}, {k14});
  mk->runControl.LoadingOption = 2;
  PyRun r5;
  NodeArrays o(31, 0.5);
  EXPECT_EQ(r5.soil(*mk, o), 98);
  EXPECT_EQ(status_lines(98), (std::vector<std::string>{"    * ERROR IN ANALYSIS *", "    SOIL PARAMETER K OR E50 IS ZERO",
                                                       "    AND HAS NO DEFAULT HERE"}));
}

// 64 piles dealt one at a time to 1 and to 4 threads: every output, per-pile record,
// status and warning line must be byte-identical. The profiles cover every criterion,
// the running strength averages of the stiff clays in lower layers, the three silt
// shapes and the warnings of a unit-weight profile that ends above the deepest nodes.
TEST(PySoil, ThreadCountDoesNotChangeResults) {
  struct Profile {
    const char* what;
    std::vector<LayerInput> layers;
    std::int32_t loading;
  };
  const Profile profiles[] = {
      {"soft clay, API sand, sand", {soft_clay(0.0, 120.0, 0.01), sand(8, 120.0, 300.0), sand(4, 300.0, 600.0)}, 1},
      {"stiff clays (averages in lower layers), static",
       {layer_input(2, 0.0, 120.0, psf(1500.0), pcf(60.0)), layer_input(3, 120.0, 240.0, psf(2500.0), pcf(120.0)),
        layer_input(10, 240.0, 600.0, psf(3000.0), pcf(120.0))},
       1},
      {"stiff clays, cyclic",
       {layer_input(10, 0.0, 120.0, psf(1500.0), pcf(60.0)), layer_input(2, 120.0, 240.0, psf(2500.0), pcf(120.0)),
        layer_input(3, 240.0, 600.0, psf(3000.0), pcf(120.0))},
       0},
      {"silt shapes 3, 2, 1",
       {layer_input(7, 0.0, 120.0, psf(200.0), pcf(60.0), deg(30.0), 5.0),
        layer_input(7, 120.0, 240.0, psf(200.0), pcf(60.0), deg(30.0), 20.0),
        layer_input(7, 240.0, 600.0, psf(200.0), pcf(60.0), deg(30.0))},
       1},
      {"liquefied sand, weak rock, vuggy limestone",
       {layer_input(11, 0.0, 120.0, 0.0, pcf(60.0)), layer_input(9, 120.0, 240.0, 1000.0, pcf(130.0)),
        layer_input(6, 240.0, 600.0, 1000.0, pcf(130.0))},
       1},
      {"elastic over soft clay with J over silt",
       {layer_input(12, 0.0, 120.0, 50.0, pcf(60.0), 0.0, 100.0), layer_input(13, 120.0, 240.0, psf(600.0), pcf(50.0)),
        layer_input(7, 240.0, 600.0, psf(200.0), pcf(60.0), deg(30.0))},
       1},
  };
  PileInput ps;
  ps.piles = 64;
  for (const Profile& pr : profiles) {
    SCOPED_TRACE(pr.what);
    auto run_with = [&](int threads, std::vector<std::vector<double>>& out, std::vector<std::string>& warn) {
      auto m = pytest::make_model(ps, pr.layers);
      m->runControl.LoadingOption = pr.loading;
      m->runControl.LoadCycles = 10.0;
      for (std::size_t i = 0; i < 6; ++i) m->soilTables.values.RockModulus[i] = 1e5;
      m->soilTables.profiles.UnitWeightCount = 4;  // unit weights end at 20 ft: the deepest nodes warn
      for (std::int32_t p = 1; p <= 64; ++p) {
        m->pileTables.arrays.HeadToGround[pile_slot(p)] = (p % 7) * 3.0 - 6.0;
        m->input.groupReductionFactors.PFactor1[pile_slot(p)] = 0.5 + p / 128.0;
      }
      std::vector<BufferedSink> sinks(64);
      std::vector<std::int32_t> states(64, 0);
      out.assign(64, {});
      std::atomic<int> next{0};
      WorkTeam team;
      team.run(threads, [&](int, int) {
        for (int i = next.fetch_add(1); i < 64; i = next.fetch_add(1)) {
          std::vector<std::string> detail;
          PyPileEnv env{sinks[static_cast<std::size_t>(i)], states[static_cast<std::size_t>(i)], false, &detail};
          NodeArrays a(31, 0.01 * (i + 1));
          a.y[static_cast<std::size_t>(i % 31)] = 0.0;  // one zero deflection per pile
          std::int32_t st = 0;
          PYSOIL(*m, env, 1, st, i + 1, i + 1, a.y, a.Es, a.m1, a.m2, a.EsM, a.pr);
          auto& o = out[static_cast<std::size_t>(i)];
          o = a.Es;
          o.insert(o.end(), a.pr.begin(), a.pr.end());
          o.push_back(m->lateralSoil.ground(i + 1));
          for (std::int32_t L = 1; L <= 3; ++L) {
            o.push_back(m->lateralSoil.LayerResistanceSum(L, i + 1));
            o.push_back(m->lateralSoil.EquivalentDepth(L, i + 1));
          }
          o.push_back(st);
          o.push_back(states[static_cast<std::size_t>(i)]);
        }
      });
      warn.clear();
      for (auto& s : sinks)
        for (auto& l : s.lines()) warn.push_back(std::to_string(l.first) + ":" + l.second);
    };
    std::vector<std::vector<double>> one, four;
    std::vector<std::string> w1, w4;
    run_with(1, one, w1);
    run_with(4, four, w4);
    EXPECT_EQ(w1, w4);
    ASSERT_EQ(one.size(), four.size());
    bool someReaction = false;
    for (std::size_t i = 0; i < one.size(); ++i) {
      ASSERT_EQ(one[i].size(), four[i].size());
      EXPECT_EQ(0, std::memcmp(one[i].data(), four[i].data(), one[i].size() * sizeof(double))) << "pile " << i + 1;
      for (std::size_t j = 31; j < 62; ++j) someReaction = someReaction || one[i][j] != 0.0;
    }
    EXPECT_TRUE(someReaction);  // the profile is evaluated, not skipped by an early failure
  }
}

}  // namespace
}  // namespace pilecap

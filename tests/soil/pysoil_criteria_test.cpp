// Stiff clay, silt, liquefied sand and rock inside the p-y frame: PYSOIL on small US
// models (in, lb, psi, pci), against independently computed curve values, and the
// statuses these criteria raise.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/model.h"
#include "soil/py_liqsand.h"
#include "soil/pysoil.h"
#include "support/py_model.h"

namespace pilecap {
namespace {

using pytest::LayerInput;
using pytest::NodeArrays;
using pytest::PileInput;

using pytest::kPi;
using pytest::pcf;
using pytest::psf;

// Node 11 of a pile with its head at the ground, h = 12 in: 10 ft below the ground.
constexpr std::size_t kNode11 = 10;

struct SoilCall {
  BufferedSink sink;
  std::int32_t pileState = 0;
  std::vector<std::string> detail;
  PyPileEnv env{sink, pileState, false, &detail};
  std::int32_t status = 0;
  std::int32_t soil(Model& m, NodeArrays& a) {
    status = 0;
    return PYSOIL(m, env, 1, status, 1, 1, a.y, a.Es, a.m1, a.m2, a.EsM, a.pr);
  }
  std::string text(int unit) const {
    std::string s;
    for (const auto& [u, line] : sink.lines())
      if (u == unit) s += line + "\n";
    return s;
  }
};

LayerInput layer(std::int32_t code, double c, double gamma, double phi = 0.0) {
  LayerInput l;
  l.code = code;
  l.top = 0.0;
  l.bottom = 600.0;
  l.c = c;
  l.gamma = gamma;
  l.phi = phi;
  return l;
}

struct Row {
  const char* what;
  std::int32_t code, loading;
  double cycles, y, p;
};

TEST(PySoilCriteria, CurvesAtTenFeet) {
  const double stiff = psf(1500.0), stiffNW = psf(2500.0);
  const Row rows[] = {
      {"free water static", 2, 1, 1.0, 0.1008, 1065.07},
      {"free water static, k line", 2, 1, 1.0, 0.001, 60.000},
      {"free water cyclic", 2, 0, 1.0, 0.001, 22.0017},
      {"no free water static", 3, 1, 1.0, 1.0, 1683.37},
      {"no free water cyclic N 100", 3, 0, 100.0, 1.0, 1382.21},
      {"no free water cyclic N 0 = static", 3, 0, 0.0, 1.0, 1683.37},
      {"initial k", 10, 1, 1.0, 0.01, 532.33},
      {"silt", 7, 1, 1.0, 0.2, 1611.74},
      {"vuggy", 6, 1, 1.0, 0.03, 10620.0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    LayerInput l;
    if (r.code == 2) l = layer(2, stiff, pcf(60.0));
    if (r.code == 3 || r.code == 10) l = layer(r.code, stiffNW, pcf(120.0));
    if (r.code == 7) l = layer(7, psf(200.0), pcf(60.0), 30.0 * kPi / 180.0);
    if (r.code == 6) l = layer(6, 1000.0, pcf(130.0));
    auto m = pytest::make_model(PileInput{}, {l});
    m->runControl.LoadingOption = r.loading;
    m->runControl.LoadCycles = r.cycles;
    NodeArrays a(31, r.y);
    SoilCall run;
    EXPECT_EQ(run.soil(*m, a), 0) << run.text(32);
    EXPECT_NEAR(-a.pr[kNode11], r.p, 5e-6 * r.p + 5e-4);
    EXPECT_NEAR(a.Es[kNode11], r.p / r.y, 5e-6 * r.p / r.y + 1e-3);
  }
}

// The stiff clays without free water sum their layer down to the last node only: stiff
// clay (c 1,440 psf, 60 pcf, e50 0.005) from 0 to 100 in over sand (34 deg), nodes every
// 12 in, D 24 in. The last clay node (96 in) has pu = 720 + 80 + 480 = 1,280 lb/in and
// the sum 99,360 lb; a tail to the layer bottom would add 4 in x 1,280 lb/in. The sand
// below takes its equivalent depth from that sum.
TEST(PySoilCriteria, StiffClayWithoutFreeWaterSumsNoTail) {
  for (std::int32_t code : {3, 10}) {
    SCOPED_TRACE(code);
    LayerInput clay = pytest::layer_input(code, 0.0, 100.0, psf(1440.0), pcf(60.0));
    clay.e50 = 0.005;
    const LayerInput sand = pytest::layer_input(4, 100.0, 600.0, 0.0, pcf(60.0), 34.0 * kPi / 180.0);
    auto m = pytest::make_model(PileInput{}, {clay, sand});
    m->runControl.LoadingOption = 1;
    m->runControl.LoadCycles = 1.0;
    NodeArrays a(31, 0.1);
    SoilCall run;
    EXPECT_EQ(run.soil(*m, a), 0) << run.text(32);
    EXPECT_NEAR(m->lateralSoil.LayerResistanceSum(1, 1), 99360.0, 1e-6);
    EXPECT_NEAR(m->lateralSoil.EquivalentDepth(2, 1), 129.16, 0.005);
  }
}

TEST(PySoilCriteria, WeakRockInitialLineAndPlateau) {
  LayerInput l = layer(9, 1000.0, pcf(120.0));
  l.J = 50.0;      // RQD
  l.e50 = 0.0005;  // krm
  auto m = pytest::make_model(PileInput{}, {l});
  for (std::int32_t i = 1; i <= 2; ++i) m->soilTables.values.RockModulus[static_cast<std::size_t>(i - 1)] = 1e5;
  m->runControl.LoadingOption = 1;
  NodeArrays a(31, 0.01);
  a.y[2] = 1e-5;
  a.y[1] = 0.0;
  SoilCall run;
  EXPECT_EQ(run.soil(*m, a), 0);
  // Node 3 lies 2 ft below the ground: 0.01 is on the quarter-power branch, below yA
  // the initial line gives Kir without factors, and a zero deflection takes it too.
  EXPECT_NEAR(a.Es[2], 2.33333e7, 50.0);
  EXPECT_NEAR(-a.pr[2], 233.33, 5e-3);
  EXPECT_TRUE(std::isfinite(a.Es[1]));
  EXPECT_GT(a.Es[1], 0.0);
}

TEST(PySoilCriteria, WeakRockWithoutStrengthBelowTheFirstNodeRaises21) {
  auto m = pytest::make_model(PileInput{}, {layer(9, 0.0, pcf(120.0))});
  m->runControl.LoadingOption = 1;
  NodeArrays a(31, 0.01);
  SoilCall run;
  EXPECT_EQ(run.soil(*m, a), 21);
  const std::string block =
      "\n       --------------------WARNING----------------------\n"
      "       THE UNIAXIAL COMPRESION STRENGTH IS 0 FOR WEAK ROCK \n"
      "       ACCORDING TO THE INPUT DATA.\n"
      "       PLEASE ENTER THE CORRECT VALUE AND RUN IT AGAIN.\n";
  EXPECT_EQ(run.text(32), block);
  EXPECT_EQ(run.text(10), block);
  // Channel 32 first, then 10.
  ASSERT_FALSE(run.sink.lines().empty());
  EXPECT_EQ(run.sink.lines().front().first, 32);
}

TEST(PySoilCriteria, SiltFrictionAngleChecks) {
  {
    auto m = pytest::make_model(PileInput{}, {layer(7, psf(200.0), pcf(60.0), 0.0)});
    NodeArrays a(31, 0.1);
    SoilCall run;
    EXPECT_EQ(run.soil(*m, a), 29);
    EXPECT_EQ(run.sink.lines().front().first, 10);  // channel 10 first
    EXPECT_EQ(run.text(32),
              "\n\n       WARNING-------The Angle of the slope can not\n"
              "                     be greater than the internal  \n"
              "                     friction angle of the silt.   \n\n");
  }
  {
    // phi 30 deg at the top, 0 at the bottom (node 31): the first node passes.
    auto m = pytest::make_model(PileInput{}, {layer(7, psf(200.0), pcf(60.0), 30.0 * kPi / 180.0)});
    m->soilTables.profiles.FrictionAngle[1] = 0.0;
    m->soilTables.layers.LayerBottom[0] = 360.0;
    m->soilTables.profiles.PropertyDepth[1] = 360.0;
    m->soilTables.profiles.UnitWeightDepth[1] = 360.0;
    m->soilTables.nodes.LastNode(1, 1) = 31;
    NodeArrays a(31, 0.1);
    SoilCall run;
    EXPECT_EQ(run.soil(*m, a), 28);
    EXPECT_EQ(run.sink.lines().front().first, 32);
    EXPECT_NE(run.text(10).find("THE FRICTION ANGLE IS 0 FOR SILT ACCORING TO THE INPUT"), std::string::npos);
  }
}

TEST(PySoilCriteria, NoDefaultInTheOpenUnitSystemEndsWith98) {
  for (std::int32_t code : {2, 3, 10, 7, 11}) {
    SCOPED_TRACE(code);
    auto m = pytest::make_model(PileInput{}, {layer(code, psf(1500.0), pcf(60.0), 30.0 * kPi / 180.0)}, 3);
    m->runControl.LoadingOption = 1;
    NodeArrays a(31, 0.1);
    SoilCall run;
    EXPECT_EQ(run.soil(*m, a), 98);
    ASSERT_EQ(run.detail.size(), 1u);
  }
}

TEST(PySoilCriteria, LiquefiedSandZeroDeflectionHasAFiniteModulus) {
  auto m = pytest::make_model(PileInput{}, {layer(11, 0.0, pcf(60.0))});
  m->runControl.LoadingOption = 1;
  NodeArrays a(31, 0.0);
  SoilCall run;
  EXPECT_EQ(run.soil(*m, a), 0);
  for (std::size_t j = 1; j < 31; ++j) {
    EXPECT_TRUE(std::isfinite(a.Es[j])) << j;
    EXPECT_GT(a.Es[j], 0.0) << j;
  }
}

// A zero deflection (before or, with soil movement, after the movement is taken off) is
// evaluated at the first report deflection: the current request's first one when it
// gives its own, else 1e-4 of the cap deflection.
TEST(PySoilCriteria, LiquefiedSandZeroDeflectionTakesTheFirstReportPoint) {
  const LiqSandCurve curve = liq_sand_curve(120.0, 24.0, true);
  struct Case {
    const char* what;
    bool requests, movement;
    double used;
  };
  const Case cases[] = {
      {"own points", false, false, curve.own_points()[0]},
      {"requested deflections", true, false, 0.5},
      {"requested deflections, y equal to the movement", true, true, 0.5},
      {"own points, y equal to the movement", false, true, curve.own_points()[0]},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    auto m = pytest::make_model(PileInput{}, {layer(11, 0.0, pcf(60.0))});
    m->runControl.LoadingOption = 1;
    if (k.requests) {
      m->input.pyOutputRequests.Request.push_back({1, 5.0, 2, {0.5, 1.0}});
      m->input.pyOutputRequests.Count = 1;
      m->lateralSoil.pyReport.CurrentCurve = 1;
      m->lateralSoil.pyReport.CurrentPointCount = 2;
    }
    NodeArrays a(31, k.movement ? 0.3 : 0.0);
    if (k.movement) {
      m->input.soilMovement.PointCount = 1;
      std::fill(a.m1.begin(), a.m1.end(), 0.3);
    }
    m->runControl.PyReportFlag = 1;  // left set by an earlier report: the analysis still writes no console line
    SoilCall run;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(run.soil(*m, a), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_NEAR(a.Es[kNode11], curve.p(k.used) / k.used, 1e-9 * curve.p(k.used) / k.used);
  }
}

}  // namespace
}  // namespace pilecap

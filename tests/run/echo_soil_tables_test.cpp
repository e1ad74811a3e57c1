// The echo after TABLE F: the p-y request list, TABLE G, TABLES J1, J2 and K with the
// factors they leave in the data model, and a soil-profile error that ends the run
// inside TABLE F. Expected lines are written by hand from the layouts; the factors
// are the published group p-multipliers evaluated by hand (D = 24 in).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "input/echo_soil.h"
#include "run/run_dir.h"
#include "support/echo_excerpt.h"
#include "support/input_builder.h"
#include "support/input_run.h"

namespace pilecap::testing {
namespace {

std::string r12(const std::string& v, std::size_t w = 12) { return std::string(w - v.size(), ' ') + v; }

TEST(EchoSoilTables, RequestListAndUserCurves) {
  RunInput s = minimal_spatial();
  s.in.Option[11] = 1;
  PyOutputRequest a;
  a.Pile = 1;
  a.Depth = 10.0;
  PyOutputRequest b;
  b.Pile = 1;
  b.Depth = 20.5;
  b.PointCount = 3;
  b.Deflections = {0.1, 0.2, 0.5};
  s.in.pyOutputRequests.Request = {a, b};
  s.in.pyOutputRequests.Count = 2;
  s.in.Option[5] = 1;
  s.in.piles.Pile[0].PySet = 1;
  InputPyCurve c1;
  c1.Depth = 5.0;
  c1.PointCount = 2;
  c1.Point = {{120.0, 0.5}, {240.0, 1.5}};  // p first, y second
  InputPyCurve c2;
  c2.Depth = 15.0;
  c2.PointCount = 1;
  c2.Point = {{300.0, 2.0}};
  InputPySet set;
  set.Tag = 7;
  set.CurveCount = 2;
  set.Curve = {c1, c2};
  s.in.userPy.Set = {set};
  s.in.userPy.Count = 1;
  const InputRun r = echo_of(s);
  ASSERT_TRUE(echoed(r));

  EXPECT_EQ(cut(r.echo, "* DATA TO PRINT GENERATED P-Y CURVES *"),
            (Lines{"     * DATA TO PRINT GENERATED P-Y CURVES *", "", "      NUMBER OF CURVES TO PRINT :     2", "",
                   "       CURVE NUMBER     PILE GROUP         DEPTH (FT)   ",
                   "     " + r12("1", 8) + "        " + r12("1", 8) + "          " + r12("10.0000", 14) + " ",
                   "     " + r12("2", 8) + "        " + r12("1", 8) + "          " + r12("20.5000", 14) + " "}));
  // The request list follows the notes of TABLE F, TABLE G the request list.
  const auto f = std::find(r.echo.begin(), r.echo.end(), "     * TABLE F *   SOIL DATA");
  const auto q = std::find(r.echo.begin(), r.echo.end(), "     * DATA TO PRINT GENERATED P-Y CURVES *");
  const auto g = std::find(r.echo.begin(), r.echo.end(), "     * TABLE G *   INPUT P-Y CURVES");
  EXPECT_LT(f, q);
  EXPECT_LT(q, g);

  const std::string head = "            POINT             P LBS                 Y IN";
  EXPECT_EQ(cut(r.echo, "* TABLE G *"),
            (Lines{"     * TABLE G *   INPUT P-Y CURVES", "", "       NUM OF SETS :  1", "", "",
                   "       SET  1          NUM OF CURVES  2", "", "",
                   "        CURVE       1      DISTANCE FROM ORIGIN (X-COORD.)   " + r12("5.00000", 10) + " FT ", head,
                   "              1           " + r12("120.000") + "         " + r12("0.50000") + " ",
                   "              2           " + r12("240.000") + "         " + r12("1.50000") + " ", "",
                   "        CURVE       2      DISTANCE FROM ORIGIN (X-COORD.)   " + r12("15.0000", 10) + " FT ", head,
                   "              1           " + r12("300.000") + "         " + r12("2.00000") + " "}));
  // Stored as (y, p), curve depths in inches.
  const UserPyCurves& u = r.model->soilTables.userPy;
  ASSERT_EQ(u.SetCount, 1);
  ASSERT_EQ(u.Set[0].Curve.size(), 2u);
  EXPECT_EQ(u.Set[0].Curve[0].Y, (std::vector<double>{0.5, 1.5}));
  EXPECT_EQ(u.Set[0].Curve[0].P, (std::vector<double>{120.0, 240.0}));
  EXPECT_EQ(u.Set[0].Curve[1].Depth, 180.0);
  EXPECT_EQ(r.model->runStatus.UserPyCount, 1);
}

TEST(EchoSoilTables, NoRequestsPrintsTheCountOnly) {
  RunInput s = minimal_spatial();
  s.in.Option[11] = 1;
  const InputRun r = echo_of(s);
  ASSERT_TRUE(echoed(r));
  EXPECT_EQ(cut(r.echo, "* DATA TO PRINT"),
            (Lines{"     * DATA TO PRINT GENERATED P-Y CURVES *", "", "      NUMBER OF CURVES TO PRINT :     0"}));
  for (const auto& l : r.echo) EXPECT_EQ(l.find("* TABLE G *"), std::string::npos);
}

TEST(EchoSoilTables, DepthFactorsAndSoilMovement) {
  for (bool spatial : {true, false}) {
    SCOPED_TRACE(spatial ? "spatial" : "plane");
    RunInput s = spatial ? minimal_spatial() : minimal_plane();
    s.in.Option[18] = 1;
    DepthFactorSet a;
    a.Tag = 1;
    a.Depth = {0, 10, 20};
    a.PFactor = {1.0, 0.8, 0.5};
    a.YFactor = {1.0, 1.0, 2.0};
    DepthFactorSet b;
    b.Tag = 2;
    b.Depth = {0, 5, 10, 15, 40};
    b.PFactor = {1, 1, 1, 1, 1};
    b.YFactor = {1, 1, 1, 1, 1};
    s.in.depthFactorSets.Set = {a, b};
    s.in.Option[19] = 1;
    SoilMovement& mv = s.in.soilMovement;
    mv.Depth = {0.0, 10.0};
    mv.MoveY = {1.5, 0.0};
    mv.MoveZ = {2.0, 0.0};
    const InputRun r = echo_of(s);
    ASSERT_TRUE(echoed(r));
    const Lines j1 = cut(r.echo, "* TABLE J1 *");
    const std::string cols = "                 DEPTH,FT          P-FACTOR             Y-FACTOR   ";
    auto rowj = [&](const std::string& d, const std::string& p, const std::string& y) {
      return std::string(11, ' ') + r12(d) + std::string(9, ' ') + r12(p) + std::string(9, ' ') + r12(y) + " ";
    };
    const Lines expectedJ1 = {"     * TABLE J1 *  REDUCTION FACTORS ALONG DEPTH  ", "", "       NUM OF SETS :  2", "",
                              "          SET  1          NUM OF POINTS  3", "", cols,
                              rowj("0.00000", "1.00000", "1.00000"), rowj("10.0000", "0.80000", "1.00000"),
                              rowj("20.0000", "0.50000", "2.00000"), "", "          SET  2          NUM OF POINTS  5",
                              "", cols};
    ASSERT_GE(j1.size(), expectedJ1.size() + 5);
    EXPECT_EQ(Lines(j1.begin(), j1.begin() + static_cast<long>(expectedJ1.size())), expectedJ1);
    EXPECT_EQ(j1.size(), expectedJ1.size() + 5);
    // Every depth of both sets in inches.
    const auto& sets = r.model->input.depthFactorSets.Set;
    EXPECT_EQ(sets[0].Depth, (std::vector<double>{0, 120, 240}));
    EXPECT_EQ(sets[1].Depth, (std::vector<double>{0, 60, 120, 180, 480}));

    const Lines j2 = cut(r.echo, "* TABLE J2 *");
    const Lines expectedJ2 =
        spatial ? Lines{"     * TABLE J2 *  SOIL MOVEMENT DATA       ",
                        "            POINT         DEPTH             MOVE Y-DIR             MOVE Z-DIR",
                        std::string(28, ' ') + "FT" + std::string(18, ' ') + "IN" + std::string(18, ' ') + "IN",
                        "              1           " + r12("0.00000") + "         " + r12("1.50000") + "         " +
                            r12("2.00000") + " ",
                        "              2           " + r12("10.0000") + "         " + r12("0.00000") + "         " +
                            r12("0.00000") + " "}
                : Lines{"     * TABLE J2 *  SOIL MOVEMENT DATA       ",
                        "            POINT         DEPTH             MOVE Y-DIR",
                        std::string(28, ' ') + "FT" + std::string(18, ' ') + "IN",
                        "              1           " + r12("0.00000") + "         " + r12("1.50000") + " ",
                        "              2           " + r12("10.0000") + "         " + r12("0.00000") + " "};
    EXPECT_EQ(j2, expectedJ2);
  }
}

// Two piles 6 ft (3D) apart along Y.
RunInput two_piles_in_line(std::int32_t mode) {
  RunInput s = minimal_spatial();
  s.in.piles.Pile.push_back(s.in.piles.Pile[0]);
  s.in.piles.Pile[1].HeadY = 6.0;
  s.in.piles.Count = 2;
  s.in.Option[8] = mode;
  return s;
}

const std::string kTitleK = "     * TABLE K *   REDUCTION FACTORS        ";
const std::string kColumnsK = "            GROUP NO     P-FACTOR     Y-FACTOR        ";
std::string rowk(int i, const std::string& p, const std::string& y) {
  return std::string(12, ' ') + "    " + std::to_string(i) + "     " + r12(p) + " " + r12(y) + " ";
}

TEST(EchoSoilTables, SpatialModeOneFromTheLoad) {
  RunInput s = two_piles_in_line(1);
  ConcentratedLoad& q = s.in.loadCaseTables.Case[0].Loads[0];
  q.Fx = 0.0;
  q.Fy = -10000.0;
  const InputRun r = echo_of(s);
  ASSERT_TRUE(echoed(r));
  // Moving -Y: pile 1 leads (0.7 x 3^0.26), pile 2 trails (0.48 x 3^0.38); the second
  // direction moves +Y (no Z force) and swaps them.
  EXPECT_EQ(cut(r.echo, "* TABLE K *"),
            (Lines{kTitleK, "", "       PILE DIAMETER =     24.000  IN", "",
                   "       REDUCTION FACTORS FOR CLOSELY-SPACED PILE GROUPS ALONG Y-DIRECTION",
                   "       ESTIMATED ASSUMING MOVEMENT IN THE DIRECTION OF Y-FORCE (-)", "", kColumnsK, "",
                   rowk(1, "0.9314", "1.0000"), rowk(2, "0.7287", "1.0000"), "",
                   "       REDUCTION FACTORS FOR CLOSELY-SPACED PILE GROUPS ALONG Z-DIRECTION",
                   "       ESTIMATED ASSUMING MOVEMENT IN THE DIRECTION OF Z-FORCE (+)", "", kColumnsK, "",
                   rowk(1, "0.7287", "1.0000"), rowk(2, "0.9314", "1.0000")}));
  // Only a Y force: the combined factors are the Y table.
  const GroupReductionFactors& g = r.model->input.groupReductionFactors;
  EXPECT_NEAR(g.PFactor1[0], 0.93143, 5e-6);
  EXPECT_NEAR(g.PFactor1[1], 0.72870, 5e-6);
  EXPECT_NEAR(g.KeptPFactor1[0], 0.93143, 5e-6);
  EXPECT_EQ(g.YFactor1[0], 1.0);
}

TEST(EchoSoilTables, SpatialModeOneWeightsTheDirections) {
  // Only a negative Z force: wy = 0, wz = 1, so the combined factors are the Z table,
  // which moves -Y along the same axes.
  RunInput s = two_piles_in_line(1);
  ConcentratedLoad& q = s.in.loadCaseTables.Case[0].Loads[0];
  q.Fx = 0.0;
  q.Fy = 0.0;
  q.Fz = -500.0;
  s.in.Option[13] = 1;
  const InputRun r = echo_of(s);
  ASSERT_TRUE(echoed(r));
  const Lines k = cut(r.echo, "* TABLE K *");
  ASSERT_GE(k.size(), 3u);
  EXPECT_EQ(k[2], "       AVERAGE DIAMETER IS USED TO GET RATIO S/B");
  const GroupReductionFactors& g = r.model->input.groupReductionFactors;
  EXPECT_NEAR(g.KeptPFactor1[0], 0.72870, 5e-6);  // Y table, moving +Y
  EXPECT_NEAR(g.PFactor1[0], 0.93143, 5e-6);
  EXPECT_NEAR(g.PFactor1[1], 0.72870, 5e-6);
}

TEST(EchoSoilTables, SpatialModeThreeFromTheMovement) {
  RunInput s = two_piles_in_line(3);
  s.in.groupReductionFactors.Movement1 = -0.5;
  s.in.groupReductionFactors.Movement2 = 0.25;
  const InputRun r = echo_of(s);
  ASSERT_TRUE(echoed(r));
  const Lines k = cut(r.echo, "* TABLE K *");
  ASSERT_GE(k.size(), 6u);
  EXPECT_EQ(k[2], "       PILE DIAMETER =     24.000  IN");
  EXPECT_EQ(k[5], "       ESTIMATED BASED ON DEFINED MOVEMENT IN THE Y-DIRECTION OF (-)");
  EXPECT_NE(std::find(k.begin(), k.end(), "       ESTIMATED BASED ON DEFINED MOVEMENT IN THE Z-DIRECTION OF (+)"), k.end());
  // a = 0.5, b = 0.25: wy = 2 / sqrt(5), wz = 1 / sqrt(5).
  const double wy = 2 / std::sqrt(5.0), wz = 1 / std::sqrt(5.0);
  const double lead = 0.7 * std::pow(3.0, 0.26), trail = 0.48 * std::pow(3.0, 0.38);
  const GroupReductionFactors& g = r.model->input.groupReductionFactors;
  EXPECT_NEAR(g.PFactor1[0], std::hypot(wy * lead, wz * trail), 1e-12);
  EXPECT_NEAR(g.PFactor1[1], std::hypot(wy * trail, wz * lead), 1e-12);
  EXPECT_NEAR(g.YFactor1[0], std::hypot(wy, wz), 1e-12);
}

TEST(EchoSoilTables, SpatialGivenFactors) {
  for (std::int32_t mode : {2, 4}) {
    SCOPED_TRACE(mode);
    RunInput s = two_piles_in_line(mode);
    for (InputPile& p : s.in.piles.Pile) {
      p.PFactorY = 0.8;
      p.YFactorY = 1.25;
      p.PFactorZ = 0.6;
      p.YFactorZ = 1.5;
    }
    const InputRun r = echo_of(s);
    ASSERT_TRUE(echoed(r));
    EXPECT_EQ(cut(r.echo, "* TABLE K *"),
              (Lines{kTitleK, "", "       REDUCTION FACTORS FOR CLOSELY-SPACED PILE GROUPS ALONG Y-DIRECTION", "",
                     kColumnsK, "", rowk(1, "0.8000", "1.2500"), rowk(2, "0.8000", "1.2500"), "",
                     "       REDUCTION FACTORS FOR CLOSELY-SPACED PILE GROUPS ALONG Z-DIRECTION", "", kColumnsK, "",
                     rowk(1, "0.6000", "1.5000"), rowk(2, "0.6000", "1.5000")}));
  }
}

TEST(EchoSoilTables, PlaneModesAndModeZero) {
  struct Case {
    std::int32_t mode, option13;
    bool table;
  } cases[] = {{1, 0, true}, {3, 0, true}, {1, 1, true}, {0, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode * 10 + c.option13);
    RunInput s = minimal_plane();
    s.in.piles.Pile[0].Spacing = 6.0;  // a row of three at 3D
    s.in.Option[8] = c.mode;
    s.in.Option[13] = c.option13;
    s.in.groupReductionFactors.Movement1 = 0.5;
    const InputRun r = echo_of(s);
    ASSERT_TRUE(echoed(r));
    const Lines k = cut(r.echo, "* TABLE K *");
    if (!c.table) {
      EXPECT_TRUE(k.empty());
      continue;
    }
    Lines expected = {kTitleK};
    if (c.option13 == 0) {
      expected.push_back("");
      expected.push_back("       PILE DIAMETER =     24.000  IN");
    }
    for (const std::string& l : Lines{"", "       REDUCTION FACTORS FOR CLOSELY-SPACED PILE GROUPS", "", kColumnsK, "",
                                      rowk(1, "0.9081", "1.0000")})
      expected.push_back(l);
    EXPECT_EQ(k, expected);
  }
}

TEST(EchoSoilTables, ModeOneWithoutLoadCasesUsesNoLoad) {
  // No load case 1 to read: the equivalent load is zero, both directions are +1 and
  // the two directions weigh alike (a = b = 1).
  Model m;
  m.runStatus.AnalysisType = 3;
  m.input.groupReductionFactors.ReductionMode = 1;
  PileTables& t = m.pileTables;
  t.PileCount = 2;
  t.size_piles(2);
  t.size_sets(1);
  t.groupProps[0].SectionCount = 1;
  t.sections[0].Props[0].DiamTop = 24.0;
  t.PileGroupOf = {1, 1, 0};
  t.PileRowCount = {1.0, 1.0, 0.0};
  t.arrays.HeadY = {0.0, 72.0, 0.0};
  m.input.groupReductionFactors.reset(3);
  echo_reduction_factors(m);
  const GroupReductionFactors& g = m.input.groupReductionFactors;
  EXPECT_NEAR(g.PFactor1[0], 0.48 * std::pow(3.0, 0.38), 1e-12);
  EXPECT_NEAR(g.PFactor1[1], 0.7 * std::pow(3.0, 0.26), 1e-12);
  EXPECT_NEAR(g.YFactor1[0], 1.0, 1e-15);
}

using EchoSoilRun = RunDir;

TEST_F(EchoSoilRun, SideFrictionBelowTheProfileEndsTheRunInTableF) {
  // A second layer that ends above the first one's bottom: the deepest profile point
  // is 20 ft, so the side default at the first layer's bottom (40 ft) lies below it.
  RunInput s = minimal_spatial();
  InputSoilLayer a = s.in.soilLayers.Layer[0];
  a.Criterion = 1;
  a.Point[0].Strength = a.Point[1].Strength = 1000.0;
  InputSoilLayer b = a;
  b.Top = 10.0;
  b.Bottom = 20.0;
  s.in.soilLayers.Layer = {a, b};
  s.in.soilLayers.Count = 2;
  write_names();
  InputBuilder(s).write("t.inp");
  ASSERT_EQ(run(), 25);
  const Lines echo = lines_of("t.echo");
  const Lines f = cut(echo, "* TABLE F *");
  ASSERT_FALSE(f.empty());
  EXPECT_NE(std::find(f.begin(), f.end(), "         LAYER  1"), f.end());
  EXPECT_EQ(std::find(f.begin(), f.end(), "         LAYER  2"), f.end());
  for (const auto& l : echo) {
    EXPECT_EQ(l.find("ULTIMATE UNIT SIDE FRICTION"), std::string::npos);
    EXPECT_EQ(l.find("* TABLE K *"), std::string::npos);
  }
  const Lines block = {"", "                             **** WARNING ****",
                       "     THE VALUE OF X = 0.48E+03 IS BEYOND THE EXTENT OF", "     THE INPUT MAX. LOAD TRANSFER"};
  auto contains = [](const Lines& in, const Lines& part) {
    return std::search(in.begin(), in.end(), part.begin(), part.end()) != in.end();
  };
  const Lines out = lines_of("t.out");
  Lines withFree = {"   480.00000000000000                4   240.00000000000000     "};
  withFree.insert(withFree.end(), block.begin(), block.end());
  EXPECT_TRUE(contains(out, withFree));
  const Lines log = lines_of("t.log");
  EXPECT_TRUE(contains(log, block));
  bool endText = false;
  for (const auto& l : log) endText = endText || l.find("OF INPUT CURVE FOR SIDE FRICTION") != std::string::npos;
  EXPECT_TRUE(endText);
}

}  // namespace
}  // namespace pilecap::testing

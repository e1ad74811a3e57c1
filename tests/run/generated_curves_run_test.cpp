// Generated load-settlement and torque-rotation curves through the engine: TABLE H and
// TABLE I of the echo, the plot file, the generated-curve file and the axial curve
// trace for the "rigid" pile (a rigid pile has a closed-form head curve, checked by
// hand against the layouts), user-curve blocks, and the failures that end the echo.
#include <algorithm>
#include <map>
#include <sstream>

#include "pile/curve_cache.h"
#include "run/run_dir.h"
#include "run/runmain.h"
#include "support/echo_excerpt.h"
#include "support/input_builder.h"

namespace pilecap::testing {
namespace {

// One vertical driven pile, 40 ft in 40 increments, D = 24 in, A = 36.9137 in2,
// E = GJ = 1e18, in one layer of criterion 12 (0-50 ft, 60 pcf, k 50 pci, side
// friction 288 psf, tip resistance 14,400 psf); forces in kips; generated curves.
RunInput rigid() {
  RunInput s = minimal_spatial();
  InputTables& in = s.in;
  in.Option[17] = 1;
  InputPile& p = in.piles.Pile[0];
  p.HeadToGround = 0.0;
  InputPropertySet& g = in.propertySets.Set[0];
  g.Increments = 40;
  g.Length = 40.0;
  g.PileType = 1;
  g.Section[0] = {0.0, 40.0, 1};
  InputCrossSection& x = in.sections.Section[0];
  x.TopConst.Area = 36.9137;
  x.TopConst.E = 1e18;
  x.TopConst.GJ = 1e18;
  x.BotConst = x.TopConst;
  InputSoilLayer& l = in.soilLayers.Layer[0];
  l.Criterion = 12;
  l.Top = 0.0;
  l.Bottom = 50.0;
  l.ValueCount = 9;
  for (SoilPointValues& v : l.Point) {
    v = SoilPointValues{};
    v.UnitWeight = 60.0;
    v.SubgradeModulus = 50.0;
    v.SideFriction = 288.0;
    v.TipResistance = 14400.0;
  }
  return s;
}

// From the line holding `from` to the end.
Lines from_line(const Lines& v, const std::string& from) {
  auto it = std::find_if(v.begin(), v.end(), [&](const std::string& l) { return l.find(from) != std::string::npos; });
  return Lines(it, v.end());
}

using GeneratedCurvesRun = RunDir;

TEST_F(GeneratedCurvesRun, RigidPileTablesAndFiles) {
  write_names();
  InputBuilder(rigid()).write("t.inp");
  ASSERT_EQ(run(), 0) << slurp("t.log");

  const Lines h = cut(lines_of("t.echo"), "* TABLE H *");
  ASSERT_EQ(h.size(), 9u + 19u);
  const Lines head = {"     * TABLE H *   AXIAL LOAD VS DISPLACEMENT ",
                      "",
                      "     AXIAL LOAD-DISPLACEMENT CURVES GENERATED INTERNALLY ",
                      "",
                      "       NUM OF CURVES  1",
                      "",
                      "        CURVE  1          NUM OF POINTS 19",
                      "",
                      "       DISPLACEMENT, IN       AXIAL LOAD,KIP"};
  EXPECT_EQ(Lines(h.begin(), h.begin() + 9), head);
  const struct {
    int point;
    const char* line;
  } points[] = {{1, "    -2.00000    -57.9060 "},  {5, "  -0.0500000    -26.3794 "}, {6, "  -0.0100000    -5.65488 "},
                {9, "-1.00000E-04  -0.0565489 "}, {10, "     0.00000     0.00000 "}, {11, " 1.00000E-04   0.0902462 "},
                {15, "   0.0500000     27.1329 "}, {19, "     2.00000     62.2117 "}};
  for (const auto& pt : points) EXPECT_EQ(h[static_cast<std::size_t>(8 + pt.point)], pt.line) << "point " << pt.point;

  const Lines i = cut(lines_of("t.echo"), "* TABLE I *");
  ASSERT_EQ(i.size(), 9u + 19u);
  EXPECT_EQ(i[2], "     TORQUE-ROTATION CURVES GENERATED INTERNALLY ");
  EXPECT_EQ(i[8], "         ROT. ANGLE,Rad.     TORS.MOMEN,KIP-IN");
  EXPECT_EQ(i[9 + 9], "     0.00000     0.00000 ");
  // Head rotation 2.0 / 12 with the torque of the fully mobilised side (477,615.78 lb in).
  EXPECT_EQ(i[9 + 18], "     0.16667     477.616 ");
  EXPECT_EQ(i[9], "    -0.16667    -477.616 ");

  const Lines plot = from_line(lines_of("t.plot"), "* AXIAL LOAD-DISPLACEMENT CURVES *");
  ASSERT_GE(plot.size(), 3u + 19u);
  EXPECT_EQ(plot[0], "     * AXIAL LOAD-DISPLACEMENT CURVES *");
  EXPECT_EQ(plot[1], "         1");
  EXPECT_EQ(plot[2], "         1    1   19");
  EXPECT_EQ(plot[3], "              1               -57905.9829             -2.00000000 ");
  EXPECT_EQ(plot[11], "              9               -56.5488913         -1.00000000E-04 ");
  EXPECT_EQ(plot[13], "             11                90.2462436          1.00000000E-04 ");
  EXPECT_EQ(plot[21], "             19                62211.6726              2.00000000 ");
  EXPECT_EQ(from_line(lines_of("t.plot"), "* TORQUE-ROTATION CURVES *").size(), 3u + 19u);

  // The generated-curve file: the five t-z curves (mode 1), the head tables of both
  // modes (mode 1 negated), the q-w curve (mode 2), then the T-q curves.
  const Lines g = lines_of("t.gcrv");
  const Lines gHead = {"",
                       "",
                       "     T-Z CURVES, PILE PROPERTY:  1",
                       "",
                       "          CURVE   N. POINTS     DEPTH           T Value         Z Value",
                       "                                ( IN)           ( PSI )          ( IN)",
                       "            1         10      0.0000E+00",
                       "                                               0.0000E+00      0.0000E+00",
                       "                                               0.3000E-06      0.3840E-01"};
  ASSERT_GE(g.size(), gHead.size());
  EXPECT_EQ(Lines(g.begin(), g.begin() + 9), gHead);
  EXPECT_EQ(g[6 + 11 * 3], "            4         10      0.3001E+03");
  EXPECT_EQ(g[6 + 11 * 4], "            5         10      0.5999E+03");
  EXPECT_EQ(g[6 + 11 * 4 + 7], "                                               0.1600E+01      0.4800E+00");
  const Lines mode1 = from_line(g, "TOP  LOAD");
  ASSERT_GE(mode1.size(), 11u);
  EXPECT_EQ(mode1[0], "        TOP  LOAD     TOP MOVEMENT     TIP MOVEMENT     TIP  LOAD");
  EXPECT_EQ(mode1[1], "           LBS              IN               IN            LBS");
  EXPECT_EQ(mode1[10], "      -0.5790598E+05 -0.2000000E+01 -0.2000000E+01 -0.1166424E-01");
  const Lines qw = from_line(g, "Q-W CURVE");
  ASSERT_GE(qw.size(), 15u);
  EXPECT_EQ(qw[0], "     Q-W CURVE, PILE PROPERTY:  1");
  EXPECT_EQ(qw[2], "         Q Value            W Value");
  EXPECT_EQ(qw[3], "          (LBS)              ( IN)");
  EXPECT_EQ(qw[5], "        0.3370E+02         0.1000E-03");  // 3691.37 x sqrt(0.0001 / 1.2)
  EXPECT_EQ(qw[13], "        0.7535E+04         0.5000E+01");
  const Lines mode2 = from_line(Lines(qw.begin() + 1, qw.end()), "TOP  LOAD");
  ASSERT_GE(mode2.size(), 11u);
  EXPECT_EQ(mode2[10], "       0.6221167E+05  0.2000000E+01  0.2000000E+01  0.4305701E+04");
  const Lines tq = from_line(g, "T-q CURVES");
  ASSERT_GE(tq.size(), 7u);
  EXPECT_EQ(tq[0], "     T-q CURVES, PILE PROPERTY:  1");
  EXPECT_EQ(tq[3], "                                ( IN)          (LBS/ IN)         (RAD)");
  EXPECT_EQ(tq[4], "            1         10      0.1000E+00");
  const Lines tqHead = from_line(tq, "TOP  MOM.");
  ASSERT_GE(tqHead.size(), 11u);
  EXPECT_EQ(tqHead[10], "      -0.4776E+06     -0.1667E+00     -0.1667E+00      0.0000E+00");  // mode 1

  // The walk on the axial curve trace: the free-format line, then per tip movement and
  // mode a blank line, two heading lines and 41 node lines.
  const Lines t = lines_of("t.tzt");
  ASSERT_GE(t.size(), 4u);
  EXPECT_EQ(t[1], "     T-Z CURVES, PILE PROPERTY:    1");
  EXPECT_EQ(t[3], "           9           1           9          40   12.000000000000000     ");
  EXPECT_EQ(t.size(), 4u + 18u * (3u + 41u));
  EXPECT_EQ(t[4 + 1], "       N    DEPTH      AXIAL LOAD           MOVEMENT");
  EXPECT_EQ(t[4 + 3], "       1   480.000   -0.9128709E-04      -0.1000000E-03");
}

// The same pile typed in SI (m, mm, kN, kPa): the generated curve is the US one in SI
// units. Every length the t-z shape and the tip curve use scales with the diameter or is
// a tip movement converted by 0.0254 exactly, so the compression loads of table 1 times
// 0.0044482216152605 kN/lb come back to the printed digits. In uplift the tip keeps an
// area of 0.0001 in the run's own units: 1 cm2 in SI against 0.0001 in2 in US, so its
// tip load is 689.4757 kPa x 1e-4 m2 = 0.06894757 kN (US 0.01 lb) times the same
// factor (w / 1.2 in)^0.5 (0.00912871 at 0.0001 in, 0.0912871 at 0.01 in, 1.166424 at
// 2.0 in, the last from the tip curve's own points).
TEST_F(GeneratedCurvesRun, RigidPileInSiUnits) {
  RunInput s = rigid();
  InputTables& in = s.in;
  const double ft = 0.3048, psf = 0.047880258980335843, lbf = 0.0044482216152605;
  in.Option[1] = 2;
  in.capInput.Length *= ft;
  in.capInput.Width *= ft;
  in.capInput.Thickness *= ft;
  for (ConcentratedLoad& q : in.loadCaseTables.Case[0].Loads) {
    q.Fx *= lbf;
    q.Fy *= lbf;
  }
  InputPropertySet& g = in.propertySets.Set[0];
  g.Length = 40.0 * ft;
  g.Section[0] = {0.0, 40.0 * ft, 1};
  InputCrossSection& x = in.sections.Section[0];
  x.TopDims.Diameter = 609.6;
  x.WallThickness = 12.7;
  x.TopConst.Area = 36.9137 * 645.16;
  x.TopConst.Iz = x.TopConst.Iy = 5000.0 * 416231.4256;
  x.BotDims = x.TopDims;
  x.BotConst = x.TopConst;
  InputSoilLayer& l = in.soilLayers.Layer[0];
  l.Bottom = 50.0 * ft;
  for (SoilPointValues& v : l.Point) {
    v.UnitWeight = 60.0 * 0.15708746;
    v.SubgradeModulus = 50.0 * 271.4471375;
    v.SideFriction = 288.0 * psf;
    v.TipResistance = 14400.0 * psf;
  }
  write_names();
  InputBuilder(s).write("t.inp");
  ASSERT_EQ(run(), 0) << slurp("t.log");

  const Lines h = cut(lines_of("t.echo"), "* TABLE H *");
  ASSERT_EQ(h.size(), 9u + 19u);
  EXPECT_EQ(h[8], "       DISPLACEMENT,  M       AXIAL LOAD, KN");
  // Table 1 in SI: tip movements x 0.0254 m, head loads x lbf kN.
  const struct {
    int point;
    const char* line;
  } points[] = {{1, "  -0.0508000    -257.659 "},   // 257.5785929 side + 0.0804215 tip
                {6, "-2.54000E-04    -25.1605 "},   // 25.1541594 + 0.0062940
                {9, "-2.54000E-06    -0.25217 "},   // 0.2515416 + 0.0006294
                {10, "     0.00000     0.00000 "},
                {11, " 2.54000E-06     0.40144 "},  // 90.2462436 lb
                {15, " 1.27000E-03     120.693 "},  // 27,132.8846 lb
                {19, "   0.0508000     276.731 "}};  // 62,211.6726 lb
  for (const auto& pt : points) EXPECT_EQ(h[static_cast<std::size_t>(8 + pt.point)], pt.line) << "point " << pt.point;
}

TEST_F(GeneratedCurvesRun, UserCurvesOnlyAndMixed) {
  RunInput user = rigid();
  user.in.Option[6] = 1;
  user.in.Option[7] = 1;
  user.in.piles.Pile[0].LsCurve = 1;
  user.in.piles.Pile[0].TrCurve = 1;
  user.in.userLs.Count = 1;
  user.in.userLs.Curve = {user_curve(1, {{-2.0e5, -2.0}, {0.0, 0.0}, {2.0e5, 2.0}})};
  user.in.userTr.Count = 1;
  user.in.userTr.Curve = {user_curve(1, {{-1.0e6, -0.1}, {0.0, 0.0}, {1.0e6, 0.1}})};
  write_names();
  InputBuilder(user).write("t.inp");
  ASSERT_EQ(run(), 0) << slurp("t.log");
  const Lines h = cut(lines_of("t.echo"), "* TABLE H *");
  ASSERT_EQ(h.size(), 12u);
  EXPECT_EQ(h[2], "     USER DEFINED AXIAL LOAD-DISPLACEMENT CURVES");
  EXPECT_EQ(h[9], "    -2.00000    -200.000 ");
  const Lines i = cut(lines_of("t.echo"), "* TABLE I *");
  ASSERT_EQ(i.size(), 12u);
  EXPECT_EQ(i[2], "     USER DEFINED TORQUE-ROTATION CURVE");
  EXPECT_EQ(slurp("t.gcrv"), "");
  EXPECT_EQ(slurp("t.tzt"), "");

  // A mix: user curves first, then the generated ones; a second pile on the generated
  // curves reads -1.
  RunInput mix = user;
  InputPile q = mix.in.piles.Pile[0];
  q.LsCurve = 0;
  q.TrCurve = 0;
  q.HeadY = 10.0;
  mix.in.piles.Pile.push_back(q);
  mix.in.piles.Count = 2;
  mix.in.LsList = {2};
  mix.in.TrList = {2};
  write_names();
  InputBuilder(mix).write("t.inp");
  ASSERT_EQ(run(), 0) << slurp("t.log");
  const Lines hm = cut(lines_of("t.echo"), "* TABLE H *");
  ASSERT_EQ(hm.size(), 12u + 8u + 19u);
  EXPECT_EQ(hm[2], "     USER DEFINED AXIAL LOAD-DISPLACEMENT CURVES");
  EXPECT_EQ(hm[13], "     AXIAL LOAD-DISPLACEMENT CURVES GENERATED INTERNALLY ");
  EXPECT_EQ(hm.back(), "     2.00000     62.2117 ");
}

TEST_F(GeneratedCurvesRun, FailuresEndTheEcho) {
  auto clay_tip = [](RunInput s, int unitSystem, int criterion, double strength, double strain) {
    s.in.Option[1] = unitSystem;
    s.in.Option[17] = 0;
    InputSoilLayer& l = s.in.soilLayers.Layer[0];
    l.Criterion = criterion;
    l.ValueCount = 9;
    for (SoilPointValues& v : l.Point) {
      v.UnitWeight = 110.0;
      v.Strength = strength;
      v.Strain = strain;
      v.SideFriction = 288.0;
      v.TipResistance = 0.0;
    }
    return s;
  };
  auto tr_only = [](RunInput s) {
    s.in.Option[6] = 1;
    s.in.piles.Pile[0].LsCurve = 1;
    s.in.userLs.Count = 1;
    s.in.userLs.Curve = {user_curve(1, {{-2.0e5, -2.0}, {0.0, 0.0}, {2.0e5, 2.0}})};
    s.in.LsList.clear();
    return s;
  };
  auto skipped = [](RunInput s) {
    s.in.loadCaseTables.Case[0].Skip = 1;
    return s;
  };
  RunInput gj0 = rigid();
  gj0.in.sections.Section[0].TopConst.GJ = 0.0;
  gj0.in.sections.Section[0].BotConst.GJ = 0.0;
  RunInput deep = rigid();
  deep.in.propertySets.Set[0].Length = 60.0;
  deep.in.propertySets.Set[0].Section[0] = {0.0, 60.0, 1};
  const struct {
    const char* name;
    RunInput setup;
    int status;
    const char* warning;  // second line of the warning block, when one is written
    const char* absent;   // the generated part of the table that stopped
  } rows[] = {
      {"stiff clay tip, e50 0 (OPEN)", clay_tip(rigid(), 3, 3, 1000.0, 0.0), 32,
       "     THE VALUE OF E50 AT TIP OF PILE IS EQUAL TO ZERO, LS CURVE", "AXIAL LOAD-DISPLACEMENT CURVES GENERATED"},
      {"soft clay tip, no strength", clay_tip(rigid(), 1, 1, 0.0, 0.01), 33,
       "     THE VALUE OF COHESION AT TIP OF PILE IS EQUAL TO ZERO, LS CURVE", "AXIAL LOAD-DISPLACEMENT CURVES GENERATED"},
      {"soft clay tip, no strength, skipped case", skipped(clay_tip(rigid(), 1, 1, 0.0, 0.01)), 33,
       "     THE VALUE OF COHESION AT TIP OF PILE IS EQUAL TO ZERO, LS CURVE", "AXIAL LOAD-DISPLACEMENT CURVES GENERATED"},
      {"T-R: stiff clay tip, e50 0", tr_only(clay_tip(rigid(), 3, 3, 1000.0, 0.0)), 34,
       "     THE VALUE OF E50 AT TIP OF PILE IS EQUAL TO ZERO, TR CURVE", "TORQUE-ROTATION CURVES GENERATED"},
      {"T-R: soft clay tip, no strength", tr_only(clay_tip(rigid(), 1, 1, 0.0, 0.01)), 35,
       "     THE VALUE OF COHESION AT TIP OF PILE IS EQUAL TO ZERO, TR CURVE", "TORQUE-ROTATION CURVES GENERATED"},
      {"GJ 0", gj0, 37, "       ERROR!!!     GJ(TORSIONAL RIGIDITY) IS ZERO", "TORQUE-ROTATION CURVES GENERATED"},
      {"tip below the deepest layer", deep, 23, nullptr, "AXIAL LOAD-DISPLACEMENT CURVES GENERATED"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    for (auto& e : fs::directory_iterator(".")) fs::remove_all(e.path());
    write_names();
    InputBuilder(r.setup).write("t.inp");
    ASSERT_EQ(run(), r.status) << slurp("t.log");
    const std::string echo = slurp("t.echo");
    EXPECT_EQ(echo.find("* TABLE J *"), std::string::npos);
    EXPECT_EQ(echo.find("* TABLE K *"), std::string::npos);
    EXPECT_EQ(echo.find(r.absent), std::string::npos);
    const Lines log = lines_of("t.log");
    if (r.warning != nullptr) {
      EXPECT_NE(std::find(log.begin(), log.end(), r.warning), log.end());
    }
    const Lines results = lines_of("t.out");
    if (r.warning != nullptr) {
      EXPECT_NE(std::find(results.begin(), results.end(), r.warning), results.end());
    }
  }
}

std::vector<std::string> tokens(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> t;
  for (std::string w; in >> w;) t.push_back(w);
  return t;
}

// The shipped example (2x2 group, generated curves; case 1 without and case 2 with the
// axial distribution) for 1 and 4 threads, with and without the per-pile curve memo:
// the same result, detail and summary bytes (date, time and thread lines aside); case 2
// alone carries the axial columns, and the head row's axial force is the pile-top table's.
TEST_F(GeneratedCurvesRun, GroupWithDistributionSameFilesForThreadsAndCurveMemo) {
  const std::string text = slurp(fs::path(PILECAP_SOURCE_DIR) / "examples/generated_curves/generated_curves.inp");
  const std::string caseRecord = "0 0 0 1 100 100 100";
  std::map<std::string, std::string> first;
  struct Variant {
    int threads;
    bool memo;
  };
  for (const Variant v : {Variant{1, true}, Variant{4, true}, Variant{1, false}, Variant{4, false}}) {
    const int threads = v.threads;
    SCOPED_TRACE(::testing::Message() << threads << " threads, memo " << v.memo);
    set_curve_cache(v.memo);
    std::string t = text;
    for (auto at = t.find(caseRecord); at != std::string::npos; at = t.find(caseRecord, at + 1))
      t[at + 4] = static_cast<char>('0' + threads);
    write_names();
    spit("t.inp", t);
    auto model = std::make_unique<Model>();
    model->runControl.ProcessorsForTest = 8;
    std::int32_t status = 0;
    RUNMAIN(*model, status);
    set_curve_cache(true);
    ASSERT_EQ(status, 0) << slurp("t.log");
    const PileCurveCache* memo = model->pileAnalysis.curveCache.cache.get();
    ASSERT_EQ(memo != nullptr, v.memo);
    if (memo != nullptr) {  // every pile's tables were served from the memo
      for (std::int32_t p = 1; p <= model->pileTables.PileCount; ++p) {
        EXPECT_EQ(memo->slots[pile_slot(p)].sides, PileCurveMemo::Kept) << "pile " << p;
      }
    }
    for (const char* f : {"t.out", "t.detl", "t.sum"}) {
      std::string kept;
      for (const std::string& l : lines_of(f))
        if (l.find("Time:") == std::string::npos && l.find("Path to file locations") == std::string::npos &&
            l.find("proc.") == std::string::npos && l.find("THREADS") == std::string::npos)
          kept += l + "\n";
      if (first.count(f) == 0)
        first[f] = kept;
      else
        EXPECT_TRUE(kept == first[f]) << f << " differs from 1 thread with the memo";
    }
  }

  const Lines out = lines_of("t.out");
  const auto case2 = std::find(out.begin(), out.end(), "     LOAD CASE :     2");
  ASSERT_NE(case2, out.end());
  auto has = [](auto from, auto to, const std::string& what) {
    return std::any_of(from, to, [&](const std::string& l) { return l.find(what) != std::string::npos; });
  };
  EXPECT_FALSE(has(out.begin(), case2, "AXIAL F."));
  ASSERT_TRUE(has(case2, out.end(), "AXIAL F."));
  // Pile 1 of case 2: the pile-top axial force and the node table.
  auto top = std::find_if(case2, out.end(), [](const std::string& l) { return l.find("AXIAL,LBS") != std::string::npos; });
  ASSERT_NE(top, out.end());
  const std::string headForce = tokens(top[1]).at(0);
  auto head = std::find_if(top, out.end(), [](const std::string& l) { return l.find("AXIAL F.") != std::string::npos; });
  ASSERT_GE(out.end() - head, 9);
  std::vector<double> axialDisp, axialForce;
  for (auto row = head + 4; row != out.end() && !row->empty(); ++row) {
    const auto t = tokens(*row);
    ASSERT_GE(t.size(), 19u) << *row;
    axialDisp.push_back(std::stod(t[1]));
    axialForce.push_back(std::stod(t[18]));
    if (axialDisp.size() == 1) {
      EXPECT_EQ(t[18], headForce);
    }
  }
  ASSERT_EQ(axialForce.size(), 5u);  // every 10th of 40 nodes
  for (std::size_t i = 1; i < axialForce.size(); ++i) {
    EXPECT_LT(axialForce[i], axialForce[i - 1]);  // side friction sheds the load with depth
    EXPECT_LT(axialDisp[i], axialDisp[i - 1]);    // the pile shortens
    EXPECT_GT(axialForce[i], 0.0);
  }

  // Section A of the detail file: the axial displacement and force are selected in case 2 only.
  const Lines detl = lines_of("t.detl");
  std::vector<std::string> flags;
  for (std::size_t i = 0; i + 1 < detl.size(); ++i)
    if (detl[i].find("* EFFECTS FOR LATERALLY LOADED PILE *") != std::string::npos) flags.push_back(detl[i + 1]);
  ASSERT_EQ(flags.size(), 8u);
  for (std::size_t i = 0; i < flags.size(); ++i) {
    const auto t = tokens(flags[i]);
    ASSERT_GE(t.size(), 19u);
    EXPECT_EQ(t[1], i < 4 ? "0" : "1") << flags[i];
    EXPECT_EQ(t[18], i < 4 ? "0" : "1") << flags[i];
  }
}

}  // namespace
}  // namespace pilecap::testing

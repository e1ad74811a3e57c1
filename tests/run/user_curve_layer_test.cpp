// A soil layer of criterion 5 takes its p-y curves from the user set that the pile
// names as -s. A pile with nodes in such a layer and no valid set would be analysed
// with no soil there; the run must end with 94 after the echo, naming the pile, its
// set value and the layer, before any case is analysed. Piles that do not reach the
// layer, or whose nodes the analysis does not assign to it, are not stopped.
#include <algorithm>

#include "run/run_dir.h"
#include "support/input_builder.h"

namespace pilecap::testing {
namespace {

InputSoilLayer soil(std::int32_t criterion, double top, double bottom) {
  InputSoilLayer l;
  l.Tag = 1;
  l.Criterion = criterion;
  l.Top = top;
  l.Bottom = bottom;
  l.PointCount = 2;
  l.ValueCount = 3;
  for (auto& p : l.Point) {
    p.UnitWeight = 120.0;
    p.FrictionAngle = 35.0;
  }
  return l;
}

InputPyCurve py_curve(double depthFt) {
  InputPyCurve c;
  c.Depth = depthFt;
  c.PointCount = 2;
  c.Point = {{0.0, 0.0}, {10000.0, 10.0}};
  return c;
}

// A run that analyses its case: piles of 30 ft (20 increments) on user L-S and T-R
// curves, sand from 0 to `userTop` ft, user curves inside a layer from there to 40 ft,
// option 5 on with one p-y set (curves at 0 and 50 ft). Piles get the set values given.
RunInput piles(std::vector<std::int32_t> pySets, double userTop = 10.0) {
  RunInput s = minimal_spatial();
  InputTables& in = s.in;
  in.Option[5] = in.Option[6] = in.Option[7] = 1;
  InputPile p = in.piles.Pile[0];
  p.LsCurve = p.TrCurve = 1;
  p.GenLsIndex = p.GenTrIndex = 0;
  in.piles.Pile.clear();
  for (std::size_t i = 0; i < pySets.size(); ++i) {
    p.PySet = pySets[i];
    p.HeadY = 6.0 * static_cast<double>(i);
    in.piles.Pile.push_back(p);
  }
  in.piles.Count = static_cast<std::int32_t>(pySets.size());
  in.LsList.clear();
  in.TrList.clear();
  in.soilLayers.Layer = {soil(4, 0.0, userTop), soil(5, userTop, 40.0)};
  in.soilLayers.Count = 2;
  InputPySet set;
  set.Tag = 1;
  set.Curve = {py_curve(0.0), py_curve(50.0)};
  set.CurveCount = 2;
  in.userPy.Set = {set};
  in.userPy.Count = 1;
  in.userLs.Curve = {linear_curve(1, 1e7, 10.0)};
  in.userLs.Count = 1;
  in.userTr.Curve = {linear_curve(1, 1e6, 1.0)};
  in.userTr.Count = 1;
  return s;
}

RunInput without_user_curves(RunInput s) {
  s.in.Option[5] = 0;
  s.in.userPy = {};
  return s;
}

RunInput soil_ends_at(RunInput s, double bottomFt) {
  s.in.soilLayers.Layer.back().Bottom = bottomFt;
  return s;
}

RunInput plane(RunInput s) {
  s.in.Option[2] = 2;
  for (InputPile& p : s.in.piles.Pile) {
    p.ConnY = 0;
    p.RowPileCount = 3;
    p.Spacing = 3.0;
    p.TrCurve = 0;
  }
  s.in.Option[7] = 0;
  s.in.userTr = {};
  return s;
}

using UserCurveLayerRun = RunDir;

TEST_F(UserCurveLayerRun, PileInUserLayerNeedsItsSet) {
  struct Row {
    const char* label;
    RunInput setup;
    int status;
    std::vector<std::string> detail;  // the log lines after the fixed lines of 94
  };
  const std::string f = "    FILE t.inp, SECTION 6, ";
  const std::string needs = " HOLDS NODES OF THE PILE: P-Y CURVE SET -N GIVES THEM THE USER CURVES OF SET N";
  const Row rows[] = {
      {"set 0", piles({0}), 94,
       {f + "PILE 1, ITEM 4: P-Y CURVE SET = 0", "    SOIL LAYER 2 (CRITERION 5)" + needs, "    ALLOWED: -1 TO -1"}},
      {"set beyond S", piles({-2}), 94,
       {f + "PILE 1, ITEM 4: P-Y CURVE SET = -2", "    SOIL LAYER 2 (CRITERION 5)" + needs, "    ALLOWED: -1 TO -1"}},
      {"second pile without a set", piles({-1, 0}), 94,
       {f + "PILE 2, ITEM 4: P-Y CURVE SET = 0", "    SOIL LAYER 2 (CRITERION 5)" + needs, "    ALLOWED: -1 TO -1"}},
      {"no user curves at all (option 5 off)", without_user_curves(piles({-1})), 94,
       {f + "PILE 1, ITEM 4: P-Y CURVE SET = -1", "    SOIL LAYER 2 (CRITERION 5)" + needs,
        "    ALLOWED: NONE DEFINED (USER P-Y CURVES NEED OPTION 5 = 1)"}},
      {"plane row set 0", plane(piles({0})), 94,
       {f + "PILE ROW 1, ITEM 4: P-Y CURVE SET = 0", "    SOIL LAYER 2 (CRITERION 5)" + needs,
        "    ALLOWED: -1 TO -1"}},
      {"valid set -1", piles({-1}), 0, {}},
      {"whole pile on its user curves (set 1)", piles({1}), 0, {}},
      {"layer below the tip", piles({0}, 35.0), 0, {}},
      // The tip node alone meets the layer top: the analysis gives that node no layer.
      {"layer starting at the tip", piles({0}, 30.0), 0, {}},
      {"plane row, valid set", plane(piles({-1})), 0, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.label);
    for (auto& e : fs::directory_iterator(".")) fs::remove_all(e.path());
    write_names();
    InputBuilder(r.setup).write("t.inp");
    const std::int32_t status = run();
    EXPECT_EQ(status, r.status) << slurp("t.log");
    if (status != r.status || r.status != 94) continue;
    const auto log = lines_of("t.log");
    const auto err = std::find(log.begin(), log.end(), "     * ERROR IN ANALYSIS *");
    ASSERT_GE(log.end() - err, 2 + static_cast<long>(r.detail.size()));
    EXPECT_EQ(err[1], "     A REFERENCE IN THE INPUT IS OUT OF RANGE");
    for (std::size_t i = 0; i < r.detail.size(); ++i) EXPECT_EQ(err[2 + static_cast<long>(i)], " " + r.detail[i]);
    // Refused after the echo and before the first case.
    EXPECT_NE(slurp("t.echo").find("* TABLE F *"), std::string::npos);
    EXPECT_EQ(slurp("t.log").find("LOAD CASE :"), std::string::npos);
  }
}

// A pile that reaches below the deepest layer is not refused here: the node set-up of
// the analysis ends the run with its own fatal error (3).
TEST_F(UserCurveLayerRun, PileBelowTheProfileKeepsItsOwnError) {
  write_names();
  InputBuilder(soil_ends_at(piles({0}), 20.0)).write("t.inp");
  ASSERT_EQ(run(), 3) << slurp("t.log");
  EXPECT_NE(slurp("t.log").find("BOTTOM OF THE DEEPEST LAYER."), std::string::npos);
}

// A valid set whose curves end above the pile's nodes in the layer warns that the curves
// do not reach, and the case is solved: the nodes below the deepest curve take it.
TEST_F(UserCurveLayerRun, ShortSetWarnsAndTheCaseIsSolved) {
  write_names();
  RunInput s = piles({-1});
  s.in.userPy.Set[0].Curve[1].Depth = 20.0;
  InputBuilder(s).write("t.inp");
  EXPECT_EQ(run(), 0) << slurp("t.log");
  EXPECT_NE(slurp("t.echo").find("     P-Y CURVES DO NOT EXTEND THE LENGTH OF THE PILE"), std::string::npos);
  const std::string stat = slurp("t.stat");
  EXPECT_NE(stat.find("    1 ANALYSIS COMPLETED"), std::string::npos) << stat;
  EXPECT_EQ(stat.find("NO CONVERGENCE"), std::string::npos) << stat;
  EXPECT_EQ(slurp("t.out").find("P-Y CURVES DO NOT EXTEND LENGTH OF PILE(S)"), std::string::npos);
}

}  // namespace
}  // namespace pilecap::testing

// A short, malformed, over-capacity or inconsistent input file ends the run with 92,
// 93 or 94 and an error record naming section, line and item; reading stops there.
#include <functional>

#include <gtest/gtest.h>

#include "support/input_builder.h"
#include "support/input_run.h"

namespace pilecap::testing {
namespace {

// A spatial run with every option on and at least one item behind every count.
RunInput full() {
  RunInput s = minimal_spatial();
  InputTables& in = s.in;
  auto& o = in.Option;
  o[3] = 2;
  o[4] = 1;
  o[5] = o[6] = o[7] = 1;
  o[8] = 3;
  o[9] = 1;
  o[11] = 1;
  o[18] = o[19] = o[20] = 1;
  in.embeddedCap = {1, 2, 8};
  LoadCase& c = in.loadCaseTables.Case[0];
  c.DistLoads.push_back({0, 1, 1, 1, 1, 1, 1.0, 1, 1.0});
  c.EstimationRows = {0.5};
  LoadComb k;
  k.BendingRF = 0.9;
  k.ShearRF = 0.75;
  k.FirstPairCount = 1;
  k.PairCase = {1};
  k.PairFactor = {1.0};
  in.loadCombTables.Comb.push_back(k);
  in.distLoadCurves.Set.push_back({2, {0.0, 10.0}, {1.0, 2.0}});
  InputPile& p = in.piles.Pile[0];
  p.PySet = 1;
  p.FactorSet = 1;
  in.pyOutputRequests.Request.push_back({1, 5.0, 1, {0.1}});
  InputPySet ps;
  ps.Curve.push_back({0.0, 1, {{1.0, 0.1}}});
  in.userPy.Set.push_back(ps);
  in.userLs.Curve.push_back({1, 2, {{10.0, 0.1}, {20.0, 0.2}}});
  in.userTr.Curve.push_back({1, 2, {{10.0, 0.1}, {20.0, 0.2}}});
  MomentCurvatureSet mc;
  MomentCurvatureCurve cv;
  cv.Point = {{1.0, 0.001}, {2.0, 0.002}};
  mc.Curve.push_back(cv);
  in.momentCurvature.Set.push_back(mc);
  InputCrossSection x;
  x.Kind = 1;
  x.SectionType = 2;
  x.TopDims.Diameter = 24.0;
  x.TopConst.Area = 452.0;
  x.TopConst.E = 3.6e6;
  x.Bars = {{1.0, 1.0}};
  x.Strands = {{1.0, 1.0}};
  in.sections.Section.push_back(x);
  in.sectionData.Entry.resize(2);
  in.sectionData.Entry[1].Axis[0].Curve.push_back(cv);
  in.sectionData.Entry[1].Axis[1].Curve.push_back(cv);
  in.propertySets.Set[0].Section.push_back({30.0, 40.0, 2});
  in.depthFactorSets.Set.push_back({1, 1, {0.0}, {1.0}, {1.0}});
  in.soilMovement.Depth = {0.0};
  in.soilMovement.MoveY = {0.1};
  in.soilMovement.MoveZ = {0.0};
  in.curveExport.Steps = 1;
  in.curveExport.DeflectionOption = 1;
  in.curveExport.SecondOption = 1;
  in.curveExport.Deflections = {0.1, 0.5, 1.0};
  in.curveExport.SecondValues = {0.2};
  return s;
}

struct Expect {
  int code;
  int section;
  std::string key;  // record whose item fails ("" : end of file)
  int item;
};

void expect_error(const InputBuilder& b, const Expect& e, const std::string& name) {
  SCOPED_TRACE(name);
  TempDir dir;
  const std::string path = dir.path("t.inp");
  const LineMap lm = b.write(path);
  const InputRun r = run_input(path);
  const RunError& err = r.model->error;
  ASSERT_EQ(r.status, e.code) << (err.detail.empty() ? "(no detail)" : err.detail[0]);
  EXPECT_EQ(err.code, e.code);
  EXPECT_EQ(err.section, e.section);
  EXPECT_EQ(err.file, path);
  EXPECT_FALSE(err.what.empty());
  ASSERT_FALSE(err.detail.empty());
  EXPECT_NE(err.detail[0].find("FILE " + path + ", LINE " + std::to_string(err.line)), std::string::npos) << err.detail[0];
  if (e.key.empty()) {
    EXPECT_EQ(err.line, lm.lines + 1);
  } else {
    ASSERT_TRUE(lm.itemLine.count(e.key)) << e.key;
    const auto& lines = lm.itemLine.at(e.key);
    ASSERT_GE(static_cast<int>(lines.size()), e.item);
    EXPECT_EQ(err.line, lines[static_cast<std::size_t>(e.item - 1)]);
    EXPECT_EQ(err.item, e.item);
  }
}

TEST(InputErrors, FullRunIsValid) {
  TempDir dir;
  InputBuilder b(full());
  const LineMap lm = b.write(dir.path("t.inp"));
  const InputRun r = run_input(dir.path("t.inp"));
  ASSERT_EQ(r.status, 0) << (r.model->error.detail.empty() ? "" : r.model->error.detail[0]);
  EXPECT_EQ(lm.titleLine.size(), 20u);
}

TEST(InputErrors, EndOfFileOneLineIntoEverySection) {
  InputBuilder probe(full());
  LineMap lm;
  probe.text(&lm);
  for (const auto& [section, title] : lm.titleLine) {
    InputBuilder b(full());
    b.variation().truncateAfter = title + 1;
    expect_error(b, {92, section, "", 0}, "section " + std::to_string(section));
  }
  // Inside the title lines.
  for (int keep : {0, 1}) {
    InputBuilder b(full());
    b.variation().truncateAfter = keep;
    expect_error(b, {92, 0, "", 0}, "title lines " + std::to_string(keep));
  }
}

TEST(InputErrors, MalformedValues) {
  struct Row {
    const char* name;
    std::function<void(InputBuilder&)> change;
    Expect e;
  };
  auto replace = [](std::string key, int index, std::string text) {
    return [=](InputBuilder& b) { b.variation().replace.push_back({key, index, text}); };
  };
  const Row rows[] = {
      {"real for integer", replace("3.head", 1, "1.0"), {92, 3, "3.head", 1}},
      {"real for integer in a pile record", replace("6.pile1.ints", 3, "1.0"), {92, 6, "6.pile1.ints", 3}},
      {"NaN", replace("3.case1.tol", 2, "NaN"), {92, 3, "3.case1.tol", 2}},
      {"Infinity", replace("9.layer1.top", 1, "Infinity"), {92, 9, "9.layer1.top", 1}},
      {"overflow to infinity", replace("19.pt1", 2, "1e400"), {92, 19, "19.pt1", 2}},
      {"integer beyond 32 bits", replace("7.set1.pile", 1, "99999999999"), {92, 7, "7.set1.pile", 1}},
      {"not a number", replace("5.set1.pt2", 1, "ten"), {92, 5, "5.set1.pt2", 1}},
      {"case type 2", [](InputBuilder& b) { b.input().in.loadCaseTables.Case[0].CaseType = 2; }, {92, 3, "3.case1.type", 8}},
      {"bending factor 0", [](InputBuilder& b) { b.input().in.loadCombTables.Comb[0].BendingRF = 0.0; },
       {92, 4, "4.comb1.rf", 1}},
      {"shear factor negative", [](InputBuilder& b) { b.input().in.loadCombTables.Comb[0].ShearRF = -1.0; },
       {92, 4, "4.comb1.rf", 2}},
      {"depth-factor y-multiplier 0", [](InputBuilder& b) { b.input().in.depthFactorSets.Set[0].YFactor[0] = 0.0; },
       {92, 18, "18.set1.pt1", 3}},
      {"given y-multiplier Y 0, mode 2",
       [](InputBuilder& b) {
         b.input().in.Option[8] = 2;
         b.input().in.piles.Pile[0].YFactorY = 0.0;
       },
       {92, 6, "6.pile1.factors", 4}},
      {"given y-multiplier Z negative, mode 4",
       [](InputBuilder& b) {
         b.input().in.Option[8] = 4;
         b.input().in.piles.Pile[0].YFactorZ = -1.0;
       },
       {92, 6, "6.pile1.factors", 6}},
      {"export steps 0", [](InputBuilder& b) { b.input().in.curveExport.Steps = 0; }, {92, 20, "20.options", 1}},
      {"export steps negative", [](InputBuilder& b) { b.input().in.curveExport.Steps = -3; },
       {92, 20, "20.options", 1}},
      {"export steps beyond their capacity",
       [](InputBuilder& b) { b.input().in.curveExport.Steps = 2147483647; }, {93, 20, "20.options", 1}},
      {"export steps one beyond their capacity", [](InputBuilder& b) { b.input().in.curveExport.Steps = 1001; },
       {93, 20, "20.options", 1}},
      {"depth-factor y-multiplier below its least",
       [](InputBuilder& b) { b.input().in.depthFactorSets.Set[0].YFactor[0] = 9.9e-7; }, {92, 18, "18.set1.pt1", 3}},
      {"given y-multiplier Y subnormal, mode 0",
       [](InputBuilder& b) {
         b.input().in.Option[8] = 0;
         b.input().in.piles.Pile[0].YFactorY = 1e-320;
       },
       {92, 6, "6.pile1.factors", 4}},
      {"pile type 3 with the export",
       [](InputBuilder& b) { b.input().in.propertySets.Set[0].PileType = 3; }, {92, 7, "7.set1.pile", 3}},
      {"pile type 0 with the export",
       [](InputBuilder& b) { b.input().in.propertySets.Set[0].PileType = 0; }, {92, 7, "7.set1.pile", 3}},
      {"export deflections repeat a value",
       [](InputBuilder& b) { b.input().in.curveExport.Deflections = {0.1, 0.1, 1.0}; }, {92, 20, "20.defl2", 1}},
      {"export deflections fall",
       [](InputBuilder& b) { b.input().in.curveExport.Deflections = {0.1, 0.5, 0.2}; }, {92, 20, "20.defl3", 1}},
      {"given y-multiplier Y negative, mode 0",
       [](InputBuilder& b) {
         b.input().in.Option[8] = 0;
         b.input().in.piles.Pile[0].YFactorY = -0.5;
       },
       {92, 6, "6.pile1.factors", 4}},
  };
  for (const auto& row : rows) {
    InputBuilder b(full());
    row.change(b);
    expect_error(b, row.e, row.name);
  }
}

TEST(InputErrors, YMultipliersTheRunDoesNotUseAreNotChecked) {
  struct Row {
    const char* name;
    std::function<void(RunInput&)> change;
  };
  const Row rows[] = {
      {"estimated from the movement (mode 3)", [](RunInput& s) { s.in.piles.Pile[0].YFactorY = 0.0; }},
      {"estimated from the load (mode 1)",
       [](RunInput& s) {
         s.in.Option[8] = 1;
         s.in.piles.Pile[0].YFactorY = -1.0;
         s.in.piles.Pile[0].YFactorZ = 0.0;
       }},
      {"Z factor in mode 0", [](RunInput& s) {
         s.in.Option[8] = 0;
         s.in.piles.Pile[0].YFactorZ = 0.0;
       }},
      {"depth factors not read (option 18 = 0)",
       [](RunInput& s) {
         s.in.Option[18] = 0;
         s.in.depthFactorSets.Set[0].YFactor[0] = 0.0;
       }},
  };
  for (const auto& row : rows) {
    RunInput s = full();
    row.change(s);
    TempDir dir;
    InputBuilder(s).write(dir.path("t.inp"));
    const InputRun r = run_input(dir.path("t.inp"));
    EXPECT_EQ(r.status, 0) << row.name << ": " << (r.model->error.detail.empty() ? "" : r.model->error.detail[0]);
  }
  // A plane row keeps its given Y factor in mode 2.
  RunInput s = minimal_plane();
  s.in.Option[8] = 2;
  s.in.piles.Pile[0].YFactorY = 0.0;
  expect_error(InputBuilder(s), {92, 6, "6.pile1.factors", 4}, "plane, mode 2");
}

TEST(InputErrors, CountsOutsideTheirCapacity) {
  struct Row {
    std::string count;  // builder count key
    std::string key;    // record holding it
    int item;
    long long lo, hi;
  };
  const Row rows[] = {
      {"2.increments", "2.embedded", 3, 1, 100},
      {"3.NC", "3.head", 1, 0, 100},
      {"3.case1.NL", "3.case1.NL", 1, 0, 100},
      {"3.case1.ND", "3.case1.ND", 1, 0, 100},
      {"3.case1.NE", "3.case1.NE", 1, 0, 25},
      {"4.NM", "4.head", 1, 0, 100},
      {"4.comb1.pairs", "4.comb1.pairs", 1, 0, 100},
      {"5.NS", "5.NS", 1, 0, 2500},
      {"5.set1.NP", "5.set1.NP", 1, 0, 100},
      {"6.N", "6.N", 1, 0, 2500},
      {"7.NG", "7.NG", 1, 0, 50},
      {"7.set1.NS", "7.set1.head", 2, 0, 20},
      {"8.NC", "8.NC", 1, 0, 100},
      {"8.x2.NB", "8.x2.bars", 5, 0, 100},
      {"8.x2.NT", "8.x2.strands", 5, 0, 100},
      {"9.n", "9.n", 1, 0, 20},
      {"9.layer1.m", "9.layer1.counts", 1, 0, 2},
      {"10.n", "10.n", 1, 0, 50},
      {"10.req1.m", "10.req1.m", 1, 0, 25},
      {"11.S", "11.S", 1, 0, 50},
      {"11.set1.C", "11.set1.head", 2, 0, 20},
      {"11.set1.curve1.m", "11.set1.curve1.m", 1, 0, 49},
      {"12.n", "12.n", 1, 0, 2501},
      {"13.n", "13.n", 1, 0, 2501},
      {"14.C", "14.C", 1, 0, 50},
      {"14.curve1.m", "14.curve1.head", 2, 0, 50},
      {"15.C", "15.C", 1, 0, 50},
      {"15.curve1.m", "15.curve1.head", 2, 0, 50},
      {"16.S", "16.S", 1, 0, 150},
      {"16.set1.C", "16.set1.head", 2, 0, 25},
      {"16.set1.curve1.m", "16.set1.curve1.m", 2, 0, 199},
      {"17.N", "17.N", 1, 0, 100},
      {"17.entry2.axis1.C", "17.entry2.axis1.head", 2, 0, 25},
      {"17.entry2.axis2.curve1.m", "17.entry2.axis2.curve1.m", 2, 0, 199},
      {"18.S", "18.S", 1, 0, 100},
      {"18.set1.m", "18.set1.head", 2, 0, 50},
      {"19.n", "19.n", 1, 0, 25},
      {"20.defl", "20.defl", 1, 0, 25},
      {"20.second", "20.second", 1, 0, 25},
  };
  for (const auto& row : rows) {
    const int section = std::stoi(row.count.substr(0, row.count.find('.')));
    for (long long v : {row.hi + 1, row.lo - 1}) {
      InputBuilder b(full());
      b.input().count[row.count] = v;
      expect_error(b, {93, section, row.key, row.item}, row.count + " = " + std::to_string(v));
    }
  }
  // Counts given as fields of the description.
  {
    InputBuilder b(full());
    b.input().in.propertySets.Set[0].Increments = 101;
    expect_error(b, {93, 7, "7.set1.pile", 1}, "increments 101");
    b.input().in.propertySets.Set[0].Increments = 0;
    expect_error(b, {93, 7, "7.set1.pile", 1}, "increments 0");
  }
  {
    InputBuilder b(full());
    b.input().count["9.layer1.k"] = 11;
    expect_error(b, {93, 9, "9.layer1.counts", 2}, "k = 11");
  }
}

TEST(InputErrors, CountsOfDroppedDataAndKBelowOneReadNothing) {
  RunInput s = full();
  s.count["9.layer1.k"] = -3;  // each of the two records still takes its line
  s.capFlag = 1;
  s.count["2.blocks"] = -2;
  s.in.sections.Section[1].ExtraCount = -4;
  TempDir dir;
  InputBuilder b(s);
  const LineMap lm = b.write(dir.path("t.inp"));
  const InputRun r = run_input(dir.path("t.inp"));
  ASSERT_EQ(r.status, 0) << (r.model->error.detail.empty() ? "" : r.model->error.detail[0]);
  EXPECT_EQ(r.model->input.LastLineRead, lm.last);
}

TEST(InputErrors, CountsOfWhatTheSetUpDerives) {
  {
    // 149 user sets and one nonlinear section (two sets in a spatial run): 151.
    RunInput s = full();
    s.in.momentCurvature.Set.resize(149);
    InputBuilder b(s);
    expect_error(b, {93, 17, "17.N", 1}, "moment-curvature sets");
  }
  {
    RunInput s = full();
    s.in.piles.Pile[0].TrCurve = 0;
    s.in.TrList.assign(51, 1);
    InputBuilder b(s);
    expect_error(b, {93, 13, "13.n", 1}, "generated torque curves");
  }
}

// Curves the analysis interpolates (load-settlement, torque-rotation, moment-curvature)
// need two points and a strictly increasing abscissa, the levels of a moment-curvature
// set strictly increasing axial loads; section 17 holds one entry per cross section.
TEST(InputErrors, CurvesTheAnalysisInterpolates) {
  struct Row {
    const char* name;
    std::function<void(RunInput&)> change;
    Expect e;  // code 0: accepted
  };
  auto ls = [](RunInput& s) -> InputCurve& { return s.in.userLs.Curve[0]; };
  auto tr = [](RunInput& s) -> InputCurve& { return s.in.userTr.Curve[0]; };
  auto mc16 = [](RunInput& s) -> MomentCurvatureSet& { return s.in.momentCurvature.Set[0]; };
  auto mc17 = [](RunInput& s, int axis) -> MomentCurvatureSet& { return s.in.sectionData.Entry[1].Axis[axis]; };
  auto level = [](double load, std::vector<CurvePoint> pts) {
    MomentCurvatureCurve c;
    c.AxialLoad = load;
    c.Point = std::move(pts);
    return c;
  };
  const Row rows[] = {
      {"L-S curve of one point", [&](RunInput& s) { ls(s).Point.resize(1); }, {92, 14, "14.curve1.head", 2}},
      {"L-S curve of no point", [&](RunInput& s) { ls(s).Point.clear(); }, {92, 14, "14.curve1.head", 2}},
      {"L-S displacement repeated", [&](RunInput& s) { ls(s).Point[1].Second = 0.1; }, {92, 14, "14.curve1.pt2", 2}},
      {"L-S displacement falling at point 3",
       [&](RunInput& s) { ls(s).Point.push_back({30.0, 0.15}); }, {92, 14, "14.curve1.pt3", 2}},
      {"second L-S curve checked too",
       [&](RunInput& s) { s.in.userLs.Curve.push_back({2, 2, {{1.0, 0.5}, {2.0, -0.5}}}); },
       {92, 14, "14.curve2.pt2", 2}},
      {"L-S curve through negative displacements, loads not monotonic",
       [&](RunInput& s) { ls(s).Point = {{-1e5, -0.5}, {0.0, 0.0}, {2e5, 0.2}, {1e5, 1.0}}; }, {0, 0, "", 0}},
      {"distributed-load depth falling",
       [&](RunInput& s) { s.in.distLoadCurves.Set[0] = {3, {0.0, 10.0, 9.5}, {1.0, 2.0, 3.0}}; },
       {92, 5, "5.set1.pt3", 1}},
      {"distributed-load depths equal (a step)",
       [&](RunInput& s) { s.in.distLoadCurves.Set[0] = {3, {0.0, 10.0, 10.0}, {1.0, 2.0, 3.0}}; }, {0, 0, "", 0}},
      {"T-R curve of one point", [&](RunInput& s) { tr(s).Point.resize(1); }, {92, 15, "15.curve1.head", 2}},
      {"T-R rotation falling", [&](RunInput& s) { tr(s).Point[1].Second = 0.05; }, {92, 15, "15.curve1.pt2", 2}},
      {"moment-curvature curve of one point", [&](RunInput& s) { mc16(s).Curve[0].Point.resize(1); },
       {92, 16, "16.set1.curve1.m", 2}},
      {"negative first curvature", [&](RunInput& s) { mc16(s).Curve[0].Point[0].Second = -1e-6; },
       {92, 16, "16.set1.curve1.pt1", 2}},
      {"curvature repeated", [&](RunInput& s) { mc16(s).Curve[0].Point[1].Second = 0.001; },
       {92, 16, "16.set1.curve1.pt2", 2}},
      {"curvature from 0 on",
       [&](RunInput& s) { mc16(s).Curve[0].Point = {{0.0, 0.0}, {1.0, 0.001}, {1.5, 0.004}}; }, {0, 0, "", 0}},
      {"axial loads repeated",
       [&](RunInput& s) { mc16(s).Curve.push_back(level(0.0, {{1.0, 0.001}, {2.0, 0.002}})); },
       {92, 16, "16.set1.curve2.axial", 1}},
      {"axial loads rising",
       [&](RunInput& s) {
         mc16(s).Curve.push_back(level(1e5, {{1.0, 0.001}, {2.0, 0.002}}));
         mc16(s).Curve.push_back(level(2e5, {{1.0, 0.001}, {2.0, 0.002}}));
       },
       {0, 0, "", 0}},
      {"axial loads falling at the third level",
       [&](RunInput& s) {
         mc16(s).Curve.push_back(level(1e5, {{1.0, 0.001}, {2.0, 0.002}}));
         mc16(s).Curve.push_back(level(5e4, {{1.0, 0.001}, {2.0, 0.002}}));
       },
       {92, 16, "16.set1.curve3.axial", 1}},
      {"section 17, axis 2: curvature falling",
       [&](RunInput& s) { mc17(s, 1).Curve[0].Point[1].Second = 0.0005; },
       {92, 17, "17.entry2.axis2.curve1.pt2", 2}},
      {"section 17, axis 1: axial loads falling",
       [&](RunInput& s) { mc17(s, 0).Curve.push_back(level(-1.0, {{1.0, 0.001}, {2.0, 0.002}})); },
       {92, 17, "17.entry2.axis1.curve2.axial", 1}},
      {"section 17, entry of an elastic section: one point",
       [&](RunInput& s) { s.in.sectionData.Entry[0].Axis[0].Curve.push_back(level(0.0, {{1.0, 0.001}})); },
       {92, 17, "17.entry1.axis1.curve1.m", 2}},
      {"export steps 0", [](RunInput& s) { s.in.curveExport.Steps = 0; }, {92, 20, "20.options", 1}},
      {"export steps negative", [](RunInput& s) { s.in.curveExport.Steps = -4; }, {92, 20, "20.options", 1}},
      {"export steps beyond their capacity", [](RunInput& s) { s.in.curveExport.Steps = 2147483647; },
       {93, 20, "20.options", 1}},
      {"export deflection repeated", [](RunInput& s) { s.in.curveExport.Deflections = {0.1, 0.1, 1.0}; },
       {92, 20, "20.defl2", 1}},
      {"export deflection falling at 3", [](RunInput& s) { s.in.curveExport.Deflections = {0.1, 0.5, 0.2}; },
       {92, 20, "20.defl3", 1}},
      {"second export list in any order", [](RunInput& s) { s.in.curveExport.SecondValues = {0.5, 0.2}; },
       {0, 0, "", 0}},
      {"section-17 entry missing", [](RunInput& s) { s.sectionDataEntries = 1; }, {92, 17, "17.N", 1}},
      {"section-17 entry too many", [](RunInput& s) { s.in.sectionData.Entry.resize(3); }, {92, 17, "17.N", 1}},
  };
  for (const auto& row : rows) {
    RunInput s = full();
    row.change(s);
    InputBuilder b(s);
    if (row.e.code == 0) {
      TempDir dir;
      b.write(dir.path("t.inp"));
      const auto r = run_input(dir.path("t.inp"));
      EXPECT_EQ(r.status, 0) << row.name << ": " << (r.model->error.detail.empty() ? "" : r.model->error.detail[0]);
    } else {
      expect_error(b, row.e, row.name);
    }
  }
}

TEST(InputErrors, ReferencesBetweenSections) {
  struct Row {
    const char* name;
    std::function<void(RunInput&)> change;
    Expect e;  // code 0: accepted
  };
  auto pile = [](RunInput& s) -> InputPile& { return s.in.piles.Pile[0]; };
  const Row rows[] = {
      {"property set", [&](RunInput& s) { pile(s).PileGroup = 2; }, {94, 6, "6.pile1.ints", 3}},
      {"property set 0", [&](RunInput& s) { pile(s).PileGroup = 0; }, {94, 6, "6.pile1.ints", 3}},
      {"cross section of a row", [](RunInput& s) { s.in.propertySets.Set[0].Section[1].CrossSection = 3; },
       {94, 7, "7.set1.row2", 3}},
      {"p-y set", [&](RunInput& s) { pile(s).PySet = 2; }, {94, 6, "6.pile1.ints", 4}},
      {"p-y set without option 5 is not checked",
       [&](RunInput& s) {
         s.in.Option[5] = 0;
         pile(s).PySet = 9;
       },
       {0, 0, "", 0}},
      {"depth-factor set", [&](RunInput& s) { pile(s).FactorSet = 2; }, {94, 6, "6.pile1.ints", 7}},
      {"user L-S curve", [&](RunInput& s) { pile(s).LsCurve = 2; }, {94, 6, "6.pile1.ints", 5}},
      {"user L-S curve without option 6",
       [&](RunInput& s) {
         s.in.Option[6] = 0;
         pile(s).LsCurve = 1;
       },
       {94, 6, "6.pile1.ints", 5}},
      {"negative L-S curve", [&](RunInput& s) { pile(s).LsCurve = -1; }, {94, 6, "6.pile1.ints", 5}},
      {"generated L-S index", [&](RunInput& s) { pile(s).GenLsIndex = 2; }, {94, 6, "6.pile1.ints", 9}},
      {"generated L-S curve without layers", [](RunInput& s) { s.in.soilLayers.Layer.clear(); },
       {94, 6, "6.pile1.ints", 5}},
      {"user T-R curve", [&](RunInput& s) { pile(s).TrCurve = 2; }, {94, 6, "6.pile1.ints", 6}},
      {"generated T-R index", [&](RunInput& s) { pile(s).GenTrIndex = 0; }, {94, 6, "6.pile1.ints", 10}},
      {"entry of 12", [](RunInput& s) { s.in.LsList = {2}; }, {94, 12, "12.entry1", 1}},
      {"entry of 12 not checked without generation",
       [&](RunInput& s) {
         pile(s).LsCurve = 1;
         s.in.LsList = {7};
       },
       {0, 0, "", 0}},
      {"entry of 13", [](RunInput& s) { s.in.TrList = {0}; }, {94, 13, "13.entry1", 1}},
      {"case of a pair", [](RunInput& s) { s.in.loadCombTables.Comb[0].PairCase[0] = 2; }, {94, 4, "4.comb1.pair1", 1}},
      {"set Y", [](RunInput& s) { s.in.loadCaseTables.Case[0].DistLoads[0].SetY = 2; }, {94, 3, "3.case1.dist1", 6}},
      {"set Z", [](RunInput& s) { s.in.loadCaseTables.Case[0].DistLoads[0].SetZ = 2; }, {94, 3, "3.case1.dist1", 8}},
      {"first pile", [](RunInput& s) { s.in.loadCaseTables.Case[0].DistLoads[0].FirstPile = 2; },
       {94, 3, "3.case1.dist1", 3}},
      {"last pile", [](RunInput& s) { s.in.loadCaseTables.Case[0].DistLoads[0].LastPile = 2; },
       {94, 3, "3.case1.dist1", 4}},
      {"range from 0 loads nothing",
       [](RunInput& s) {
         auto& d = s.in.loadCaseTables.Case[0].DistLoads[0];
         d.FirstPile = 0;
         d.LastPile = 9;
       },
       {0, 0, "", 0}},
      {"pile of a p-y request", [](RunInput& s) { s.in.pyOutputRequests.Request[0].Pile = 2; },
       {94, 10, "10.req1.pile", 1}},
      {"generated T-R curve without layers",
       [&](RunInput& s) {
         s.in.soilLayers.Layer.clear();
         pile(s).LsCurve = 1;
       },
       {94, 6, "6.pile1.ints", 6}},
      {"set number of a type-10 section",
       [](RunInput& s) {
         auto& x = s.in.sections.Section[1];
         x.SectionType = 10;
         x.FinalInts[2] = 2;  // one user set, none added
       },
       {94, 8, "8.x2.final", 3}},
      {"set number of a kind-2 section, axis 2",
       [](RunInput& s) {
         auto& x = s.in.sections.Section[1];
         x.Kind = 2;
         x.FinalInts[2] = 1;
         x.FinalInts[3] = -1;
       },
       {94, 8, "8.x2.final", 4}},
  };
  for (const auto& row : rows) {
    RunInput s = full();
    row.change(s);
    InputBuilder b(s);
    if (row.e.code == 0) {
      TempDir dir;
      b.write(dir.path("t.inp"));
      EXPECT_EQ(run_input(dir.path("t.inp")).status, 0) << row.name;
    } else {
      expect_error(b, row.e, row.name);
    }
  }
  // Set Z is not a reference in a plane run.
  RunInput s = full();
  s.in.Option[2] = 2;
  s.in.Option[7] = 0;
  s.in.TrList.clear();
  s.in.piles.Pile[0].RowPileCount = 1;
  s.in.loadCaseTables.Case[0].DistLoads[0].SetZ = 5;
  TempDir dir;
  InputBuilder(s).write(dir.path("t.inp"));
  const auto r = run_input(dir.path("t.inp"));
  EXPECT_EQ(r.status, 0) << (r.model->error.detail.empty() ? "" : r.model->error.detail[0]);
}

}  // namespace
}  // namespace pilecap::testing

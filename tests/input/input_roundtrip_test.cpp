// Builder -> file -> model: every record lands under its field, whatever the layout
// of the lines (split records, blank lines, separators, repeats, trailing text, CRLF).
#include <gtest/gtest.h>

#include "support/input_builder.h"
#include "support/input_run.h"

namespace pilecap::testing {
namespace {

RunInput rich(int analysisType) {
  RunInput s = analysisType == 3 ? minimal_spatial() : minimal_plane();
  InputTables& in = s.in;
  auto& o = in.Option;
  o[3] = 2;
  o[4] = 1;
  o[5] = o[6] = 1;
  o[7] = analysisType == 3 ? 1 : 0;
  o[8] = 4;
  o[9] = 2;
  o[10] = 1;
  o[11] = 1;
  o[12] = -77;
  o[13] = 1;
  o[14] = o[15] = o[16] = 1;
  o[18] = o[19] = o[20] = 1;
  o[21] = 0;
  in.groupReductionFactors.Movement1 = -0.25;
  in.groupReductionFactors.Movement2 = 0.75;
  in.capInput.EqDiameter = 2.5;
  in.embeddedCap = {1, 3, 12};
  in.capSoilModel = {500.0, 20.5, 0.5};
  in.capModel = {1, 1.5, -2.5, 4, 6, 3600000.0, 0.2, 0};
  in.envelopeControl = {1, 2, 3, 1, 1, 0, 0};
  for (int q = 0; q < 25; ++q) {
    in.caseListOptions.Cases[static_cast<std::size_t>(q)] = q % 2;
    in.caseListOptions.Combinations[static_cast<std::size_t>(q)] = (q + 1) % 3;
  }
  LoadCase c = in.loadCaseTables.Case[0];
  c.Name = "SECOND CASE, WITH A COMMA / AND A SLASH";
  c.Name.resize(80, ' ');
  c.CaseType = 1;
  c.LoadType = 3;
  c.EstimationKind = 11;
  c.EstimationTableOptions = {1, 2};
  c.GlobalAxialAtHead = 1;
  c.Unused1 = {5, 6};
  c.Unused4 = {7, 8};
  c.Unused6 = 9;
  c.Skip = 1;
  c.AbsTestSwitch = 1;
  c.AbsLimitTranslation = 0.001;
  c.AbsLimitRotation = 1e-4;
  c.RequestedThreads = 2;
  c.PrintFlags.fill(1);
  c.Loads = {{2, 5, 7, 11, 13, 17, 1, 2, 3}, {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9}};
  c.DistLoads = {{0, 1, 1, 0, 1, 1, 1.5, 1, -0.5}};
  c.EstimationRows.assign(14, 0.0);
  c.EstimationRows[0] = 0.5;
  c.EstimationRows[1] = 1.0;
  c.Dof.X = {1, 1, 2};
  c.Dof.Y = {0, 3, 4};
  c.Dof.RZ = {1, 5, 6};
  c.Dof.Z = {0, 7, 8};
  c.Dof.RY = {1, 9, 10};
  c.Dof.RX = {0, 11, 12};
  c.DefinitionPoint = {1.0, 2.0, 3.0};
  in.loadCaseTables.Case.push_back(c);
  LoadComb k;
  k.Name = "";
  k.Name.resize(80, ' ');
  k.BendingRF = 0.9;
  k.ShearRF = 0.75;
  k.FirstPairCount = 5;
  k.PairCase = {2, 1};
  k.PairFactor = {1.2, 1.6};
  k.PrintFlags.fill(2);
  k.Tolerance = 1e-4;
  k.MaxIterations = 50;
  in.loadCombTables.Comb.push_back(k);
  in.distLoadCurves.Set = {{3, {0.0, 5.0, 10.0}, {1.0, 2.0, 3.0}}, {0, {}, {}}};
  InputPile p2 = in.piles.Pile[0];
  p2.HeadY = 3.0;
  p2.HeadZ = analysisType == 3 ? -3.0 : 0.0;
  p2.LsCurve = 1;
  p2.PySet = 1;
  p2.FactorSet = 1;
  p2.AxialFactor = 0.5;
  in.piles.Pile.push_back(p2);
  InputCrossSection x;  // nonlinear
  x.Kind = 1;
  x.Unused = 4;
  x.Name = "O'NEIL SHAFT";
  x.Name.resize(80, ' ');
  x.AiscName = "HP 14X73";
  x.AiscName.resize(80, ' ');
  x.SectionType = 3;
  x.TopDims.Diameter = 36.0;
  x.TopConst = {0.0, 1017.9, 82448.0, 82448.0, 0.0, 1e9, 5e6, 2e5, 3600000.0, 0.0};
  x.ExtWidth = 1;
  x.CasingDiameter = 40;
  x.CasingThickness = 0.5;
  x.SteelThickness = 0.25;
  x.Fc = 4000;
  x.SteelKind = 1;
  x.Bars = {{10.0, 0.0}, {0.0, 10.0}};
  x.BarArea = 1.0;
  x.BarDiameter = 1.128;
  x.Strands = {{1.0, 2.0}, {3.0, 4.0}, {5.0, 6.0}};
  x.StrandValue1 = 0.153;
  x.AuxInts = {1, 2, 3, 4, 5, 6};
  x.AuxReals = {0.5, 0.6, 0.7, 0.8};
  x.ExtraCount = 1;
  x.FinalInts = {1, 2, 0, 0, 1, 0, 0, 0};
  x.FinalReals = {1.0, 2.0, 3.0};
  x.BotDims = x.TopDims;
  x.BotConst = x.TopConst;
  x.BarCount = 2;
  x.StrandCount = 3;
  in.sections.Section.push_back(x);
  InputCrossSection t = in.sections.Section[0];  // tapered elastic
  t.Tapered = 1;
  t.Shape = 1;
  t.BotDims.Diameter = 18.0;
  t.BotConst.Area = 60.0;
  t.BotConst.E = 29000000.0;
  t.AiscSubtype = 12;
  in.sections.Section.push_back(t);
  in.propertySets.Set[0].Section = {{0.0, 10.0, 1}, {10.0, 20.0, 2}, {20.0, 30.0, 3}};
  InputSoilLayer l2 = in.soilLayers.Layer[0];
  l2.Criterion = 6;
  l2.Top = 40.0;
  l2.Bottom = 60.0;
  l2.PointCount = 1;
  l2.ValueCount = 10;
  l2.Point[0] = {125.0, 1000.0, 0.0, 0.0, 5e5, 0.0005, 50.0, 200.0, 3000.0, 1.0};
  l2.Point[1] = {};
  in.soilLayers.Layer.push_back(l2);
  in.pyOutputRequests.Request = {{1, 5.0, 0, {}}, {2, 10.0, 2, {0.1, 0.2}}};
  InputPySet ps;
  ps.Tag = 4;
  ps.Curve = {{0.0, 2, {{0.0, 0.0}, {120.0, 0.5}}}, {20.0, 1, {{300.0, 1.0}}}};
  in.userPy.Set.push_back(ps);
  in.userLs.Curve.push_back({1, 2, {{100.0, 0.1}, {200.0, 0.3}}});
  if (analysisType == 3) in.userTr.Curve.push_back({2, 2, {{50.0, 0.01}, {80.0, 0.03}}});
  MomentCurvatureSet mc;
  mc.Tag = 3;
  MomentCurvatureCurve cv;
  cv.AxialLoad = 100.0;
  cv.Extra = 0.25;
  cv.Ignored = 9;
  cv.Point = {{0.0, 0.0}, {1e6, 1e-4}};
  MomentCurvatureCurve cv2 = cv;
  cv2.AxialLoad = 200.0;
  mc.Curve = {cv, cv2};
  in.momentCurvature.Set = {mc};
  in.sectionData.Entry.resize(3);
  in.sectionData.Entry[1].Axis[0] = mc;
  if (analysisType == 3) in.sectionData.Entry[1].Axis[1] = mc;
  in.depthFactorSets.Set = {{1, 3, {0.0, 5.0, 10.0}, {1.0, 0.9, 0.8}, {1.0, 1.0, 1.1}}};
  in.soilMovement.Depth = {0.0, 10.0};
  in.soilMovement.MoveY = {0.5, 0.0};
  in.soilMovement.MoveZ = {0.25, 0.0};
  in.curveExport.Steps = 12;
  in.curveExport.DeflectionOption = 1;
  in.curveExport.SecondOption = 1;
  in.curveExport.Deflections = {0.1, 0.2};
  in.curveExport.SecondValues = {5.0};
  return s;
}

// What the reader should make of the description: the counts, the option copies and
// the values it sets itself.
InputTables expected(const RunInput& s, int lastLine) {
  InputTables e = s.in;
  const auto& o = e.Option;
  e.capInput.EmbeddedCapOption = o[3];
  e.capModel.CapModelOption = o[4];
  e.capModel.CurrentCaseKind = 1;
  e.groupReductionFactors.ReductionMode = o[8];
  if (o[8] != 3 && o[8] != 4) e.groupReductionFactors.Movement1 = e.groupReductionFactors.Movement2 = 1.0;
  if (o[3] < 2) e.embeddedCap = {}, e.capSoilModel = {};
  for (auto& c : e.loadCaseTables.Case) {
    c.LoadCount = static_cast<int>(c.Loads.size());
    c.DistLoadCount = static_cast<int>(c.DistLoads.size());
    c.EstimationRowCount = static_cast<int>(c.EstimationRows.size());
  }
  for (auto& k : e.loadCombTables.Comb) k.PairCount = static_cast<int>(k.PairCase.size());
  e.distLoadCurves.SetCount = static_cast<int>(e.distLoadCurves.Set.size());
  for (auto& d : e.distLoadCurves.Set) d.PointCount = static_cast<int>(d.Depth.size());
  e.piles.Count = static_cast<int>(e.piles.Pile.size());
  e.propertySets.Count = static_cast<int>(e.propertySets.Set.size());
  for (auto& g : e.propertySets.Set) g.SectionCount = static_cast<int>(g.Section.size());
  e.sections.Count = static_cast<int>(e.sections.Section.size());
  for (auto& x : e.sections.Section) {
    x.BarCount = static_cast<int>(x.Bars.size());
    x.StrandCount = static_cast<int>(x.Strands.size());
    if (x.Kind != 0 || x.Tapered <= 0) {
      x.BotDims = x.TopDims;
      x.BotConst = x.TopConst;
    }
  }
  e.soilLayers.Count = static_cast<int>(e.soilLayers.Layer.size());
  e.pyOutputRequests.Count = static_cast<int>(e.pyOutputRequests.Request.size());
  for (auto& q : e.pyOutputRequests.Request) q.PointCount = static_cast<int>(q.Deflections.size());
  e.userPy.Count = static_cast<int>(e.userPy.Set.size());
  for (auto& set : e.userPy.Set) {
    set.CurveCount = static_cast<int>(set.Curve.size());
    for (auto& c : set.Curve) c.PointCount = static_cast<int>(c.Point.size());
  }
  for (auto* cs : {&e.userLs, &e.userTr}) {
    cs->Count = static_cast<int>(cs->Curve.size());
    for (auto& c : cs->Curve) c.PointCount = static_cast<int>(c.Point.size());
  }
  auto mc = [](MomentCurvatureSet& set) {
    set.CurveCount = static_cast<int>(set.Curve.size());
    for (auto& c : set.Curve) c.PointCount = static_cast<int>(c.Point.size());
  };
  e.momentCurvature.Count = static_cast<int>(e.momentCurvature.Set.size());
  for (auto& set : e.momentCurvature.Set) {
    mc(set);
    for (auto& c : set.Curve) c.Extra = 0.0;  // section 16 has no further real
  }
  e.sectionData.Count = static_cast<int>(e.sectionData.Entry.size());
  for (auto& en : e.sectionData.Entry) {
    if (o[2] != 3) en.Axis[1] = {};
    for (auto& a : en.Axis) mc(a);
  }
  e.depthFactorSets.SetCount = static_cast<int>(e.depthFactorSets.Set.size());
  for (auto& d : e.depthFactorSets.Set) d.PointCount = static_cast<int>(d.Depth.size());
  e.depthFactorSets.Option = o[13];
  e.depthFactorSets.UseFlag = o[18];
  e.soilMovement.PointCount = static_cast<int>(e.soilMovement.Depth.size());
  e.soilMovement.InputMoveY = e.soilMovement.MoveY;
  e.soilMovement.InputMoveZ = e.soilMovement.MoveZ;
  e.soilMovement.SectionSwitch = o[19];
  e.curveExport.Request = o[20];
  e.curveExport.Form = o[21];
  e.curveExport.PointCount = 19;
  e.curveExport.DeflectionCount = static_cast<int>(e.curveExport.Deflections.size());
  e.curveExport.SecondCount = static_cast<int>(e.curveExport.SecondValues.size());
  e.LastLineRead = lastLine;
  return e;
}

#define EXPECT_RECORD(field) EXPECT_TRUE(got.field == want.field) << #field
void expect_same(const InputTables& got, const InputTables& want) {
  EXPECT_RECORD(Option);
  EXPECT_RECORD(capInput);
  EXPECT_RECORD(embeddedCap);
  EXPECT_RECORD(capSoilModel);
  EXPECT_RECORD(capModel);
  EXPECT_RECORD(groupReductionFactors);
  EXPECT_RECORD(envelopeControl);
  EXPECT_RECORD(caseListOptions);
  EXPECT_RECORD(loadCaseTables);
  EXPECT_RECORD(loadCombTables);
  EXPECT_RECORD(distLoadCurves);
  EXPECT_RECORD(piles);
  EXPECT_RECORD(propertySets);
  EXPECT_RECORD(sections);
  EXPECT_RECORD(soilLayers);
  EXPECT_RECORD(pyOutputRequests);
  EXPECT_RECORD(userPy);
  EXPECT_RECORD(LsList);
  EXPECT_RECORD(TrList);
  EXPECT_RECORD(userLs);
  EXPECT_RECORD(userTr);
  EXPECT_RECORD(momentCurvature);
  EXPECT_RECORD(sectionData);
  EXPECT_RECORD(depthFactorSets);
  EXPECT_RECORD(soilMovement);
  EXPECT_RECORD(curveExport);
  EXPECT_RECORD(LastLineRead);
  EXPECT_TRUE(got == want);
}

TEST(InputRoundTrip, EveryRecordUnderItsField) {
  for (int type : {2, 3}) {
    SCOPED_TRACE(type);
    const RunInput s = rich(type);
    TempDir dir;
    const LineMap lm = InputBuilder(s).write(dir.path("t.inp"));
    const InputRun r = run_input(dir.path("t.inp"));
    ASSERT_EQ(r.status, 0) << (r.model->error.detail.empty() ? "" : r.model->error.detail[0]);
    expect_same(r.model->input, expected(s, lm.last));
    const Model& m = *r.model;
    EXPECT_EQ(m.UnitSystem, 1);
    EXPECT_EQ(m.runStatus.AnalysisType, type);
    EXPECT_EQ(m.runStatus.PySource, 1);
    EXPECT_EQ(m.runControl.AxialCurveInput, 1);
    EXPECT_EQ(m.generalOptions.MomentCurvatureOption, 2);
    EXPECT_EQ(m.generalOptions.AxialFactorOption, 1);
    EXPECT_EQ(m.runControl.PyContext, 1);
    EXPECT_EQ(m.runStatus.BatterDepthOption, 1);
    EXPECT_EQ(m.runStatus.CurveGenOption, 1);
    EXPECT_EQ(m.runStatus.CurveExtendOption, 1);
    EXPECT_EQ(m.inputTitle.Line[0].substr(0, 19), "PILECAP BUILDER RUN");
    EXPECT_EQ(m.runConstants.Pi, 3.1415901184082031);
    EXPECT_EQ(m.runMarker.EndText, "END ");
    // Names: quoted text keeps its quote; a case name is the whole line.
    EXPECT_EQ(m.input.sections.Section[1].Name.substr(0, 13), "O'NEIL SHAFT ");
    EXPECT_EQ(m.input.sections.Section[1].AiscName.substr(0, 9), "HP 14X73 ");
    EXPECT_EQ(m.input.loadCaseTables.Case[1].Name.substr(0, 40), "SECOND CASE, WITH A COMMA / AND A SLASH ");
    EXPECT_EQ(m.input.loadCombTables.Comb[0].Name, std::string(80, ' '));
    // Prescriptions by degree of freedom, whatever the file order.
    const DofPrescriptions& d = m.input.loadCaseTables.Case[1].Dof;
    EXPECT_EQ(d.X.LoadFlag, 1);
    EXPECT_EQ(d.Y.LoadFlag, 0);
    EXPECT_EQ(d.Z.Displacement, 7.0);
    EXPECT_EQ(d.Z.Load, 8.0);
    EXPECT_EQ(d.RY.Displacement, 9.0);
    EXPECT_EQ(d.RX.Load, 12.0);
    EXPECT_EQ(d.RZ.Displacement, 5.0);
    const ConcentratedLoad& q = m.input.loadCaseTables.Case[1].Loads[0];
    EXPECT_EQ(q.Mz, 7.0);
    EXPECT_EQ(q.Fz, 11.0);
    EXPECT_EQ(q.Mx, 17.0);
  }
}

TEST(InputRoundTrip, LineLayoutsParseToTheSameModel) {
  struct Row {
    const char* name;
    RecordVariation v;
    bool crlf;
  };
  RecordVariation split, blank, commas, tabs, repeats, trailing, all;
  split.split = true;
  blank.blankBefore = true;
  commas.separator = ",";
  tabs.separator = "\t";
  repeats.repeats = true;
  trailing.trailing = "AND SOME TEXT 1 2 3";
  all = split;
  all.blankBefore = true;
  all.separator = " ,\t";
  all.repeats = true;
  all.trailing = "trailing";
  const Row rows[] = {{"plain", {}, false}, {"split", split, false},     {"blank lines", blank, false},
                      {"commas", commas, false}, {"tabs", tabs, false},  {"repeats", repeats, false},
                      {"trailing text", trailing, false}, {"CRLF", {}, true}, {"all at once", all, true}};
  for (int type : {2, 3}) {
    const RunInput s = rich(type);
    for (const auto& row : rows) {
      SCOPED_TRACE(std::string(row.name) + (type == 2 ? " plane" : " spatial"));
      InputBuilder b(s);
      b.variation().perRecord["*"] = row.v;
      b.variation().crlf = row.crlf;
      b.variation().junkAfterEnd = {"JUNK"};
      TempDir dir;
      const LineMap lm = b.write(dir.path("t.inp"));
      const InputRun r = run_input(dir.path("t.inp"));
      ASSERT_EQ(r.status, 0) << (r.model->error.detail.empty() ? "" : r.model->error.detail[0]);
      expect_same(r.model->input, expected(s, lm.last));
      EXPECT_EQ(r.model->inputTitle.Line[1].substr(0, 35), "WRITTEN BY THE TEST FIXTURE BUILDER");
    }
  }
}

TEST(InputRoundTrip, OneValueRecordsTakeALineEach) {
  // "1 2 3" on the line of entry 1 of section 12 is entry 1 alone.
  RunInput s = minimal_plane();
  s.in.LsList = {1, 1};
  InputBuilder b(s);
  b.variation().perRecord["12.entry1"].trailing = "2 3";
  TempDir dir;
  b.write(dir.path("t.inp"));
  const InputRun r = run_input(dir.path("t.inp"));
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.model->input.LsList, (std::vector<std::int32_t>{1, 1}));
}

TEST(InputRoundTrip, NullsAndSlashLeaveTheCurrentValue) {
  // Option 8 = 3 with "4.0 /": the second movement keeps its default of 1.0.
  RunInput s = minimal_plane();
  s.in.Option[8] = 3;
  s.in.groupReductionFactors.Movement1 = 4.0;
  InputBuilder b(s);
  b.variation().replace.push_back({"1.movements", 2, "/"});
  TempDir dir;
  b.write(dir.path("t.inp"));
  const InputRun r = run_input(dir.path("t.inp"));
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.model->input.groupReductionFactors.Movement1, 4.0);
  EXPECT_EQ(r.model->input.groupReductionFactors.Movement2, 1.0);
}

}  // namespace
}  // namespace pilecap::testing

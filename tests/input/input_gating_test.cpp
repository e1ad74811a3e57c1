// Which sections and records a file holds follows from its options and counts. Each
// row changes the minimal plane run and checks that the whole file is read, section
// titles in order and on the builder's lines, up to the builder's last line, with
// junk after it left alone.
#include <functional>

#include <gtest/gtest.h>

#include "support/input_builder.h"
#include "support/input_run.h"

namespace pilecap::testing {
namespace {

struct Row {
  const char* name;
  std::function<void(RunInput&)> change;
  std::vector<int> sections;
};

MomentCurvatureSet mc_set(int curves, int points) {
  MomentCurvatureSet s;
  s.Tag = 7;
  s.CurveCount = curves;
  for (int c = 0; c < curves; ++c) {
    MomentCurvatureCurve k;
    k.AxialLoad = 100.0 * (c + 1);
    k.Extra = 0.5;
    k.PointCount = points;
    for (int j = 0; j < points; ++j) k.Point.push_back({1000.0 * j, 0.001 * j});
    s.Curve.push_back(k);
  }
  return s;
}

InputCrossSection nonlinear(int nb, int nt, int nx) {
  InputCrossSection x;
  x.Kind = 1;
  x.Name = "CONCRETE";
  x.SectionType = 2;
  x.TopDims.Diameter = 36.0;
  x.TopConst.Area = 1000.0;
  x.TopConst.E = 4e6;
  x.BarCount = nb;
  for (int j = 0; j < nb; ++j) x.Bars.push_back({1.0 * j, -1.0 * j});
  x.StrandCount = nt;
  for (int j = 0; j < nt; ++j) x.Strands.push_back({2.0 * j, 3.0});
  x.ExtraCount = nx;
  return x;
}

RunInput everything() {
  RunInput s = minimal_spatial();
  InputTables& in = s.in;
  auto& o = in.Option;
  o[3] = 2;
  o[4] = 1;
  o[5] = 1;
  o[6] = 1;
  o[7] = 1;
  o[8] = 3;
  o[9] = 1;
  o[11] = 1;
  o[14] = o[15] = o[16] = 1;
  o[18] = o[19] = o[20] = 1;
  in.groupReductionFactors.Movement1 = -0.5;
  in.groupReductionFactors.Movement2 = 0.25;
  in.embeddedCap = {1, 2, 8};
  in.capSoilModel = {500.0, 20.0, 0.5};
  in.capModel.PositionY = 1.5;
  in.capModel.DivisionsY = 4;
  in.capModel.DivisionsZ = 5;
  in.capModel.Modulus = 3e6;
  in.capModel.Poisson = 0.2;
  in.pyOutputRequests.Request.push_back({1, 5.0, 2, {0.1, 0.2}});
  InputPySet ps;
  ps.Tag = 1;
  ps.Curve.push_back({0.0, 2, {{0.0, 0.0}, {100.0, 0.5}}});
  in.userPy.Set.push_back(ps);
  in.userLs.Curve.push_back({1, 2, {{0.0, 0.0}, {1000.0, 0.1}}});
  in.userTr.Curve.push_back({1, 2, {{0.0, 0.0}, {50.0, 0.01}}});
  in.momentCurvature.Set.push_back(mc_set(1, 3));
  in.depthFactorSets.Set.push_back({1, 2, {0.0, 10.0}, {1.0, 0.8}, {1.0, 1.0}});
  in.soilMovement.Depth = {0.0, 10.0};
  in.soilMovement.MoveY = {0.1, 0.0};
  in.soilMovement.MoveZ = {0.0, 0.0};
  in.curveExport.Steps = 10;
  in.curveExport.DeflectionOption = 1;
  in.curveExport.SecondOption = 1;
  in.curveExport.Deflections = {0.1, 0.5};
  in.curveExport.SecondValues = {1.0};
  return s;
}

std::vector<std::string> reading_titles(const std::vector<std::string>& log) {
  std::vector<std::string> out;
  for (const auto& l : log)
    if (l.rfind("     READING ", 0) == 0 && l != "     READING * TITLE AND VERSION") out.push_back(l);
  return out;
}

void expect_reads_whole_file(const RunInput& setup, const std::vector<int>& sections, const std::string& name) {
  SCOPED_TRACE(name);
  TempDir dir;
  InputBuilder b(setup);
  b.variation().junkAfterEnd = {"THIS LINE IS NOT PART OF THE INPUT", "1.0 x y"};
  const std::string path = dir.path("t.inp");
  const LineMap lm = b.write(path);
  const InputRun r = run_input(path);
  ASSERT_EQ(r.status, 0) << (r.model->error.detail.empty() ? "" : r.model->error.detail[0]);
  std::vector<int> present;
  std::vector<std::string> expected;
  for (const auto& [sec, line] : lm.titleLine) {
    present.push_back(sec);
    std::string t = lm.titleText.at(sec);
    t.resize(80, ' ');
    expected.push_back("     READING " + t);
  }
  EXPECT_EQ(present, sections);
  EXPECT_EQ(reading_titles(r.log), expected);
  for (const auto& l : reading_titles(r.log)) EXPECT_EQ(l.size(), 93u);
  EXPECT_EQ(r.model->input.LastLineRead, lm.last);
}

TEST(InputGating, SectionsFollowOptionsAndCounts) {
  const std::vector<int> base{1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 17};
  std::vector<Row> rows{
      {"base", [](RunInput&) {}, base},
      {"spatial", [](RunInput& s) { s = minimal_spatial(); }, {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 17}},
      {"other type",
       [](RunInput& s) {
         s.in.Option[2] = 1;
         s.in.piles.Pile.clear();
       },
       base},
      {"no sections",
       [](RunInput& s) {
         s.in.sections.Section.clear();
         s.in.propertySets.Set[0].Section.clear();
       },
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 12}},
      {"movements 3", [](RunInput& s) { s.in.Option[8] = 3; }, base},
      {"movements 4", [](RunInput& s) { s.in.Option[8] = 4; }, base},
      {"movements 2", [](RunInput& s) { s.in.Option[8] = 2; }, base},
      {"cap block",
       [](RunInput& s) {
         s.capFlag = 1;
         s.droppedCapBlock = {{5.0}, {1.0, 2.0}};
       },
       base},
      {"embedded 1", [](RunInput& s) { s.in.Option[3] = 1; }, base},
      {"embedded 2",
       [](RunInput& s) {
         s.in.Option[3] = 2;
         s.in.embeddedCap = {1, 2, 8};
       },
       base},
      {"embedded 3", [](RunInput& s) { s.in.Option[3] = 3; }, base},
      {"cap model", [](RunInput& s) { s.in.Option[4] = 1; }, base},
      {"envelopes",
       [](RunInput& s) {
         s.in.envelopeControl.CaseEnvelopes = 1;
         s.in.envelopeControl.CombEnvelopes = 1;
         s.in.caseListOptions.Cases.fill(1);
         s.in.caseListOptions.Combinations.fill(1);
       },
       base},
      {"DOF case",
       [](RunInput& s) {
         s.in.loadCaseTables.Case[0].CaseType = 1;
         s.in.loadCaseTables.Case[0].Dof.X.LoadFlag = 1;
       },
       base},
      {"pairs",
       [](RunInput& s) {
         LoadComb k;
         k.BendingRF = 0.9;
         k.ShearRF = 0.75;
         k.FirstPairCount = 3;
         k.PairCase = {1, 1};
         k.PairFactor = {1.2, 1.6};
         k.PairCount = 2;
         s.in.loadCombTables.Comb.push_back(k);
       },
       base},
      {"tapered",
       [](RunInput& s) {
         auto& x = s.in.sections.Section[0];
         x.Tapered = 1;
         x.BotDims.Diameter = 18.0;
       },
       base},
      {"nonlinear",
       [](RunInput& s) { s.in.sections.Section[0] = nonlinear(2, 3, 1); },
       base},
      {"soil no values",
       [](RunInput& s) {
         s.in.soilLayers.Layer[0].ValueCount = 0;
         s.noValueLines = {"", "SOME TEXT THAT IS NOT READ"};
       },
       base},
      {"p-y print",
       [](RunInput& s) {
         s.in.Option[11] = 1;
         s.in.pyOutputRequests.Request = {{1, 5.0, 0, {}}, {1, 10.0, 3, {0.1, 0.2, 0.3}}};
       },
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 17}},
      {"user p-y",
       [](RunInput& s) {
         s.in.Option[5] = 1;
         s.in.Option[11] = 1;
       },
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 17}},
      {"user curves",
       [](RunInput& s) {
         s.in.Option[6] = 1;
         s.in.Option[7] = 1;
         s.in.userLs.Curve.push_back({1, 2, {{0.0, 0.0}, {10.0, 0.1}}});
       },
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 14, 15, 17}},
      {"moment-curvature 1", [](RunInput& s) { s.in.Option[9] = 1; }, {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 16, 17}},
      {"moment-curvature 2",
       [](RunInput& s) {
         s.in.Option[9] = 2;
         s.in.momentCurvature.Set.push_back(mc_set(2, 2));
       },
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 16, 17}},
      {"moment-curvature 0", [](RunInput& s) { s.in.Option[9] = 0; }, base},
      {"depth, movement",
       [](RunInput& s) {
         s.in.Option[18] = 1;
         s.in.Option[19] = 1;
       },
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 17, 18, 19}},
      {"export (1,0)",
       [](RunInput& s) {
         s.in.Option[20] = 1;
         s.in.curveExport.Steps = 2;
         s.in.curveExport.DeflectionOption = 1;
         s.in.curveExport.Deflections = {0.1};
       },
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 17, 20}},
      {"export (0,1)",
       [](RunInput& s) {
         s.in.Option[20] = 1;
         s.in.curveExport.Steps = 2;
         s.in.curveExport.SecondOption = 1;
         s.in.curveExport.SecondValues = {0.1, 0.2};
       },
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 17, 20}},
      {"export (1,1)",
       [](RunInput& s) {
         s.in.Option[20] = 1;
         s.in.curveExport.Steps = 2;
         s.in.curveExport.DeflectionOption = 1;
         s.in.curveExport.SecondOption = 1;
         s.in.curveExport.Deflections = {0.1};
         s.in.curveExport.SecondValues = {0.1, 0.2};
       },
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 17, 20}},
      {"everything", [](RunInput& s) { s = everything(); },
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
  };
  for (const auto& row : rows) {
    RunInput s = minimal_plane();
    row.change(s);
    expect_reads_whole_file(s, row.sections, row.name);
  }
}

}  // namespace
}  // namespace pilecap::testing

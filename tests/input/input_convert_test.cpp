// Conversion to internal units, checked against values computed independently (one
// operation at a time, as printed digits depend on it), and the cap set-up.
#include <gtest/gtest.h>

#include "support/input_builder.h"
#include "support/input_run.h"

namespace pilecap::testing {
namespace {

InputRun convert(const RunInput& s, Stages upto = Stages::Convert) {
  TempDir dir;
  InputBuilder(s).write(dir.path("t.inp"));
  InputRun r = run_input(dir.path("t.inp"), upto);
  EXPECT_EQ(r.status, 0) << (r.model->error.detail.empty() ? "" : r.model->error.detail[0]);
  return r;
}

RunInput with_soil_and_load(int unitSystem, int type, int kip = 0) {
  RunInput s = type == 3 ? minimal_spatial() : minimal_plane();
  s.in.Option[1] = unitSystem;
  s.in.Option[17] = kip;
  auto& l = s.in.soilLayers.Layer[0];
  l.Top = 0.1;
  l.Bottom = 10.0;
  l.ValueCount = 10;
  l.Point[0] = {120.0, 1000.0, 30.0, 90.0, 0.0, 0.0, 0.0, 1000.0, 1000.0, 0.0};
  l.Point[1] = {62.4, 1000.0, 30.0, 90.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  InputSoilLayer rock = l;
  rock.Criterion = 6;
  rock.Top = 3.5;
  s.in.soilLayers.Layer.push_back(rock);
  auto& c = s.in.loadCaseTables.Case[0];
  c.Loads[0] = {2, 5, 7, 11, 13, 17, 1, 2, 3};
  c.CaseType = 1;
  c.DefinitionPoint = {1.0, 2.0, 3.0};
  auto& x = s.in.sections.Section[0];
  x.TopDims.Diameter = 600.0;
  x.TopConst.Area = 250000.0;
  x.TopConst.Iz = 1e12;
  x.TopConst.Iy = 1e12;
  x.WallThickness = 12.7;
  return s;
}

TEST(InputConvert, UsCustomaryAndGenericConvertFeet) {
  for (int us : {1, 3}) {
    for (int kip : {0, 1}) {
      SCOPED_TRACE(std::to_string(us) + " kip " + std::to_string(kip));
      const InputRun r = convert(with_soil_and_load(us, 3, kip));
      const InputTables& in = r.model->input;
      const auto& l = in.soilLayers.Layer[0];
      EXPECT_EQ(l.Top, 1.2000000000000002);
      EXPECT_EQ(l.Bottom, 120.0);
      EXPECT_EQ(l.Point[0].UnitWeight, 0.069444444444444448);
      EXPECT_EQ(l.Point[1].UnitWeight, 0.036111111111111115);
      EXPECT_EQ(l.Point[0].Strength, 6.9444444444444438);
      EXPECT_EQ(l.Point[0].SideFriction, 6.9444444444444438);
      EXPECT_EQ(l.Point[0].TipResistance, 6.9444444444444438);
      EXPECT_EQ(l.Point[0].FrictionAngle, 30.0);
      EXPECT_EQ(l.Point[0].SubgradeModulus, 90.0);
      EXPECT_EQ(in.soilLayers.Layer[1].Point[0].Strength, 1000.0);  // criterion 6 keeps its strength
      EXPECT_EQ(in.soilLayers.Layer[1].Top, 42.0);
      // Forces are never converted; points of application and of definition are.
      const ConcentratedLoad& q = in.loadCaseTables.Case[0].Loads[0];
      EXPECT_EQ(q.Fx, 2.0);
      EXPECT_EQ(q.Fy, 5.0);
      EXPECT_EQ(q.Mz, 7.0);
      EXPECT_EQ(q.Fz, 11.0);
      EXPECT_EQ(q.My, 13.0);
      EXPECT_EQ(q.Mx, 17.0);
      EXPECT_EQ(q.X, 12.0);
      EXPECT_EQ(q.Y, 24.0);
      EXPECT_EQ(q.Z, 36.0);
      EXPECT_EQ(in.loadCaseTables.Case[0].DefinitionPoint.Z, 36.0);
      // Section data stay as read outside SI.
      EXPECT_EQ(in.sections.Section[0].TopDims.Diameter, 600.0);
      EXPECT_EQ(in.sections.Section[0].WallThickness, 12.7);
      EXPECT_EQ(in.propertySets.Set[0].Length, 360.0);
      EXPECT_EQ(in.PileCount, 1);
    }
  }
}

TEST(InputConvert, PlaneRunLeavesZAlone) {
  const InputRun r = convert(with_soil_and_load(1, 2));
  const auto& c = r.model->input.loadCaseTables.Case[0];
  EXPECT_EQ(c.Loads[0].Y, 24.0);
  EXPECT_EQ(c.Loads[0].Z, 3.0);
  EXPECT_EQ(c.DefinitionPoint.Z, 3.0);
  EXPECT_EQ(r.model->input.piles.Pile[0].Spacing, 36.0);
}

TEST(InputConvert, SiConvertsSectionDataOnly) {
  for (int type : {2, 3}) {
    SCOPED_TRACE(type);
    RunInput s = with_soil_and_load(2, type);
    auto& nl = s.in.sections.Section.emplace_back();
    nl.Kind = 1;
    nl.SectionType = 1;
    nl.TopDims.Diameter = 900.0;
    nl.ExtWidth = 800.0;
    nl.BarArea = 500.0;
    nl.StrandValue1 = 100.0;
    nl.StrandValue2 = 12.5;
    nl.Bars = {{300.0, -300.0}};
    s.in.sectionData.Entry.resize(2);
    const InputRun r = convert(s);
    const InputTables& in = r.model->input;
    const auto& x = in.sections.Section[0];
    EXPECT_EQ(x.TopDims.Diameter, 0.6);
    EXPECT_EQ(x.BotDims.Diameter, 0.6);
    EXPECT_EQ(x.TopConst.Area, 0.25);
    EXPECT_EQ(x.TopConst.Iz, 1.0);
    EXPECT_EQ(x.TopConst.Iy, type == 2 ? 1e12 : 1.0);
    EXPECT_EQ(x.WallThickness, 0.0127);  // a dimension like the others
    EXPECT_EQ(x.TopConst.E, 29000000.0);
    const auto& n = in.sections.Section[1];
    EXPECT_EQ(n.BotDims.Diameter, 0.9);  // the bottom copy precedes the conversion
    EXPECT_EQ(n.ExtWidth, 0.8);
    EXPECT_EQ(n.BarArea, 500.0 / 1000.0 / 1000.0);
    EXPECT_EQ(n.StrandValue1, 100.0 / 1000.0 / 1000.0);
    EXPECT_EQ(n.StrandValue2, 0.0125);
    EXPECT_EQ(n.Bars[0].Y, 0.3);
    EXPECT_EQ(n.Bars[0].Z, -0.3);
    const auto& l = in.soilLayers.Layer[1];
    EXPECT_EQ(l.Top, 3.5);
    EXPECT_EQ(l.Point[0].UnitWeight, 120.0);
    EXPECT_EQ(in.loadCaseTables.Case[0].Loads[0].X, 1.0);
  }
}

TEST(InputConvert, OptionalSectionsConvertTheirDepths) {
  RunInput s = minimal_plane();
  auto& o = s.in.Option;
  o[5] = o[11] = o[18] = o[19] = 1;
  s.in.pyOutputRequests.Request = {{1, 5.0, 0, {}}};
  InputPySet ps;
  ps.Curve = {{2.0, 1, {{120.0, 0.5}}}};
  s.in.userPy.Set = {ps};
  s.in.depthFactorSets.Set = {{1, 3, {1, 2, 3}, {1, 1, 1}, {1, 1, 1}}, {2, 5, {1, 2, 3, 4, 5}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}}};
  s.in.soilMovement.Depth = {10.0};
  s.in.soilMovement.MoveY = {0.5};
  s.in.soilMovement.MoveZ = {0.0};
  s.in.distLoadCurves.Set = {{1, {2.0}, {7.0}}};
  const InputRun r = convert(s);
  const InputTables& in = r.model->input;
  EXPECT_EQ(in.pyOutputRequests.Request[0].Depth, 60.0);
  EXPECT_EQ(in.userPy.Set[0].Curve[0].Depth, 24.0);
  EXPECT_EQ(in.userPy.Set[0].Curve[0].Point[0].First, 120.0);  // curves are typed in internal units
  EXPECT_EQ(in.depthFactorSets.Set[1].Depth, (std::vector<double>{12, 24, 36, 48, 60}));
  EXPECT_EQ(in.depthFactorSets.Set[0].Depth, (std::vector<double>{12, 24, 36}));
  EXPECT_EQ(in.soilMovement.Depth[0], 120.0);
  EXPECT_EQ(in.soilMovement.InputMoveY[0], 0.5);
  EXPECT_EQ(in.distLoadCurves.Set[0].Depth[0], 24.0);
  EXPECT_EQ(in.distLoadCurves.Set[0].Load[0], 7.0);
  EXPECT_EQ(r.model->runStatus.UserPyCount, 1);
}

TEST(InputConvert, CapWorkingWidth) {
  struct Row {
    int type, option3;
    double eqDiameter, width;
  };
  const Row rows[] = {{3, 0, 0.0, 60.0}, {3, 1, 2.5, 30.0}, {3, 0, 2.5, 60.0}, {2, 0, 0.0, 48.0}, {2, 1, 2.5, 30.0}};
  for (const auto& row : rows) {
    RunInput s = row.type == 3 ? minimal_spatial() : minimal_plane();
    s.in.capInput = {3.0, 4.0, 2.0, row.eqDiameter, 0};
    s.in.Option[3] = row.option3;
    s.in.loadCaseTables.Case[0].Skip = 1;  // the echo is enough; no case needs to run
    const InputRun r = convert(s, Stages::Echo);
    EXPECT_EQ(r.model->input.capInput.Width, row.width) << row.type << " " << row.option3 << " " << row.eqDiameter;
  }
}

}  // namespace
}  // namespace pilecap::testing

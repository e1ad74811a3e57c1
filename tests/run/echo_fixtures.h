// The three input fixtures of the echo tables C, D and E, described as data-model
// records for the fixture builder. Each case, pile and section is there for a line
// of the tables that a fault would change: see the comments.
#pragma once

#include <string>

#include "support/input_builder.h"

namespace pilecap::testing::echo_fixtures {

inline LoadCase base_case(const std::string& name) {
  LoadCase c;
  c.Name = name80(name);
  set_controls(c, 100, 50, 1e-5, 1.0, 0.1, 1);
  c.ScaleFactor = 1.0;
  return c;
}

inline LoadComb base_comb(const std::string& name) {
  LoadComb k;
  k.Name = name80(name);
  set_controls(k, 80, 40, 1e-4, 0.5, 0.05, 0);
  k.BendingRF = 1.0;
  k.ShearRF = 1.0;
  return k;
}

inline InputCrossSection elastic(const std::string& name, int shape, double d, double area, double iz, double e) {
  InputCrossSection x;
  x.Name = name80(name);
  x.Shape = shape;
  x.Kind = 0;
  x.TopDims.Diameter = d;
  x.TopConst.Area = area;
  x.TopConst.Iz = iz;
  x.TopConst.Iy = iz;
  x.TopConst.E = e;
  x.TopConst.G = e / 2.5;
  x.BotDims = x.TopDims;
  x.BotConst = x.TopConst;
  x.AiscName = name80("NONE");
  return x;
}

inline InputCrossSection nonlinear(const std::string& name, int type, double d, double area, double iz, double e) {
  InputCrossSection x;
  x.Name = name80(name);
  x.Kind = 1;
  x.SectionType = type;
  x.TopDims.Diameter = d;
  x.TopConst.Area = area;
  x.TopConst.Iz = iz;
  x.TopConst.Iy = iz;
  x.TopConst.GJ = 1.0e9;
  x.TopConst.Mn = 3.0e6;
  x.TopConst.Vn = 2.0e5;
  x.TopConst.E = e;
  x.BotDims = x.TopDims;
  x.BotConst = x.TopConst;
  x.AiscName = name80("NONE");
  return x;
}

inline MomentCurvatureSet mc_set(int tag) {
  MomentCurvatureSet s;
  s.Tag = tag;
  MomentCurvatureCurve c;
  c.AxialLoad = 0.0;
  c.Point = {{0.0, 0.0}, {1.0e6, 1.0e-4}, {2.0e6, 1.0e-3}};
  s.Curve.push_back(c);
  s.CurveCount = 1;
  return s;
}

inline InputSoilLayer sand_layer(double top, double bottom) {
  InputSoilLayer l;
  l.Tag = 1;
  l.Criterion = 4;
  l.Top = top;
  l.Bottom = bottom;
  l.PointCount = 2;
  l.ValueCount = 3;
  l.Point[0].UnitWeight = 120.0;
  l.Point[0].FrictionAngle = 35.0;
  l.Point[1] = l.Point[0];
  return l;
}

// Plane, US customary: two rows of 3 and 5 piles on user load-settlement curves 1 and
// 2; a tapered elastic section, a pipe and a nonlinear type-1 section; two user
// moment-curvature sets.
inline RunInput plane_us() {
  RunInput s;
  s.title1 = "ECHO FIXTURE: PLANE, US UNITS";
  InputTables& in = s.in;
  in.Option[1] = 1;
  in.Option[2] = 2;
  in.Option[6] = 1;  // user load-settlement curves
  in.Option[9] = 1;
  in.capInput = {10.0, 6.0, 3.0, 0.0, 0};

  in.envelopeControl.CaseEnvelopes = 1;
  in.envelopeControl.CasePrintOption = 2;
  in.envelopeControl.CasePrintEvery = 4;
  in.caseListOptions.Cases.fill(1);
  in.envelopeControl.CombEnvelopes = 1;
  in.envelopeControl.CombPrintOption = 1;
  in.caseListOptions.Combinations.fill(1);

  // Case 1: no concentrated loads, flexibility estimation with the default levels,
  // skipped, every optional control line.
  LoadCase c1 = base_case("FLEXIBILITY AT THE DEFAULT LEVELS, NOT ANALYZED, LONG NAME");
  c1.LoadType = 4;
  c1.EstimationKind = 1;
  c1.Skip = 1;
  c1.AbsTestSwitch = 1;
  c1.AbsLimitTranslation = 0.001;
  c1.AbsLimitRotation = 0.0001;
  c1.AxialDistSwitch = 1;
  c1.EiUpdateOrder = 1;
  c1.PrintOption = 2;
  c1.PrintEvery = 5;
  in.loadCaseTables.Case.push_back(c1);

  // Case 2: loads, distributed loads (one global with the axial-at-head switch),
  // stiffness estimation at a target deflection of DOF 2, cyclic loading.
  LoadCase c2 = base_case("STIFFNESS AT A TARGET DEFLECTION, CYCLIC");
  c2.LoadType = -1;
  c2.LoadingOption = 0;
  c2.LoadCycles = 100;
  c2.ScaleFactor = 0.5;
  c2.GlobalAxialAtHead = 1;
  c2.PrintOption = 3;
  ConcentratedLoad q;
  q.Fx = 50000.0;
  q.Fy = 2000.0;
  q.Mz = 1.0e5;
  q.X = 2.0;
  q.Y = 1.5;
  c2.Loads = {q};
  DistLoadRow d1;
  d1.Axis = 1;
  d1.FirstPile = 1;
  d1.LastPile = 2;
  d1.PileStep = 1;
  d1.SetY = 1;
  d1.FactorY = 1.5;
  DistLoadRow d2 = d1;
  d2.Axis = 0;
  d2.FirstPile = 2;
  d2.SetY = 2;
  d2.FactorY = 0.25;
  c2.DistLoads = {d1, d2};
  c2.EstimationKind = 11;
  c2.EstimationRows = {0.5, 1.0, 1, 2, 0.0, 0.25, 0.0, 0.0, 0.0, 0.0, 5.0, 20.0, 1.0, 0.0};
  in.loadCaseTables.Case.push_back(c2);

  LoadComb k1 = base_comb("COMBINATION WITH RESISTANCE FACTORS AND TWO CASES");
  k1.BendingRF = 0.9;
  k1.ShearRF = 0.75;
  k1.PairCase = {1, 2};
  k1.PairFactor = {1.25, 0.9};
  k1.PrintOption = 2;
  k1.PrintEvery = 3;
  k1.LoadingOption = 0;
  k1.LoadCycles = 20;
  LoadComb k2 = base_comb("SECOND COMBINATION, SKIPPED");
  k2.Skip = 1;
  k2.PairCase = {2};
  k2.PairFactor = {1.0};
  k2.LlpIterations = 33;
  k2.MaxIterations = 77;
  k2.Tolerance = 0.002;
  in.loadCombTables.Comb = {k1, k2};

  DistLoadSet set1;
  set1.Depth = {0.0, 10.0, 25.0};
  set1.Load = {0.0, 150.0, 1500.0};
  in.distLoadCurves.Set = {set1, DistLoadSet{}};

  InputPile p1;
  p1.ConnZ = 2;
  p1.RowPileCount = 3;
  p1.PileGroup = 1;
  p1.LsCurve = 1;
  p1.Spacing = 3.0;
  p1.PFactorY = 0.8;
  p1.YFactorY = 1.0;
  p1.AxialFactor = 1.0;
  p1.HeadX = 0.0;
  p1.HeadY = -3.0;
  p1.BatterAngle = 0.0;
  p1.HeadToGround = 2.0;
  InputPile p2 = p1;
  p2.ConnZ = 3;
  p2.SpringZ = 2.5e8;
  p2.RowPileCount = 5;
  p2.PileGroup = 2;
  p2.LsCurve = 2;
  p2.HeadX = 2.0;
  p2.HeadY = 3.0;
  p2.BatterAngle = 45.0;
  in.piles.Pile = {p1, p2};

  InputPropertySet g1;
  g1.Id = 1;
  g1.Increments = 40;
  g1.Length = 50.0;
  g1.PileType = 1;
  g1.Section = {{0.0, 30.0, 1}, {30.0, 50.0, 2}};
  InputPropertySet g2;
  g2.Id = 2;
  g2.Increments = 30;
  g2.Length = 40.0;
  g2.PileType = 2;
  g2.Section = {{0.0, 40.0, 3}};
  in.propertySets.Set = {g1, g2};

  InputCrossSection tapered = elastic("TAPERED 24 TO 18", 0, 24.0, 452.0, 0.0, 4.0e6);
  tapered.Tapered = 1;
  tapered.BotDims.Diameter = 18.0;
  tapered.BotConst.Area = 254.0;
  tapered.BotConst.Iz = 5150.0;
  tapered.BotConst.Iy = 5150.0;
  tapered.BotConst.E = 3.5e6;
  InputCrossSection pipe = elastic("PIPE 18", 1, 18.0, 27.7, 1050.0, 2.9e7);
  pipe.TopDims.InnerDiameter = 17.0;
  pipe.BotDims = pipe.TopDims;
  InputCrossSection rect = nonlinear("CONCRETE 24 X 24", 1, 27.08, 576.0, 27648.0, 3.6e6);
  rect.ExtWidth = 24.0;
  rect.ExtDepth = 24.0;
  rect.Fc = 4000.0;
  rect.BarCount = 2;
  rect.BarArea = 0.79;
  rect.BarDiameter = 1.0;
  rect.BarEs = 2.9e7;
  rect.BarFy = 60000.0;
  rect.Bars = {{-9.0, 0.0}, {9.0, 0.0}};
  in.sections.Section = {tapered, pipe, rect};

  in.soilLayers.Layer = {sand_layer(5.0, 80.0)};
  InputCurve ls1;
  ls1.Tag = 1;
  ls1.Point = {{0.0, 0.0}, {1.0e5, 0.5}, {2.0e5, 2.0}};
  InputCurve ls2 = ls1;
  ls2.Tag = 2;
  ls2.Point = {{-5.0e4, -0.5}, {0.0, 0.0}, {1.5e5, 1.0}};
  in.userLs.Curve = {ls1, ls2};
  in.momentCurvature.Set = {mc_set(1), mc_set(2)};
  SectionDataEntry e;
  e.Axis[0] = mc_set(9);
  in.sectionData.Entry = {e, e, e};
  return s;
}

// Spatial, US customary: four piles (vertical; battered BETA 75 ALPHA 30 THETA 20;
// rotational restraints; generated load-settlement curve), an elastic, a nonlinear
// type-1 and a type-10 cross section, two user moment-curvature sets. Both cases are
// skipped: the fixture is there for the echo tables, and the run analyses nothing and
// ends with status 0.
inline RunInput spatial_us() {
  RunInput s;
  s.title1 = "ECHO FIXTURE: SPATIAL, US UNITS";
  InputTables& in = s.in;
  in.Option[1] = 1;
  in.Option[2] = 3;
  in.Option[6] = 1;  // user load-settlement curves
  in.Option[9] = 1;
  in.Option[10] = 1;  // axial-factor column
  in.capInput = {8.0, 6.0, 3.0, 0.0, 0};

  // Case 1: loads of 1000 and more, prescribed displacements and loads.
  LoadCase c1 = base_case("PRESCRIBED DISPLACEMENTS AND LOADS");
  c1.LoadType = 2;
  c1.CaseType = 1;
  ConcentratedLoad q;
  q.Fx = 1500.0;
  q.Fy = 50.0;
  q.Fz = -2500.0;
  q.Mx = 120000.0;
  q.My = 99.0;
  q.Mz = 0.0;
  q.X = 1.0;
  q.Y = 2.0;
  q.Z = 3.0;
  ConcentratedLoad q2;
  q2.Fx = 1000.0;
  q2.Y = -4.0;
  c1.Loads = {q, q2};
  DofPrescriptions& dof = c1.Dof;
  dof.X = {1, 1.0, 2.0};
  dof.Y = {0, 3.0, 4.0};
  dof.RZ = {1, 5.0, 6.0};
  dof.Z = {0, 7.0, 8.0};
  dof.RY = {1, 9.0, 10.0};
  dof.RX = {0, 11.0, 12.0};
  c1.DefinitionPoint = {1.0, 2.0, 3.0};
  c1.Skip = 1;
  DistLoadRow d;
  d.Axis = 1;
  d.FirstPile = 1;
  d.LastPile = 4;
  d.PileStep = 1;
  d.SetY = 1;
  d.FactorY = 1.0;
  d.SetZ = 1;
  d.FactorZ = -1.0;
  c1.DistLoads = {d};
  in.loadCaseTables.Case.push_back(c1);

  // Case 2: stiffness estimation on the total applied load.
  LoadCase c2 = base_case("STIFFNESS ON THE TOTAL LOAD");
  c2.LoadType = 11;
  c2.EstimationKind = 12;
  c2.EstimationRows = {0.25, 0.5, 1.0, 0.0, 3, 0, 0, 0, 0, 0, 0, 2.0, 10.0, 0.0, 0.0};
  c2.PrintOption = 0;
  c2.Skip = 1;
  in.loadCaseTables.Case.push_back(c2);

  DistLoadSet set;
  set.Depth = {0.0, 20.0};
  set.Load = {10.0, 10.0};
  in.distLoadCurves.Set = {set};

  InputPile p;
  p.ConnZ = 2;
  p.ConnY = 2;
  p.PileGroup = 1;
  p.LsCurve = 1;
  p.PFactorY = 1.0;
  p.YFactorY = 1.0;
  p.PFactorZ = 1.0;
  p.YFactorZ = 1.0;
  p.AxialFactor = 1.0;
  p.Beta = 90.0;
  p.HeadToGround = 1.0;
  InputPile vertical = p;
  vertical.GenTrIndex = 1;
  InputPile battered = p;
  battered.Beta = 75.0;
  battered.Alpha = 30.0;
  battered.Theta = 20.0;
  battered.HeadY = 4.0;
  battered.HeadZ = -2.0;
  battered.PFactorY = 0.7;
  battered.YFactorY = 1.1;
  battered.PFactorZ = 0.6;
  battered.YFactorZ = 1.2;
  battered.GenTrIndex = 2;
  battered.PileGroup = 2;
  InputPile restrained = p;
  restrained.ConnZ = 3;
  restrained.ConnY = 1;
  restrained.SpringZ = 1.5e9;
  restrained.SpringY = 30.0;
  restrained.HeadX = 2.0;
  restrained.HeadY = -4.0;
  restrained.AxialFactor = 0.85;
  restrained.GenTrIndex = 3;
  InputPile generated = p;
  generated.LsCurve = 0;
  generated.GenLsIndex = 1;
  generated.GenTrIndex = 4;
  generated.PySet = 0;
  generated.FactorSet = 0;
  generated.HeadZ = 5.0;
  in.piles.Pile = {vertical, battered, restrained, generated};

  InputPropertySet g1;
  g1.Id = 1;
  g1.Increments = 50;
  g1.Length = 60.0;
  g1.PileType = 1;
  g1.Section = {{0.0, 20.0, 1}, {20.0, 60.0, 3}};
  InputPropertySet g2;
  g2.Id = 2;
  g2.Increments = 40;
  g2.Length = 45.0;
  g2.PileType = 1;
  g2.Section = {{0.0, 45.0, 2}};
  in.propertySets.Set = {g1, g2};

  InputCrossSection rect = nonlinear("RECTANGULAR CONCRETE", 1, 20.3, 324.0, 8748.0, 3.6e6);
  rect.ExtWidth = 18.0;
  rect.ExtDepth = 18.0;
  rect.Fc = 5000.0;
  InputCrossSection user = nonlinear("USER EI", 10, 16.0, 201.0, 3217.0, 4.0e6);
  user.FinalInts[2] = 1;
  user.FinalInts[3] = 2;
  InputCrossSection steel = elastic("STEEL H", 4, 14.0, 21.4, 729.0, 2.9e7);
  steel.TopDims.Width = 14.6;
  steel.TopDims.Depth = 13.6;
  steel.TopDims.FlangeThickness = 0.505;
  steel.TopDims.WebThickness = 0.505;
  steel.TopConst.Iy = 262.0;
  steel.TopConst.GJ = 1.2e7;
  steel.BotDims = steel.TopDims;
  steel.BotConst = steel.TopConst;
  in.sections.Section = {rect, user, steel};

  in.soilLayers.Layer = {sand_layer(0.0, 90.0)};
  in.LsList = {4};
  in.TrList = {1, 2, 3, 4};
  InputCurve ls;
  ls.Tag = 1;
  ls.Point = {{0.0, 0.0}, {1.0e5, 0.5}, {2.0e5, 2.0}};
  in.userLs.Curve = {ls};
  in.momentCurvature.Set = {mc_set(1), mc_set(2)};
  SectionDataEntry e;
  e.Axis[0] = mc_set(7);
  e.Axis[1] = mc_set(8);
  in.sectionData.Entry = {e, e, e};
  return s;
}

// Spatial, SI: section data in millimetres (a tapered elastic section and a
// prestressed pile with strands), coordinates in metres; user load-settlement and
// torque-rotation curves 1 and 2, so that its case is analysed.
inline RunInput spatial_si() {
  RunInput s;
  s.title1 = "ECHO FIXTURE: SPATIAL, SI UNITS";
  InputTables& in = s.in;
  in.Option[1] = 2;
  in.Option[2] = 3;
  in.Option[6] = 1;  // user load-settlement curves
  in.Option[7] = 1;  // user torque-rotation curves
  in.capInput = {4.0, 3.0, 1.2, 0.0, 0};

  LoadCase c1 = base_case("SI LOADS");
  c1.LoadType = 0;
  ConcentratedLoad q;
  q.Fx = 800.0;
  q.Fy = 40.0;
  q.Mz = 15.0;
  q.X = 0.0;
  q.Y = 0.5;
  q.Z = -0.25;
  c1.Loads = {q};
  c1.AbsTestSwitch = 1;
  c1.AbsLimitTranslation = 0.0005;
  c1.AbsLimitRotation = 0.0002;
  in.loadCaseTables.Case.push_back(c1);

  InputPile p;
  p.ConnZ = 1;
  p.ConnY = 2;
  p.PileGroup = 1;
  p.LsCurve = 1;
  p.TrCurve = 1;
  p.PFactorY = 1.0;
  p.YFactorY = 1.0;
  p.PFactorZ = 1.0;
  p.YFactorZ = 1.0;
  p.AxialFactor = 1.0;
  p.Beta = 60.0;
  p.Alpha = -135.0;
  p.Theta = 45.0;
  p.HeadX = 0.5;
  p.HeadY = 1.25;
  p.HeadZ = -0.75;
  p.HeadToGround = 0.3;
  InputPile q2 = p;
  q2.PileGroup = 2;
  q2.LsCurve = 2;
  q2.TrCurve = 2;
  q2.Beta = 90.0;
  q2.Alpha = 0.0;
  q2.Theta = 0.0;
  q2.HeadY = -1.25;
  in.piles.Pile = {p, q2};

  InputPropertySet g1;
  g1.Id = 1;
  g1.Increments = 30;
  g1.Length = 15.0;
  g1.PileType = 2;
  g1.Section = {{0.0, 15.0, 1}};
  InputPropertySet g2;
  g2.Id = 2;
  g2.Increments = 25;
  g2.Length = 12.0;
  g2.PileType = 1;
  g2.Section = {{0.0, 12.0, 2}};
  in.propertySets.Set = {g1, g2};

  InputCrossSection taper = elastic("TAPERED SHAFT 600 TO 450", 1, 600.0, 1.0e6, 1.0e12, 2.5e7);
  taper.Tapered = 1;
  taper.TopDims.InnerDiameter = 0.0;
  taper.BotDims = taper.TopDims;
  taper.BotDims.Diameter = 450.0;
  taper.BotConst.Area = 159043.0;
  taper.BotConst.Iz = 0.0;
  taper.BotConst.Iy = 0.0;
  taper.BotConst.E = 2.4e7;
  InputCrossSection strands = nonlinear("PRESTRESSED 500", 4, 500.0, 196350.0, 3.068e9, 3.3e7);
  strands.NlDiameter = 500.0;
  strands.VoidDiameter = 250.0;
  strands.Fc = 40000.0;
  strands.StrandCount = 2;
  strands.StrandValue1 = 140.0;  // area, mm2
  strands.StrandValue2 = 15.2;   // diameter, mm
  strands.StrandFu = 1.86e6;
  strands.StrandPrestress = 150.0;
  strands.Strands = {{-180.0, 0.0}, {180.0, 0.0}};
  in.sections.Section = {taper, strands};

  in.soilLayers.Layer = {sand_layer(0.0, 30.0)};
  in.soilLayers.Layer[0].Point[0].UnitWeight = 18.0;
  in.soilLayers.Layer[0].Point[1].UnitWeight = 18.0;
  // Loads in kN against settlements in metres; torques in kN-m against rotations.
  InputCurve ls1;
  ls1.Tag = 1;
  ls1.Point = {{-2000.0, -0.02}, {0.0, 0.0}, {2000.0, 0.02}, {3000.0, 0.05}};
  InputCurve ls2 = ls1;
  ls2.Tag = 2;
  ls2.Point = {{-1500.0, -0.02}, {0.0, 0.0}, {2500.0, 0.02}, {3500.0, 0.05}};
  in.userLs.Curve = {ls1, ls2};
  InputCurve tr1;
  tr1.Tag = 1;
  tr1.Point = {{-500.0, -0.01}, {0.0, 0.0}, {500.0, 0.01}};
  InputCurve tr2 = tr1;
  tr2.Tag = 2;
  tr2.Point = {{-400.0, -0.01}, {0.0, 0.0}, {400.0, 0.01}};
  in.userTr.Curve = {tr1, tr2};
  SectionDataEntry e;
  e.Axis[0] = mc_set(5);
  e.Axis[1] = mc_set(6);
  in.sectionData.Entry = {e, e};
  return s;
}

}  // namespace pilecap::testing::echo_fixtures

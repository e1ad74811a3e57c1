// The "export" fixture: one vertical pile in one elastic-subgrade layer whose curve
// export file has closed forms (tools/gfortran/export_fixture.f90 writes it, checked in
// as tests/fixtures/export/export.txt).
#pragma once

#include "support/input_builder.h"

namespace pilecap::testing {

// US, spatial: one pile (BETA 90, ALPHA 0, THETA 0) with its head at the origin and at
// the ground; a driven property set, 40 ft in 40 increments, one section D = 24 in,
// A = 36.9137 in2, I1 = I2 = 2549.65 in4, E = 29e6 psi, GJ = 5.7106e10 lb-in2; typed
// load-settlement and torque-rotation curves; one layer of criterion 12 from 0 to
// 50 ft, k 50 pci, strength 0, friction angle 0, side friction 288 psf, tip resistance
// 14,400 psf; no load case; export requested (option 20 = 1, option 21 = `form`):
// 4 steps, the deflections 0.1, 0.5, 1.0 in.
inline RunInput export_fixture(int form = 0) {
  RunInput s = minimal_spatial();
  InputTables& in = s.in;
  in.Option[5] = 1;
  in.Option[6] = 1;
  in.Option[7] = 1;
  in.Option[20] = 1;
  in.Option[21] = form;
  in.loadCaseTables.Case.clear();
  in.LsList.clear();
  in.TrList.clear();
  InputPile& p = in.piles.Pile[0];
  p.LsCurve = 1;
  p.TrCurve = 1;
  p.GenLsIndex = 0;
  p.GenTrIndex = 0;
  p.HeadToGround = 0.0;
  p.Beta = 90.0;
  p.Alpha = 0.0;
  p.Theta = 0.0;
  InputPropertySet& g = in.propertySets.Set[0];
  g.Increments = 40;
  g.Length = 40.0;
  g.PileType = 1;
  g.Section[0] = {0.0, 40.0, 1};
  InputCrossSection& x = in.sections.Section[0];
  x.TopDims.Diameter = 24.0;
  x.TopConst.Area = 36.9137;
  x.TopConst.Iz = x.TopConst.Iy = 2549.65;
  x.TopConst.E = 29.0e6;
  x.TopConst.GJ = 5.7106e10;
  x.BotDims = x.TopDims;
  x.BotConst = x.TopConst;
  InputSoilLayer& l = in.soilLayers.Layer[0];
  l.Criterion = 12;
  l.Top = 0.0;
  l.Bottom = 50.0;
  l.ValueCount = 9;
  for (SoilPointValues& v : l.Point) {
    v = SoilPointValues{};
    v.UnitWeight = 120.0;
    v.SubgradeModulus = 50.0;
    v.SideFriction = 288.0;
    v.TipResistance = 14400.0;
  }
  in.userLs.Count = 1;
  in.userLs.Curve = {linear_curve(1, 1e6, 1.0)};
  in.userTr.Count = 1;
  in.userTr.Curve = {linear_curve(1, 1e6, 1.0)};
  CurveExport& e = in.curveExport;
  e.Steps = 4;
  e.DeflectionOption = 1;
  e.DeflectionCount = 3;
  e.Deflections = {0.1, 0.5, 1.0};
  e.SecondOption = 0;
  return s;
}

}  // namespace pilecap::testing

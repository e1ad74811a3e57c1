// CNVUNIT: converts the values read to internal units, in place, once. Lengths of the
// layout (depths, coordinates, pile lengths) come in feet except in SI; cross-section
// data come in millimetres in SI. Forces, moments, moduli, factors and the curves of
// sections 11 and 14 to 17 are typed in internal units and stay as read.
#include <cmath>
#include <cstdio>
#include <string>

#include "common/status_messages.h"
#include "common/units.h"
#include "input/stages.h"

namespace pilecap {

namespace {

// Converts one value in place and refuses a result beyond the magnitude that the
// analysis can square (92, naming the line and item where the value was read): the
// feet-to-inches factor can carry a value that was in range as read beyond it, or to
// infinity.
struct Conv {
  Model& m;
  std::int32_t& status;
  std::int32_t us;
  void ft(double& x) const { check(x = INFT(us, x)); }
  void ft2(double& x) const { check(x = INFT2(us, x)); }
  void ft3(double& x) const { check(x = INFT3(us, x)); }
  void mm(double& x) const { check(x = INMM(us, x)); }
  void mm2(double& x) const { check(x = INMM2(us, x)); }
  void mm4(double& x) const { check(x = INMM4(us, x)); }

  void check(const double& x) const {
    if (std::fabs(x) <= kMaxInputMagnitude || status != 0) return;
    const std::string file = m.files.name(5);
    const std::optional<InputSite> site = m.inputSites.find(&x);
    std::string where = "    FILE " + file;
    std::string what;
    if (site) {
      where += ", LINE " + std::to_string(site->line) + ", ITEM " + std::to_string(site->item);
      what = m.inputSites.what(*site);
    }
    char found[32];
    std::snprintf(found, sizeof found, "%.17G", x);
    const std::string_view typed = m.inputSites.typed(&x);
    m.fail(status, kStatusInputRead,
           {where + ": " + (what.empty() ? std::string() : what + ": ") + "VALUE OUT OF RANGE AFTER UNIT CONVERSION" +
                (typed.empty() ? std::string() : ", FOUND '" + std::string(typed) + "'"),
            "    (" + std::string(found) + " IN INTERNAL UNITS; AT MOST 1.0E150 IN MAGNITUDE)"});
    m.error.file = file;
    m.error.line = site ? site->line : 0;
    m.error.item = site ? site->item : 0;
    m.error.what = what;
  }
};

void convert_dims(const Conv& c, SectionDimensions& d) {
  for (double* x : {&d.Diameter, &d.InnerDiameter, &d.Width, &d.Depth, &d.InnerWidth, &d.InnerDepth,
                    &d.FlangeThickness, &d.WebThickness})
    c.mm(*x);
}

void convert_section(const Conv& c, InputCrossSection& x, bool plane) {
  convert_dims(c, x.TopDims);
  convert_dims(c, x.BotDims);
  for (SectionConstants* k : {&x.TopConst, &x.BotConst}) {
    c.mm2(k->Area);
    c.mm4(k->Iz);
    if (!plane) c.mm4(k->Iy);
  }
  // The wall thickness is a dimension like the others.
  c.mm(x.WallThickness);
  for (double* v : {&x.ExtWidth, &x.ExtDepth, &x.NlDiameter, &x.VoidDiameter, &x.Chamfer, &x.NlWebThickness,
                    &x.NlFlangeThickness, &x.CasingDiameter, &x.CasingThickness, &x.SteelDiameter, &x.SteelThickness,
                    &x.BarDiameter, &x.BarLength, &x.AuxReals[1], &x.AuxReals[2], &x.StrandValue2, &x.StrandLength})
    c.mm(*v);
  for (double* v : {&x.BarArea, &x.AuxReals[0], &x.StrandValue1}) c.mm2(*v);
  for (auto* list : {&x.Bars, &x.Strands})
    for (auto& b : *list) {
      c.mm(b.Y);
      c.mm(b.Z);
    }
}

}  // namespace

void CNVUNIT(Model& m, std::int32_t& status) {
  InputTables& in = m.input;
  const Conv c{m, status, m.UnitSystem};
  const bool plane = m.runStatus.AnalysisType == 2;

  // 1. Pile cap.
  c.ft(in.capInput.Length);
  c.ft(in.capInput.Width);
  c.ft(in.capInput.Thickness);
  c.ft(in.capInput.EqDiameter);
  c.ft(in.capModel.PositionY);  // the flexible cap's centre, like its dimensions
  c.ft(in.capModel.PositionZ);

  // 2. Load cases: points of application and of definition.
  for (LoadCase& k : in.loadCaseTables.Case) {
    for (ConcentratedLoad& p : k.Loads) {
      c.ft(p.X);
      c.ft(p.Y);
      if (!plane) c.ft(p.Z);
    }
    if (k.CaseType > 0) {
      c.ft(k.DefinitionPoint.X);
      c.ft(k.DefinitionPoint.Y);
      if (!plane) c.ft(k.DefinitionPoint.Z);
    }
  }

  // 3. Distributed-load curves.
  for (DistLoadSet& s : in.distLoadCurves.Set)
    for (double& d : s.Depth) c.ft(d);

  // 4. Pile arrangement.
  in.PileCount = in.piles.Count;
  for (InputPile& p : in.piles.Pile) {
    if (plane) {
      c.ft(p.Spacing);
      c.ft(p.HeadX);
      c.ft(p.HeadY);
    } else {
      c.ft(p.HeadX);
      c.ft(p.HeadY);
      c.ft(p.HeadZ);
    }
    c.ft(p.HeadToGround);
  }

  // 5. Pile property sets.
  for (InputPropertySet& s : in.propertySets.Set) {
    c.ft(s.Length);
    for (InputPropertySection& v : s.Section) {
      c.ft(v.Top);
      c.ft(v.Bottom);
    }
  }

  // 6. Cross sections.
  for (InputCrossSection& x : in.sections.Section) convert_section(c, x, plane);

  // 7. Soil layers; the strength of criteria 6 and 9 is given in internal units.
  for (InputSoilLayer& l : in.soilLayers.Layer) {
    c.ft(l.Top);
    c.ft(l.Bottom);
    for (SoilPointValues& p : l.Point) {
      c.ft3(p.UnitWeight);
      if (l.Criterion != 6 && l.Criterion != 9) c.ft2(p.Strength);
      c.ft2(p.SideFriction);
      c.ft2(p.TipResistance);
    }
  }

  // 8. P-y curves to print.
  if (m.runControl.PyContext == 1)
    for (PyOutputRequest& q : in.pyOutputRequests.Request) c.ft(q.Depth);

  // 9. User p-y curves.
  if (m.runStatus.PySource == 1) {
    m.runStatus.UserPyCount = in.userPy.Count;
    for (InputPySet& s : in.userPy.Set)
      for (InputPyCurve& k : s.Curve) c.ft(k.Depth);
  }

  // 10. Depth factors.
  if (in.depthFactorSets.UseFlag == 1)
    for (DepthFactorSet& s : in.depthFactorSets.Set)
      for (double& d : s.Depth) c.ft(d);

  // 11. Soil movement.
  if (in.soilMovement.SectionSwitch == 1)
    for (double& d : in.soilMovement.Depth) c.ft(d);

  in.converted = true;
}

}  // namespace pilecap

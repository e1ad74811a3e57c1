#include "support/py_model.h"

#include "common/unit_labels.h"

namespace pilecap::pytest {

namespace {
void point(ProfileColumn& c, std::int32_t i, double v) { at(c, i) = v; }
}  // namespace

std::unique_ptr<Model> make_model(const PileInput& ps, const std::vector<LayerInput>& layers, std::int32_t unitSystem) {
  auto mp = std::make_unique<Model>();
  Model& m = *mp;
  m.UnitSystem = unitSystem;
  SETUNITS(m);
  m.runConstants.Pi = 3.141592653589793;
  m.runConstants.TolDepth = 1e-6;
  m.runControl.LoadingOption = 1;
  m.runStatus.AnalysisType = 3;

  PileTables& t = m.pileTables;
  t.PileCount = ps.piles;
  t.size_piles(ps.piles);
  t.size_sets(1);
  t.groupProps[0].SectionCount = 1;
  t.groupProps[0].IncrementLength = ps.h;
  t.GroupIncrements[0] = ps.n;
  t.GroupPileLength[0] = ps.n * ps.h;
  PileSectionProps& sp = t.sections[0].Props[0];
  sp.Top = 0.0;
  sp.Bottom = ps.n * ps.h;
  sp.DiamTop = sp.DiamBot = ps.D;
  t.sections[0].LookupEnd = 1.2 * ps.n * ps.h;
  for (std::int32_t p = 1; p <= ps.piles + 1; ++p) {
    t.PileGroupOf[pile_slot(p)] = 1;
    t.PileHeadDepth[pile_slot(p)] = ps.headDepth;
    t.arrays.HeadToGround[pile_slot(p)] = ps.headToGround;
  }
  m.input.groupReductionFactors.reset(ps.piles + 1);

  SoilTables& s = m.soilTables;
  const auto nl = static_cast<std::int32_t>(layers.size());
  s.layers.LayerCount = nl;
  for (std::int32_t L = 1; L <= nl; ++L) {
    const LayerInput& l = layers[static_cast<std::size_t>(L - 1)];
    s.layers.LayerTop[static_cast<std::size_t>(L - 1)] = l.top;
    s.layers.LayerBottom[static_cast<std::size_t>(L - 1)] = l.bottom;
    s.layers.LayerCriterion[static_cast<std::size_t>(L - 1)] = l.code;
    for (std::int32_t e = 0; e < 2; ++e) {
      const std::int32_t i = 2 * L - 1 + e;
      const double d = e == 0 ? l.top : l.bottom;
      point(s.profiles.UnitWeightDepth, i, d);
      point(s.profiles.UnitWeight, i, l.gamma);
      point(s.profiles.PropertyDepth, i, d);
      point(s.profiles.Strength, i, l.c);
      point(s.profiles.FrictionAngle, i, l.phi);
      point(s.profiles.Strain, i, l.e50);
      point(s.profiles.JOrRqd, i, l.J);
      point(s.values.SubgradeModulus, i, l.k);
    }
  }
  if (nl > 0) s.layers.LayerTop[static_cast<std::size_t>(nl)] = layers.back().bottom;
  s.profiles.UnitWeightCount = s.profiles.PropertyCount = 2 * nl;

  s.nodes.size(ps.piles + 1);
  for (std::int32_t p = 1; p <= ps.piles; ++p) {
    for (std::int32_t j = 1; j <= ps.n + 1; ++j) {
      s.nodes.NodeDepth(j, p) = s.nodes.NodeSoilWork(j, p) = ps.headDepth + (j - 1) * ps.h;
    }
    for (std::int32_t L = 1; L <= nl; ++L) {
      const LayerInput& l = layers[static_cast<std::size_t>(L - 1)];
      std::int32_t f = 0, e = 0;
      for (std::int32_t j = 1; j <= ps.n + 1; ++j) {
        const double x = s.nodes.NodeDepth(j, p);
        const bool in = x >= l.top && (x < l.bottom || (L == nl && x <= l.bottom));
        if (in) {
          if (f == 0) f = j;
          e = j;
        }
      }
      s.nodes.FirstNode(L, p) = f;
      s.nodes.LastNode(L, p) = e;
    }
  }
  m.lateralSoil.size(ps.piles + 1);
  return mp;
}

}  // namespace pilecap::pytest

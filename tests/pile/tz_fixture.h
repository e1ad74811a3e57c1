// The "rigid" pile of the t-z tests: one vertical driven pile (type 1), 40 ft long in
// 40 increments, one elastic pipe section D = 24 in, A = 36.9137 in2, in one layer of
// criterion 12 from the ground to 50 ft (60 pcf, side friction 288 psf = 2 psi, tip
// resistance 14,400 psf = 100 psi). E = 1e18 psi and GJ = 1e18 lb in2 make the pile
// rigid, so the head curve has a closed form (tip curve plus side friction).
#pragma once

#include <memory>

#include "common/model.h"
#include "soil/soil_fixture.h"

namespace pilecap::testing {

struct TzPileSpec {
  double E = 1.0e18;
  double GJ = 1.0e18;
  double shiftFt = 0.0;  // head, ground and layers moved down by this
  LayerSpec layer{12, 0.0, 50.0, pv(60.0, 0.0, 0.0, 50.0, 288.0, 14400.0), pv(60.0, 0.0, 0.0, 50.0, 288.0, 14400.0)};
  std::int32_t pileType = 1;
  int piles = 1;
};

inline std::unique_ptr<Model> tz_model(const TzPileSpec& s) {
  LayerSpec l = s.layer;
  l.top += s.shiftFt;
  l.bottom += s.shiftFt;
  auto m = soil_model({l});
  m->runStatus.AnalysisType = 3;
  PileTables& t = m->pileTables;
  t.PileCount = s.piles;
  t.size_piles(s.piles);
  t.size_sets(1);
  t.GroupIncrements[0] = 40;
  t.GroupPileLength[0] = 480.0;
  t.groupProps[0].SectionCount = 1;
  t.groupProps[0].PileType = s.pileType;
  PileSectionProps& sp = t.sections[0].Props[0];
  sp.Top = 0.0;
  sp.Bottom = 480.0;
  sp.DiamTop = sp.DiamBot = 24.0;
  sp.AreaTop = sp.AreaBot = 36.9137;
  sp.GJTop = sp.GJBot = s.GJ;
  t.sections[0].Aux[0].ETop = t.sections[0].Aux[0].EBot = s.E;
  t.sections[0].LookupEnd = 1.2 * 480.0;
  for (int p = 1; p <= s.piles; ++p) {
    const std::size_t i = pile_slot(p);
    t.PileGroupOf[i] = 1;
    t.PileHeadDepth[i] = s.shiftFt * 12.0;
    t.arrays.AxialFactor[i] = 1.0;
    t.PileRowCount[i] = 1.0;
  }
  return m;
}

}  // namespace pilecap::testing

// The "rigid" pile of the t-z tests: one vertical driven pile (type 1), 40 ft long in
// 40 increments, one elastic pipe section D = 24 in, A = 36.9137 in2, in one layer of
// criterion 12 from the ground to 50 ft (60 pcf, side friction 288 psf = 2 psi, tip
// resistance 14,400 psf = 100 psi). E = 1e18 psi and GJ = 1e18 lb in2 make the pile
// rigid, so the head curve has a closed form (tip curve plus side friction).
#pragma once

#include <memory>
#include <vector>

#include "pile/curve_cache.h"
#include "common/model.h"
#include "pile/tz_generate.h"
#include "../soil/soil_fixture.h"

namespace pilecap::testing {

struct TzPileInput {
  double E = 1.0e18;
  double GJ = 1.0e18;
  double shiftFt = 0.0;  // head, ground and layers moved down by this
  LayerInput layer{12, 0.0, 50.0, pv(60.0, 0.0, 0.0, 50.0, 288.0, 14400.0), pv(60.0, 0.0, 0.0, 50.0, 288.0, 14400.0)};
  std::vector<LayerInput> below;  // further layers under `layer`
  std::int32_t pileType = 1;
  int piles = 1;
  double D = 24.0;  // in
};

inline std::unique_ptr<Model> tz_model(const TzPileInput& s) {
  LayerInput l = s.layer;
  l.top += s.shiftFt;
  l.bottom += s.shiftFt;
  std::vector<LayerInput> layers = {l};
  for (LayerInput b : s.below) {
    b.top += s.shiftFt;
    b.bottom += s.shiftFt;
    layers.push_back(b);
  }
  auto m = soil_model(layers);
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
  sp.DiamTop = sp.DiamBot = s.D;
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

// What the echo does for list entry k = pile p (property set 1): both branches, the
// 19-point curve, the pile on generated curve -p. Returns the generator's status.
inline std::int32_t generate_ls_curve(Model& m, std::int32_t p) {
  double load[2][9], move[2][9];
  std::int32_t status = 0, npts = 0;
  for (std::int32_t mode = 1; mode <= 2; ++mode) {
    TZLSIN(m, 1, mode, p, p, status, npts, load[mode - 1], move[mode - 1]);
    if (status != 0) return status;
  }
  CurveTables& c = m.pileAnalysis.axialCurves;
  if (c.GeneratedCount < p) {
    c.GeneratedCount = p;
    c.Generated.resize(static_cast<std::size_t>(p));
  }
  CurveTable& t = c.Generated[static_cast<std::size_t>(p - 1)];
  t.PointCount = 19;
  for (int i = 0; i < 9; ++i) {
    t.X[static_cast<std::size_t>(8 - i)] = -move[0][i];
    t.Y[static_cast<std::size_t>(8 - i)] = -load[0][i];
    t.X[static_cast<std::size_t>(10 + i)] = move[1][i];
    t.Y[static_cast<std::size_t>(10 + i)] = load[1][i];
  }
  m.pileTables.arrays.LsCurve[pile_slot(p)] = -p;
  return 0;
}

// A pile of the single-pile fixture (tests/pile/pile_fixture.h, one layer of criterion
// 12) put on a generated load-settlement curve: three layers of side friction 2 psi and
// tip resistance 100 psi, a driven pile of E = 29e6 psi; `distribute` switches the
// axial distribution on. Returns the generator's status.
inline std::int32_t make_generated(Model& m, bool distribute) {
  SoilTables& t = m.soilTables;
  t.layers.LayerCount = 3;
  const double L = m.pileTables.GroupPileLength[0];
  const double bounds[4] = {0.0, L / 3.0, 2.0 * L / 3.0, t.layers.LayerBottom[0]};
  for (int l = 0; l < 3; ++l) {
    t.layers.LayerTop[static_cast<std::size_t>(l)] = bounds[l];
    t.layers.LayerBottom[static_cast<std::size_t>(l)] = bounds[l + 1];
    t.layers.LayerCriterion[static_cast<std::size_t>(l)] = 12;
  }
  for (std::int32_t k = 1; k <= 2; ++k) {
    at(t.profiles.UnitWeight, k) = 60.0 / 1728.0;
    at(t.profiles.SideFriction, k) = 2.0;
    at(t.profiles.TipResistance, k) = 100.0;
  }
  PileTables& p = m.pileTables;
  p.groupProps[0].PileType = 1;
  p.sections[0].Aux[0].ETop = p.sections[0].Aux[0].EBot = 29e6;
  for (std::int32_t q = 1; q <= p.PileCount; ++q)
    if (const std::int32_t s = generate_ls_curve(m, q); s != 0) return s;
  m.runControl.AxialDistSwitch = distribute ? 1 : 0;
  size_curve_cache(m.pileAnalysis, m.pileTables.PileCount + 1);
  return 0;
}

}  // namespace pilecap::testing

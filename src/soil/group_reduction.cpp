#include "soil/group_reduction.h"

#include <algorithm>
#include <cmath>

#include "common/model.h"

namespace pilecap {

namespace {

void compute(Model& m, double dir, std::vector<double>& pOut, std::vector<double>& yOut) {
  GroupPileList& g = m.soilTables.groupPiles;
  if (!g.ready) prepare_group_piles(m);
  const PileTables& t = m.pileTables;
  const std::int32_t entries = t.PileCount;
  for (std::int32_t i = 1; i <= entries; ++i) m.pileTables.geometry.HeadHorizontal[pile_slot(i)] = t.arrays.HeadY[pile_slot(i)];
  if (entries < 1) return;

  const bool meanDiameter = m.input.depthFactorSets.Option == 1;
  const double d0 = group_set_diameter(m, t.PileGroupOf[pile_slot(1)]);
  const std::size_t piles = g.Y.size();
  for (std::size_t a = 0; a < piles; ++a) {
    double product = 1.0;
    for (std::size_t b = 0; b < piles; ++b) {
      if (b == a) continue;
      const double D = meanDiameter
                           ? (group_set_diameter(m, g.Set[a]) + group_set_diameter(m, g.Set[b])) / 2.0
                           : d0;
      // A pair without a positive diameter has no measurable spacing: no reduction.
      if (!(D > 0.0)) continue;
      product *= group_pair_factor((g.Y[a] - g.Y[b]) / D, (g.T[a] - g.T[b]) / D, dir);
    }
    g.Factor[a] = product;
  }
  for (std::int32_t i = 1; i <= entries; ++i) {
    const std::size_t e = pile_slot(i);
    const std::int32_t count = g.Count[e];
    double p = 1.0;  // an entry without piles is not reduced
    if (count >= 1) {
      double sum = 0.0;
      for (std::int32_t k = 0; k < count; ++k) sum += g.Factor[static_cast<std::size_t>(g.First[e] + k)];
      p = sum / count;
    }
    pOut[e] = p;
    yOut[e] = 1.0;
  }
}

}  // namespace

double group_pair_factor(double dx, double dt, double dir) {
  const double adx = std::fabs(dx), adt = std::fabs(dt);
  // Two piles at one plan position (battered rows with one head position): no reduction.
  if (adx < 1e-5 && adt < 1e-6) return 1.0;
  if (adx < 1e-5) {
    if (adt > 5.0) return 1.0;
    return std::min(1.0, 0.64 * std::pow(adt, 0.34));
  }
  const bool leading = dx * dir > 0.0;
  if (dt == 0.0 || adt < 1e-6) {
    if (adx > 8.0) return 1.0;
    return leading ? std::min(1.0, 0.7 * std::pow(adx, 0.26)) : std::min(1.0, 0.48 * std::pow(adx, 0.38));
  }
  const double s = std::sqrt(dx * dx + dt * dt);
  if (s > 8.0) return 1.0;
  const double theta = std::atan(adt / adx);
  const double fs = std::min(1.0, 0.64 * std::pow(s, 0.34));
  const double fl = leading ? std::min(1.0, 0.7 * std::pow(s, 0.26)) : std::min(1.0, 0.48 * std::pow(s, 0.38));
  const double a = std::sin(theta) * fs, b = std::cos(theta) * fl;
  return std::min(1.0, std::sqrt(a * a + b * b));
}

double group_set_diameter(const Model& m, std::int32_t set) {
  const PileTables& t = m.pileTables;
  if (set < 1 || set_slot(set) >= t.sections.size()) return 0.0;
  const SectionTable& s = t.sections[set_slot(set)];
  const double d = s.Props[0].DiamTop;
  if (d >= 1e-5) return d;
  const std::int32_t n = t.groupProps[set_slot(set)].SectionCount;
  return s.Props[section_slot(n < 1 ? 1 : n)].DiamTop;
}

void prepare_group_piles(Model& m) {
  const PileTables& t = m.pileTables;
  GroupPileList& g = m.soilTables.groupPiles;
  const bool plane = m.runStatus.AnalysisType == 2;
  const std::int32_t entries = t.PileCount;
  g = GroupPileList{};
  g.First.assign(static_cast<std::size_t>(std::max(entries, 0)), 0);
  g.Count.assign(static_cast<std::size_t>(std::max(entries, 0)), 0);
  for (std::int32_t i = 1; i <= entries; ++i) {
    const std::size_t e = pile_slot(i);
    const double rows = t.PileRowCount[e];
    // The list is sized by the actual piles; a count that no integer holds gives none.
    const std::int32_t count = rows >= 1.0 && rows < 2.0e9 ? static_cast<std::int32_t>(rows) : 0;
    g.First[e] = static_cast<std::int32_t>(g.Y.size());
    g.Count[e] = count;
    const double y = t.arrays.HeadY[e];
    const double s = t.geometry.Spacing[e];
    for (std::int32_t k = 0; k < count; ++k) {
      double off;
      if (!plane) {
        off = t.arrays.HeadZ[e];
      } else if (count % 2 == 1) {
        // 0, +s, -s, +2s, -2s, ...
        const std::int32_t r = (k + 1) / 2;
        off = (k % 2 == 1 ? 1.0 : -1.0) * r * s;
        if (k == 0) off = 0.0;
      } else {
        // +0.5s, -0.5s, +1.5s, -1.5s, ...
        const std::int32_t r = k / 2;
        off = (k % 2 == 0 ? 1.0 : -1.0) * (r + 0.5) * s;
      }
      g.Y.push_back(y);
      g.T.push_back(off);
      g.Set.push_back(t.PileGroupOf[e]);
    }
  }
  g.Factor.assign(g.Y.size(), 1.0);
  g.ready = true;
}

void GRPRF1(Model& m, double dir) {
  GroupReductionFactors& r = m.input.groupReductionFactors;
  compute(m, dir, r.PFactor1, r.YFactor1);
}

void GRPRF2(Model& m, double dir) {
  GroupReductionFactors& r = m.input.groupReductionFactors;
  compute(m, dir, r.PFactor2, r.YFactor2);
}

}  // namespace pilecap

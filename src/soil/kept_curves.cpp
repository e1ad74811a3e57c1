// The inputs a kept record was made from: copied after the recording evaluation and
// compared, byte for byte, at the first evaluation of every later solution.
#include <cstddef>
#include <cstring>

#include "common/input_bytes.h"
#include "common/model.h"
#include "soil/kept_curves.h"
#include "soil/pysoil_frame.h"

namespace pilecap::pyframe {

namespace {

// Hands every input of a call's set-up to `f(address, bytes)` in a fixed order; stops
// with false as soon as `f` does, or when the pile's tables have a shape the store does
// not cover.
template <class F>
bool each_input(const Call& c, F&& f) {
  const Model& m = c.m;
  const std::size_t slot = pile_slot(c.p);
  const PileTables& t = m.pileTables;
  if (c.p < 1 || slot >= t.PileGroupOf.size() || slot >= t.arrays.FactorSet.size()) return false;
  const std::int32_t set = t.PileGroupOf[slot];
  if (set < 1 || set_slot(set) >= t.groupProps.size() || set_slot(set) >= t.sections.size() ||
      set_slot(set) >= t.GroupPileLength.size()) {
    return false;
  }
  const SoilLayerRecords& ly = m.soilTables.layers;
  const std::int32_t layers = ly.LayerCount;
  if (layers < 0 || layers > limits::MaxLayers || c.n < 0 || c.n + 1 > limits::MaxNodesPerPile) return false;
  // The lookups read the layers, the profiles and the sections only up to their counts,
  // so only that much of each table is an input. Every count goes ahead of what it
  // measures, so two inputs of other counts part at the counts.
  const SoilProfiles& pr = m.soilTables.profiles;
  const GroupProps& g = t.groupProps[set_slot(set)];
  const std::int32_t points = pr.PropertyCount, weights = pr.UnitWeightCount, sections = g.SectionCount;
  if (points < 0 || points > limits::MaxProfilePoints || weights < 0 || weights > limits::MaxProfilePoints ||
      sections < 0 || sections > limits::MaxSectionsPerSet) {
    return false;
  }

  const std::int32_t ints[] = {c.p,
                               c.k,
                               c.q,
                               c.n,
                               c.ctx,
                               c.store,
                               c.loading,
                               c.unitSystem,
                               c.analysisType,
                               c.capOption,
                               c.passive ? 1 : 0,
                               c.movement ? 1 : 0,
                               c.useDepthFactors ? 1 : 0,
                               c.reportFlag ? 1 : 0,
                               c.env.capAsPile ? 1 : 0,
                               set,
                               t.arrays.FactorSet[slot],
                               layers,
                               points,
                               weights,
                               sections,
                               g.PileType,
                               t.GroupIncrements[set_slot(set)]};
  const double reals[] = {c.pi,
                          c.headDepth,
                          c.headToGround,
                          c.rfp,
                          c.rfy,
                          m.runControl.LoadCycles,
                          m.runConstants.FixedDiameter,
                          m.runConstants.TolDepth,
                          c.capWidth,
                          c.capThickness,
                          g.IncrementLength,
                          t.GroupPileLength[set_slot(set)],
                          t.sections[set_slot(set)].LookupEnd};
  if (!f(ints, sizeof ints) || !f(reals, sizeof reals)) return false;

  // The soil layers (the top after the last one too) and profiles.
  const auto layerInts = static_cast<std::size_t>(layers) * sizeof(std::int32_t);
  const auto layerReals = static_cast<std::size_t>(layers) * sizeof(double);
  if (!f(ly.LayerTop.data(), layerReals + sizeof(double)) || !f(ly.LayerBottom.data(), layerReals) ||
      !f(ly.LayerCriterion.data(), layerInts)) {
    return false;
  }
  const auto pointReals = static_cast<std::size_t>(points) * sizeof(double);
  for (const ProfileColumn* col : {&pr.PropertyDepth, &pr.Strength, &pr.FrictionAngle, &pr.Strain,
                                   &pr.TipResistance, &pr.JOrRqd, &pr.SideFriction,
                                   &m.soilTables.values.SubgradeModulus, &m.soilTables.values.RockModulus}) {
    if (!f(col->data(), pointReals)) return false;
  }
  const auto weightReals = static_cast<std::size_t>(weights) * sizeof(double);
  if (!f(pr.UnitWeight.data(), weightReals) || !f(pr.UnitWeightDepth.data(), weightReals)) return false;

  // The pile's property set: the diameters along the pile (a set without sections
  // reads its first).
  const auto& props = t.sections[set_slot(set)].Props;
  for (std::size_t i = 0; i < static_cast<std::size_t>(sections < 1 ? 1 : sections); ++i) {
    // Field by field up to the shape: the padding after it is no input.
    if (!f(&props[i], offsetof(PileSectionProps, Shape)) || !f(&props[i].Shape, sizeof props[i].Shape)) return false;
  }

  // The pile's depth factors.
  const DepthFactorSets& ds = m.input.depthFactorSets;
  const std::int32_t fs = t.arrays.FactorSet[slot];
  if (fs >= 1 && static_cast<std::size_t>(fs) <= ds.Set.size()) {
    const DepthFactorSet& d = ds.Set[static_cast<std::size_t>(fs - 1)];
    const std::size_t sizes[] = {d.Depth.size(), d.PFactor.size(), d.YFactor.size()};
    if (!f(&d.PointCount, sizeof d.PointCount) || !f(sizes, sizeof sizes) ||
        !f(d.Depth.data(), d.Depth.size() * sizeof(double)) ||
        !f(d.PFactor.data(), d.PFactor.size() * sizeof(double)) ||
        !f(d.YFactor.data(), d.YFactor.size() * sizeof(double))) {
      return false;
    }
  }

  // The pile's node tables and the equivalent depths of its layers.
  const PileNodeTables& nodes = m.soilTables.nodes;
  if (c.p > nodes.slots) return false;
  const auto nodeBytes = static_cast<std::size_t>(c.n + 1) * sizeof(double);
  const std::size_t first = PileNodeTables::node_index(1, c.p), lfirst = PileNodeTables::layer_index(1, c.p);
  if (!f(nodes.NodeDepthStore.data() + first, nodeBytes) || !f(nodes.NodeSoilWorkStore.data() + first, nodeBytes) ||
      !f(nodes.FirstNodeStore.data() + lfirst, layerInts) || !f(nodes.LastNodeStore.data() + lfirst, layerInts)) {
    return false;
  }
  const LateralSoil& ls = m.lateralSoil;
  const std::size_t eqFirst = LateralSoil::layer_index(1, c.p);
  if (eqFirst + static_cast<std::size_t>(layers) > ls.EquivalentDepthStore.size()) return false;
  return f(ls.EquivalentDepthStore.data() + eqFirst, layerReals);
}

}  // namespace

bool kept_inputs_match(const Call& c, const KeptCurves& k) {
  return same_input_bytes([&](auto&& f) { return each_input(c, f); },
                          std::span<const std::byte>(k.inputs.data(), k.inputBytes));
}

void keep_inputs(const Call& c, KeptCurves& k) {
  k.inputBytes = keep_input_bytes([&](auto&& f) { return each_input(c, f); }, k.inputs);
  const LateralSoil& ls = c.m.lateralSoil;
  for (std::int32_t L = 1; L <= c.m.soilTables.layers.LayerCount && L <= limits::MaxLayers; ++L) {
    k.sums[static_cast<std::size_t>(L)] = ls.LayerResistanceSum(L, c.p);
  }
}

}  // namespace pilecap::pyframe

#include "pile/pnodes.h"

#include <cmath>

#include "common/model.h"
#include "common/units.h"

namespace pilecap {

namespace {

void fatal_below(const Model& m, double pileLength, WarningSink& sink) {
  static const io::Format f(
      "(/,/,/,5X,'**** FATAL ERROR ****',/,5X,'THE PILE LENGTH, ',E10.2,'(',A3,')',', EXTENDS BELOW THE',/,5X,"
      "'BOTTOM OF THE DEEPEST LAYER.')");
  write_block(sink, f, {pileLength, m.unitLabels.SmallLength3()}, {16, 10});
}

void pile_nodes(Model& m, std::int32_t p, double headDepth, std::int32_t code, std::int32_t& status,
                WarningSink& sink, std::vector<std::string>* detail) {
  const PileTables& t = m.pileTables;
  const SoilLayerRecords& layers = m.soilTables.layers;
  PileNodeTables& nodes = m.soilTables.nodes;
  const std::int32_t count = layers.LayerCount;
  const std::size_t slot = pile_slot(p);
  const std::int32_t k = t.PileGroupOf[slot];

  for (std::int32_t L = 1; L <= count; ++L) {
    nodes.FirstNode(L, p) = 0;
    nodes.LastNode(L, p) = 0;
  }
  const std::int32_t n = t.GroupIncrements[set_slot(k)];
  const double h = t.groupProps[set_slot(k)].IncrementLength;
  const double dz = m.runStatus.BatterDepthOption == 1 ? h * std::cos(t.geometry.Batter[slot]) : h;

  nodes.NodeDepth(1, p) = headDepth;
  nodes.NodeSoilWork(1, p) = headDepth;

  if (m.runStatus.PySource == 1 && t.arrays.PySet[slot] > 0) {
    for (std::int32_t j = 2; j <= n + 1; ++j) {
      nodes.NodeDepth(j, p) = nodes.NodeDepth(j - 1, p) + dz;
      nodes.NodeSoilWork(j, p) = nodes.NodeSoilWork(j - 1, p) + h;
    }
    return;
  }

  std::int32_t L = 1;
  // The running depths stay in locals: each node's is the one above plus the step, as stored.
  double depth = headDepth, work = headDepth;
  const double deepest = count < 1 ? 0.0 : layers.bottom(count);
  for (std::int32_t j = 1; j <= n + 1; ++j) {
    if (j >= 2) {
      depth = depth + dz;
      work = work + h;
      nodes.NodeDepth(j, p) = depth;
      nodes.NodeSoilWork(j, p) = work;
      // Without layers every node below the head lies below the (empty) profile.
      if (count < 1 || depth > deepest) {
        if (L <= count) nodes.FirstNode(L, p) = j - 1;
        fatal_below(m, t.GroupPileLength[set_slot(k)], sink);
        if (status == 0) status = code;
        if (detail != nullptr && detail->empty()) {
          const std::string pile = (code == 13 ? "    PILE ROW " : "    PILE ") + std::to_string(p);
          const std::string tip = length_text(m, headDepth + n * dz);
          detail->push_back(count < 1 ? pile + ": TIP AT DEPTH " + tip + ", NO SOIL LAYER GIVEN"
                                      : pile + ": TIP AT DEPTH " + tip + ", BELOW THE BOTTOM OF THE DEEPEST LAYER AT " +
                                            length_text(m, deepest));
        }
        return;
      }
    }
    if (L <= count && layers.top(L) <= depth) {
      nodes.FirstNode(L, p) = j;
      ++L;
    }
  }
  if (L <= count) nodes.FirstNode(L, p) = n + 1;

  for (std::int32_t l = 1; l < count; ++l) nodes.LastNode(l, p) = nodes.FirstNode(l + 1, p) - 1;
  const double tip = nodes.NodeDepth(n + 1, p);
  for (std::int32_t l = 1; l <= count; ++l)
    if (layers.bottom(l) >= tip) nodes.LastNode(l, p) = n + 1;
  if (count >= 1) nodes.LastNode(count, p) = n + 1;
}

}  // namespace

void PNODES(Model& m, std::int32_t p, std::int32_t& status, WarningSink& sink, std::vector<std::string>* detail) {
  pile_nodes(m, p, m.pileTables.arrays.HeadX[pile_slot(p)], 3, status, sink, detail);
}

void PNODES2D(Model& m, std::int32_t p, std::int32_t& status, WarningSink& sink, std::vector<std::string>* detail) {
  pile_nodes(m, p, m.pileTables.PileHeadDepth[pile_slot(p)], 13, status, sink, detail);
}

void set_up_pile_nodes(Model& m) {
  PileTables& t = m.pileTables;
  m.soilTables.nodes.size(t.PileCount + 1);
  for (std::size_t k = 0; k < t.groupProps.size() && k < t.GroupIncrements.size(); ++k) {
    const std::int32_t n = t.GroupIncrements[k];
    t.groupProps[k].IncrementLength = n > 0 ? t.GroupPileLength[k] / n : 0.0;
  }
  SoilLayerRecords& layers = m.soilTables.layers;
  if (layers.LayerCount >= 1)
    layers.LayerTop[static_cast<std::size_t>(layers.LayerCount)] = layers.bottom(layers.LayerCount);
}

}  // namespace pilecap

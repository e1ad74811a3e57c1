#include "common/pile_tables.h"

namespace pilecap {

void PileTables::size_piles(std::int32_t n) {
  const auto slots = static_cast<std::size_t>(n < 0 ? 1 : n + 1);
  for (auto* v : {&arrays.HeadX, &arrays.HeadY, &arrays.HeadZ, &arrays.Angle1, &arrays.Angle2, &arrays.Angle3,
                  &arrays.SpringZ, &arrays.SpringY, &arrays.AxialFactor, &arrays.HeadToGround, &PileRowCount,
                  &PileHeadDepth, &geometry.Spacing, &geometry.HeadHorizontal, &geometry.Batter, &geometry.Rotation,
                  &angleTrig.CosAlpha, &angleTrig.SinAlpha, &angleTrig.CosBeta, &angleTrig.SinBeta,
                  &angleTrig.SinTheta, &angleTrig.CosTheta})
    v->assign(slots, 0.0);
  for (auto* v : {&arrays.LsCurve, &arrays.PySet, &arrays.TrCurve, &arrays.FactorSet, &arrays.GenLsIndex,
                  &arrays.GenTrIndex, &arrays.Extra8, &PileGroupOf, &flags.ConnZ, &flags.ConnY})
    v->assign(slots, 0);
}

void PileTables::size_sets(std::int32_t sets) {
  const auto n = static_cast<std::size_t>(sets < 0 ? 0 : sets);
  GroupPileLength.assign(n, 0.0);
  GroupIncrements.assign(n, 0);
  groupProps.assign(n, GroupProps{});
  sections.assign(n, SectionTable{});
}

}  // namespace pilecap

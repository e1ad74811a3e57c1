// Whether an embedded cap resists lateral movement by the passive pressure on its face
// (rather than by the soil-supported element through its thickness). The soil criteria
// then evaluate the cap pass of every pile with the cap's width and keep its reaction,
// and the cap solutions add the resulting force: one rule for all of them.
#pragma once

#include "common/model.h"

namespace pilecap {

// The options alone: the passive mode is chosen (the element is then not in use).
inline bool cap_passive_mode(const Model& m) {
  const std::int32_t option = m.input.capInput.EmbeddedCapOption;
  return option == 1 || (option >= 2 && m.input.embeddedCap.LateralMode == 0);
}

// The passive pressure acts: its level and soil are those of the piles' cap passes, so a
// group without piles has no cap term (it runs as a cap alone).
inline bool cap_passive_in_use(const Model& m) { return cap_passive_mode(m) && m.pileTables.PileCount > 0; }

}  // namespace pilecap

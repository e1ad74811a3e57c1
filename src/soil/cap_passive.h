// Whether an embedded cap resists lateral movement by the passive pressure on its face
// (rather than by the soil-supported element through its thickness). The soil criteria
// then evaluate the cap pass of every pile with the cap's width and keep its reaction,
// and the cap solutions add the resulting force: one rule for all of them.
#pragma once

#include "common/model.h"

namespace pilecap {

inline bool cap_passive_in_use(const Model& m) {
  const std::int32_t option = m.input.capInput.EmbeddedCapOption;
  return option == 1 || (option >= 2 && m.input.embeddedCap.LateralMode == 0);
}

}  // namespace pilecap

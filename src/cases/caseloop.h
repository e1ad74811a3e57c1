// The loop over load cases and combinations.
#pragma once

#include <cstdint>

#include "common/model.h"

namespace pilecap {

void CASELOOP(Model& m, std::int32_t& pyRequest, std::int32_t& status);

}  // namespace pilecap

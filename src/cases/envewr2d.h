// The results writer of the plane analysis (analysis type 2).
#pragma once

#include <cstdint>

#include "common/model.h"

namespace pilecap {

// kind and which as ENVEWR's: the case just solved (0, 0) or an envelope.
void ENVEWR2D(Model& m, std::int32_t kind, std::int32_t which, std::int32_t& status);

}  // namespace pilecap

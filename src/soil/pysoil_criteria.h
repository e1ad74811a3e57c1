// The stiff clay (2, 3, 10), silt (7), liquefied sand (11), weak rock (9) and vuggy
// limestone (6) criteria inside the p-y frame: one call evaluates layer L of the call's
// pile, in the analysis, report or export mode of the call. Internal to the soil folder.
#pragma once

#include <cstdint>

#include "soil/pysoil_frame.h"

namespace pilecap::pyframe {

// Runs the criterion of `code` (one of 2, 3, 6, 7, 9, 10, 11) for layer L. Returns
// false for any other code.
bool run_more_criteria(Call& c, std::int32_t code, std::int32_t L, std::int32_t& status);

}  // namespace pilecap::pyframe

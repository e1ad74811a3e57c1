// The results writer of the spatial analysis: per pile the detail-file tables, the
// pile-top and node tables of the results file and the pile scratch records, then the
// across-pile summary; for envelopes first their heading and cap table.
#pragma once

#include <cstdint>

#include "common/model.h"

namespace pilecap {

// kind: 0 the case just solved, 1 the envelope over load cases, 2 over combinations.
// which: 0 the current results, 1 the minimum envelope, 2 the maximum envelope.
// A pile scratch file that cannot be written or read back ends the run with 95.
void ENVEWR(Model& m, std::int32_t kind, std::int32_t which, std::int32_t& status);

// The writer's thread count: the rule of the pile loops without its two-thread cap.
// The run's threads-used words are raised by the count the two-thread rule gives.
std::int32_t ENVTHRD(Model& m, std::int32_t piles);

}  // namespace pilecap

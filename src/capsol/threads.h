// The thread-count rule every parallel loop over piles applies before its region.
#pragma once

#include <cstdint>

#include "common/model.h"

namespace pilecap {

// The thread count for a region over `items` items: the requested count capped by
// the processors when one is requested, else all processors but two (more than 3),
// but one (2 or 3), or the one; never more than the items, at most 2 with `twoCap`,
// and never below 1. A request of 0 or below means automatic; an empty loop still
// runs on one thread.
std::int32_t thread_count(std::int32_t requested, std::int32_t processors, std::int32_t items, bool twoCap);

// Applies the rule for the next region: raises the run's threads-used words and
// returns the count to pass to the region (the process-wide default is not changed).
std::int32_t apply_thread_rule(Model& m, std::int32_t items, bool twoCap);

}  // namespace pilecap

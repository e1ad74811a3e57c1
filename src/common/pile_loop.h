// The one parallel loop over piles, and the thread rule every parallel region applies.
// Everything that starts threads for piles lives here: the team size, the thread index
// a body uses to pick its work area, the loop on the run's work team and its clock. The callers
// (the cap's force and tangent assemblies, the equivalent stiffness, the plate's pile
// passes) only say what one pile does and what happens to the per-pile answers.
#pragma once

#include <cstdint>
#include <type_traits>

#include "common/model.h"
#include "common/work_team.h"

namespace pilecap {

// The thread count for a region over `items` items: the requested count capped by
// the processors when one is requested, else all processors but two (more than 3),
// but one (2 or 3), or the one; never more than the items, at most 2 with `twoCap`,
// and never below 1. A request of 0 or below means automatic; an empty loop still
// runs on one thread.
std::int32_t thread_count(std::int32_t requested, std::int32_t processors, std::int32_t items, bool twoCap);

// The processors the rule counts: the runtime's, or the count a test sets.
std::int32_t processor_count(const Model& m);

// Applies the rule for the next region: raises the run's threads-used words and
// returns the count to pass to the region (the process-wide default is not changed).
std::int32_t apply_thread_rule(Model& m, std::int32_t items, bool twoCap);

// The team size of a loop over `piles` piles by the run's request; `counted` raises
// the run's threads-used words (the equivalent stiffness runs without counting).
std::int32_t pile_loop_threads(Model& m, std::int32_t piles, bool counted = true);

// What one pile does: called as body(p, t) for pile p (1-based) on the thread of index
// t (0 .. threads - 1), the index of a per-thread work area. A reference to any
// callable, which must outlive the loop. A body that throws ends the loop (no member
// starts another pile) and the exception reaches the loop's caller.
class PileBody {
 public:
  template <class F, class = std::enable_if_t<!std::is_same_v<std::remove_cvref_t<F>, PileBody>>>
  PileBody(F& f)  // NOLINT(google-explicit-constructor): a body is passed as it is written
      : object_(&f), call_([](void* o, std::int32_t p, std::int32_t t) { (*static_cast<F*>(o))(p, t); }) {}
  void operator()(std::int32_t p, std::int32_t t) const { call_(object_, p, t); }

 private:
  void* object_;
  void (*call_)(void*, std::int32_t, std::int32_t);
};

// Runs the body over piles 1 .. count on `threads` members of `team` (member 0 is the
// caller; without a team, or with one thread, the caller runs them all): the piles are split into contiguous blocks of nearly equal size, one per
// thread in thread order, so a pile is always run by the same thread index for a given
// count. Returns the loop's wall time in seconds. Nothing is shared between bodies but
// what they share themselves: each pile writes its own slots and the caller merges
// them in pile order afterwards, so the results do not depend on the thread count.
// The members of a team that have nothing to do sleep (common/work_team.h): an OpenMP
// team would keep spinning between the hundreds of short loops of a run.
double run_pile_loop(WorkTeam* team, std::int32_t count, std::int32_t threads, PileBody body);

// The index t of the calling thread inside run_pile_loop (0 outside it): for a seam
// whose calls are made from a body but do not carry the index themselves.
std::int32_t pile_loop_thread(const WorkTeam& team);

// Where a loop's wall time goes: nowhere, the parallel time, or by the solution pass
// (the parallel time while solving, the print time in the printing pass).
enum class PileClock { none, parallel, pass };

// Adds a loop's wall time to the total its clock names.
void add_loop_time(Model& m, PileClock clock, double seconds);

}  // namespace pilecap

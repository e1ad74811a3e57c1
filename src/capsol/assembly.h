// The foundation's force vector and tangent at the cap origin, and the loop over the
// cap's piles they and the other pile sums share: every pile evaluated in the one
// parallel pile loop, each into its own slot, the slots summed on the calling thread
// in pile order (the same bits for any thread count) and the outcomes merged in pile
// order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "capsol/cap_context.h"
#include "common/pile_loop.h"

namespace pilecap {

// A pile whose answer holds a number that is not finite has given no answer: it fails
// as a pile without closure does (pile state 1), so the cap solution halves its step and
// no NaN or infinity reaches a table. Every loop over the cap's piles applies this rule.
void refuse_non_finite(PileOutcome& out, const double* v, std::size_t n);

// What a loop over the cap's piles does with the per-pile answers.
struct PileSum {
  std::size_t values = 6;         // doubles per pile slot (3, 6 or 36)
  PileClock clock = PileClock::pass;
  bool untilFailure = false;      // forces: only the piles before the first failing one, none once status is set
  bool counted = true;            // raises the run's threads-used words
  bool finite = true;             // the rule of refuse_non_finite on every slot
};

// After the loop: total := the sum of the slots in pile order (as `how` says), then the
// outcomes merged into `status` and the run's records (merge_outcomes).
void close_pile_sum(Model& m, CapContext& c, const PileSum& how, double* total, std::int32_t& status);

// The loop over the cap's piles: body(p, ws, out, slot) evaluates pile p with the
// thread's workspace into its outcome and its slot of `how.values` doubles.
template <class Body>
void sum_piles(Model& m, CapContext& c, const PileSum& how, double* total, std::int32_t& status, Body&& body) {
  const std::int32_t N = m.pileTables.PileCount;
  const std::int32_t n = pile_loop_threads(m, N, how.counted);
  c.prepare(N, n);
  auto one = [&](std::int32_t p, std::int32_t t) {
    const auto i = static_cast<std::size_t>(p - 1);
    PileOutcome& out = c.outcomes[i];
    double* slot = c.slot(i, how.values);
    body(p, c.workspaces[static_cast<std::size_t>(t)], out, slot);
    if (how.finite) refuse_non_finite(out, slot, how.values);
  };
  add_loop_time(m, how.clock, run_pile_loop(&m.team, N, n, one));
  close_pile_sum(m, c, how, total, status);
}

// F := sum over the piles before the first failing pile of Ht(p) f(p) at the head
// displacement H(p) D (nothing when `status` is already set). A failing pile's code
// becomes `status` (the first in pile order; a status already set stays). Wall time
// goes to ParallelTime, whatever the pass.
void FVEC(Model& m, CapContext& c, double* F, const double* D, std::int32_t& status);

// K := sum over every pile of Ht(p) Kp(p) H(p) (column by column); dn, it and f size
// the piles' central differences. Wall time goes to ParallelTime while SolutionPass
// is 0, else to PrintTime.
void STIFF(Model& m, CapContext& c, Matrix6& K, const double* D, const double* dn, std::int32_t it,
           std::int32_t f, std::int32_t& status);

}  // namespace pilecap

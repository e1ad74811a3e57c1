// What one evaluation of a pile reports: its own status word, its pile state, its
// warning counts and the message lines it raised. Piles analysed inside a parallel
// loop each report into their own outcome; the caller merges the outcomes after the
// loop in pile order, so the run's words and the report text do not depend on the
// thread count.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/pile_state.h"
#include "soil/warning_sink.h"

namespace pilecap {

struct Model;

struct PileOutcome {
  std::int32_t status = 0;     // 0 fine; the first failure code stays
  std::int32_t PileState = 0;  // 1 no closure, 4 axial solution, 5 user p-y curves short; merge_pile_state
  std::int32_t BearingCount = 0;
  std::int32_t PulloutCount = 0;
  std::int32_t TorsionCount = 0;
  std::int32_t LateralIterations = 0;  // beam-column solutions made (both planes count once)
  // Lines for channel 25 (warnings of the axial and torsional responses) and for
  // channels 16 and 10 (non-closure, node set-up, soil lookups), in the order raised.
  BufferedSink messages;
  // The end report's lines for the failure of `status`, when it names one (empty
  // otherwise; filled only on failure, so the loop allocates nothing).
  std::vector<std::string> detail;

  // Forget everything (keeps the buffer's storage).
  void reset() {
    status = 0;
    PileState = 0;
    BearingCount = PulloutCount = TorsionCount = 0;
    LateralIterations = 0;
    messages.clear();
    detail.clear();
  }
  void fail(std::int32_t code) {
    if (status == 0) status = code;
  }
  // Raises the pile state by the rule of merge_pile_state: a later failure replaces an
  // earlier 4, never an earlier failure.
  void set_state(std::int32_t state) { PileState = merge_pile_state(PileState, state); }
};

// Merges the outcomes of a loop over piles (outcomes[i] for the i-th pile of the loop,
// in pile order) into the caller's status word and the run's records: the first
// non-zero status in pile order wins, with its detail lines for the end report, and
// never replaces one already set; the pile
// states meet RunStatus.PileState by merge_pile_state in pile order; the counts add
// up; the message lines go to their channels pile by pile. The outcomes are cleared.
// Every pile loop (the single-pile loops, FVEC, STIFF) merges through this.
void merge_outcomes(Model& m, std::span<PileOutcome> outcomes, std::int32_t& status);

}  // namespace pilecap

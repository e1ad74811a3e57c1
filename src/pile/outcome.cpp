#include "pile/outcome.h"

#include <utility>

#include "common/model.h"

namespace pilecap {

void merge_outcomes(Model& m, std::span<PileOutcome> outcomes, std::int32_t& status) {
  for (PileOutcome& o : outcomes) {
    if (status == 0 && o.status != 0) {
      if (o.detail.empty())
        status = o.status;
      else
        m.fail(status, o.status, std::move(o.detail));
    }
    m.runStatus.PileState = merge_pile_state(m.runStatus.PileState, o.PileState);
    m.runStatus.BearingCount += o.BearingCount;
    m.runStatus.PulloutCount += o.PulloutCount;
    m.runStatus.TorsionCount += o.TorsionCount;
    o.messages.flush_to(m.channels);
    o.reset();
  }
}

}  // namespace pilecap

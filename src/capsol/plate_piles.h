// The plate's pile springs bound to the run's single-pile analysis: every pile head of the plate is a
// pile of the run, evaluated through the case loop's pile evaluator with one workspace per thread and
// one outcome per pile, merged in pile order after every pass.
#pragma once

#include <cstdint>

#include "capsol/cap_context.h"
#include "slab/pile_springs.h"

namespace pilecap {

class CapPileSprings final : public PileSprings {
 public:
  // Pile failures end up in `status` (the first in pile order, never replacing one already set).
  CapPileSprings(Model& m, CapContext& c, std::int32_t& status) : m_(&m), c_(&c), status_(&status) {}

  // The tangent of the head forces by the pile's central differences with its base steps (no cap
  // increment to size them from).
  PileCallResult tangent(std::int32_t pile, const Vec6& dh, const PileTangentContext& context, Mat6& Kh) override;
  PileCallResult force(std::int32_t pile, const Vec6& dh, Vec6& Fh) override;
  // Called once at the start of every pass, on the calling thread: the thread rule for the piles, the
  // loop storage sized, and the pass's pile state and warning counts started afresh.
  std::int32_t pass_threads() const override;
  WorkTeam* pass_team() const override;
  // The outcomes merged in pile order; the pass's wall time to the parallel time (the printing pass's
  // to the print time).
  void end_pass(double seconds) override;

 private:
  Model* m_;
  CapContext* c_;
  std::int32_t* status_;
};

}  // namespace pilecap

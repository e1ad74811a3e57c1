#include "capsol/plate_piles.h"

#include <span>

#include "capsol/assembly.h"
#include "common/pile_loop.h"
#include "common/model.h"

namespace pilecap {

PileCallResult CapPileSprings::tangent(std::int32_t pile, const Vec6& dh, const PileTangentContext& context,
                                       Mat6& Kh) {
  PileWorkspace& ws = c_->workspaces[static_cast<std::size_t>(pile_loop_thread(m_->team))];
  PileOutcome& out = c_->outcomes[static_cast<std::size_t>(pile - 1)];
  static constexpr double kNoIncrement[6] = {};
  Kh.fill(0.0);
  c_->evaluator().tangent(*m_, pile, Kh, dh.data(), kNoIncrement, context.iteration, 1, ws, out);
  refuse_non_finite(out, Kh.data(), Kh.size());
  return {out.status, out.PileState};
}

PileCallResult CapPileSprings::force(std::int32_t pile, const Vec6& dh, Vec6& Fh) {
  PileWorkspace& ws = c_->workspaces[static_cast<std::size_t>(pile_loop_thread(m_->team))];
  PileOutcome& out = c_->outcomes[static_cast<std::size_t>(pile - 1)];
  double F[6] = {};
  c_->evaluator().head(*m_, pile, F, dh.data(), ws, out);
  for (std::size_t i = 0; i < 6; ++i) Fh[i] = F[i];
  refuse_non_finite(out, Fh.data(), Fh.size());
  return {out.status, out.PileState};
}

std::int32_t CapPileSprings::pass_threads() const {
  const std::int32_t N = m_->pileTables.PileCount;
  const std::int32_t n = pile_loop_threads(*m_, N);
  c_->prepare(N, n);
  RunStatus& rs = m_->runStatus;
  rs.PileState = 0;
  rs.BearingCount = rs.PulloutCount = rs.TorsionCount = 0;
  return n;
}

WorkTeam* CapPileSprings::pass_team() const { return &m_->team; }

void CapPileSprings::end_pass(double seconds) {
  add_loop_time(*m_, PileClock::pass, seconds);
  const auto N = static_cast<std::size_t>(m_->pileTables.PileCount);
  merge_outcomes(*m_, std::span<PileOutcome>(c_->outcomes.data(), N), *status_);
}

}  // namespace pilecap

#include "capsol/plate_piles.h"

#include <cmath>
#include <span>

#include <omp.h>

#include "capsol/threads.h"
#include "common/model.h"

namespace pilecap {

namespace {

// A pile that answers with a number that is not finite has given no answer: it fails the attempt as
// a pile without closure does.
template <std::size_t N>
void refuse_non_finite(PileOutcome& out, const std::array<double, N>& v) {
  for (double x : v) {
    if (!std::isfinite(x)) {
      out.set_state(1);
      return;
    }
  }
}

}  // namespace

PileCallResult CapPileSprings::tangent(std::int32_t pile, const Vec6& dh, const PileTangentContext& context,
                                       Mat6& Kh) {
  PileWorkspace& ws = c_->workspaces[static_cast<std::size_t>(omp_get_thread_num())];
  PileOutcome& out = c_->outcomes[static_cast<std::size_t>(pile - 1)];
  static constexpr double kNoIncrement[6] = {};
  Kh.fill(0.0);
  c_->evaluator().tangent(*m_, pile, Kh, dh.data(), kNoIncrement, context.iteration, 1, ws, out);
  refuse_non_finite(out, Kh);
  return {out.status, out.PileState};
}

PileCallResult CapPileSprings::force(std::int32_t pile, const Vec6& dh, Vec6& Fh) {
  PileWorkspace& ws = c_->workspaces[static_cast<std::size_t>(omp_get_thread_num())];
  PileOutcome& out = c_->outcomes[static_cast<std::size_t>(pile - 1)];
  double F[6] = {};
  c_->evaluator().head(*m_, pile, F, dh.data(), ws, out);
  for (std::size_t i = 0; i < 6; ++i) Fh[i] = F[i];
  refuse_non_finite(out, Fh);
  return {out.status, out.PileState};
}

std::int32_t CapPileSprings::pass_threads() const {
  const std::int32_t N = m_->pileTables.PileCount;
  const std::int32_t n = apply_thread_rule(*m_, N, false);
  c_->prepare(N, n);
  RunStatus& rs = m_->runStatus;
  rs.PileState = 0;
  rs.BearingCount = rs.PulloutCount = rs.TorsionCount = 0;
  passStart_ = omp_get_wtime();
  return n;
}

void CapPileSprings::end_pass() {
  const double dt = omp_get_wtime() - passStart_;
  (m_->runStatus.SolutionPass == 0 ? m_->runControl.ParallelTime : m_->runControl.PrintTime) += dt;
  const auto N = static_cast<std::size_t>(m_->pileTables.PileCount);
  merge_outcomes(*m_, std::span<PileOutcome>(c_->outcomes.data(), N), *status_);
}

}  // namespace pilecap

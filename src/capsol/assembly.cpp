#include "capsol/assembly.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "common/matvec6.h"
#include "common/model.h"
#include "common/run_files.h"
#include "pile/pilehead.h"

namespace pilecap {

void RunPiles::head(Model& m, std::int32_t p, double* F, const double* u, PileWorkspace& ws,
                    PileOutcome& out) noexcept {
  PILEHEAD(m, p, F, u, ws, out);
}

void RunPiles::tangent(Model& m, std::int32_t p, Matrix6& K, const double* u, const double* dn, std::int32_t it,
                       std::int32_t f, PileWorkspace& ws, PileOutcome& out) noexcept {
  PILEKTAN(m, p, K, u, dn, it, f, ws, out);
}

void RunFileAccess::progress(const Model& m, std::string_view text) { write_progress_text(m, text); }
int RunFileAccess::stop(const Model& m) { return poll_stop(m); }

void ThreadWorkspaces::ensure(std::size_t n) {
  static_assert(std::is_trivially_destructible_v<PileWorkspace>, "the blocks are released without destructors");
  if (slots_.size() >= n) return;
  // Each workspace starts on a cache line of its own, so threads never share one.
  constexpr std::size_t line = 64;
  static_assert(alignof(PileWorkspace) <= line);
  constexpr std::size_t stride = (sizeof(PileWorkspace) + line - 1) / line * line;
  const std::size_t first = slots_.size();
  slots_.reserve(n);
  blocks_.reserve(blocks_.size() + 1);
  ZeroedBlock block(stride * (n - first));
  for (std::size_t t = first; t < n; ++t)
    slots_.push_back(::new (block.data() + (t - first) * stride) PileWorkspace());
  blocks_.push_back(std::move(block));
}

void CapContext::prepare(std::int32_t pileCount, std::int32_t threads) {
  const auto np = static_cast<std::size_t>(pileCount > 0 ? pileCount : 0);
  const auto nt = static_cast<std::size_t>(threads > 0 ? threads : 1);
  workspaces.ensure(nt);
  if (outcomes.size() < np) outcomes.resize(np);
  if (forceSlots.size() < np) forceSlots.resize(np);
  if (tangentSlots.size() < np) tangentSlots.resize(np);
}

PileEvaluator& CapContext::evaluator() {
  static RunPiles run;
  return piles != nullptr ? *piles : run;
}

RunFileAccess& CapContext::file_access() {
  static RunFileAccess run;
  return files != nullptr ? *files : run;
}

void refuse_non_finite(PileOutcome& out, const double* v, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    if (!std::isfinite(v[i])) {
      out.set_state(1);
      return;
    }
  }
}

void close_pile_sum(Model& m, CapContext& c, const PileSum& how, double* total, std::int32_t& status) {
  const auto N = static_cast<std::size_t>(std::max<std::int32_t>(m.pileTables.PileCount, 0));
  for (std::size_t i = 0; i < how.values; ++i) total[i] = 0.0;
  if (!how.untilFailure || status == 0) {
    for (std::size_t p = 0; p < N; ++p) {
      if (how.untilFailure && c.outcomes[p].status != 0) break;
      const double* s = c.slot(p, how.values);
      for (std::size_t i = 0; i < how.values; ++i) total[i] += s[i];
    }
  }
  merge_outcomes(m, std::span<PileOutcome>(c.outcomes.data(), N), status);
}

void FVEC(Model& m, CapContext& c, double* F, const double* D, std::int32_t& status) {
  PileEvaluator& ev = c.evaluator();
  const PileSum how{6, PileClock::parallel, true};
  sum_piles(m, c, how, F, status, [&](std::int32_t p, PileWorkspace& ws, PileOutcome& out, double* slot) {
    Matrix6 Ot, O, Rt, R;
    PILETRM(m.pileTables, p, Ot, O, Rt, R);
    double u[6], f[6];
    MATVEC6(u, O.data(), D, 1);
    ev.head(m, p, f, u, ws, out);
    MATVEC6(slot, Ot.data(), f, 1);
  });
}

void STIFF(Model& m, CapContext& c, Matrix6& K, const double* D, const double* dn, std::int32_t it,
           std::int32_t f, std::int32_t& status) {
  PileEvaluator& ev = c.evaluator();
  const PileSum how{36, PileClock::pass, false};
  sum_piles(m, c, how, K.data(), status, [&](std::int32_t p, PileWorkspace& ws, PileOutcome& out, double* slot) {
    Matrix6 Ot, O, Rt, R, Kp, KO;
    PILETRM(m.pileTables, p, Ot, O, Rt, R);
    double u[6];
    MATVEC6(u, O.data(), D, 1);
    Kp.fill(0.0);
    ev.tangent(m, p, Kp, u, dn, it, f, ws, out);
    MATVEC6(KO.data(), Kp.data(), O.data(), 6);
    MATVEC6(slot, Ot.data(), KO.data(), 6);
  });
}

}  // namespace pilecap

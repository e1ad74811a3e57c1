#include "capsol/assembly2d.h"

#include <omp.h>

#include <span>

#include "capsol/assembly.h"
#include "capsol/threads.h"
#include "common/model.h"
#include "pile/axial.h"
#include "pile/pnodes.h"

namespace pilecap {

void PileEvaluator::row(Model& m, std::int32_t p, double* f, const double* u, const Matrix3& T, PileWorkspace& ws,
                        PileOutcome& out) noexcept {
  f[0] = f[1] = f[2] = 0.0;
  double N = 0.0;
  std::int32_t status = 0;
  AXPILE2D(m, p, N, u[0], ws.axDisp.data(), ws.axForce.data(), status, ws.transfer, out);
  N = N * m.pileTables.arrays.AxialFactor[pile_slot(p)];
  if (status == 0) PNODES2D(m, p, status, out.messages, &out.detail);
  double V = 0.0, Mh = 0.0;
  if (status == 0) LLP2D(m, p, u[1], u[2], N, V, Mh, status, u, T, ws, out);
  if (status != 0) {
    out.fail(status);
    return;
  }
  f[0] = N;
  f[1] = V;
  f[2] = Mh;
}

void FVEC2D(Model& m, CapContext& c, double* F, const double* d, std::int32_t& status) {
  // The caller may move its own vector between calls: the rows see this copy only.
  const double D[3] = {d[0], d[1], d[2]};
  F[0] = F[1] = F[2] = 0.0;
  const std::int32_t N = m.pileTables.PileCount;
  const std::int32_t n = apply_thread_rule(m, N, false);
  c.prepare(N, n);
  PileEvaluator& ev = c.evaluator();
  const double t0 = omp_get_wtime();
#pragma omp parallel for num_threads(n) schedule(static)
  for (std::int32_t p = 1; p <= N; ++p) {
    PileWorkspace& ws = c.workspaces[static_cast<std::size_t>(omp_get_thread_num())];
    PileOutcome& out = c.outcomes[static_cast<std::size_t>(p - 1)];
    Matrix3 T;
    plane_head_transfer(m.pileTables, p, T);
    const double u[3] = {T[m3(1, 1)] * D[0] + T[m3(2, 1)] * D[1] + T[m3(3, 1)] * D[2],
                         T[m3(1, 2)] * D[0] + T[m3(2, 2)] * D[1] + T[m3(3, 2)] * D[2], D[2]};
    double f[3];
    ev.row(m, p, f, u, T, ws, out);
    const double np = m.pileTables.PileRowCount[pile_slot(p)];
    const double g[3] = {np * f[0], np * f[1], np * f[2]};
    auto& slot = c.forceSlots[static_cast<std::size_t>(p - 1)];
    for (int i = 1; i <= 3; ++i) {
      slot[static_cast<std::size_t>(i - 1)] = T[m3(i, 1)] * g[0] + T[m3(i, 2)] * g[1] + T[m3(i, 3)] * g[2];
    }
  }
  const double dt = omp_get_wtime() - t0;
  if (m.runStatus.SolutionPass == 0) {
    m.runControl.ParallelTime += dt;
  } else {
    m.runControl.PrintTime += dt;
  }

  if (status == 0) {
    for (std::int32_t p = 1; p <= N; ++p) {
      if (c.outcomes[static_cast<std::size_t>(p - 1)].status != 0) break;
      const auto& s = c.forceSlots[static_cast<std::size_t>(p - 1)];
      for (int i = 0; i < 3; ++i) F[i] += s[static_cast<std::size_t>(i)];
    }
  }
  merge_outcomes(m, std::span<PileOutcome>(c.outcomes.data(), static_cast<std::size_t>(N)), status);
}

}  // namespace pilecap

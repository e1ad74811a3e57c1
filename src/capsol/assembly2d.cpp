#include "capsol/assembly2d.h"

#include "capsol/assembly.h"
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
  PileEvaluator& ev = c.evaluator();
  const PileSum how{3, PileClock::pass, true};
  sum_piles(m, c, how, F, status, [&](std::int32_t p, PileWorkspace& ws, PileOutcome& out, double* slot) {
    Matrix3 T;
    plane_head_transfer(m.pileTables, p, T);
    const double u[3] = {T[m3(1, 1)] * D[0] + T[m3(2, 1)] * D[1] + T[m3(3, 1)] * D[2],
                         T[m3(1, 2)] * D[0] + T[m3(2, 2)] * D[1] + T[m3(3, 2)] * D[2], D[2]};
    double f[3];
    ev.row(m, p, f, u, T, ws, out);
    const double np = m.pileTables.PileRowCount[pile_slot(p)];
    const double g[3] = {np * f[0], np * f[1], np * f[2]};
    for (int i = 1; i <= 3; ++i) {
      slot[i - 1] = T[m3(i, 1)] * g[0] + T[m3(i, 2)] * g[1] + T[m3(i, 3)] * g[2];
    }
  });
}

}  // namespace pilecap

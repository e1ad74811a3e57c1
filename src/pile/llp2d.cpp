#include "pile/llp2d.h"

#include <algorithm>
#include <cmath>

#include "common/model.h"
#include "pile/llp3d.h"
#include "pile/outcome.h"
#include "pile/result_store.h"
#include "pile/workspace.h"

namespace pilecap {

namespace {

constexpr std::size_t I(int j) { return node_index(j); }

// Printing pass: head arrays and the plane node quantities.
void store_print2d(Model& m, std::int32_t p, std::int32_t n, double Fa, double V, double M, const double* u,
                   const Matrix3& T, PileWorkspace& ws) {
  const bool move = m.input.soilMovement.PointCount > 0;
  const double beta = m.pileTables.geometry.Batter[pile_slot(p)];
  const double cb = std::cos(beta), sb = std::sin(beta);
  auto& q = ws.pack;
  for (auto& a : q) std::fill_n(a.begin(), static_cast<std::size_t>(n + 7), 0.0);

  for (int j = 1; j <= n + 1; ++j) {
    const std::size_t i = I(j);
    const LlpNodeRow row = llp_node_row<1>(m, p, j, Fa, ws);
    if (j == 1) {
      const double Fl[3] = {Fa, V, M};
      double G[3];
      for (int r = 1; r <= 3; ++r) {
        G[r - 1] = T[m3(r, 1)] * Fl[0] + T[m3(r, 2)] * Fl[1] + T[m3(r, 3)] * Fl[2];
      }
      const double yh = ws.y1[i];
      const double X = u[0] * cb - yh * sb;
      const double Y = u[0] * sb + yh * cb;
      // The third force kept is the head moment itself.
      HDSTOR2D(m, p, X, Y, u[2], u[0], yh, u[2], G[0], G[1], M, Fa, V, M, row.sigma);
    }
    const double a = row.ax;
    const double y = ws.y1[i];
    q[0][i] = a;
    q[1][i] = y;
    q[4][i] = a * cb - y * sb;
    q[5][i] = a * sb + y * cb;
    q[8][i] = -ws.M1[i];
    q[11][i] = ws.V1[i];
    q[14][i] = move ? ws.pr[i] : ws.p1[i];
    q[17][i] = row.af;
    q[18][i] = row.sigma;
    q[19][i] = ws.EI1[i];
    q[21][i] = ws.Wd1[i];  // the stored load excludes the soil-movement term
    q[23][i] = row.rM;
    q[24][i] = row.rV;
  }
  NODEENV(m, p, n + 4, q);
}

}  // namespace

void plane_head_transfer(const PileTables& t, std::int32_t p, Matrix3& T) {
  const std::size_t s = pile_slot(p);
  const double c = std::cos(t.geometry.Batter[s]), sn = std::sin(t.geometry.Batter[s]);
  const double x = t.PileHeadDepth[s], y = t.geometry.HeadHorizontal[s];
  T = {c, sn, x * sn - y * c, -sn, c, x * c + y * sn, 0.0, 0.0, 1.0};
}

bool LLP2D(Model& m, std::int32_t p, double yt, double theta, double Fa, double& V, double& M,
           std::int32_t& status, const double* u, const Matrix3& T, PileWorkspace& ws, PileOutcome& out) noexcept {
  V = M = 0.0;
  const PileTables& t = m.pileTables;
  const std::size_t slot = pile_slot(p);
  const std::array<PlaneHead, 1> head = {PlaneHead{t.flags.ConnZ[slot], t.arrays.SpringZ[slot], -theta, yt}};
  LlpClosed<1> r;
  if (!llp_iterate<1>(m, p, Fa, head, status, ws, out, r)) return false;
  V = r.V[0];
  M = r.M[0];

  const std::int32_t pass = m.runStatus.SolutionPass;
  if (pass == 2) {
    // No torsion in the plane: the torsional slot carries the increment length too.
    if (m.pileAnalysis.EquivStiffMode == 0) llp_store_row_work(m, p, r.n, r.h, Fa, u[0], r.h, 1, ws);
  } else if (pass == 1) {
    store_print2d(m, p, r.n, Fa, V, M, u, T, ws);
  }
  return true;
}

}  // namespace pilecap

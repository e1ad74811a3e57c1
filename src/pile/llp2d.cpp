#include "pile/llp2d.h"

#include <algorithm>
#include <cmath>

#include "common/model.h"
#include "pile/axial.h"
#include "pile/llp3d.h"
#include "pile/node_props.h"
#include "pile/outcome.h"
#include "pile/result_store.h"
#include "pile/springs.h"
#include "pile/workspace.h"
#include "soil/section_props.h"

namespace pilecap {

namespace {

constexpr std::size_t I(int j) { return node_index(j); }

// Equivalent-stiffness pass: the row's secant stiffnesses. A head that has not moved
// axially takes the curve's initial slope, and every node keeps the modulus of the
// closed iteration, so a row loaded one way only still resists the others.
void store_row_work2d(Model& m, std::int32_t p, std::int32_t n, double h, double Fa, const double* u,
                      const PileWorkspace& ws) {
  PileRowWork& w = m.pileAnalysis.pileRowWork;
  const std::size_t s = pile_slot(p);
  w.AxialForce[s] = Fa;
  if (std::fabs(u[0]) > 1.0e-14) {
    w.AxialStiffness[s] = Fa / u[0];
  } else {
    AXSLOPE(m, p, 1, w.AxialStiffness[s]);
  }
  // No torsion in the plane: the torsional slot carries the increment length too.
  w.TorsionStiffness[s] = h;
  w.IncrementLength[s] = h;
  for (int j = 1; j <= n + 1; ++j) {
    const std::int32_t r = ResultSet::row_of_node(j);
    w.NodeDistance(r, p) = static_cast<double>(j - 1) * h;
    w.Modulus1(r, p) = ws.Es[I(j)];
  }
}

// Printing pass: head arrays and the plane node quantities.
void store_print2d(Model& m, std::int32_t p, std::int32_t n, double Fa, double V, double M, const double* u,
                   const Matrix3& T, PileWorkspace& ws) {
  const PileTables& t = m.pileTables;
  const std::size_t slot = pile_slot(p);
  const std::int32_t k = t.PileGroupOf[slot];
  const bool move = m.input.soilMovement.PointCount > 0;
  const bool axialDist = m.runControl.AxialDistSwitch == 1 && t.arrays.LsCurve[slot] < 1;
  const CaseFlags& cf = m.pileAnalysis.caseFlags;
  const double beta = t.geometry.Batter[slot];
  const double cb = std::cos(beta), sb = std::sin(beta);
  auto& q = ws.pack;
  for (auto& a : q) std::fill_n(a.begin(), static_cast<std::size_t>(n + 7), 0.0);

  for (int j = 1; j <= n + 1; ++j) {
    const std::size_t i = I(j);
    const double x = m.soilTables.nodes.NodeSoilWork(j, p);
    const double Mj = ws.M1[i];
    const double bend = SECTSHP(t, p, k, x) < 2 ? std::fabs(Mj) * SECTDIA(t, p, k, x) / (2.0 * SECTI1(t, p, k, x))
                                                : std::fabs(Mj) * SECTDIM1(t, p, k, x) / (2.0 * SECTI1(t, p, k, x));
    const double sigma = std::fabs(ws.P[i]) / SECTAREA(t, p, k, x) + bend;
    const double Mn = SECTMN(t, p, k, x), Vn = SECTVN(t, p, k, x);
    double rM = 0.0, rV = 0.0;
    if (Mn > 1.0e-14 && cf.BendingRF > 0.0) rM = std::fabs(Mj) / Mn / cf.BendingRF;
    if (Vn > 1.0e-14 && cf.ShearRF > 0.0) rV = std::fabs(ws.V1[i]) / Vn / cf.ShearRF;
    if (cf.CurrentComb == 0) {
      rM = 0.0;
      rV = 0.0;
    }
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
      HDSTOR2D(m, p, X, Y, u[2], u[0], yh, u[2], G[0], G[1], M, Fa, V, M, sigma);
    }
    const double a = axialDist ? ws.axDisp[i] : 0.0;
    const double af = axialDist ? ws.axForce[i] : Fa;
    const double y = ws.y1[i];
    q[0][i] = a;
    q[1][i] = y;
    q[4][i] = a * cb - y * sb;
    q[5][i] = a * sb + y * cb;
    q[8][i] = -Mj;
    q[11][i] = ws.V1[i];
    q[14][i] = move ? ws.pr[i] : ws.p1[i];
    q[17][i] = af;
    q[18][i] = sigma;
    q[19][i] = ws.EI1[i];
    q[21][i] = ws.Wd1[i];  // the stored load excludes the soil-movement term
    q[23][i] = rM;
    q[24][i] = rV;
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
  // Soil movement and distributed load of plane 1 only.
  const auto [slot, k, n, h, move, user, springs] =
      llp_start(m, p, Fa, false,
                {&ws.EI1, &ws.P, &ws.Es, &ws.W1, &ws.Wd1, &ws.m1, &ws.m2, &ws.y1, &ws.y1old, &ws.A1, &ws.B1, &ws.C1,
                 &ws.EsNew, &ws.EsM, &ws.pr, &ws.rho},
                ws);

  // Starting moduli.
  if (!user) {
    // The springs of a straight deflection line from the head deflection to 0 at the tip.
    for (int j = 1; j <= n + 1; ++j) {
      ws.rho[I(j)] = yt * (1.0 - static_cast<double>(j - 1) / static_cast<double>(n));
    }
    springs->moduli(m, p, false, real_nodes(ws.rho), real_nodes(ws.m1), real_nodes(ws.m2), real_nodes(ws.EsNew),
                    real_nodes(ws.EsM), real_nodes(ws.pr), status, out, ws.kept);
    if (status != 0) return false;
    for (int j = 1; j <= n + 1; ++j) ws.Es[I(j)] = ws.EsNew[I(j)];
  } else {
    for (int j = 1; j <= n + 1; ++j) ws.Es[I(j)] = static_cast<double>(j - 1) * h;
  }

  // Bending stiffness: the fictitious nodes take the head and tip values.
  for (int j = 0; j <= n + 3; ++j) {
    const int r = std::clamp(j, 1, n + 1);
    ws.EI1[I(j)] = SECTEI1(t, p, k, m.soilTables.nodes.NodeSoilWork(r, p));
  }

  const bool nonlinearEI = m.generalOptions.MomentCurvatureOption > 0;
  const std::int32_t order = m.runControl.EiUpdateOrder;
  if (nonlinearEI) EIMPHIY(m, p, Fa, ws.EI1.data(), ws.y1.data());

  const PlaneHead head{t.flags.ConnZ[slot], t.arrays.SpringZ[slot], -theta, yt};
  llp_head_rows(head, ws.EI1[I(1)], h, ws.A1.data(), ws.B1.data(), ws.C1.data());

  const double tol = m.solutionControl.PileTolerance;
  const KeptSolution keptScope(ws.kept, p);
  std::int32_t c = 1;
  for (;;) {
    if (nonlinearEI && order == 1) EIMPHIY(m, p, Fa, ws.EI1.data(), ws.y1.data());
    // The rows' stiffness terms change only with the bending stiffness.
    if (c == 1 || nonlinearEI) llp_plane_rows(n, h, ws.EI1.data(), ws.P.data(), ws.rows1);
    for (int j = 1; j <= n + 1; ++j) ws.y1old[I(j)] = ws.y1[I(j)];
    llp_solve_rows(n, ws.rows1, ws.Es.data(), ws.W1.data(), ws.A1.data(), ws.B1.data(), ws.C1.data(), ws.y1.data());
    if (nonlinearEI && order == 0) EIMPHIY(m, p, Fa, ws.EI1.data(), ws.y1.data());
    bool closed = c != 1;
    for (int j = 1; closed && j <= n + 1; ++j) {
      if (!(std::fabs(ws.y1old[I(j)] - ws.y1[I(j)]) < tol)) closed = false;
    }
    if (closed) break;
    ++c;
    ++out.LateralIterations;
    if (c > m.LlpIterLimit) {
      llp_no_closure(m, p, out);
      out.set_state(1);
      return false;
    }
    // The springs see the signed deflection (the relative deflection with soil
    // movement is y - m1, formed by the springs).
    if (!user) {
      springs->moduli(m, p, false, real_nodes(ws.y1), real_nodes(ws.m1), real_nodes(ws.m2), real_nodes(ws.EsNew),
                      real_nodes(ws.EsM), real_nodes(ws.pr), status, out, ws.kept);
      if (status != 0) return false;
      if (move) {
        for (int j = 1; j <= n + 1; ++j) ws.W1[I(j)] = ws.EsNew[I(j)] * ws.m1[I(j)] + ws.Wd1[I(j)];
      }
    } else {
      std::int32_t ignored = 0;
      springs->moduli(m, p, true, real_nodes(ws.y1), real_nodes(ws.m1), real_nodes(ws.m2), real_nodes(ws.EsNew),
                      real_nodes(ws.EsM), real_nodes(ws.pr), ignored, out, ws.kept);
    }
    for (int j = 1; j <= n + 1; ++j) ws.Es[I(j)] = ws.EsNew[I(j)];
  }
  ++out.LateralIterations;

  // Only the printing pass reads the slopes, moments and shears beyond the head moment.
  const std::int32_t pass = m.runStatus.SolutionPass;
  if (pass == 1) {
    llp_plane_results(n, h, ws.EI1.data(), ws.P.data(), ws.y1.data(), ws.S1.data(), ws.M1.data(), ws.V1.data());
  } else {
    ws.M1[I(1)] = llp_moment(I(1), h * h, ws.EI1.data(), ws.y1.data());
  }
  V = llp_head_shear(n, h, ws.Es.data(), ws.y1.data(), ws.W1.data(), ws.p1.data());
  M = ws.M1[I(1)];

  if (pass == 2) {
    if (m.pileAnalysis.EquivStiffMode == 0) store_row_work2d(m, p, n, h, Fa, u, ws);
  } else if (pass == 1) {
    store_print2d(m, p, n, Fa, V, M, u, T, ws);
  }
  return true;
}

}  // namespace pilecap

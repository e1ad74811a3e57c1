// Small plate meshes and a Newton loop over the real passes, for the plate tests.
#pragma once

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "slab/element.h"
#include "slab/frontal.h"
#include "slab/loads.h"
#include "slab/pile_springs.h"
#include "slab/plate_model.h"

namespace pilecap::slabtest {

// Rectangle [x0, x0 + lx] x [y0, y0 + ly] of nx x ny elements, numbered like the cap meshes: rows of
// nodes from the bottom, each full row (corners and mid-sides along x) followed by the row of mid-side
// nodes above it; elements row by row along x. One material.
inline PlateModel rect_mesh(int nx, int ny, double lx, double ly, int NNODE, SlabMaterial mat, int NGAUS = 2,
                            double x0 = 0.0, double y0 = 0.0) {
  PlateModel m;
  m.control.NNODE = NNODE;
  m.control.NGAUS = NGAUS;
  const double hx = lx / nx, hy = ly / ny;
  // node ids on a (2nx+1) x (2ny+1) half-grid; -1 where no node
  const int gx = 2 * nx + 1, gy = 2 * ny + 1;
  std::vector<int> id(static_cast<std::size_t>(gx * gy), -1);
  auto has = [&](int i, int j) {
    if (NNODE == 4) return i % 2 == 0 && j % 2 == 0;
    if (NNODE == 8) return !(i % 2 == 1 && j % 2 == 1);
    return true;
  };
  for (int j = 0; j < gy; ++j)
    for (int i = 0; i < gx; ++i)
      if (has(i, j)) {
        id[static_cast<std::size_t>(j * gx + i)] = static_cast<int>(m.coord.size()) + 1;
        m.coord.push_back({x0 + i * hx / 2.0, y0 + j * hy / 2.0});
      }
  auto node = [&](int i, int j) { return id[static_cast<std::size_t>(j * gx + i)]; };
  for (int ey = 0; ey < ny; ++ey)
    for (int ex = 0; ex < nx; ++ex) {
      const int i = 2 * ex, j = 2 * ey;
      std::vector<int> ln = {node(i, j), node(i + 2, j), node(i + 2, j + 2), node(i, j + 2)};
      if (NNODE > 4) {
        ln.push_back(node(i + 1, j));
        ln.push_back(node(i + 2, j + 1));
        ln.push_back(node(i + 1, j + 2));
        ln.push_back(node(i, j + 1));
      }
      if (NNODE == 9) ln.push_back(node(i + 1, j + 1));
      for (int n : ln) m.lnods.push_back(n);
      m.matno.push_back(1);
    }
  m.props.push_back(mat);
  sync_counts(m);
  return m;
}

inline std::vector<int> nodes_where(const PlateModel& m, const std::function<bool(double, double)>& pred) {
  std::vector<int> out;
  for (std::size_t n = 0; n < m.coord.size(); ++n)
    if (pred(m.coord[n][0], m.coord[n][1])) out.push_back(static_cast<int>(n + 1));
  return out;
}

inline int node_at(const PlateModel& m, double x, double y) {
  for (std::size_t n = 0; n < m.coord.size(); ++n)
    if (std::fabs(m.coord[n][0] - x) < 1e-9 && std::fabs(m.coord[n][1] - y) < 1e-9) return static_cast<int>(n + 1);
  return 0;
}

// Adds (or merges into) a restraint of node n on the given degrees of freedom (1-based list).
inline void restrain(PlateModel& m, int n, std::initializer_list<int> dofs, double value = 0.0) {
  SlabRestraint* r = nullptr;
  for (auto& x : m.restraints)
    if (x.node == n) r = &x;
  if (!r) {
    m.restraints.push_back(SlabRestraint{});
    r = &m.restraints.back();
    r->node = n;
  }
  for (int d : dofs) {
    r->code[static_cast<std::size_t>(d - 1)] = 1;
    r->value[static_cast<std::size_t>(d - 1)] = value;
  }
  sync_counts(m);
}

inline bool near(double a, double b) { return std::fabs(a - b) < 1e-9; }

// The driver's arrays and one Newton iteration through the real passes.
struct PlateRun {
  PlateModel& m;
  SlabGauss gauss;
  SlabWork work;
  std::vector<double> ASDIS, TSDIS, DSDIS, nodal, ER, EK;
  std::vector<ElementRecord> records;
  SlabSinks sinks;
  std::vector<std::string> report, trace;
  PileSprings* piles = nullptr;
  int iteration = 0;
  double D = 0, U = 0, R = 0, RU = 0, RHS = 0, RRHS = 0;
  FrontalStats stats;

  explicit PlateRun(PlateModel& model, PileSprings* p = nullptr) : m(model), piles(p) {
    sync_counts(m);
    gauss = SLABGAUS(m.control.NGAUS);
    const std::size_t ntotv = 6 * static_cast<std::size_t>(m.control.NPOIN);
    const std::size_t nevab = 6 * static_cast<std::size_t>(m.control.NNODE);
    ASDIS.assign(ntotv, 0.0);
    TSDIS = DSDIS = nodal = ASDIS;
    ER.assign(nevab * static_cast<std::size_t>(m.control.NELEM), 0.0);
    EK.assign(nevab * ER.size(), 0.0);
    sinks.report = [this](std::string_view s) { report.emplace_back(s); };
    sinks.trace = [this](std::string_view s) { trace.emplace_back(s); };
  }

  // One iteration: element pass, load pass, solve, TSDIS += DSDIS. Returns the first non-ok outcome.
  SlabOutcome iterate() {
    std::fill(ER.begin(), ER.end(), 0.0);
    PileIterationContext ctx;
    ctx.iteration = iteration + 1;
    if (iteration > 0) ctx.last_increment = DSDIS;
    SlabOutcome o = SLABSTIF(m, gauss, ASDIS, TSDIS, ER, EK, records, work, piles, ctx, sinks);
    if (!o.ok()) return o;
    o = SLABLOAD(m, gauss, ER, work, sinks);
    if (!o.ok()) return o;
    std::fill(nodal.begin(), nodal.end(), 0.0);
    SLABASSM(m, ER, nodal);
    SLABNORM(nodal, RHS, RRHS, static_cast<std::int32_t>(nodal.size()));
    const auto pres = prescribed_increments(m, ASDIS, TSDIS, iteration == 0);
    o = SLABFRNT(m, pres, DSDIS, ER, nodal, EK, sinks, &stats);
    if (!o.ok()) return o;
    VECADD(TSDIS, DSDIS, static_cast<std::int32_t>(TSDIS.size()));
    SLABNORM(DSDIS, D, R, static_cast<std::int32_t>(DSDIS.size()));
    SLABNORM(TSDIS, U, RU, static_cast<std::int32_t>(TSDIS.size()));
    ++iteration;
    return o;
  }

  // Iterates until D/U <= tol (from the second iteration) or the limit; returns iterations used, -1 on
  // a non-ok outcome, 0 when not converged.
  int newton(int limit, double tol, bool rotational_too = false) {
    for (int k = 0; k < limit; ++k) {
      if (!iterate().ok()) return -1;
      if (iteration < 2) continue;
      const double e1 = U == 0 ? D : D / U;
      const double e2 = R != 0 ? R / RU : 0.0;
      if (e1 <= tol && (!rotational_too || e2 <= tol)) return iteration;
    }
    return 0;
  }

  double total(int node, int dof) const {
    const std::size_t d = static_cast<std::size_t>(node - 1) * 6 + static_cast<std::size_t>(dof - 1);
    return ASDIS[d] + TSDIS[d];
  }
};

// Dense partial-pivoting LU solve of A x = b (row-major n x n); returns false when singular.
inline bool dense_solve(std::vector<double> A, std::vector<double>& b) {
  const std::size_t n = b.size();
  for (std::size_t k = 0; k < n; ++k) {
    std::size_t p = k;
    for (std::size_t i = k + 1; i < n; ++i)
      if (std::fabs(A[i * n + k]) > std::fabs(A[p * n + k])) p = i;
    if (A[p * n + k] == 0.0) return false;
    if (p != k) {
      for (std::size_t j = 0; j < n; ++j) std::swap(A[k * n + j], A[p * n + j]);
      std::swap(b[k], b[p]);
    }
    for (std::size_t i = k + 1; i < n; ++i) {
      const double f = A[i * n + k] / A[k * n + k];
      if (f == 0.0) continue;
      for (std::size_t j = k; j < n; ++j) A[i * n + j] -= f * A[k * n + j];
      b[i] -= f * b[k];
    }
  }
  for (std::size_t k = n; k-- > 0;) {
    double s = b[k];
    for (std::size_t j = k + 1; j < n; ++j) s -= A[k * n + j] * b[j];
    b[k] = s / A[k * n + k];
  }
  return true;
}

// A plate held on all six degrees of freedom along x = 0 with a nodal load at its far corner (lx, ly),
// and the element matrices and vectors of its first iteration; `ok` is false when a pass fails.
struct HeldPlate {
  PlateModel m;
  std::vector<double> EK, ER;
  bool ok = false;
};

inline HeldPlate held_plate(int nx, int ny, double lx, double ly, SlabMaterial mat) {
  HeldPlate h{rect_mesh(nx, ny, lx, ly, 8, mat), {}, {}, false};
  for (int n : nodes_where(h.m, [](double x, double) { return x == 0.0; })) restrain(h.m, n, {1, 2, 3, 4, 5, 6});
  h.m.nodal_loads.push_back({node_at(h.m, lx, ly), {1, 2, 3, 0.5, 0.25, 0.1}});
  sync_counts(h.m);
  PlateRun run(h.m);
  h.ok = SLABSTIF(h.m, run.gauss, run.ASDIS, run.TSDIS, run.ER, run.EK, run.records, run.work, nullptr, {},
                  run.sinks).ok() &&
         SLABLOAD(h.m, run.gauss, run.ER, run.work, run.sinks).ok();
  h.EK = run.EK;
  h.ER = run.ER;
  return h;
}

}  // namespace pilecap::slabtest

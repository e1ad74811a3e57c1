// Plane cap solutions on pile rows whose head response is known: the rows' forces come
// from simple laws a test sets (linear by default), the rows' geometry from a table.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "capsol/capsol2d.h"
#include "cap_fixture.h"

namespace pilecap::testing {

// Head forces of one pile of a row in its own axes: N from `axial` (default ka u1),
// V = kl u2 + c u3, Mh = c u2 + km u3.
class TestRows final : public PileEvaluator {
 public:
  double ka = 1e6, kl = 5e4, c = 1e6, km = 5e7;
  std::function<double(double)> axial;
  std::function<std::int32_t(double)> state;
  std::function<void(std::int32_t p, double u1, PileOutcome& out)> warn;
  std::vector<std::array<double, 3>> calls;  // u of row 1, one per evaluation

  void head(Model&, std::int32_t, double* F, const double*, PileWorkspace&, PileOutcome&) noexcept override {
    for (int i = 0; i < 6; ++i) F[i] = 0.0;
  }
  void tangent(Model&, std::int32_t, Matrix6& K, const double*, const double*, std::int32_t, std::int32_t,
               PileWorkspace&, PileOutcome&) noexcept override {
    K.fill(0.0);
  }
  void row(Model& m, std::int32_t p, double* f, const double* u, const Matrix3&, PileWorkspace&,
           PileOutcome& out) noexcept override {
    if (p == 1) calls.push_back({u[0], u[1], u[2]});
    f[0] = axial ? axial(u[0]) : ka * u[0];
    f[1] = kl * u[1] + c * u[2];
    f[2] = c * u[1] + km * u[2];
    if (state) out.set_state(state(u[0]));
    if (warn && m.runStatus.WarningToScratch == 1) warn(p, u[0], out);
  }
};

struct Row {
  double x, y, beta, count;
};

struct Plane : CapRun {
  TestRows rows;
  CapContext c;

  explicit Plane(const std::vector<Row>& geometry) : CapRun(2, static_cast<std::int32_t>(geometry.size())) {
    PileTables& t = m->pileTables;
    for (std::size_t i = 0; i < geometry.size(); ++i) {
      const Row& r = geometry[i];
      t.PileHeadDepth[i] = r.x;
      t.geometry.HeadHorizontal[i] = r.y;
      t.geometry.Batter[i] = r.beta;
      t.arrays.Angle3[i] = r.beta;
      t.PileRowCount[i] = r.count;
      t.arrays.AxialFactor[i] = 1.0;
    }
    c.piles = &rows;
  }
  CapSolution solve(std::array<double, 6> load, std::int32_t& status) {
    status = 0;
    std::int32_t py = 0;
    return CAPSOL2D(*m, c, CaseLabel{1, 1}, py, status, load);
  }
};

}  // namespace pilecap::testing

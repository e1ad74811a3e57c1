// Test piles of known head response for the cap solutions, and a group of them with
// its run files in a temporary directory: linear piles of a chosen local stiffness,
// optionally softened by the reduction multipliers of closely spaced piles, and axial
// laws that soften, fail or curve.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <fstream>
#include <sstream>
#include <string>

#include "capsol/assembly.h"
#include "capsol/capsolv.h"
#include "common/matvec6.h"
#include "common/model.h"
#include "common/run_files.h"
#include "capsol/cap_fixture.h"
#include "support/input_run.h"

namespace pilecap::doubles {

using Vec6 = std::array<double, 6>;

// A pile of known response: local stiffness matrix Kl (pile axes) for the lateral and
// torsional parts; the axial force comes from `axial` (force and tangent at the axial
// displacement), and `state` may mark the pile as failing at an axial displacement.
class TestPiles final : public PileEvaluator {
 public:
  Matrix6 Kl{};
  std::function<void(double d, double& f, double& k)> axial;
  std::function<std::int32_t(double d)> state;  // PileState raised at axial displacement d
  std::function<void(std::int32_t p, double d, PileOutcome& out)> warn;
  // The lateral stiffnesses Kl(2,2) and Kl(3,3) times the pile's combined p-multiplier.
  bool reduced = false;
  // The tangent reports this multiple of the true slope.
  double tangentScale = 1.0;

  TestPiles() {
    Kl.fill(0.0);
    const double diag[6] = {1e6, 5e4, 5e4, 1e6, 5e7, 5e7};
    for (int i = 1; i <= 6; ++i) Kl[m6(i, i)] = diag[i - 1];
    Kl[m6(2, 6)] = Kl[m6(6, 2)] = 1e6;
    Kl[m6(3, 5)] = Kl[m6(5, 3)] = -1e6;
  }

  void local(Model& m, std::int32_t p, const double* u, double* ul, Matrix6& Rt, Matrix6& R) {
    Matrix6 Ot, O;
    PILETRM(m.pileTables, p, Ot, O, Rt, R);
    MATVEC6(ul, R.data(), u, 1);
  }
  Matrix6 stiffness(const Model& m, std::int32_t p) const {
    Matrix6 k = Kl;
    if (reduced) {
      const double f = m.input.groupReductionFactors.PFactor1[static_cast<std::size_t>(p - 1)];
      k[m6(2, 2)] *= f;
      k[m6(3, 3)] *= f;
    }
    return k;
  }
  void head(Model& m, std::int32_t p, double* F, const double* u, PileWorkspace&, PileOutcome& out) noexcept override {
    Matrix6 Rt, R;
    double ul[6], fl[6];
    local(m, p, u, ul, Rt, R);
    const Matrix6 kl = stiffness(m, p);
    MATVEC6(fl, kl.data(), ul, 1);
    if (axial) {
      double f, k;
      axial(ul[0], f, k);
      fl[0] = f;
    }
    for (double& v : fl) v = -v;
    MATVEC6(F, Rt.data(), fl, 1);
    if (state) out.set_state(state(ul[0]));
    if (warn && m.runStatus.WarningToScratch == 1) warn(p, ul[0], out);
  }
  void tangent(Model& m, std::int32_t p, Matrix6& K, const double* u, const double*, std::int32_t, std::int32_t,
               PileWorkspace&, PileOutcome& out) noexcept override {
    Matrix6 Rt, R, Kg, KR;
    double ul[6];
    local(m, p, u, ul, Rt, R);
    Matrix6 Kloc = stiffness(m, p);
    if (axial) {
      double f, k;
      axial(ul[0], f, k);
      Kloc[m6(1, 1)] = k;
    }
    MATVEC6(KR.data(), Kloc.data(), R.data(), 6);
    MATVEC6(Kg.data(), Rt.data(), KR.data(), 6);
    for (std::size_t i = 0; i < 36; ++i) K[i] = -tangentScale * Kg[i];
    if (state) out.set_state(state(ul[0]));
  }
};

// Counts the head and tangent evaluations passed on to another evaluator; the piles
// are evaluated in parallel, so the counts are atomic.
class CountingPiles : public PileEvaluator {
 public:
  explicit CountingPiles(PileEvaluator& inner) : inner_(inner) {}
  std::atomic<long> heads{0}, tangents{0};
  void head(Model& m, std::int32_t p, double* F, const double* u, PileWorkspace& ws,
            PileOutcome& out) noexcept override {
    ++heads;
    inner_.head(m, p, F, u, ws, out);
  }
  void tangent(Model& m, std::int32_t p, Matrix6& K, const double* u, const double* dn, std::int32_t it,
               std::int32_t f, PileWorkspace& ws, PileOutcome& out) noexcept override {
    ++tangents;
    inner_.tangent(m, p, K, u, dn, it, f, ws, out);
  }

 private:
  PileEvaluator& inner_;
};

struct Group : pilecap::testing::CapRun {
  TestPiles piles;
  CapContext c;

  explicit Group(int n = 4) : CapRun(3, n) {
    const double Y[4] = {60, 60, -60, -60}, Z[4] = {60, -60, 60, -60};
    for (int p = 1; p <= n; ++p) {
      const auto i = static_cast<std::size_t>(p - 1);
      m->pileTables.arrays.HeadY[i] = n == 1 ? 0.0 : Y[i];
      m->pileTables.arrays.HeadZ[i] = n == 1 ? 0.0 : Z[i];
      m->pileTables.arrays.Angle2[i] = std::numbers::pi / 2.0;
    }
    c.piles = &piles;
  }
  void batter_outward_y() {
    for (int p = 1; p <= 4; ++p) {
      const auto i = static_cast<std::size_t>(p - 1);
      m->pileTables.arrays.Angle2[i] = std::atan(4.0);
      m->pileTables.arrays.Angle3[i] = m->pileTables.arrays.HeadY[i] > 0 ? 0.0 : std::numbers::pi;
    }
  }
  // Load steps of `step` down to `minStep`, at most `maxIterations` per attempt.
  void controls(double step, double minStep, std::int32_t maxIterations, double tolerance) {
    auto& sc = m->solutionControl;
    sc.StepFactor = step;
    sc.MinStepFactor = minStep;
    sc.MaxIterations = maxIterations;
    sc.Tolerance = tolerance;
  }
  CapSolution solve(Vec6 load, std::int32_t& status) {
    status = 0;
    return CAPSOLV(*m, c, CaseLabel{1, 1}, status, load);
  }
};


}  // namespace pilecap::doubles

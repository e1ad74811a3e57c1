// The load steps and Newton iterations of a rigid-cap solution, on n cap degrees of
// freedom (6 spatial, 3 plane). The solutions differ in how they evaluate the tangent
// and the residual, invert the tangent, test convergence and trace; they say so through
// StepHooks, and this one loop does the rest: step control and halving, progress and
// stop polls, the warning scratch file around the main force evaluation, the failure
// rules and the runtime-log lines.
#pragma once

#include <array>
#include <cstdint>

#include "capsol/capsolv.h"
#include "io/channel.h"

namespace pilecap {

using CapVector = std::array<double, 6>;  // the plane uses the first three

// y := A x for an n x n matrix by columns, each row summed from the first column on.
void matvec_n(int n, const Matrix6& A, const CapVector& x, CapVector& y);

class StepHooks {
 public:
  enum class Result { Ok, Failed, Stop };  // Stop: the status word is set, return at once

  virtual ~StepHooks() = default;
  virtual int dofs() const = 0;          // n
  virtual int translations() const = 0;  // the first this many are translations
  // A failed attempt counts as having used every iteration (the spatial count printed).
  virtual bool raise_failed_iterations() const = 0;

  virtual void step_start(Model&) {}
  virtual void before_force(Model&, const CapVector& /*D*/, const CapVector& /*load*/) {}
  // The iteration's main force evaluation at D (the pile warnings are being kept).
  virtual void force(Model& m, CapContext& c, double* F, const double* D, std::int32_t& status) = 0;
  // The tangent K (n x n, column by column, leading dimension n) and the residual R,
  // dD = K^-1 R, at D with load `load`; F is the main evaluation's force, to which the
  // cap's own soil terms are added.
  virtual Result tangent(Model& m, CapContext& c, std::int32_t step, std::int32_t it, const CapVector& D,
                         const CapVector& dD, CapVector& F, const CapVector& load, Matrix6& K, CapVector& R,
                         std::int32_t& status) = 0;
  // Inverts K in place; false when K is singular.
  virtual bool invert(Matrix6& K) = 0;
  // dD := the correction for the residual R at D (F the force vector, `it` the
  // iteration); false when the system is singular. By default K^-1 R (K inverted in place).
  virtual bool solve(Model&, std::int32_t /*it*/, const CapVector& /*D*/, const CapVector& /*F*/, Matrix6& K,
                     const CapVector& R, CapVector& dD) {
    if (!invert(K)) return false;
    matvec_n(dofs(), K, R, dD);
    return true;
  }
  // One part (translations or rotations) of the convergence test.
  virtual bool passes(double err, double inc, double tot, double mx, double limit, std::int32_t it, bool absTest,
                      double tol) const = 0;
  virtual void trace_matrix(io::Channel& ch, std::int32_t it, const Matrix6& K) const = 0;
  virtual void trace_vectors(io::Channel& ch, const CapVector& dD, const CapVector& R, const CapVector& stepDisp,
                             const CapVector& D, const CapVector& load, const CapVector& F) const = 0;
  virtual void attempt_done(Model&, CapContext&, std::int32_t /*step*/, double /*converged*/) {}
};

// Runs the load steps for the load `entry` (n components); `load` ends as the applied
// load of the last iteration. The result's `iterations` is the last attempt's count,
// `convergedIterations` that of the last converged step. A stop request ends with
// status 4, a pile failure or an unwritable warning scratch file with its code; a
// force, tangent or correction that is not finite fails the attempt like a pile that
// does not close.
CapSolution run_load_steps(Model& m, CapContext& c, const CaseLabel& label, std::int32_t& status,
                           const CapVector& entry, CapVector& load, StepHooks& hooks);

}  // namespace pilecap

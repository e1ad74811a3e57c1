// The rigid cap of a spatial pile group under one load case: the load applied in
// steps, each step solved by Newton iterations on the six cap displacements at the
// origin, then the case's outcome, cap tables and printing pass.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "capsol/cap_context.h"

namespace pilecap {

// The passive resistance of an embedded cap as the reports show it: the spatial
// solution the magnitudes of the Y and Z forces, the plane one its horizontal force
// with its sign (in Y); the level of the resultant.
struct PassiveValues {
  double Y = 0.0;
  double Z = 0.0;
  double position = 0.0;
};

// What one solution ended with (the reports carry the same; tests read it here).
struct CapSolution {
  std::array<double, 6> D{};      // cap displacement at the origin, at the last converged fraction
  std::array<double, 6> F{};      // force vector of the last evaluation
  Matrix6 K{};                    // tangent of the last iteration, before symmetrisation
  std::int32_t steps = 0;         // step number at the end of the load steps
  std::int32_t lastResult = 0;    // 1 the last attempt converged, -1 it failed
  double converged = 0.0;         // last converged load fraction R
  std::int32_t iterations = 0;    // iteration number of the last iteration
  std::int32_t convergedIterations = 0;  // iterations of the last converged step
  std::int32_t evaluations = 0;   // force evaluations of the load steps (main ones)
  bool reported = false;          // the cap tables were written and the printing pass stored its results
  bool outOfBalance = false;      // a plate solution whose pile-head forces do not carry its load
  PassiveValues passive;          // embedded cap with passive resistance
  std::array<double, 6> pointForce{};  // case of type 1: the piles' resisting force of the last iteration
  // Of a stiffness-estimation point: the load as applied (at the converged fraction)
  // and the displacement it gave.
  std::array<double, 6> appliedLoad{};
  std::array<double, 6> displacement{};
};

// Where the progress texts come from: the current case or combination, their number,
// and which of the two is solved (0 a load case, 1 a load combination).
struct CaseLabel {
  CaseLabel() = default;
  CaseLabel(std::int32_t caseNumber, std::int32_t caseCount, std::int32_t caseKind = 0)
      : number(caseNumber), count(caseCount), kind(caseKind) {}
  std::int32_t number = 1;
  std::int32_t count = 1;
  std::int32_t kind = 0;
  // An estimation point before its last names itself before " STEP:": the insert
  // (" DOF:" or " POINT:", empty for none) with the point and the loop or level; TCUR
  // is then printed as F9.3 unless `wideFraction`.
  std::string_view insert;
  std::int32_t insertPoint = 0;
  std::int32_t insertLoop = 0;
  bool wideFraction = false;
};

// What a load case of type 1 prescribes at its point of definition, in the degree-of-
// freedom order (X, Y, Z, RX, RY, RZ); the case loop fills it with DOFLOADS and hands it
// to the solution of every case and combination (it keeps what the last case of type 1
// left; the solutions read it only for such a case). In a plane run element 3 holds the
// rotation's values (the case loop packs element 6 into it).
struct PrescribedDofs {
  std::array<double, 6> Loads{};          // prescribed forces and moments
  std::array<double, 6> Displacements{};  // prescribed displacements and rotations; the solution may
                                          // scale them in place, the case loop restores them before each call
  std::array<double, 3> Point{};          // X, Y, Z of the point of definition
  std::array<std::int32_t, 6> Flags{};    // 1 the load is prescribed, 0 the displacement
};

// The cap solutions the case loop calls: the run's CAPSOLV and CAPSOL2D unless a test
// puts a recorder in the context.
class CapSolver {
 public:
  virtual ~CapSolver() = default;
  virtual CapSolution spatial(Model& m, CapContext& c, const CaseLabel& label, std::int32_t& status,
                              std::array<double, 6>& load, PrescribedDofs& dofs);
  virtual CapSolution plane(Model& m, CapContext& c, const CaseLabel& label, std::int32_t& pyContext,
                            std::int32_t& status, std::array<double, 6>& load, PrescribedDofs& dofs);
  // Whether a load case of type 1 (point of definition) can be solved.
  virtual bool solves_point_of_definition() const { return true; }
};

// A load case (not a combination) of type 1: its loads and displacements are prescribed
// at its point of definition.
bool point_of_definition_case(const Model& m, const CaseLabel& label);

// Solves the case whose load at the origin is `load` (forces X, Y, Z, moments about
// X, Y, Z); `load` ends scaled by the last converged fraction. The controls come from
// `m.solutionControl` and the absolute-test words of `m.runControl`. `status` is 0 on
// entry; on return 4 after a stop request, the code of a pile failure, 95 when the
// warning scratch file cannot be written.
// A solution that does not converge is no failure: its warning and status line are
// written and `status` stays 0.
CapSolution CAPSOLV(Model& m, CapContext& c, const CaseLabel& label, std::int32_t& status,
                    std::array<double, 6>& load);
// The same with what a load case of type 1 prescribes at its point of definition.
CapSolution CAPSOLV(Model& m, CapContext& c, const CaseLabel& label, std::int32_t& status,
                    std::array<double, 6>& load, PrescribedDofs& dofs);

// The progress text of an iteration ("ITERATION:") or of a finished attempt.
std::string progress_iteration(const Model& m, const CaseLabel& label, std::int32_t step, double tcur,
                               std::int32_t it);
// The progress text of a finished attempt: case, threads, step and the converged load fraction.
std::string progress_attempt(const Model& m, const CaseLabel& label, std::int32_t step, double converged);
// The progress text after the load steps of a case: case, threads and the last step.
std::string progress_steps_done(const Model& m, const CaseLabel& label, std::int32_t step);

// The cap envelopes: the first case sets both, later cases widen them.
void CAPENV(Model& m, const std::array<double, 6>& load, const std::array<double, 6>& D);

// Re-orients the reduction multipliers of closely spaced piles to the direction of
// the cap movement D (or of the applied horizontal load while D has none).
void orient_reduction_factors(Model& m, const std::array<double, 6>& D, const std::array<double, 6>& load);

}  // namespace pilecap

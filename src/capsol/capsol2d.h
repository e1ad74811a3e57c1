// The rigid cap of a plane pile group under one load case: the vertical and horizontal
// displacement and the rotation at the origin, by load steps and Newton iterations
// whose 3x3 tangent comes from central differences of FVEC2D, then the case's
// outcome, cap tables and printing pass.
#pragma once

#include <array>
#include <cstdint>

#include "capsol/capsolv.h"

namespace pilecap {

// Solves the case whose load at the origin is load[0..2] (vertical force, horizontal
// force, moment about Z); `load` ends scaled by the last converged fraction. The p-y
// report context word of the run goes to `pyContext` and is cleared. The status word
// as CAPSOLV's; the result's `reported` says the printing pass stored the rows'
// results (the caller writes their tables with ENVEWR2D).
CapSolution CAPSOL2D(Model& m, CapContext& c, const CaseLabel& label, std::int32_t& pyContext,
                     std::int32_t& status, std::array<double, 6>& load);
// The same with what a load case of type 1 prescribes at its point of definition.
CapSolution CAPSOL2D(Model& m, CapContext& c, const CaseLabel& label, std::int32_t& pyContext,
                     std::int32_t& status, std::array<double, 6>& load, PrescribedDofs& dofs);

// Central-difference steps of the tangent: the translation step by unit system and the
// rotation step.
double plane_translation_step(std::int32_t unitSystem);
inline constexpr double kPlaneRotationStep = 1.0e-8;

// One part (translations or rotations) of the plane convergence test: the relative
// change, either floor of 1.0E-10, or the absolute limit when the switch is on.
bool plane_part_passes(double err, double inc, double tot, double mx, double limit, bool absTest, double tol);

// Inverts a 3x3 matrix (column by column) by its cofactors; false when the
// determinant is not finite or its magnitude is 1.0E-14 or less.
bool invert3(double* K);

// The plane cap envelopes: the first case sets both, later cases widen them.
void CAPENV2D(Model& m, const double* load, const double* D);

}  // namespace pilecap

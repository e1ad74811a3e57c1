#include "capsol/capsol2d.h"
#include "capsol/capsolv.h"

namespace pilecap {

CapSolution CapSolver::spatial(Model& m, CapContext& c, const CaseLabel& label, std::int32_t& status,
                               std::array<double, 6>& load, PrescribedDofs& dofs) {
  return CAPSOLV(m, c, label, status, load, dofs);
}

CapSolution CapSolver::plane(Model& m, CapContext& c, const CaseLabel& label, std::int32_t& pyContext,
                             std::int32_t& status, std::array<double, 6>& load, PrescribedDofs& dofs) {
  return CAPSOL2D(m, c, label, pyContext, status, load, dofs);
}

CapSolver& CapContext::solver() {
  static CapSolver run;
  return solvers != nullptr ? *solvers : run;
}

}  // namespace pilecap

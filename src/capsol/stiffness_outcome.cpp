#include "capsol/stiffness_outcome.h"

#include <cmath>

#include "capsol/assembly.h"
#include "capsol/assembly2d.h"
#include "capsol/capsolv_report.h"
#include "common/field_writers.h"
#include "common/model.h"
#include "io/format.h"

namespace pilecap {

void fail_stiffness_point(Model& m) {
  StiffnessEstimationState& s = m.pileTables.stiffnessEstimation;
  if (s.Enabled == 1) s.State = -1;
}

namespace {

void pile_records(Model& m, bool plane) {
  io::Channel& ch = m.channels[23];
  const PileTables& t = m.pileTables;
  const PileRowWork& w = m.pileAnalysis.pileRowWork;
  static const io::Format kPile("('* PILE GROUP *',I6)");
  for (std::int32_t p = 1; p <= t.PileCount; ++p) {
    const std::size_t s = pile_slot(p);
    const std::int32_t n = t.GroupIncrements[set_slot(t.PileGroupOf[s])];
    ch.write(kPile, {std::int64_t{p}});
    ch.write_line("       * PILE TOP EQUIVALENT STIFFNESSES");
    WRREAL(ch, 17, 8, w.AxialForce[s]);
    WRREAL(ch, 17, 8, w.AxialStiffness[s]);
    if (!plane) WRREAL(ch, 17, 8, w.TorsionStiffness[s]);
    WREOL(ch);
    ch.write_line("       * EQUIVALENT STIFFNESSES ALONG PILE");
    WRBLNK(ch, 6);
    WRREAL(ch, 16, 8, w.IncrementLength[s]);
    WREOL(ch);
    for (std::int32_t j = 1; j <= n + 1; ++j) {
      const std::int32_t r = ResultSet::row_of_node(j);
      WRBLNK(ch, 6);
      WRREAL(ch, 16, 8, w.NodeDistance(r, p));
      WRREAL(ch, 17, 8, w.Modulus1(r, p));
      if (!plane) WRREAL(ch, 17, 8, w.Modulus2(r, p));
      WREOL(ch);
    }
  }
}

}  // namespace

void EQSTWR(Model& m) { pile_records(m, false); }
void EQSTWR2D(Model& m) { pile_records(m, true); }

bool stiffness_point_outcome(Model& m, CapContext& c, std::int32_t& status, int n, const double* entry,
                             CapSolution& sol) {
  StiffnessEstimationState& s = m.pileTables.stiffnessEstimation;
  if (s.Enabled != 1 || m.pileTables.estimationPoints.Mode != 0) return false;
  // The load goes with the displacement it gave: the converged fraction of the entry load.
  const double R = sol.converged;
  sol.appliedLoad.fill(0.0);
  sol.displacement.fill(0.0);
  for (int i = 0; i < n; ++i) {
    sol.appliedLoad[static_cast<std::size_t>(i)] = R * entry[i];
    sol.displacement[static_cast<std::size_t>(i)] = sol.D[static_cast<std::size_t>(i)];
  }
  if (s.State <= 0) return false;

  const std::int32_t dof = s.ControlledDof;
  const bool measured = dof >= 1 && dof <= n;
  if (measured) s.Computed = sol.D[static_cast<std::size_t>(dof - 1)];
  // The error needs a controlled DOF and a target to compare with.
  if ((s.State == 1 || s.State == 2) && measured && s.Target != 0.0) {
    const double error = std::fabs((s.Computed - s.Target) / s.Target);
    static const io::Format kMax(
        "(/,5X,'STIFFNESS ESTIMATION, ',' MAX. ITER. REACHED, ',' COMPUTED DEF.: ',F11.4,' TARGET DEF.: ',F11.4,"
        "' ERROR(%): ',F11.4)");
    static const io::Format kLine(
        "(/,5X,'STIFFNESS ESTIMATION, ',' COMPUTED DEF.: ',F11.4,' TARGET DEF.: ',F11.4,' ERROR(%): ',F11.4)");
    m.channels[10].write(s.State == 1 ? kMax : kLine, {s.Computed, s.Target, 100.0 * error});
    m.channels[10].flush();
    if (s.State == 2) {
      if (error > s.Tolerance / 100.0) {
        m.channels[19].write_line("    10 ANALYSIS COMPLETED");
        return true;
      }
      s.State = 0;
    }
  } else if (s.State == 2) {
    s.State = 0;
  }
  if (s.State == 3) s.State = 0;

  // The cap tangent as the solution kept it, then every pile's secant stiffnesses.
  io::Channel& ch = m.channels[23];
  ch.write_line("     * EQV. STIFFNESS MATRIX AT ORIGIN *");
  for (int i = 1; i <= n; ++i) {
    WRBLNK(ch, 5);
    for (int j = 1; j <= n; ++j) WRREAL(ch, 19, 5, sol.K[static_cast<std::size_t>(n * (j - 1) + (i - 1))]);
    WREOL(ch);
  }
  RunStatus& rs = m.runStatus;
  rs.SolutionPass = 2;
  double F[6] = {};
  if (n == 3) {
    FVEC2D(m, c, F, sol.D.data(), status);
  } else {
    FVEC(m, c, F, sol.D.data(), status);
  }
  if (status != 0) {
    rs.SolutionPass = 0;
    return true;
  }
  EnvelopeControl& ec = m.input.envelopeControl;
  ec.CurrentPrintOption = m.solutionControl.PrintOption;
  ec.CurrentPrintEvery = m.solutionControl.PrintEvery;
  if (n == 3) {
    EQSTWR2D(m);
  } else {
    EQSTWR(m);
  }
  rs.SolutionPass = 0;
  completion_line(m, R);
  return true;
}

}  // namespace pilecap

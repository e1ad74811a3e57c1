#include "capsol/capsol2d.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "capsol/assembly2d.h"
#include "capsol/capsolv_report.h"
#include "capsol/load_steps.h"
#include "capsol/flex_records.h"
#include "capsol/stiffness_outcome.h"
#include "common/field_writers.h"
#include "common/model.h"
#include "common/units.h"
#include "io/format.h"
#include "capsol/matinv.h"
#include "capsol/passive.h"
#include "capsol/pod.h"
#include "common/matvec6.h"
#include "soil/cap_passive.h"

namespace pilecap {

namespace {

using Vec6 = std::array<double, 6>;

constexpr double kPlaneFloor = 1.0e-10;

std::string trace_line6(const char* tag, const std::array<double, 6>& v) {
  std::string s(tag);
  for (double x : v) s += io::format_exp(x, 18, 10);
  return s;
}

std::string trace_line(const char* tag, const double* v) {
  std::string s(tag);
  for (int i = 0; i < 3; ++i) s += io::format_exp(v[i], 18, 10);
  return s;
}

// The plane solution's side of the load steps: the tangent from six perturbed force
// evaluations, the cofactor inverse, its own floors and trace layout.
class PlaneSteps final : public StepHooks {
 public:
  PlaneSteps(double translationStep, PrescribedDofs* pod)
      : pod_(pod), steps_{translationStep, translationStep, kPlaneRotationStep} {}
  int dofs() const override { return 3; }
  int translations() const override { return 2; }
  bool raise_failed_iterations() const override { return false; }
  void before_force(Model& m, const CapVector& D, const CapVector&) override {
    // The cap pass of user curves reads the movement of the displacement evaluated.
    if (cap_passive_in_use(m)) m.lateralSoil.CapLateralMovement = std::fabs(D[1]);
  }
  void force(Model& m, CapContext& c, double* F, const double* D, std::int32_t& status) override {
    FVEC2D(m, c, F, D, status);
  }
  Result tangent(Model& m, CapContext& c, std::int32_t, std::int32_t, const CapVector& D, const CapVector&,
                 CapVector& F, const CapVector& load, Matrix6& K, CapVector& R,
                 std::int32_t& status) override {
    // The passive resistance of an embedded cap at D and its tangent: the force
    // evaluations at the six perturbed displacements, in the tangent's order.
    const bool passiveCap = cap_passive_in_use(m);
    double KP[3][3] = {};
    double d[3] = {D[0], D[1], D[2]};
    if (passiveCap) {
      const PlanePassive p0 = plane_passive(m, D[1]);
      F[1] += p0.Fs;
      F[2] -= p0.Ms;
      double Pm[3][3], Pp[3][3], scratch[3];
      for (int sign = 0; sign < 2; ++sign) {
        for (int j = 0; j < 3; ++j) {
          const double keep = d[j];
          d[j] = sign == 0 ? keep - steps_[j] : keep + steps_[j];
          m.lateralSoil.CapLateralMovement = std::fabs(d[1]);
          FVEC2D(m, c, scratch, d, status);
          const PlanePassive p = plane_passive(m, d[1]);
          double* P = sign == 0 ? Pm[j] : Pp[j];
          P[0] = 0.0;
          P[1] = -p.Fs;
          P[2] = p.Ms;
          passive = PassiveValues{p.Fs, 0.0, p.position};
          d[j] = keep;
          if (status != 0) return Result::Stop;
        }
      }
      for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) KP[j][i] = (Pp[j][i] - Pm[j][i]) * 0.5 / steps_[j];
    }
    // FVEC2D gives the resisting force: the residual is the load minus it.
    for (std::size_t k = 0; k < 3; ++k) R[k] = load[k] - F[k];
    // X-, Y-, rotation-, then X+, Y+, rotation+, each from D and restored.
    double Fm[3][3], Fp[3][3];
    for (int sign = 0; sign < 2; ++sign) {
      for (int j = 0; j < 3; ++j) {
        const double keep = d[j];
        d[j] = sign == 0 ? keep - steps_[j] : keep + steps_[j];
        FVEC2D(m, c, sign == 0 ? Fm[j] : Fp[j], d, status);
        d[j] = keep;
        if (status != 0) return Result::Stop;
      }
    }
    K.fill(0.0);
    for (int j = 0; j < 3; ++j) {
      for (int i = 0; i < 3; ++i) {
        K[static_cast<std::size_t>(3 * j + i)] = (Fp[j][i] - Fm[j][i]) * 0.5 / steps_[j] - KP[j][i];
      }
    }
    const std::int32_t s = m.runStatus.PileState;
    if (s == 1 || s == 5) return Result::Failed;
    for (std::size_t i = 0; i < 9; ++i)
      if (!std::isfinite(K[i])) return Result::Failed;
    return Result::Ok;
  }
  bool invert(Matrix6& K) override { return invert3(K.data()); }
  void step_start(Model& m) override {
    m.runControl.PyReportFlag = 0;
    stepX_.fill(0.0);
  }
  // A case of type 1: the augmented system of six unknowns; the prescribed displacements
  // are imposed whole from the first step on.
  bool solve(Model& m, std::int32_t it, const CapVector& D, const CapVector& F, Matrix6& K, const CapVector& R,
             CapVector& dD) override {
    if (pod_ == nullptr) return StepHooks::solve(m, it, D, F, K, R, dD);
    if (it == 1) clip_tangent(K.data(), 3);
    double A[36];
    PODMAT2D(A, K.data(), pod_->Point.data(), pod_->Flags.data());
    io::Channel& trace = m.channels[26];
    for (int i = 0; i < 6; ++i) {
      std::string s = "SE  " + io::format_int(i + 1, 1);
      for (int j = 0; j < 6; ++j) s += io::format_exp(A[6 * j + i], 18, 10);
      trace.write_line(s);
    }
    std::int32_t singular = 0;
    MATINV(A, 6, 6, singular);
    if (singular == 1) return false;
    PODRHS2D(b_.data(), c_.data(), R.data(), F.data(), pod_->Displacements.data(), D.data(), pod_->Point.data(),
             pod_->Flags.data());
    MATVEC6(x_.data(), A, b_.data(), 1);
    for (std::size_t k = 0; k < 3; ++k) dD[k] = x_[k];
    for (std::size_t k = 0; k < 6; ++k) {
      stepX_[k] += x_[k];
      totalX_[k] += x_[k];
    }
    return true;
  }
  void attempt_done(Model&, CapContext&, std::int32_t, double converged) override {
    // What the reports show belongs to the displacement they show: a later attempt that
    // fails leaves the solution here, so its iterations must not replace these.
    if (converged > converged_) {
      converged_ = converged;
      acceptedC_ = c_;
      acceptedPassive_ = passive;
    }
  }
  // The resisting force of the last right-hand side of the augmented system in the last
  // accepted step.
  CapVector point_force() const { return CapVector{acceptedC_[0], acceptedC_[1], acceptedC_[2], 0.0, 0.0, 0.0}; }
  // The values of the last passive evaluation of the last accepted step.
  const PassiveValues& accepted_passive() const { return acceptedPassive_; }
  bool passes(double err, double inc, double tot, double mx, double limit, std::int32_t, bool absTest,
              double tol) const override {
    return plane_part_passes(err, inc, tot, mx, limit, absTest, tol);
  }
  void trace_matrix(io::Channel& ch, std::int32_t it, const Matrix6& K) const override {
    ch.write_line("");
    ch.write_line(" " + io::format_int(it, 11));
    for (int i = 0; i < 3; ++i) {
      std::string s = "SS  " + io::format_int(i + 1, 1);
      for (int j = 0; j < 3; ++j) s += io::format_exp(K[static_cast<std::size_t>(3 * j + i)], 18, 10);
      ch.write_line(s);
    }
  }
  void trace_vectors(io::Channel& ch, const CapVector& dD, const CapVector& R, const CapVector& stepDisp,
                     const CapVector& D, const CapVector& load, const CapVector& F) const override {
    if (pod_ != nullptr) {
      CapVector bc{};
      for (std::size_t k = 0; k < 6; ++k) bc[k] = b_[k] + c_[k];
      ch.write_line(trace_line6("DDUV ", x_));
      ch.write_line(trace_line6("DFUV ", b_));
      ch.write_line(trace_line6("UDUV ", stepX_));
      ch.write_line(trace_line6("DUV  ", totalX_));
      ch.write_line(trace_line6("FFUV ", bc));
      ch.write_line(trace_line6("RUV  ", c_));
      return;
    }
    ch.write_line(trace_line("DDV  ", dD.data()));
    ch.write_line(trace_line("DFV  ", R.data()));
    ch.write_line(trace_line("UDV  ", stepDisp.data()));
    ch.write_line(trace_line("DV   ", D.data()));
    ch.write_line(trace_line("FV   ", load.data()));
    ch.write_line(trace_line("RV   ", F.data()));
  }

  PassiveValues passive;  // of the last passive evaluation

 private:
  PrescribedDofs* pod_ = nullptr;  // a case of type 1
  // The six components of the augmented system: the last solution, right-hand side and
  // companion, and the sums of the solutions in the step and in the case.
  CapVector x_{}, b_{}, c_{}, stepX_{}, totalX_{}, acceptedC_{};
  double steps_[3];
  double converged_ = 0.0;
  PassiveValues acceptedPassive_;
};

void plane_envelope(Model& m, const Vec6& load, const Vec6& D) { CAPENV2D(m, load.data(), D.data()); }

}  // namespace

const CapOutcomeForms& plane_outcome_forms() {
  using enum UnitLabel;
  static const CapOutcomeForms f{
      3,
      true,
      false,
      {{&RunStatus::BearingCount, "SOME PILES, MAY FAIL IN BEARING!", "AXIAL DISPLACEMENT ESTIMATED IS LARGER THAN",
        "MAXIMUM DISPLACEMENT DEFINED", " IN LOAD-SETTLEMENT CURVE", ""},
       {&RunStatus::PulloutCount, "SOME PILES, MAY FAIL IN PULL OUT!", "AXIAL DISPLACEMENT ESTIMATED IS SMALLER THAN",
        "MINIMUM DISPLACEMENT DEFINED", " IN LOAD-SETTLEMENT CURVE", ""}},
      false,
      false,
      1.0,
      PODXFR2D,
      {io::Format("(/,/,10X,'  COORD. X ,',A2,6X,'   COORD. Y ,',A2)"), {D2, D2}},
      {label_groups(LabelledFormat{
           io::Format("(/,13X,'VERT. LOAD,',A4,A1,3X,'HORI. LOAD,',A4,A1,3X,'MOMENT,',A3,A1,A2,A1)"),
           {F4, Mark, F4, Mark, F3, Dash, L2, Mark}}),
       label_groups(LabelledFormat{
           io::Format("(/,13X,'VERT. LOAD,',A4,A1,3X,'HORI. LOAD,',A4,A1,3X,'MOMENT,',A3,A1,A2,A1)"),
           {F4, Mark, F4, Mark, F3, Dash, L2, Mark}})},
      {label_groups(LabelledFormat{io::Format("(/,16X,'VERTICAL,',A2,A1,5X,'HORIZONTAL,',A2,A1,4X,'ROTATION,',A3,A1)"),
                                   {L2, Mark, L2, Mark, Rad, Mark}}),
       label_groups(LabelledFormat{io::Format("(/,16X,'VERTICAL,',A2,A1,5X,'HORIZONTAL,',A2,A1,4X,'ROTATION,',A3,A1)"),
                                   {L2, Mark, L2, Mark, Rad, Mark}})},
      10,
      18,
      label_groups(LabelledFormat{io::Format("(/,13X,'VERT. LOAD,',A4,4X,'HORI. LOAD,',A4,4X,'MOMENT,',A3,A1,A2)"),
                                  {F4, F4, F3, Dash, L2}}),
      label_groups(LabelledFormat{io::Format("(/,16X,'VERTICAL,',A2,6X,'HORIZONTAL,',A2,5X,'ROTATION,',A3)"),
                                  {L2, L2, Rad}}),
      {io::Format("(8X,3X,'LOAD X,',A3,2X,3X,'LOAD Y,',A3,2X,1X,' MOM Z,',A3,A1,A2)"), {F3, F3, F3, Dash, L2}},
      {io::Format("(8X,4X,'DISP X,',A2,2X,4X,'DISP Y,',A2,2X,3X,' ROT Z,',A3)"), {L2, L2, Rad}},
      io::Format("(/,/,10X,'NUMBER OF ITERATIONS = ',I3)"),
      true,
      plane_envelope,
      FVEC2D,
      false};
  return f;
}

double plane_translation_step(std::int32_t unitSystem) { return unitSystem == 2 ? 2.54e-7 : 1.0e-5; }

bool plane_part_passes(double err, double inc, double tot, double mx, double limit, bool absTest, double tol) {
  if (err <= tol) return true;
  if (inc <= kPlaneFloor || tot <= kPlaneFloor) return true;
  return absTest && mx <= limit;
}

bool invert3(double* K) {
  auto a = [K](int i, int j) { return K[3 * (j - 1) + (i - 1)]; };
  // Cofactors C(i, j).
  const double C11 = a(2, 2) * a(3, 3) - a(2, 3) * a(3, 2);
  const double C12 = -(a(2, 1) * a(3, 3) - a(2, 3) * a(3, 1));
  const double C13 = a(2, 1) * a(3, 2) - a(2, 2) * a(3, 1);
  const double C21 = -(a(1, 2) * a(3, 3) - a(1, 3) * a(3, 2));
  const double C22 = a(1, 1) * a(3, 3) - a(1, 3) * a(3, 1);
  const double C23 = -(a(1, 1) * a(3, 2) - a(1, 2) * a(3, 1));
  const double C31 = a(1, 2) * a(2, 3) - a(1, 3) * a(2, 2);
  const double C32 = -(a(1, 1) * a(2, 3) - a(1, 3) * a(2, 1));
  const double C33 = a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1);
  const double det = a(1, 1) * C11 + a(1, 2) * C12 + a(1, 3) * C13;
  // A determinant that is not a number is as singular as a zero one.
  if (!std::isfinite(det) || std::fabs(det) <= 1.0e-14) return false;
  // Inverse = transposed cofactors / det: (i, j) = C(j, i) / det.
  const double inv[9] = {C11 / det, C12 / det, C13 / det, C21 / det, C22 / det,
                         C23 / det, C31 / det, C32 / det, C33 / det};
  std::copy(inv, inv + 9, K);
  return true;
}

void CAPENV2D(Model& m, const double* load, const double* D) {
  // Results for part of the load bound nothing of the full one.
  if (!m.pileAnalysis.envelopeMembers.entering) return;
  ResultSet& lo = m.pileAnalysis.MinEnvelope;
  ResultSet& hi = m.pileAnalysis.MaxEnvelope;
  for (std::size_t i = 0; i < 3; ++i) {
    if (m.input.envelopeControl.FirstCaseFlag == 1) {
      lo.CapLoad[i] = hi.CapLoad[i] = load[i];
      lo.CapDisplacement[i] = hi.CapDisplacement[i] = D[i];
    }
    hi.CapLoad[i] = std::max(hi.CapLoad[i], load[i]);
    hi.CapDisplacement[i] = std::max(hi.CapDisplacement[i], D[i]);
    lo.CapLoad[i] = std::min(lo.CapLoad[i], load[i]);
    lo.CapDisplacement[i] = std::min(lo.CapDisplacement[i], D[i]);
  }
}

CapSolution CAPSOL2D(Model& m, CapContext& c, const CaseLabel& label, std::int32_t& pyContext,
                     std::int32_t& status, Vec6& load) {
  PrescribedDofs none;
  return CAPSOL2D(m, c, label, pyContext, status, load, none);
}

CapSolution CAPSOL2D(Model& m, CapContext& c, const CaseLabel& label, std::int32_t& pyContext,
                     std::int32_t& status, Vec6& load, PrescribedDofs& dofs) {
  RunStatus& rs = m.runStatus;
  pyContext = m.runControl.PyContext;
  m.runControl.PyContext = 0;
  rs.SolutionPass = 0;
  rs.BearingCount = rs.PulloutCount = rs.TorsionCount = 0;
  rs.WarningToScratch = 0;
  rs.PileState = 0;
  const Vec6 entry = load;

  PrescribedDofs* pod = point_of_definition_case(m, label) ? &dofs : nullptr;
  PlaneSteps hooks(plane_translation_step(m.UnitSystem), pod);
  CapSolution sol = run_load_steps(m, c, label, status, entry, load, hooks);
  sol.passive = hooks.accepted_passive();
  sol.pointForce = hooks.point_force();
  if (status != 0) return sol;
  cap_outcome(m, c, label, status, load, entry, sol, plane_outcome_forms(), true, pod);
  return sol;
}

}  // namespace pilecap

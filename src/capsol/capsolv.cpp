#include "capsol/capsolv.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "capsol/assembly.h"
#include "capsol/capelem.h"
#include "capsol/capsolv_report.h"
#include "capsol/load_steps.h"
#include "capsol/flexcap.h"
#include "capsol/matinv.h"
#include "capsol/passive.h"
#include "capsol/pod.h"
#include "capsol/redftan.h"
#include "common/matvec6.h"
#include "common/model.h"
#include "common/run_files.h"
#include "common/status_messages.h"
#include "io/format.h"
#include "soil/cap_passive.h"
#include "soil/group_reduction.h"

namespace pilecap {

namespace {

using Vec6 = std::array<double, 6>;

constexpr double kFloor = 1.0e-12;      // increments this small pass at once
constexpr double kLateFloor = 1.0e-8;   // ... and these from iteration 41 on
constexpr std::int32_t kLateIteration = 40;

// One part (translations or rotations) of the convergence test.
bool part_passes(double err, double inc, double tot, double mx, double limit, std::int32_t it, bool absTest,
                 double tol) {
  if (err <= tol) return true;
  if (inc <= kFloor || tot <= kFloor) return true;
  if (it > kLateIteration && (inc <= kLateFloor || tot <= kLateFloor)) return true;
  if (absTest && mx <= limit) return true;
  return false;
}

// PileState with 4 masked out and 5 read as 1.
std::int32_t masked_state(std::int32_t s) {
  if (s == 4) return 0;
  if (s == 5) return 1;
  return s;
}

template <std::size_t N>
std::string vec_line(const char* tag, const std::array<double, N>& v) {
  std::string s(tag);
  for (double x : v) s += io::format_exp(x, 13, 5);
  return s;
}

void trace_matrix6(io::Channel& ch, std::int32_t it, const Matrix6& K) {
  ch.write_line("");
  // The iteration number as list-directed output writes it.
  ch.write_line(" " + io::format_int(it, 11));
  for (int i = 1; i <= 6; ++i) {
    std::string s = "SS  " + io::format_int(i, 1);
    for (int j = 1; j <= 6; ++j) s += io::format_exp(K[m6(i, j)], 13, 5);
    ch.write_line(s);
  }
}

}  // namespace

namespace {

// The words before the number: a load case or a load combination.
std::string_view progress_subject(const CaseLabel& label) {
  return label.kind == 1 ? "- ANALYSIS FOR LOAD COMB " : "- ANALYSIS FOR LOAD CASE ";
}

// "- ANALYSIS FOR LOAD CASE c/n (u/a proc.)" (or COMB), the line end, and an estimation
// point's insert.
std::string progress_head(const Model& m, const CaseLabel& label) {
  static const io::Format kHead("(A,I3,'/',I3,' (',I2,'/',I2,' proc.)',/)");
  static const io::Format kInsert("(A,I3,'/',I3)");
  std::string s = kHead.to_string({progress_subject(label), std::int64_t{label.number}, std::int64_t{label.count},
                                   std::int64_t{m.runControl.ThreadsUsedPhase},
                                   std::int64_t{m.runControl.ThreadsAvailable}});
  if (!label.insert.empty())
    s += kInsert.to_string({label.insert, std::int64_t{label.insertPoint}, std::int64_t{label.insertLoop}});
  return s;
}

std::string fraction_text(const CaseLabel& label, double tcur) {
  static const io::Format kWide("(' TCUR:',F10.4)");
  static const io::Format kNarrow("(' TCUR:',F9.3)");
  return (label.insert.empty() || label.wideFraction ? kWide : kNarrow).to_string({tcur});
}

}  // namespace

std::string progress_iteration(const Model& m, const CaseLabel& label, std::int32_t step, double tcur,
                               std::int32_t it) {
  static const io::Format kStep("(' STEP:',I5)");
  static const io::Format kIter("(' ITERATION:',I5,/)");
  return progress_head(m, label) + kStep.to_string({std::int64_t{step}}) + fraction_text(label, tcur) +
         kIter.to_string({std::int64_t{it}}) + "\n";
}

std::string progress_attempt(const Model& m, const CaseLabel& label, std::int32_t step, double converged) {
  static const io::Format kStep("(' STEP:',I5)");
  static const io::Format kDone("(' COMPLETED',/)");
  return progress_head(m, label) + kStep.to_string({std::int64_t{step}}) + fraction_text(label, converged) +
         kDone.to_string({}) + "\n";
}

std::string progress_steps_done(const Model& m, const CaseLabel& label, std::int32_t step) {
  static const io::Format kText("(' STEP:',I5,' COMPLETED',/)");
  return progress_head(m, label) + kText.to_string({std::int64_t{step}}) + "\n";
}

void orient_reduction_factors(Model& m, const Vec6& D, const Vec6& load) {
  GroupReductionFactors& g = m.input.groupReductionFactors;
  const std::int32_t mode = g.ReductionMode;
  const std::int32_t N = m.pileTables.PileCount;
  if (mode == 1) {
    GRPRF1(m, D[1] < 0.0 ? -1.0 : 1.0);
    GRPRF2(m, D[2] < 0.0 ? -1.0 : 1.0);
    for (std::int32_t p = 1; p <= N; ++p) {
      const auto i = static_cast<std::size_t>(p - 1);
      g.KeptPFactor1[i] = g.PFactor1[i];
      g.KeptYFactor1[i] = g.YFactor1[i];
    }
  }
  double X = std::fabs(D[1]), Y = std::fabs(D[2]);
  if (X == 0.0 && Y == 0.0) {
    X = std::fabs(load[1]);
    Y = std::fabs(load[2]);
    if (X == 0.0 && Y == 0.0) {
      X = 1.0;
      Y = 0.0;
    }
  }
  if (mode == 3 || mode == 4) {
    X = std::fabs(g.Movement1);
    Y = std::fabs(g.Movement2);
    if (X == 0.0 && Y == 0.0) X = Y = 1.0;
  }
  const double r = std::sqrt(X * X + Y * Y);
  const double cs = X / r, sn = Y / r;
  for (std::int32_t p = 1; p <= N; ++p) {
    const auto i = static_cast<std::size_t>(p - 1);
    const double a = g.KeptPFactor1[i] * cs, b = g.PFactor2[i] * sn;
    g.PFactor1[i] = std::sqrt(a * a + b * b);
    const double e = g.KeptYFactor1[i] * cs, f = g.YFactor2[i] * sn;
    g.YFactor1[i] = std::sqrt(e * e + f * f);
  }
}

namespace {

// The spatial solution's side of the load steps: STIFF's tangent of the piles'
// central differences, MATINV, the relaxed floors after many iterations, the
// reduction-factor direction and the progress line of every attempt.
class SpatialSteps final : public StepHooks {
 public:
  SpatialSteps(const CaseLabel& label, PrescribedDofs* pod) : label_(label), pod_(pod) {
    if (pod_ != nullptr) {
      podEntry_ = pod_->Displacements;
      flag_ = 1;
    }
  }
  int dofs() const override { return 6; }
  int translations() const override { return 3; }
  bool raise_failed_iterations() const override { return true; }
  void step_start(Model&) override { stepX_.fill(0.0); }
  void before_force(Model& m, const CapVector& D, const CapVector& load) override {
    if (m.input.groupReductionFactors.ReductionMode > 0) orient_reduction_factors(m, D, load);
  }
  void force(Model& m, CapContext& c, double* F, const double* D, std::int32_t& status) override {
    FVEC(m, c, F, D, status);
  }
  Result tangent(Model& m, CapContext& c, std::int32_t /*step*/, std::int32_t it, const CapVector& D, const CapVector& dD,
                 CapVector& F, const CapVector& load, Matrix6& K, CapVector& R,
                 std::int32_t& status) override {
    // From the eleventh iteration of a case with reduction multipliers the tangent that
    // follows them replaces the piles' own (which holds them fixed); it already holds
    // the piles' part, so the two are never added.
    const bool followMultipliers = m.input.groupReductionFactors.ReductionMode > 0 && it > 10;
    if (!followMultipliers) {
      STIFF(m, c, K, D.data(), dD.data(), it, flag_, status);
      if (status != 0) return Result::Stop;
    }
    Matrix6 Kcap{};
    const bool capTerms = cap_soil_terms(m, c, D, dD, it, F, Kcap, status);
    if (status != 0) return Result::Stop;
    if (followMultipliers) {
      REDFTAN(m, c, K, D, dD.data(), load, it, flag_, status);
      if (status != 0) return Result::Stop;
    }
    if (capTerms)
      for (std::size_t i = 0; i < 36; ++i) K[i] += Kcap[i];
    // FVEC gives minus the pile forces: the residual is -(load + F).
    for (std::size_t k = 0; k < 6; ++k) R[k] = -(load[k] + F[k]);
    if (masked_state(m.runStatus.PileState) == 1) return Result::Failed;
    return Result::Ok;
  }
  bool invert(Matrix6& K) override {
    std::int32_t singular = 0;
    MATINV(K.data(), 6, 6, singular);
    return singular != 1;
  }
  // A case of type 1: the prescribed displacements at the point of definition enter as
  // constraints of the augmented system, scaled like the load.
  bool solve(Model& m, std::int32_t it, const CapVector& D, const CapVector& F, Matrix6& K, const CapVector& R,
             CapVector& dD) override {
    if (pod_ == nullptr) return StepHooks::solve(m, it, D, F, K, R, dD);
    if (it == 1) clip_tangent(K.data(), 6);
    Matrix12 A{};
    PODMAT(A, K.data(), pod_->Point.data(), pod_->Flags.data());
    io::Channel& trace = m.channels[26];
    for (int i = 1; i <= 12; ++i) {
      std::string s = "SE " + io::format_int(i, 2);
      for (int j = 1; j <= 12; ++j) s += io::format_exp(A[static_cast<std::size_t>((j - 1) * 12 + i - 1)], 13, 5);
      trace.write_line(s);
    }
    std::int32_t singular = 0;
    MATINV(A.data(), 12, 12, singular);
    if (singular == 1) return false;
    const double tcur = m.input.soilMovement.LoadFraction;
    for (std::size_t k = 0; k < 6; ++k) pod_->Displacements[k] = tcur * podEntry_[k];
    PODRHS(b_.data(), c_.data(), R.data(), F.data(), pod_->Displacements.data(), D.data(), pod_->Point.data(),
           pod_->Flags.data());
    MATVEC12(x_.data(), A, b_.data());
    for (std::size_t k = 0; k < 6; ++k) dD[k] = x_[k];
    for (std::size_t k = 0; k < 12; ++k) stepX_[k] += x_[k];
    return true;
  }
  bool passes(double err, double inc, double tot, double mx, double limit, std::int32_t it, bool absTest,
              double tol) const override {
    return part_passes(err, inc, tot, mx, limit, it, absTest, tol);
  }
  void trace_matrix(io::Channel& ch, std::int32_t it, const Matrix6& K) const override {
    trace_matrix6(ch, it, K);
  }
  void trace_vectors(io::Channel& ch, const CapVector& dD, const CapVector& R, const CapVector& stepDisp,
                     const CapVector& D, const CapVector& load, const CapVector& F) const override {
    if (pod_ != nullptr) {
      std::array<double, 12> total{};
      for (std::size_t k = 0; k < 12; ++k) total[k] = baseX_[k] + stepX_[k];
      ch.write_line(vec_line("DDUV ", x_));
      ch.write_line(vec_line("DFUV ", b_));
      ch.write_line(vec_line("UDUV ", stepX_));
      ch.write_line(vec_line("DUV  ", total));
      ch.write_line(vec_line("FFUV ", b_));
      ch.write_line(vec_line("RUV  ", c_));
      return;
    }
    ch.write_line(vec_line("DDV  ", dD));
    ch.write_line(vec_line("DFV  ", R));
    ch.write_line(vec_line("UDV  ", stepDisp));
    ch.write_line(vec_line("DV   ", D));
    ch.write_line(vec_line("FV   ", load));
    ch.write_line(vec_line("RV   ", F));
  }
  void attempt_done(Model& m, CapContext& c, std::int32_t step, double converged) override {
    // An accepted step raises the converged fraction: its increments join the base.
    if (converged > converged_) {
      converged_ = converged;
      for (std::size_t k = 0; k < 12; ++k) baseX_[k] += stepX_[k];
      // What the reports show belongs to the displacement they show: a later attempt
      // that fails leaves the solution here, so its iterations must not replace these.
      acceptedC_ = c_;
      acceptedPassive_ = passive;
    }
    c.file_access().progress(m, progress_attempt(m, label_, step, converged));
  }
  // The resisting force of the last right-hand side of the augmented system in the last
  // accepted step.
  CapVector point_force() const {
    return CapVector{acceptedC_[0], acceptedC_[1], acceptedC_[2], acceptedC_[3], acceptedC_[4], acceptedC_[5]};
  }
  // The passive values of the last iteration of the last accepted step.
  const PassiveValues& accepted_passive() const { return acceptedPassive_; }

 private:
  const CaseLabel& label_;
  PrescribedDofs* pod_ = nullptr;  // a case of type 1
  CapVector podEntry_{};           // its prescribed displacements as handed over
  std::int32_t flag_ = 0;          // 1 in a case of type 1: the tangents keep their base steps
  // The twelve components of the augmented system: the last solution, right-hand side and
  // companion, the sum of the solutions in the step and before it.
  std::array<double, 12> x_{}, b_{}, c_{}, stepX_{}, baseX_{}, acceptedC_{};
  double converged_ = 0.0;
  PassiveValues acceptedPassive_;

 public:
  PassiveValues passive;  // of the last unperturbed passive evaluation

 private:
  // The embedded cap's own soil terms at D: its force added to F, its tangent into
  // Kcap; false when the cap has none.
  bool cap_soil_terms(Model& m, CapContext& c, const CapVector& D, const CapVector& dD, std::int32_t it,
                      CapVector& F, Matrix6& Kcap, std::int32_t& status) {
    if (m.input.capInput.EmbeddedCapOption <= 0) return false;
    if (cap_passive_in_use(m)) {
      double P[6];
      CAPPASV(m, c, P, D.data(), status);
      if (status != 0) return false;
      for (std::size_t k = 0; k < 6; ++k) F[k] += P[k];
      passive.Y = std::fabs(P[1]);
      passive.Z = std::fabs(P[2]);
      if (std::fabs(P[1]) > 0.0) {
        passive.position = P[5] / P[1];
      } else if (std::fabs(P[2]) > 0.0) {
        passive.position = -P[4] / P[2];
      } else {
        passive.position = m.pileTables.arrays.HeadX[pile_slot(m.pileTables.PileCount)];
      }
      PASVTAN(m, c, Kcap, D.data(), dD.data(), it, flag_, status);
      return true;
    }
    if (cap_element_in_use(m)) {
      // A status the element raises (a node below the deepest layer, a soil lookup)
      // ends the solution here, before the iteration goes on without the element.
      double P[6];
      CAPREAC(m, P, D.data(), status);
      if (status != 0) return false;
      for (std::size_t k = 0; k < 6; ++k) F[k] += P[k];
      CAPKNUM(m, c, Kcap, D.data(), dD.data(), it, flag_);
      return true;
    }
    return false;
  }
};

}  // namespace

bool point_of_definition_case(const Model& m, const CaseLabel& label) {
  const auto& cases = m.input.loadCaseTables.Case;
  if (label.kind != 0 || label.number < 1 || static_cast<std::size_t>(label.number) > cases.size()) return false;
  return cases[static_cast<std::size_t>(label.number - 1)].CaseType == 1;
}

CapSolution CAPSOLV(Model& m, CapContext& c, const CaseLabel& label, std::int32_t& status, Vec6& load) {
  PrescribedDofs none;
  return CAPSOLV(m, c, label, status, load, none);
}

CapSolution CAPSOLV(Model& m, CapContext& c, const CaseLabel& label, std::int32_t& status, Vec6& load,
                    PrescribedDofs& dofs) {
  RunStatus& rs = m.runStatus;
  rs.BearingCount = rs.PulloutCount = rs.TorsionCount = 0;
  rs.WarningToScratch = 0;
  const Vec6 entry = load;
  rs.PileState = 0;
  m.runControl.PyReportFlag = 0;

  // A flexible cap is handed over as a plate; the rigid cap is not solved.
  if (m.input.capModel.CapModelOption > 0) return FLEXCAP(m, c, label, status, load);

  PrescribedDofs* pod = point_of_definition_case(m, label) ? &dofs : nullptr;
  SpatialSteps hooks(label, pod);
  CapSolution sol = run_load_steps(m, c, label, status, entry, load, hooks);
  // A solution that stops short of its load reports the displacement of its last accepted
  // step; the multipliers that the failed attempt left follow another displacement.
  if (sol.lastResult == -1 && sol.converged > 0.0 && m.input.groupReductionFactors.ReductionMode > 0)
    orient_reduction_factors(m, sol.D, load);
  sol.passive = hooks.accepted_passive();
  sol.pointForce = hooks.point_force();
  if (status != 0) return sol;
  capsolv_outcome(m, c, label, status, load, entry, sol, true, pod);
  return sol;
}

}  // namespace pilecap

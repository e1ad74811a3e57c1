#include "capsol/load_steps.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "common/model.h"
#include "common/run_files.h"
#include "common/status_messages.h"
#include "io/format.h"

namespace pilecap {

namespace {

// Euclidean norm of the translations and of the rotations (a single component is its
// magnitude).
void norm2(const CapVector& v, int n, int nt, double& t, double& r) {
  auto part = [&](int a, int b) {
    if (b - a == 1) return std::fabs(v[static_cast<std::size_t>(a)]);
    double s = 0.0;
    for (int i = a; i < b; ++i) s = s + v[static_cast<std::size_t>(i)] * v[static_cast<std::size_t>(i)];
    return std::sqrt(s);
  };
  t = part(0, nt);
  r = part(nt, n);
}

void normx(const CapVector& v, int n, int nt, double& t, double& r) {
  t = 0.0;
  r = 0.0;
  for (int i = 0; i < n; ++i) {
    const double a = std::fabs(v[static_cast<std::size_t>(i)]);
    double& x = i < nt ? t : r;
    x = std::max(x, a);
  }
}

bool finite(const CapVector& v, int n) {
  for (int i = 0; i < n; ++i)
    if (!std::isfinite(v[static_cast<std::size_t>(i)])) return false;
  return true;
}

// The warning scratch file of a solution's main force evaluations: opened (emptied) at
// the first, emptied in place at each later one, its text on the file after each, and
// closed when the solution ends, however it ends.
class WarningScratch {
 public:
  explicit WarningScratch(Model& m) : ch_(m.channels[25]) {}
  WarningScratch(const WarningScratch&) = delete;
  WarningScratch& operator=(const WarningScratch&) = delete;
  ~WarningScratch() {
    if (open_) ch_.close();
  }
  bool start(Model& m, std::int32_t& status) {
    if (open_ && ch_.is_open() && ch_.empty_in_place()) return true;
    // First use, or the kept file could not be emptied: open it afresh, as every
    // evaluation once did, so a failure gets the same message.
    open_ = open_run_channel(m, status, 25, true, true);
    return open_;
  }
  void finish() { ch_.flush(); }

 private:
  io::Channel& ch_;
  bool open_ = false;
};

// The cap's degrees of freedom that have no stiffness of their own in the tangent K: a diagonal term
// below 1e-9 of the largest of its kind (translations, rotations; a kind that is zero throughout
// counts whole), named for the warning of a singular matrix. Empty when there is none.
std::string unstiff_dofs(const Matrix6& K, int n, int nt) {
  static const char* const kSpatial[6] = {"VERTICAL X", "HORIZONTAL Y", "HORIZONTAL Z",
                                          "ROTATION X", "ROTATION Y", "ROTATION Z"};
  static const char* const kPlane[3] = {"VERTICAL X", "HORIZONTAL Y", "ROTATION"};
  const char* const* names = n == 6 ? kSpatial : kPlane;
  auto diagonal = [&](int i) { return std::fabs(K[static_cast<std::size_t>(i * n + i)]); };
  std::string list;
  for (const auto& [first, last] : {std::pair{0, nt}, std::pair{nt, n}}) {
    double largest = 0.0;
    for (int i = first; i < last; ++i) largest = std::max(largest, diagonal(i));
    for (int i = first; i < last; ++i) {
      if (diagonal(i) > 1.0E-9 * largest) continue;
      list += (list.empty() ? "" : ", ") + std::string(names[i]);
    }
  }
  return list;
}

// Beside the warning of a singular matrix: the degrees of freedom nothing holds and where to look.
void unstiff_hint(io::Channel& ch, const Matrix6& K, int n, int nt) {
  const std::string list = unstiff_dofs(K, n, nt);
  if (list.empty()) return;
  ch.write_line("     ** WARNING **  NO STIFFNESS ALONG " + list + " OF THE CAP:");
  ch.write_line("                    CHECK THE PILE ANGLES (ALL ANGLES 0 LAY A PILE FLAT), THE HEAD CONNECTIONS");
  ch.write_line("                    AND THE SOIL ALONG THE PILES");
  ch.write_line("");
}

}  // namespace

void matvec_n(int n, const Matrix6& A, const CapVector& x, CapVector& y) {
  CapVector out{};
  for (int r = 0; r < n; ++r) {
    double s = A[static_cast<std::size_t>(r)] * x[0];
    for (int j = 1; j < n; ++j) s = s + A[static_cast<std::size_t>(j * n + r)] * x[static_cast<std::size_t>(j)];
    out[static_cast<std::size_t>(r)] = s;
  }
  y = out;
}

CapSolution run_load_steps(Model& m, CapContext& c, const CaseLabel& label, std::int32_t& status,
                           const CapVector& entry, CapVector& load, StepHooks& hooks) {
  CapSolution sol;
  RunStatus& rs = m.runStatus;
  const SolutionControl& sc = m.solutionControl;
  io::Channel& log = m.channels[10];
  io::Channel& trace = m.channels[26];
  RunFileAccess& files = c.file_access();
  const int n = hooks.dofs();
  const int nt = hooks.translations();

  static const io::Format kGlobal("(/,'     GLOBAL ITERATIONS')");
  log.write(kGlobal, {});
  log.flush();

  static const io::Format kStep("(5X,'STEP ',I5,', TCUR ',F10.4,', DTCUR ',F10.4)");
  static const io::Format kIter("(5X,'ITERATION ',I4)");
  static const io::Format kErrDsp("(5X,10X,4X,'- ErrDsp ',E13.5,', IncDsp ',E13.5,', TotDsp ',E13.5)");
  static const io::Format kErrRot("(5X,10X,4X,'- ErrRot ',E13.5,', IncRot ',E13.5,', TotRot ',E13.5)");
  static const io::Format kMaxDsp("(5X,10X,4X,'- MaxDsp ',E13.5,', MaxRot ',E13.5)");
  static const io::Format kSingular16("(5X,'** WARNING **  ','DETERMINANT OF STIFFNESS MATRIX IS ZERO',/)");
  static const io::Format kSingular10("(/,/,5X,'** WARNING **  ','DETERMINANT OF STIFFNESS MATRIX IS ZERO',/)");
  static const io::Format kNoClosure("(/,/,5X,'** WARNING **  ','NO CLOSURE ON LATERAL PILE ANALYSIS    ',/)");
  static const io::Format kShortCurves(
      "(/,/,5X,'** WARNING **  ','P-Y CURVES DO NOT EXTEND LENGTH OF PILE(S)',/)");
  static const io::Format kNoConvergence(
      "(/,/,5X,'** WARNING **  ','PILE CAP DISPL DOES NOT CONVERGE AFTER,',I5,2X,'ITERATIONS',/)");

  // A step factor above 1 means the whole load in one step; the case loop refuses
  // factors that are not positive and finite.
  double DTCUR = std::min(sc.StepFactor, 1.0);
  double TCUR = DTCUR;
  const double minStep = sc.MinStepFactor;
  const bool absTest = m.runControl.AbsTestSwitch == 1;
  const double tiny = m.runConstants.TolDeflection > 0.0 ? m.runConstants.TolDeflection : 1.0e-14;

  WarningScratch scratch(m);
  CapVector D{}, base{}, stepDisp{}, dD{}, F{}, R{};
  Matrix6 K{}, Kcopy{};
  std::int32_t step = 0, it = 0, result = 0, convergedIt = 0;
  double converged = 0.0;

  while (TCUR <= 1.0) {
    ++step;
    m.input.soilMovement.LoadFraction = TCUR;
    log.write(kStep, {std::int64_t{step}, TCUR, DTCUR});
    log.flush();
    hooks.step_start(m);
    // Every attempt starts from the base: a retried step keeps nothing of the failed one.
    stepDisp.fill(0.0);
    it = 0;
    bool accepted = false;
    for (;;) {
      ++it;
      rs.PileState = 0;
      rs.BearingCount = rs.PulloutCount = rs.TorsionCount = 0;

      files.progress(m, progress_iteration(m, label, step, TCUR, it));
      if (files.stop(m) == 1) {
        status = kStatusStopped;
        return sol;
      }

      hooks.before_force(m, D, load);

      // The main force evaluation: the piles' warnings go to the warning scratch file,
      // which then holds this evaluation's warnings only. It stays open from the first
      // evaluation to the end of the solution and is emptied in place each time.
      rs.WarningToScratch = 1;
      if (!scratch.start(m, status)) {
        rs.WarningToScratch = 0;
        return sol;
      }
      hooks.force(m, c, F.data(), D.data(), status);
      ++sol.evaluations;
      scratch.finish();
      rs.WarningToScratch = 0;
      if (status != 0) return sol;

      // A pile that does not close (or whose curves are too short), or a force that is
      // not a number, fails the attempt.
      bool failed = rs.PileState == 1 || rs.PileState == 5 || !finite(F, n);
      if (!failed) {
        for (int i = 0; i < n; ++i) load[static_cast<std::size_t>(i)] = TCUR * entry[static_cast<std::size_t>(i)];
        SoilMovement& sm = m.input.soilMovement;
        for (std::int32_t k = 0; k < sm.PointCount; ++k) {
          const auto i = static_cast<std::size_t>(k);
          sm.MoveY[i] = TCUR * sm.InputMoveY[i];
          sm.MoveZ[i] = TCUR * sm.InputMoveZ[i];
        }
        const StepHooks::Result t = hooks.tangent(m, c, step, it, D, dD, F, load, K, R, status);
        if (t == StepHooks::Result::Stop) return sol;
        failed = t == StepHooks::Result::Failed;
      }
      if (!failed) {
        Kcopy = K;
        hooks.trace_matrix(trace, it, K);
        if (it == 1) {
          for (int i = 0; i < n; ++i) {
            for (int j = i + 1; j < n; ++j) {
              const auto ij = static_cast<std::size_t>(j * n + i), ji = static_cast<std::size_t>(i * n + j);
              const double s = (K[ij] + K[ji]) / 2.0;
              K[ij] = K[ji] = s;
            }
          }
        }
        if (!hooks.solve(m, it, D, F, K, R, dD)) {
          m.channels[16].write(kSingular16, {});
          unstiff_hint(m.channels[16], Kcopy, n, nt);
          log.write(kSingular10, {});
          unstiff_hint(log, Kcopy, n, nt);
          log.flush();
          rs.PileState = 2;
          failed = true;
        }
      }
      if (!failed) failed = !finite(dD, n);
      if (!failed) {
        for (int i = 0; i < n; ++i) {
          const auto k = static_cast<std::size_t>(i);
          D[k] += dD[k];
          stepDisp[k] += dD[k];
        }
        double incDsp, incRot, totDsp, totRot, maxDsp, maxRot;
        norm2(dD, n, nt, incDsp, incRot);
        norm2(stepDisp, n, nt, totDsp, totRot);
        normx(dD, n, nt, maxDsp, maxRot);
        const double errDsp = totDsp != 0.0 ? incDsp / totDsp : incDsp;
        const double errRot = totRot != 0.0 ? incRot / totRot : incRot;
        hooks.trace_vectors(trace, dD, R, stepDisp, D, load, F);

        log.write(kIter, {std::int64_t{it}});
        log.flush();
        log.write(kErrDsp, {errDsp, incDsp, totDsp});
        log.write(kErrRot, {errRot, incRot, totRot});
        if (absTest) log.write(kMaxDsp, {maxDsp, maxRot});
        log.flush();

        if (it == 1) continue;
        const bool pass =
            hooks.passes(errDsp, incDsp, totDsp, maxDsp, m.runControl.AbsLimitTranslation, it, absTest,
                         sc.Tolerance) &&
            hooks.passes(errRot, incRot, totRot, maxRot, m.runControl.AbsLimitRotation, it, absTest, sc.Tolerance);
        if (pass) {
          accepted = true;
          break;
        }
        if (it <= sc.MaxIterations) continue;
      } else if (hooks.raise_failed_iterations()) {
        // The count that marks a failed attempt; the largest limit has no room above it.
        it = sc.MaxIterations < std::numeric_limits<std::int32_t>::max() ? sc.MaxIterations + 1 : sc.MaxIterations;
      }
      break;  // the attempt has failed
    }

    if (accepted) {
      for (int i = 0; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        base[k] = base[k] + stepDisp[k];
      }
      converged = TCUR;
      convergedIt = it;
      const double old = TCUR;
      TCUR = TCUR + DTCUR;
      if (TCUR > 1.0 && old < 1.0 - tiny) TCUR = 1.0;
      result = 1;
    } else {
      DTCUR = DTCUR * 0.5;
      D = base;
      result = -1;
      if (DTCUR >= minStep) {
        --step;
        TCUR = TCUR - DTCUR;
      } else {
        const std::int32_t s = rs.PileState;
        auto both = [&](const io::Format& f, std::initializer_list<io::Item> items) {
          m.channels[16].write(f, items);
          log.write(f, items);
        };
        if (s == 1) {
          both(kNoClosure, {});
        } else if (s == 5) {
          both(kShortCurves, {});
        } else if (s != 2) {
          both(kNoConvergence, {std::int64_t{sc.MaxIterations}});
        }
        log.flush();
        TCUR = 1.1;
      }
    }
    hooks.attempt_done(m, c, step, converged);
  }

  sol.D = D;
  sol.F = F;
  sol.K = Kcopy;
  sol.steps = step;
  sol.lastResult = result;
  sol.converged = converged;
  sol.iterations = it;
  sol.convergedIterations = convergedIt;
  return sol;
}

}  // namespace pilecap

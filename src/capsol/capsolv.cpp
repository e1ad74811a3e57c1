#include "capsol/capsolv.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "capsol/assembly.h"
#include "capsol/capsolv_report.h"
#include "capsol/flexcap.h"
#include "capsol/matinv.h"
#include "common/matvec6.h"
#include "common/model.h"
#include "common/run_files.h"
#include "common/status_messages.h"
#include "io/format.h"
#include "soil/group_reduction.h"

namespace pilecap {

namespace {

using Vec6 = std::array<double, 6>;

constexpr double kFloor = 1.0e-12;      // increments this small pass at once
constexpr double kLateFloor = 1.0e-8;   // ... and these from iteration 41 on
constexpr std::int32_t kLateIteration = 40;

void norm2(const Vec6& v, double& t, double& r) {
  t = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  r = std::sqrt(v[3] * v[3] + v[4] * v[4] + v[5] * v[5]);
}

void normx(const Vec6& v, double& t, double& r) {
  t = std::max({std::fabs(v[0]), std::fabs(v[1]), std::fabs(v[2])});
  r = std::max({std::fabs(v[3]), std::fabs(v[4]), std::fabs(v[5])});
}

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

std::string vec_line(const char* tag, const Vec6& v) {
  std::string s(tag);
  for (double x : v) s += io::format_exp(x, 13, 5);
  return s;
}

void trace_matrix(io::Channel& ch, std::int32_t it, const Matrix6& K) {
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

std::string progress_iteration(const Model& m, const CaseLabel& label, std::int32_t step, double tcur,
                               std::int32_t it) {
  static const io::Format kText(
      "('- ANALYSIS FOR LOAD CASE ',I3,'/',I3,' (',I2,'/',I2,' proc.)',/,' STEP:',I5,' TCUR:',F10.4,"
      "' ITERATION:',I5,/)");
  return kText.to_string({std::int64_t{label.number}, std::int64_t{label.count},
                          std::int64_t{m.runControl.ThreadsUsedPhase}, std::int64_t{m.runControl.ThreadsAvailable},
                          std::int64_t{step}, tcur, std::int64_t{it}}) +
         "\n";
}

std::string progress_attempt(const Model& m, const CaseLabel& label, std::int32_t step, double converged) {
  static const io::Format kText(
      "('- ANALYSIS FOR LOAD CASE ',I3,'/',I3,' (',I2,'/',I2,' proc.)',/,' STEP:',I5,' TCUR:',F10.4,"
      "' COMPLETED',/)");
  return kText.to_string({std::int64_t{label.number}, std::int64_t{label.count},
                          std::int64_t{m.runControl.ThreadsUsedPhase}, std::int64_t{m.runControl.ThreadsAvailable},
                          std::int64_t{step}, converged}) +
         "\n";
}

std::string progress_steps_done(const Model& m, const CaseLabel& label, std::int32_t step) {
  static const io::Format kText(
      "('- ANALYSIS FOR LOAD CASE ',I3,'/',I3,' (',I2,'/',I2,' proc.)',/,' STEP:',I5,' COMPLETED',/)");
  return kText.to_string({std::int64_t{label.number}, std::int64_t{label.count},
                          std::int64_t{m.runControl.ThreadsUsedPhase}, std::int64_t{m.runControl.ThreadsAvailable},
                          std::int64_t{step}}) +
         "\n";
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

CapSolution CAPSOLV(Model& m, CapContext& c, const CaseLabel& label, std::int32_t& status, Vec6& load) {
  CapSolution sol;
  RunStatus& rs = m.runStatus;
  const SolutionControl& sc = m.solutionControl;
  io::Channel& log = m.channels[10];
  io::Channel& trace = m.channels[26];
  RunFileAccess& files = c.file_access();

  rs.BearingCount = rs.PulloutCount = rs.TorsionCount = 0;
  rs.WarningToScratch = 0;
  const Vec6 entry = load;
  rs.PileState = 0;
  m.runControl.PyReportFlag = 0;

  // A flexible cap is handed over as a plate; the rigid cap is not solved.
  if (m.input.capModel.CapModelOption > 0) {
    FLEXCAP(m, load, status);
    rs.SolutionPass = 0;
    return sol;
  }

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

  Vec6 D{}, base{}, stepDisp{}, dD{}, F{}, R{};
  Matrix6 K{}, Kcopy{};
  std::int32_t step = 0, it = 0, result = 0;
  double converged = 0.0;

  while (TCUR <= 1.0) {
    ++step;
    m.input.soilMovement.LoadFraction = TCUR;
    log.write(kStep, {std::int64_t{step}, TCUR, DTCUR});
    log.flush();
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

      if (m.input.groupReductionFactors.ReductionMode > 0) orient_reduction_factors(m, D, load);

      // The main force evaluation: the piles' warnings go to the warning scratch file.
      rs.WarningToScratch = 1;
      if (!open_run_channel(m, status, 25, true, true)) {
        rs.WarningToScratch = 0;
        return sol;
      }
      FVEC(m, c, F.data(), D.data(), status);
      ++sol.evaluations;
      m.channels[25].close();
      rs.WarningToScratch = 0;
      if (status != 0) return sol;

      bool failed = false;
      if (masked_state(rs.PileState) == 1) {
        it = sc.MaxIterations + 1;
        failed = true;
      }
      if (!failed) {
        for (int i = 0; i < 6; ++i) load[static_cast<std::size_t>(i)] = TCUR * entry[static_cast<std::size_t>(i)];
        SoilMovement& sm = m.input.soilMovement;
        for (std::int32_t k = 0; k < sm.PointCount; ++k) {
          const auto i = static_cast<std::size_t>(k);
          sm.MoveY[i] = TCUR * sm.InputMoveY[i];
          sm.MoveZ[i] = TCUR * sm.InputMoveZ[i];
        }
        STIFF(m, c, K, D.data(), dD.data(), it, 0, status);
        if (status != 0) return sol;
        if (m.input.groupReductionFactors.ReductionMode > 0 && it > 10) {
          m.fail(status, kStatusNotAvailable,
                 {"    REDUCTION-FACTOR TANGENT: REDUCTION MODE " +
                      std::to_string(m.input.groupReductionFactors.ReductionMode) + ", LOAD CASE " +
                      std::to_string(label.number) + ", STEP " + std::to_string(step) + " REACHED ITERATION " +
                      std::to_string(it)});
          return sol;
        }
        for (int i = 0; i < 6; ++i) {
          const auto k = static_cast<std::size_t>(i);
          R[k] = -(load[k] + F[k]);
        }
        if (masked_state(rs.PileState) == 1) {
          it = sc.MaxIterations + 1;
          failed = true;
        }
      }
      if (!failed) {
        Kcopy = K;
        trace_matrix(trace, it, K);
        if (it == 1) {
          for (int i = 1; i <= 6; ++i) {
            for (int j = i + 1; j <= 6; ++j) {
              const double s = (K[m6(i, j)] + K[m6(j, i)]) / 2.0;
              K[m6(i, j)] = K[m6(j, i)] = s;
            }
          }
        }
        std::int32_t singular = 0;
        MATINV(K.data(), 6, 6, singular);
        if (singular == 1) {
          m.channels[16].write(kSingular16, {});
          log.write(kSingular10, {});
          log.flush();
          rs.PileState = 2;
          it = sc.MaxIterations + 1;
          failed = true;
        }
      }
      if (!failed) {
        MATVEC6(dD.data(), K.data(), R.data(), 1);
        for (int i = 0; i < 6; ++i) {
          const auto k = static_cast<std::size_t>(i);
          D[k] += dD[k];
          stepDisp[k] += dD[k];
        }
        double incDsp, incRot, totDsp, totRot, maxDsp, maxRot;
        norm2(dD, incDsp, incRot);
        norm2(stepDisp, totDsp, totRot);
        normx(dD, maxDsp, maxRot);
        const double errDsp = totDsp != 0.0 ? incDsp / totDsp : incDsp;
        const double errRot = totRot != 0.0 ? incRot / totRot : incRot;
        trace.write_line(vec_line("DDV  ", dD));
        trace.write_line(vec_line("DFV  ", R));
        trace.write_line(vec_line("UDV  ", stepDisp));
        trace.write_line(vec_line("DV   ", D));
        trace.write_line(vec_line("FV   ", load));
        trace.write_line(vec_line("RV   ", F));

        log.write(kIter, {std::int64_t{it}});
        log.flush();
        log.write(kErrDsp, {errDsp, incDsp, totDsp});
        log.write(kErrRot, {errRot, incRot, totRot});
        if (absTest) log.write(kMaxDsp, {maxDsp, maxRot});
        log.flush();

        if (it == 1) continue;
        const bool pass =
            part_passes(errDsp, incDsp, totDsp, maxDsp, m.runControl.AbsLimitTranslation, it, absTest,
                        sc.Tolerance) &&
            part_passes(errRot, incRot, totRot, maxRot, m.runControl.AbsLimitRotation, it, absTest, sc.Tolerance);
        if (pass) {
          accepted = true;
          break;
        }
        if (it <= sc.MaxIterations) continue;
      }
      break;  // the attempt has failed
    }

    if (accepted) {
      for (int i = 0; i < 6; ++i) {
        const auto k = static_cast<std::size_t>(i);
        base[k] = base[k] + stepDisp[k];
      }
      converged = TCUR;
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
    files.progress(m, progress_attempt(m, label, step, converged));
  }

  sol.D = D;
  sol.F = F;
  sol.K = Kcopy;
  sol.steps = step;
  sol.lastResult = result;
  sol.converged = converged;
  sol.iterations = it;
  capsolv_outcome(m, c, label, status, load, entry, sol);
  return sol;
}

}  // namespace pilecap

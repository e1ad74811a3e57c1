#include "cases/stiffness_points.h"

#include <cmath>
#include <cstdio>

#include "capstiff/captstf.h"
#include "capstiff/capsthd.h"
#include "cases/eqstfrd.h"
#include "common/run_files.h"
#include "common/status_messages.h"
#include "io/format.h"

namespace pilecap {

bool FACTINTP(Model& m) {
  StiffnessEstimationState& s = m.pileTables.stiffnessEstimation;
  const std::int32_t h = s.HistoryCount;
  if (h <= 0) {
    s.Factor = 0.0;
    return true;
  }
  if (h < 2) return true;  // the loop sets the factor of the second loop itself
  auto& D = s.DeflectionHistory;
  auto& F = s.FactorHistory;
  // The newest pair joins the history in factor order.
  for (std::int32_t i = 1; i <= h - 1; ++i) {
    if (F[static_cast<std::size_t>(i)] > F[static_cast<std::size_t>(h)]) {
      const double d = D[static_cast<std::size_t>(h)], f = F[static_cast<std::size_t>(h)];
      for (std::int32_t k = h; k > i; --k) {
        D[static_cast<std::size_t>(k)] = D[static_cast<std::size_t>(k - 1)];
        F[static_cast<std::size_t>(k)] = F[static_cast<std::size_t>(k - 1)];
      }
      D[static_cast<std::size_t>(i)] = d;
      F[static_cast<std::size_t>(i)] = f;
      break;
    }
  }
  // Deflections rise with the factor towards a positive target: a negative target is
  // searched on the mirrored deflections.
  const double sign = s.Target < 0.0 ? -1.0 : 1.0;
  auto d = [&](std::int32_t k) { return sign * D[static_cast<std::size_t>(k)]; };
  const double T = sign * s.Target;
  std::int32_t lo = 1, hi = 2;
  if (T <= d(1)) {
    lo = 1;
    hi = 2;
  } else if (T >= d(h)) {
    lo = h - 1;
    hi = h;
  } else {
    for (std::int32_t k = 2; k <= h; ++k) {
      if (d(k) >= T) {
        lo = k - 1;
        hi = k;
        break;
      }
    }
  }
  const double dd = d(hi) - d(lo);
  if (dd == 0.0) return false;
  const double f = F[static_cast<std::size_t>(lo)] +
                   (T - d(lo)) * (F[static_cast<std::size_t>(hi)] - F[static_cast<std::size_t>(lo)]) / dd;
  if (!std::isfinite(f)) return false;
  s.Factor = f;
  return true;
}

namespace {

std::string value_text(double v) {
  char b[64];
  std::snprintf(b, sizeof b, "%.17g", v);
  return b;
}

bool refuse_row(Model& m, std::int32_t& status, const std::string& item, std::int32_t k, double v,
                const std::string& allowed) {
  m.fail(status, kStatusSolutionControls,
         {"    " + item + ": ESTIMATION ROW VALUE " + std::to_string(k) + " = " + value_text(v),
          "    ALLOWED: " + allowed});
  return false;
}

struct RowLayout {
  std::int32_t m = 0, n = 0;
  bool controls = false;  // twelve control values follow the levels
};

RowLayout row_layout(std::int32_t m) {
  RowLayout r;
  r.m = m;
  r.controls = m > 12;
  r.n = r.controls ? m - 12 : m;
  return r;
}

// The row value that holds the target of the controlled DOF: in the plane analysis the
// rotation target sits in the slot of the rotation about Z, whether given as 3 or 6.
std::int32_t target_slot(std::int32_t n, std::int32_t dof, bool plane) {
  if (plane && (dof == 3 || dof == 6)) return n + 8;
  return n + 2 + dof;
}

}  // namespace

bool check_stiffness_row(Model& m, std::int32_t& status, const LoadCase& lc, const std::string& item) {
  const RowLayout r = row_layout(lc.EstimationRowCount);
  if (!r.controls) return true;
  auto v = [&](std::int32_t k) { return lc.EstimationRows[static_cast<std::size_t>(k - 1)]; };
  const bool plane = m.runStatus.AnalysisType == 2;
  const auto basis = static_cast<std::int32_t>(std::trunc(v(r.n + 1)));
  if (basis == 1) {
    const double it = v(r.n + 10);
    const auto iterations = static_cast<std::int32_t>(std::trunc(it));
    if (!(iterations >= 1 && iterations <= StiffnessEstimationState::HistorySize - 1))
      return refuse_row(m, status, item, r.n + 10, it, "1 TO 19 ITERATIONS");
  }
  if (v(r.n + 1) == 0.0) return true;
  const double dv = v(r.n + 2);
  const auto dof = static_cast<std::int32_t>(std::trunc(dv));
  const bool dofOk = plane ? (dof == 1 || dof == 2 || dof == 3 || dof == 6) : (dof >= 1 && dof <= 6);
  if (!dofOk) return refuse_row(m, status, item, r.n + 2, dv, plane ? "1, 2, 3 OR 6" : "1 TO 6");
  if (basis != 1) return true;
  const std::int32_t slot = target_slot(r.n, dof, plane);
  if (v(slot) == 0.0) return refuse_row(m, status, item, slot, v(slot), "A NON-ZERO TARGET");
  for (std::int32_t k = 1; k <= r.n; ++k)
    if (v(k) == 0.0) return refuse_row(m, status, item, k, v(k), "A NON-ZERO LEVEL");
  return true;
}

void set_estimation_points(Model& m, const LoadCase& lc) {
  EstimationPoints& ep = m.pileTables.estimationPoints;
  const std::int32_t count = lc.EstimationKind > 0 ? lc.EstimationRowCount : 0;
  ep.RowCount = lc.EstimationRowCount;
  // Values beyond the row are cleared: a short row never reads what an earlier case left.
  ep.Levels.fill(0.0);
  for (std::int32_t k = 1; k <= count; ++k)
    ep.Levels[static_cast<std::size_t>(k)] = lc.EstimationRows[static_cast<std::size_t>(k - 1)];
  const RowLayout r = row_layout(ep.RowCount);
  ep.Mode = 0;
  ep.CurrentPoint = 0;
  ep.CurrentLoop = 0;
  ep.PointCount = lc.EstimationKind >= 11 ? r.n + 1 : 1;
}

namespace {

using Vec6 = std::array<double, 6>;

// The component of a controlled DOF in the six-component case load.
std::size_t load_component(std::int32_t dof, bool plane) {
  if (plane && dof == 3) return 5;
  return static_cast<std::size_t>(dof - 1);
}

Vec6 scaled(const Vec6& load, double f, std::int32_t single, std::int32_t dof, bool plane) {
  Vec6 w = load;
  if (single == 0) {
    for (double& x : w) x *= f;
  } else if (dof >= 1 && dof <= 6) {
    w[load_component(dof, plane)] *= f;
  }
  return w;
}

}  // namespace

void total_load_texts(Model& m, bool trace) {
  static const io::Format kLog("(/,5X,'ANALYSIS DUE TO TOTAL LOAD')");
  static const io::Format kTrace("(5X,'ANALYSIS DUE TO TOTAL LOAD')");
  static const io::Format kOut("(/,5X,'* ANALYSIS DUE TO TOTAL LOAD *',/)");
  static const io::Format kLines("(6X,'ANALYSIS DUE TO TOTAL LOAD')");
  m.channels[10].write(kLog, {});
  m.channels[10].flush();
  if (trace) {
    m.channels[26].write(kTrace, {});
    m.channels[26].flush();
  }
  m.channels[16].write(kOut, {});
  m.channels[18].write(kOut, {});
  m.channels[19].write(kLines, {});
}

CaseLabel point_label(const Model& m, std::int32_t c, std::int32_t nc) {
  CaseLabel label{c, nc};
  const EstimationPoints& ep = m.pileTables.estimationPoints;
  if (ep.PointCount > 1 && ep.CurrentPoint != ep.PointCount) {
    const bool plane = m.runStatus.AnalysisType == 2;
    const bool stiffness = m.pileTables.stiffnessEstimation.Enabled == 1;
    label.insert = plane && stiffness ? " POINT:" : " DOF:";
    label.wideFraction = plane && !stiffness;
    label.insertPoint = ep.CurrentPoint;
    label.insertLoop = ep.CurrentLoop;
  }
  return label;
}

bool run_stiffness_case(Model& m, CapContext& context, std::int32_t c, std::int32_t nc, std::int32_t& status,
                        const StiffnessCaseCalls& calls) {
  EstimationPoints& ep = m.pileTables.estimationPoints;
  StiffnessEstimationState& s = m.pileTables.stiffnessEstimation;
  const bool plane = m.runStatus.AnalysisType == 2;
  const RowLayout r = row_layout(ep.RowCount);
  const std::int32_t n = r.n, N = ep.PointCount;
  auto level = [&](std::int32_t k) { return ep.Levels[static_cast<std::size_t>(k)]; };
  const std::int32_t axialSwitch = level(n + 11) > 0.0 ? 1 : 0;
  const auto basis = static_cast<std::int32_t>(std::trunc(level(n + 1)));
  io::Channel& log = m.channels[10];
  io::Channel& lines = m.channels[19];
  static const io::Format kTrace("(5X,'LOAD CASE=',I5,5X,'NPOINTS=',I5)");
  m.channels[29].write(kTrace, {std::int64_t{c}, std::int64_t{N - 1}});

  for (std::int32_t p = 1; p <= N; ++p) {
    m.pileAnalysis.EquivStiffMode = 0;
    ep.CurrentPoint = p;
    ep.CurrentLoop = 0;
    ep.Mode = 0;
    Vec6 load{};
    calls.load(load);
    CapSolution sol;

    if (p == N) {
      s.Enabled = 0;
      ep.CurrentLoop = 1;
      calls.load(load);
      Vec6 work = load;
      total_load_texts(m, false);
      if (!calls.solve(point_label(m, c, nc), work, sol)) return false;
      continue;
    }

    std::int32_t loops = 1;
    if (p == 1) {
      s.Enabled = 0;
      CAPSTHD(m, basis, m.runStatus.AnalysisType);
    }
    s.Enabled = 1;
    if (basis == 1) {
      loops = static_cast<std::int32_t>(std::trunc(level(n + 10)));
      s.Tolerance = level(n + 9);
    } else {
      s.Tolerance = 1.0;
    }
    if (p > 1) {
      s.HistoryCount = 1;
      s.DeflectionHistory[1] = s.OriginDeflection;
      s.FactorHistory[1] = s.OriginFactor;
    } else {
      s.HistoryCount = 0;
    }
    const auto givenDof = static_cast<std::int32_t>(std::trunc(level(n + 2)));
    s.ControlledDof = plane && givenDof == 6 ? 3 : givenDof;
    s.SingleComponent = basis != 0 ? static_cast<std::int32_t>(std::trunc(level(n + 12))) : 0;
    const double f = level(p);
    s.Factor = f;
    s.Target = givenDof > 0 && givenDof <= 6 ? level(target_slot(n, givenDof, plane)) * f : 0.0;
    const Vec6 pointLoad = scaled(load, f, s.SingleComponent, s.ControlledDof, plane);

    static const io::Format kPointLog("(/,5X,'STIFFNESS ESTIMATION, ','POINT : ',I4,'/',I4,' FACTOR : ',F12.5)");
    static const io::Format kPointLines("(6X,'STIFFNESS ESTIMATION, ','POINT : ',I4,'/',I4,' FACTOR : ',F12.5)");
    static const io::Format kPointOut("(/,4X,'   N:',I5,'  FACTOR :',F10.4)");
    log.write(kPointLog, {std::int64_t{p}, std::int64_t{N - 1}, f});
    log.flush();
    lines.write(kPointLines, {std::int64_t{p}, std::int64_t{N - 1}, f});
    m.channels[16].write(kPointOut, {std::int64_t{p}, f});

    bool interpolated = true;
    for (std::int32_t l = 1; l <= loops; ++l) {
      ep.CurrentLoop = l;
      Vec6 work = pointLoad;
      if (basis == 1) {
        if (s.HistoryCount == 1) {
          s.Factor = 1.0;
        } else {
          s.Factor = 1.0;
          if (!FACTINTP(m)) {
            interpolated = false;
            break;
          }
          s.SingleComponent = static_cast<std::int32_t>(std::trunc(level(n + 12)));
          work = scaled(pointLoad, s.Factor, s.SingleComponent, s.ControlledDof, plane);
        }
        static const io::Format kIter("(/,5X,'STIFFNESS ESTIMATION, ','ITER : ',I5,' FACTOR : ',F12.5)");
        static const io::Format kLoad("(/,5X,'LOAD : ',6E13.5)");
        static const io::Format kIterTrace("(5X,'STIFFNESS ESTIMATION, ','ITER : ',I5,' FACTOR : ',F12.5)");
        log.write(kIter, {std::int64_t{s.HistoryCount}, s.Factor});
        log.write(kLoad, {work[0], work[1], work[2], work[3], work[4], work[5]});
        log.flush();
        m.channels[26].write(kIterTrace, {std::int64_t{s.HistoryCount}, s.Factor});
        m.channels[26].flush();
      }
      static const io::Format kIterLines("(6X,'STIFFNESS ESTIMATION, ','ITER : ',I5,' FACTOR : ',F12.5)");
      lines.write(kIterLines, {std::int64_t{s.HistoryCount}, s.Factor});
      // A single loop always ends with the matrix, whatever the basis.
      s.State = loops > 1 ? (l < loops ? 2 : 1) : 3;
      if (!calls.solve(point_label(m, c, nc), work, sol)) return false;
      if (s.State <= 0) break;
      // The pair pairs the displacement with the load that gave it.
      const double factor = s.Factor * sol.converged;
      if (s.HistoryCount == 0) {
        s.OriginDeflection = s.Computed;
        s.OriginFactor = factor;
      }
      if (s.HistoryCount < StiffnessEstimationState::HistorySize) {
        s.HistoryCount += 1;
        s.DeflectionHistory[static_cast<std::size_t>(s.HistoryCount)] = s.Computed;
        s.FactorHistory[static_cast<std::size_t>(s.HistoryCount)] = factor;
      }
    }
    if (!interpolated) {
      s.State = -1;
      static const io::Format kNoTarget("(/,5X,'STIFFNESS ESTIMATION, TARGET CANNOT BE INTERPOLATED')");
      log.write(kNoTarget, {});
      log.flush();
    }

    static const io::Format kFailed("(4X,'   -1','   N:',I5,'  FACTOR :',F10.4)");
    if (s.State < 0) {
      m.channels[14].write(kFailed, {std::int64_t{p}, f});
      continue;
    }
    const EqstfrdResult read = EQSTFRD(m, context.file_access(), status);
    if (read == EqstfrdResult::Failed) {
      close_run_channel(m, status, 24);
      return false;
    }
    if (read == EqstfrdResult::NoMatrix) {
      m.channels[14].write(kFailed, {std::int64_t{p}, f});
      continue;
    }
    static const io::Format kPoint("(5X,'POINT=',I5)");
    m.channels[29].write(kPoint, {std::int64_t{p}});
    Matrix6 K{};
    CAPTSTF(m, context, axialSwitch, n, p, f, sol.appliedLoad, sol.displacement, K);
  }
  s.Enabled = 0;
  return true;
}

}  // namespace pilecap

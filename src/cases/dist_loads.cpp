#include "cases/dist_loads.h"

#include <algorithm>
#include <cmath>

#include "common/model.h"

namespace pilecap {

namespace {

constexpr double kFullPi = 3.141592653589793;
// The end-point tolerance of the curves, a single-precision constant.
constexpr double kEndTolerance = static_cast<double>(1.0e-8f);

void clear_profiles(Model& m) {
  LoadProfiles& lp = m.pileAnalysis.loadProfiles;
  DistLoadHead& dh = m.pileAnalysis.distLoadHead;
  const std::int32_t N = m.pileTables.PileCount;
  // Only rows that a load wrote can hold anything: DLAPPLY counts a pile's rows before
  // it adds to them, and the readers stop at that count. The other rows keep the zeros
  // of their sizing, and clearing them would touch fresh pages of tables that most runs
  // never load.
  for (std::int32_t p = 1; p <= N; ++p) {
    const std::size_t i = pile_slot(p);
    dh.HeadAxialLoad[i] = 0.0;
    const std::int32_t rows = std::clamp(dh.NodeCount[i], 0, MaxProfileNodes);
    dh.NodeCount[i] = 0;
    for (std::int32_t l = 1; l <= rows; ++l) lp.LoadY(l, p) = lp.LoadZ(l, p) = 0.0;
  }
}

const LoadCase& case_of(const Model& m, std::int32_t k) {
  return m.input.loadCaseTables.Case.at(static_cast<std::size_t>(k - 1));
}

}  // namespace

double dist_load_at(const DistLoadCurves& curves, std::int32_t set, double s) {
  if (set < 1 || set > static_cast<std::int32_t>(curves.Set.size())) return 0.0;
  const DistLoadSet& c = curves.Set[static_cast<std::size_t>(set - 1)];
  const std::size_t n = c.Depth.size();
  if (n < 2) return 0.0;
  if (std::fabs(s - c.Depth[0]) < kEndTolerance) return c.Load[0];
  if (std::fabs(s - c.Depth[n - 1]) < kEndTolerance) return c.Load[n - 1];
  if (s < c.Depth[0] || s > c.Depth[n - 1]) return 0.0;
  for (std::size_t j = 1; j < n; ++j) {
    if (c.Depth[j] > s) {
      const double d0 = c.Depth[j - 1], d1 = c.Depth[j];
      return c.Load[j - 1] + (s - d0) * (c.Load[j] - c.Load[j - 1]) / (d1 - d0);
    }
  }
  return 0.0;
}

void DLRESET(Model& m) { clear_profiles(m); }

void DLCASE(Model& m, std::int32_t k) {
  clear_profiles(m);
  m.pileAnalysis.caseFlags.DistLoadFlag = 0;
  DLAPPLY(m, k, case_of(m, k).ScaleFactor);
}

void DLCOMB(Model& m, std::int32_t k) {
  clear_profiles(m);
  m.pileAnalysis.caseFlags.DistLoadFlag = 0;
  const LoadComb& lm = m.input.loadCombTables.Comb.at(static_cast<std::size_t>(k - 1));
  for (std::size_t i = 0; i < lm.PairCase.size(); ++i) {
    const std::int32_t c = lm.PairCase[i];
    DLAPPLY(m, c, case_of(m, c).ScaleFactor * lm.PairFactor[i]);
  }
}

void DLAPPLY(Model& m, std::int32_t k, double c) {
  m.runConstants.Pi = kFullPi;
  const double pi = m.runConstants.Pi;
  const LoadCase& lc = case_of(m, k);
  const bool plane = m.runStatus.AnalysisType == 2;
  const bool axialToHead = lc.GlobalAxialAtHead == 1;
  const PileTables& t = m.pileTables;
  const DistLoadCurves& curves = m.input.distLoadCurves;
  LoadProfiles& lp = m.pileAnalysis.loadProfiles;
  DistLoadHead& dh = m.pileAnalysis.distLoadHead;
  std::int32_t& flag = m.pileAnalysis.caseFlags.DistLoadFlag;
  for (const DistLoadRow& row : lc.DistLoads) {
    const bool global = row.Axis != 0;
    for_each_loaded_pile(row.FirstPile, row.LastPile, row.PileStep, [&](std::int32_t p) {
      const std::size_t i = pile_slot(p);
      const std::int32_t set = t.PileGroupOf[i];
      const std::int32_t n = t.GroupIncrements[set_slot(set)];
      const double h = t.groupProps[set_slot(set)].IncrementLength;
      dh.NodeCount[i] = n + 1;
      // Global axes: the pile's axial and lateral directions in cap axes.
      const double A2 = t.arrays.Angle2[i], A3 = t.arrays.Angle3[i];
      const double rho = plane ? 0.0 : t.geometry.Rotation[i];
      const double s2 = std::sin(A2), c2 = std::cos(A2), s3 = std::sin(A3), c3 = std::cos(A3);
      const double sR = std::sin(rho), cR = std::cos(rho);
      const double tilt = plane ? pi / 2.0 - t.geometry.Batter[i] : 0.0;
      double qyPrev = 0.0, qzPrev = 0.0;
      for (std::int32_t l = 1; l <= n + 1; ++l) {
        const double s = static_cast<double>(l - 1) * h;
        lp.Position(l, p) = s;
        const double qy = dist_load_at(curves, row.SetY, s) * row.FactorY * c;
        const double qz = plane ? 0.0 : dist_load_at(curves, row.SetZ, s) * row.FactorZ * c;
        if (!global) {
          lp.LoadY(l, p) += qy;
          if (!plane) lp.LoadZ(l, p) += qz;
        } else if (!plane) {
          const double u = qy * c3 + qz * s3;
          const double v = qz * c3 - qy * s3;
          lp.LoadY(l, p) += cR * (u * s2) + sR * v;
          lp.LoadZ(l, p) += -sR * (u * s2) + cR * v;
          if (axialToHead && l > 1) {
            flag = 1;
            dh.HeadAxialLoad[i] += 0.5 * h * ((qyPrev + qy) * c3 + (qzPrev + qz) * s3) * c2;
          }
        } else {
          lp.LoadY(l, p) += qy * std::sin(tilt);
          if (axialToHead && l > 1) {
            flag = 1;
            dh.HeadAxialLoad[i] += 0.5 * h * (qyPrev + qy) * std::cos(tilt);
          }
        }
        qyPrev = qy;
        qzPrev = qz;
      }
    });
  }
}

void DLRESULT(const Model& m, std::array<double, 6>& load) {
  const std::int32_t N = m.pileTables.PileCount;
  if (m.pileAnalysis.caseFlags.DistLoadFlag == 0 || N <= 0) return;
  const PileTables& t = m.pileTables;
  const bool plane = m.runStatus.AnalysisType == 2;
  const double pi = m.runConstants.Pi;
  for (std::int32_t p = 1; p <= N; ++p) {
    const std::size_t i = pile_slot(p);
    const double R = m.pileAnalysis.distLoadHead.HeadAxialLoad[i];
    const double X = t.arrays.HeadX[i], Y = t.arrays.HeadY[i], Z = t.arrays.HeadZ[i];
    if (plane) {
      const double tilt = pi / 2.0 - t.geometry.Batter[i];
      const double Fx = R * std::sin(tilt), Fy = R * std::cos(tilt);
      load[0] += Fx;
      load[1] += Fy;
      load[5] += X * Fy - Y * Fx;
      continue;
    }
    const double A2 = t.arrays.Angle2[i], A3 = t.arrays.Angle3[i];
    const double Fx = R * std::sin(A2), Fy = R * (std::cos(A2) * std::cos(A3)), Fz = R * (std::cos(A2) * std::sin(A3));
    load[0] += Fx;
    load[1] += Fy;
    load[2] += Fz;
    load[3] += Y * Fz - Z * Fy;
    load[4] += Z * Fx - X * Fz;
    load[5] += X * Fy - Y * Fx;
  }
}

}  // namespace pilecap

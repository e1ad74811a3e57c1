#include "pile/node_props.h"

#include <cmath>

#include "common/model.h"
#include "pile/workspace.h"
#include "soil/section_props.h"

namespace pilecap {

namespace {

std::int32_t increments_of(const Model& m, std::int32_t p) {
  const std::int32_t k = m.pileTables.PileGroupOf[pile_slot(p)];
  return m.pileTables.GroupIncrements[set_slot(k)];
}
double increment_of(const Model& m, std::int32_t p) {
  const std::int32_t k = m.pileTables.PileGroupOf[pile_slot(p)];
  return m.pileTables.groupProps[set_slot(k)].IncrementLength;
}

// Secant stiffness of one level at curvature phi.
double level_ei(const MomentCurvatureLevel& lv, double phi, double current) {
  const std::int32_t N = lv.PointCount;
  if (N < 1) return current;
  if (N < 2) return current;  // a level of one point has no slope (sets are checked at set-up)
  if (phi <= lv.phi(1)) return lv.M(2) / lv.phi(2);
  for (std::int32_t k = 2; k <= N; ++k) {
    if (lv.phi(k) >= phi) {
      const double M = lv.M(k - 1) + (phi - lv.phi(k - 1)) * (lv.M(k) - lv.M(k - 1)) / (lv.phi(k) - lv.phi(k - 1));
      return M / phi;
    }
  }
  return lv.M(N) / phi;
}

std::int32_t level_of(const MomentCurvatureSetTable& s, double Pax, std::int32_t previous) {
  const std::int32_t G = s.LevelCount;
  auto L = [&](std::int32_t g) { return s.Level[static_cast<std::size_t>(g - 1)].AxialLoad; };
  std::int32_t g = previous;
  if (G == 1 || Pax <= L(1)) {
    g = 1;
  } else if (Pax >= L(G)) {
    g = G;
  } else {
    for (std::int32_t i = 1; i < G; ++i) {
      if (L(i) <= Pax && Pax < L(i + 1)) {
        g = i;
        break;
      }
    }
  }
  // With no qualifying level (unsorted loads, a NaN load) stay inside the set.
  if (g < 1) g = 1;
  if (g > G) g = G;
  return g;
}

double set_ei(const MomentCurvatureSetTable& s, double Pax, double phi, double current, std::int32_t& g) {
  if (s.LevelCount < 1) return current;
  g = level_of(s, Pax, g);
  const MomentCurvatureLevel& lg = s.Level[static_cast<std::size_t>(g - 1)];
  const double eg = level_ei(lg, phi, current);
  if (g < s.LevelCount && Pax > lg.AxialLoad) {
    const MomentCurvatureLevel& lh = s.Level[static_cast<std::size_t>(g)];
    const double eh = level_ei(lh, phi, current);
    return eh - (lh.AxialLoad - Pax) * (eh - eg) / (lh.AxialLoad - lg.AxialLoad);
  }
  return eg;
}

template <bool Second>
void eimphi(const Model& m, std::int32_t p, double Pax, double* EI, const double* y) {
  const std::int32_t n = increments_of(m, p);
  const double h = increment_of(m, p);
  const double h2 = h * h;
  const std::int32_t k = m.pileTables.PileGroupOf[pile_slot(p)];
  std::int32_t g = 0;
  for (std::int32_t j = 1; j <= n + 1; ++j) {
    const std::size_t i = node_index(j);
    double phi = std::fabs(y[i + 1] - 2.0 * y[i] + y[i - 1]) / h2;
    if (phi < 1.0e-15) phi = 0.0;
    const double x = m.soilTables.nodes.NodeSoilWork(j, p);
    const std::int32_t c = Second ? SECTIDX2(m.pileTables, p, k, x) : SECTIDX1(m.pileTables, p, k, x);
    if (c == 0) continue;
    const MomentCurvatureSetTable* s = m.pileAnalysis.sectionTables.set(c);
    if (s == nullptr) continue;
    EI[i] = set_ei(*s, Pax, phi, EI[i], g);
  }
}

template <bool Second>
void ldprof(const Model& m, std::int32_t p, double* w) {
  const std::int32_t n = increments_of(m, p);
  const double h = increment_of(m, p);
  const LoadProfiles& lp = m.pileAnalysis.loadProfiles;
  const std::int32_t R = m.pileAnalysis.distLoadHead.NodeCount[pile_slot(p)];
  auto Q = [&](std::int32_t r) { return Second ? lp.LoadZ(r, p) : lp.LoadY(r, p); };
  // The nodes go down the pile and the profile rows too: each node's row search goes on
  // from the row where the node above found its own.
  std::int32_t first = 2;
  for (std::int32_t j = 1; j <= n + 1; ++j) {
    const double e = static_cast<double>(j - 1) * h;
    double v = 0.0;
    if (R >= 1 && !(e < lp.Position(1, p) || e > lp.Position(R, p))) {
      for (std::int32_t r = first; r <= R; ++r) {
        const double D0 = lp.Position(r - 1, p), D1 = lp.Position(r, p);
        if (D1 >= e) {
          first = r;
          if (std::fabs(D1 - D0) < m.runConstants.TolLoad) {
            v = 0.5 * (Q(r) + Q(r - 1));
          } else {
            v = Q(r - 1) + (e - D0) * (Q(r) - Q(r - 1)) / (D1 - D0);
          }
          break;
        }
      }
      if (R == 1) v = Q(1);  // a one-row profile covers its own position only
    }
    w[j - 1] = v;
  }
}

template <int Block>
void nodeprf(const Model& m, std::int32_t p, double* mv) {
  const std::int32_t n = increments_of(m, p);
  const std::int32_t K = m.input.soilMovement.PointCount;
  const double lambda = m.input.soilMovement.LoadFraction;
  const PileSoilMovement& sm = m.pileAnalysis.soilMovement;
  const std::size_t slot = pile_slot(p);
  const double head = m.pileTables.PileHeadDepth[slot];
  const double ground = head + m.pileTables.arrays.HeadToGround[slot];
  for (std::int32_t j = 1; j <= n + 1; ++j) {
    const double eAbs = m.soilTables.nodes.NodeDepth(j, p);
    const double e = eAbs - head;
    double v = 0.0;
    if (K >= 1 && !(ground > eAbs || e < sm.at(1, 1, p) || e > sm.at(1, K, p))) {
      for (std::int32_t r = 2; r <= K; ++r) {
        const double d0 = sm.at(1, r - 1, p), d1 = sm.at(1, r, p);
        if (d1 >= e) {
          const double v0 = sm.at(Block, r - 1, p), v1 = sm.at(Block, r, p);
          if (std::fabs(d1 - d0) < 1.0e-5) {
            v = 0.5 * lambda * (v1 + v0);
          } else {
            v = lambda * (v0 + (e - d0) * (v1 - v0) / (d1 - d0));
          }
          break;
        }
      }
      if (K == 1) v = lambda * sm.at(Block, 1, p);
    }
    mv[j - 1] = v;
  }
}

}  // namespace

double moment_curvature_ei(const Model& m, std::int32_t set, double Pax, double phi, double current) {
  const MomentCurvatureSetTable* s = m.pileAnalysis.sectionTables.set(set);
  if (s == nullptr) return current;
  std::int32_t g = 0;
  return set_ei(*s, Pax, phi, current, g);
}

void EIMPHIY(const Model& m, std::int32_t p, double Pax, double* EI, const double* y) {
  eimphi<false>(m, p, Pax, EI, y);
}
void EIMPHIZ(const Model& m, std::int32_t p, double Pax, double* EI, const double* y) {
  eimphi<true>(m, p, Pax, EI, y);
}

void LDPROFY(const Model& m, std::int32_t p, double* w) { ldprof<false>(m, p, w); }
void LDPROFZ(const Model& m, std::int32_t p, double* w) { ldprof<true>(m, p, w); }

void NODEPRF1(const Model& m, std::int32_t p, double* mv) { nodeprf<2>(m, p, mv); }
void NODEPRF2(const Model& m, std::int32_t p, double* mv) { nodeprf<3>(m, p, mv); }

void SOILMOVE(Model& m, std::int32_t p) {
  const SoilMovement& in = m.input.soilMovement;
  const std::int32_t K = in.PointCount;
  if (K <= 0) return;
  PileSoilMovement& sm = m.pileAnalysis.soilMovement;
  const std::size_t slot = pile_slot(p);
  for (std::int32_t r = 1; r <= K; ++r) {
    sm.at(1, r, p) = 0.0;
    sm.at(2, r, p) = 0.0;
    sm.at(3, r, p) = 0.0;
  }
  const PileTables& t = m.pileTables;
  for (std::int32_t r = 1; r <= K; ++r) {
    const std::size_t i = static_cast<std::size_t>(r - 1);
    sm.at(1, r, p) = in.Depth[i] - t.arrays.HeadX[slot];
    const double mY = in.MoveY[i], mZ = in.MoveZ[i];
    if (m.runStatus.AnalysisType == 2) {
      sm.at(2, r, p) = mY * std::sin(m.runConstants.Pi / 2.0 - t.geometry.Batter[slot]);
    } else {
      const double s2 = std::sin(t.arrays.Angle2[slot]), c2 = std::cos(t.arrays.Angle2[slot]);
      const double s3 = std::sin(t.arrays.Angle3[slot]), c3 = std::cos(t.arrays.Angle3[slot]);
      const double sR = std::sin(t.geometry.Rotation[slot]), cR = std::cos(t.geometry.Rotation[slot]);
      (void)c2;
      sm.at(2, r, p) = (c3 * s2 * cR - s3 * sR) * mY + (s3 * s2 * cR + c3 * sR) * mZ;
      sm.at(3, r, p) = (-s3 * cR - c3 * s2 * sR) * mY + (c3 * cR - s3 * s2 * sR) * mZ;
    }
  }
}

void NODEZERO(const Model& m, std::int32_t p, double* a) {
  const std::int32_t n = increments_of(m, p);
  for (std::int32_t j = 1; j <= n + 1; ++j) a[j - 1] = 0.0;
}

double HYPOT0(double a, double b) {
  if (std::fabs(a) < 1.0e-24) a = 0.0;
  if (std::fabs(b) < 1.0e-24) b = 0.0;
  return std::sqrt(a * a + b * b);
}

}  // namespace pilecap

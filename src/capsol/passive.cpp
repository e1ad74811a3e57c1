#include "capsol/passive.h"

#include <cmath>

#include "capsol/assembly.h"
#include "common/model.h"
#include "pile/pilehead.h"

namespace pilecap {

PassiveForce passive_force(double avg, double p0, double t, double zc) {
  PassiveForce r;
  r.position = zc;
  if (avg >= -1.0e-6) return r;
  const double D = std::fabs(avg);
  double h, pb;
  if (D > t) {
    h = t;
    pb = (D - t) * p0 / D;
  } else {
    h = D;
    pb = 0.0;
  }
  r.F = (p0 + pb) * 0.5 * h;
  r.M = ((h / 2.0 - zc) * pb + 0.5 * (p0 - pb) * (h / 3.0 - zc)) * h;
  if (std::fabs(r.F) > 0.0) r.position = zc - (pb * h + (p0 - pb) * h / 3.0) * 0.5 * h / std::fabs(r.F);
  return r;
}

void passive_means(Model& m) {
  const std::int32_t N = m.pileTables.PileCount;
  LateralSoil& ls = m.lateralSoil;
  double g = 0.0, p = 0.0;
  for (std::int32_t k = 1; k <= N; ++k) {
    g += ls.ground(k);
    p += ls.cap_reaction(k);
  }
  ls.CapPassiveAvg = N > 0 ? g / N : 0.0;
  ls.CapBaseReaction = N > 0 ? p / N : 0.0;
}

void passive_split(double F, double M, const double* d, double* P) {
  for (int i = 0; i < 6; ++i) P[i] = 0.0;
  const double s = std::fabs(d[1]) + std::fabs(d[2]);
  if (s <= 1.0e-14) return;
  const double w = std::fabs(d[1]) / s;
  const double sY = d[1] >= 0.0 ? -1.0 : 1.0;
  const double sZ = d[2] >= 0.0 ? -1.0 : 1.0;
  P[1] = F * w * sY;
  P[2] = F * (1.0 - w) * sZ;
  P[4] = M * (1.0 - w) * sZ;
  P[5] = -M * w * sY;
}

namespace {

// The level of the cap base: the head of the last pile.
double spatial_base_level(const Model& m) {
  return m.pileTables.arrays.HeadX[pile_slot(m.pileTables.PileCount)];
}

}  // namespace

void CAPPASV(Model& m, CapContext& c, double* P, const double* d, std::int32_t& status) {
  // The cap pass of user curves reads the movement: it must be this displacement's.
  m.lateralSoil.CapLateralMovement = std::sqrt(d[1] * d[1] + d[2] * d[2]);
  double F[6];
  FVEC(m, c, F, d, status);
  passive_means(m);
  const PassiveForce r = passive_force(m.lateralSoil.CapPassiveAvg, m.lateralSoil.CapBaseReaction,
                                       m.input.capInput.Thickness, spatial_base_level(m));
  passive_split(r.F, r.M, d, P);
}

void PASVTAN(Model& m, CapContext& c, Matrix6& KP, const double* d, const double* dd, std::int32_t it,
             std::int32_t f, std::int32_t& status) {
  const TangentSteps s = pilektan_steps(m.UnitSystem, f, it, dd);
  double v[6] = {d[0], d[1], d[2], d[3], d[4], d[5]};
  KP.fill(0.0);
  for (int j = 0; j < 6; ++j) {
    const double step = j < 3 ? s.dt : s.dr;
    double Pp[6], Pm[6];
    v[j] = d[j] + step;
    CAPPASV(m, c, Pp, v, status);
    v[j] = d[j] - step;
    CAPPASV(m, c, Pm, v, status);
    v[j] = d[j];
    for (int i = 0; i < 6; ++i) KP[m6(i + 1, j + 1)] = (Pp[i] - Pm[i]) * 0.5 / step;
  }
}

PlanePassive plane_passive(Model& m, double dy) {
  passive_means(m);
  const PassiveForce r = passive_force(m.lateralSoil.CapPassiveAvg, m.lateralSoil.CapBaseReaction,
                                       m.input.capInput.Thickness,
                                       m.pileTables.PileHeadDepth[pile_slot(m.pileTables.PileCount)]);
  PlanePassive p;
  p.Fs = dy >= 0.0 ? r.F : -r.F;
  p.Ms = dy >= 0.0 ? r.M : -r.M;
  p.position = r.position;
  return p;
}

}  // namespace pilecap

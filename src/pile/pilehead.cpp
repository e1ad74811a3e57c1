#include "pile/pilehead.h"

#include <cmath>
#include <cstring>

#include "common/model.h"
#include "pile/axial.h"
#include "pile/llp3d.h"
#include "pile/outcome.h"
#include "pile/pnodes.h"
#include "pile/torsion.h"
#include "pile/workspace.h"

namespace pilecap {

namespace {

// PILETRM's R and Rt of pile p: the kept turn while the pile and the bits of its angles are
// those it was made from, else made anew. The pile's angle terms are
// written either way, as PILETRM writes them.
const KeptTurn& pile_turn(PileTables& t, std::int32_t p, KeptTurn& k) {
  const std::size_t i = pile_slot(p);
  const double key[3] = {t.arrays.Angle3[i], t.arrays.Angle2[i], t.geometry.Rotation[i]};
  PileAngleTrig& g = t.angleTrig;
  if (k.valid && k.pile == p && std::memcmp(k.key, key, sizeof key) == 0) {
    g.CosAlpha[i] = k.trig[0];
    g.SinAlpha[i] = k.trig[1];
    g.CosBeta[i] = k.trig[2];
    g.SinBeta[i] = k.trig[3];
    g.SinTheta[i] = k.trig[4];
    g.CosTheta[i] = k.trig[5];
    return k;
  }
  Matrix6 Ot, O;
  PILETRM(t, p, Ot, O, k.Rt, k.R);
  const double trig[6] = {g.CosAlpha[i], g.SinAlpha[i], g.CosBeta[i], g.SinBeta[i], g.SinTheta[i], g.CosTheta[i]};
  std::memcpy(k.trig, trig, sizeof trig);
  std::memcpy(k.key, key, sizeof key);
  k.pile = p;
  k.valid = true;
  return k;
}

}  // namespace

void PILEHEAD(Model& m, std::int32_t p, double* F, const double* u, PileWorkspace& ws, PileOutcome& out) noexcept {
  const KeptTurn& turn = pile_turn(m.pileTables, p, ws.turn);
  const Matrix6 R = turn.R, Rt = turn.Rt;
  for (int i = 0; i < 6; ++i) F[i] = 0.0;
  double d[6];
  for (int i = 0; i < 6; ++i) {
    double s = 0.0;
    for (int j = 0; j < 6; ++j) s += R[m6(i + 1, j + 1)] * u[j];
    d[i] = s;
  }
  const std::size_t slot = pile_slot(p);
  std::int32_t status = 0;

  double Fa = 0.0;
  AXPILE(m, p, Fa, d[0], ws.axDisp.data(), ws.axForce.data(), status, ws.transfer, out);
  Fa = Fa * m.pileTables.arrays.AxialFactor[slot];

  double T = 0.0;
  PILETORS(m, p, T, d, out);
  if (m.pileTables.flags.ConnZ[slot] == 1 || m.pileTables.flags.ConnY[slot] == 1) T = 0.0;

  if (status == 0) PNODES(m, p, status, out.messages, &out.detail);

  double V1 = 0.0, V2 = 0.0, M1 = 0.0, M2 = 0.0;
  if (status == 0) LLP3D(m, p, d[1], -d[5], d[2], d[4], Fa, T, V1, V2, M1, M2, status, d, Rt, ws, out);
  if (status != 0) {
    out.fail(status);
    return;
  }
  const double Fl[6] = {Fa, V1, V2, T, -M2, M1};
  const double mult = m.pileTables.PileRowCount[slot];
  for (int i = 0; i < 6; ++i) {
    double s = 0.0;
    for (int j = 0; j < 6; ++j) s += Rt[m6(i + 1, j + 1)] * Fl[j];
    F[i] = -mult * s;
  }
}

TangentSteps pilektan_steps(std::int32_t unitSystem, std::int32_t f, std::int32_t it, const double* dn) {
  // The base steps are single-precision constants.
  TangentSteps s;
  s.dt = unitSystem == 2 ? static_cast<double>(2.54E-9f) : static_cast<double>(1.0E-7f);
  if (f == 1) {
    s.dr = 1.0E-11;
  } else if (it <= 2) {
    s.dt = s.dt * 1.0E-4;
    s.dr = 1.0E-11;
  } else {
    if (100.0 * s.dt > std::sqrt(dn[0] * dn[0] + dn[1] * dn[1] + dn[2] * dn[2])) s.dt = s.dt * 1.0E-4;
    s.dr = std::sqrt(dn[3] * dn[3] + dn[4] * dn[4] + dn[5] * dn[5]) < 1.0E-9 ? 1.0E-13 : 1.0E-11;
  }
  return s;
}

void PILEKTAN(Model& m, std::int32_t p, Matrix6& K, const double* u, const double* dn, std::int32_t it,
              std::int32_t f, PileWorkspace& ws, PileOutcome& out) noexcept {
  const TangentSteps s = pilektan_steps(m.UnitSystem, f, it, dn);
  double v[6], F0[6], Fp[6][6], Fm[6][6];
  for (int i = 0; i < 6; ++i) v[i] = u[i];
  // The base evaluation leaves the pile's node tables and warnings at u itself.
  PILEHEAD(m, p, F0, v, ws, out);
  for (int j = 0; j < 6; ++j) {
    const double step = j < 3 ? s.dt : s.dr;
    v[j] = u[j] + step;
    PILEHEAD(m, p, Fp[j], v, ws, out);
    v[j] = u[j];
  }
  for (int j = 0; j < 6; ++j) {
    const double step = j < 3 ? s.dt : s.dr;
    v[j] = u[j] - step;
    PILEHEAD(m, p, Fm[j], v, ws, out);
    v[j] = u[j];
  }
  for (int j = 0; j < 6; ++j) {
    const double step = j < 3 ? s.dt : s.dr;
    for (int i = 0; i < 6; ++i) K[m6(i + 1, j + 1)] = 0.5 * (Fp[j][i] - Fm[j][i]) / step;
  }
}

}  // namespace pilecap

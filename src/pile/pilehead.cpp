#include "pile/pilehead.h"

#include <cmath>

#include "common/model.h"
#include "pile/axial.h"
#include "pile/llp3d.h"
#include "pile/outcome.h"
#include "pile/pnodes.h"
#include "pile/torsion.h"
#include "pile/workspace.h"

namespace pilecap {

void PILEHEAD(Model& m, std::int32_t p, double* F, const double* u, PileWorkspace& ws, PileOutcome& out) noexcept {
  Matrix6 Ot, O, Rt, R;
  PILETRM(m.pileTables, p, Ot, O, Rt, R);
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

  if (status == 0) PNODES(m, p, status, out.messages);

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

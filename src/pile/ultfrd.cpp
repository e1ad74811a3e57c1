#include "pile/ultfrd.h"

#include <algorithm>
#include <cmath>

#include "common/model.h"
#include "soil/soil_props.h"

namespace pilecap {

namespace {

bool clay_like(std::int32_t k) { return k < 4 || k == 10 || k == 11 || k == 13 || k == 14; }

}  // namespace

double bearing_factor(double phiDeg) {
  if (phiDeg <= 20.0) return 8.0;
  if (phiDeg <= 25.0) return 8.0 + 4.0 * (phiDeg - 20.0) / 5.0;
  if (phiDeg <= 30.0) return 12.0 + 8.0 * (phiDeg - 25.0) / 5.0;
  if (phiDeg <= 35.0) return 20.0 + 20.0 * (phiDeg - 30.0) / 5.0;
  if (phiDeg <= 40.0) return 40.0 + 10.0 * (phiDeg - 35.0) / 5.0;
  return 50.0;
}

bool side_friction_defaults(const Model& m, std::int32_t criterion, double depth, double zDriven, double zDrilled,
                            double f0, double& driven, double& drilled, std::int32_t& status, WarningSink& sink) {
  const bool si = m.UnitSystem == 2;
  const double gamma = GAMAVG(m, depth, status, sink);
  if (status != 0) return false;
  const double phi = SOILPHI(m, depth, status, sink);
  if (status != 0) return false;
  const double c = SOILSTR(m, depth, status, sink);
  if (status != 0) return false;

  // Adhesion ratio: c = 0 over a zero unit weight would be 0/0; any ratio that is
  // not above the floor (a NaN included) takes the floor.
  double psi = c / zDriven / gamma;
  if (!(psi > 1.0e-10)) psi = 1.0e-10;
  double alpha = psi > 1.0 ? 0.5 / std::pow(psi, 0.25) : 0.5 / std::sqrt(psi);
  if (alpha < 0.5 && c < (si ? 24.0 : 3.47)) alpha = 1.0;

  // Below 0.087 rad (4.98 degrees) the reduced angle would give a negative friction.
  const double sand = 0.8 * gamma * zDriven * std::tan(std::max(phi - 0.087, 0.0));
  if (clay_like(criterion))
    driven = alpha * c;
  else if (criterion == 6 || criterion == 9)
    driven = 0.1 * c;
  else if (criterion == 4 || criterion == 8)
    driven = sand;
  else if (criterion == 7)
    driven = sand + alpha * c;
  else
    driven = f0;

  double zf = si ? zDrilled / 0.3048 : zDrilled / 12.0;
  zf = std::max(zf, 1.0e-7);
  const double beta = std::clamp(1.5 - 0.135 * std::sqrt(zf), 0.25, 1.2);
  if (clay_like(criterion))
    drilled = 0.55 * c;
  else if (criterion == 6 || criterion == 9)
    drilled = 0.1 * c;
  else if (criterion == 4 || criterion == 8)
    drilled = beta * gamma * zDrilled;
  else if (criterion == 7)
    drilled = 0.55 * c + beta * gamma * zDrilled;
  else
    drilled = driven;
  return true;
}

void ULTFRD(const Model& m, std::int32_t criterion, double depth, std::int32_t& sideFlag, double& sideDriven,
            double& sideDrilled, std::int32_t& tipFlag, double& tipDriven, double& tipDrilled,
            std::int32_t& status, WarningSink& sink) {
  const bool si = m.UnitSystem == 2;
  double z = depth - m.soilTables.layers.top(1);

  // Side friction.
  const double f0 = SOILMLT(m, depth, status, sink);
  if (status != 0) return;
  sideDriven = 0.0;
  sideDrilled = 0.0;
  if (f0 >= 1.0e-10) {
    sideFlag = 0;
  } else {
    sideFlag = 1;
    if (z < 1.0e-10) z = 1.0;
    if (!side_friction_defaults(m, criterion, depth, z, z, f0, sideDriven, sideDrilled, status, sink)) return;
  }

  // Tip resistance.
  tipFlag = 0;
  tipDriven = 0.0;
  tipDrilled = 0.0;
  // A failure of this lookup shows at the next tested one.
  const double q0 = SOILMLT2(m, depth, status, sink);
  if (q0 >= 1.0e-10) return;
  const double c = SOILSTR(m, depth, status, sink);
  if (status != 0) return;
  const double phi = SOILPHI(m, depth, status, sink);
  if (status != 0) return;
  std::int32_t k = criterion;
  if (c > 0.1 && phi < 0.0001) k = 3;

  if (k < 4 || k == 10 || k == 13 || k == 14) {
    tipDriven = 9.0 * c;
    tipDrilled = 9.0 * c;
  } else if (k == 4 || k == 7 || k == 8) {
    const double phiDeg = 57.296 * phi;
    const double nq = bearing_factor(phiDeg);
    const double gamma = GAMAVG(m, depth, status, sink);
    if (status != 0) return;
    const double qd = gamma * z * nq;
    double drilled;
    if (phi < 0.5236)
      drilled = 0.1;
    else if (phi < 0.628)
      drilled = si ? 1530.0 : 222.2;
    else
      drilled = si ? 3830.0 : 555.56;
    if (k == 7) {
      tipDriven = qd + 9.0 * c;
      tipDrilled = 9.0 * c + drilled;
      tipFlag = 1;
      return;
    }
    tipDriven = qd;
    tipDrilled = drilled;
  } else if (k == 5 || k == 6 || k == 9 || k == 11) {
    tipDriven = 9.0 * c;
    tipDrilled = 9.0 * c;
  }
  tipFlag = 1;
}

}  // namespace pilecap

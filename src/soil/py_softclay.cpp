#include "soil/py_softclay.h"

#include <algorithm>
#include <cmath>

namespace pilecap {

double soft_clay_transition(double c, double gamma, double D, double J) {
  return 6.0 * c * D / (J * c + gamma * D);
}

SoftClayCurve soft_clay_curve(SoftClayKind kind, double c, double gamma, double D, double z, double zeq,
                              double e50, double J, double k, std::int32_t loading) {
  SoftClayCurve s;
  s.zeq = zeq;
  s.cyclic = loading != 1;
  s.Np = c <= 0.0 ? 0.0 : 3.0 + gamma * z / c + J * zeq / D;
  s.pu = std::min(s.Np, 9.0) * c * D;
  s.y50 = 2.5 * e50 * D;
  // The plain criterion keeps 0.5c in the transition depth whatever J it was given.
  const double zr = kind == SoftClayKind::Plain ? 6.0 * c * D / (0.5 * c + gamma * D)
                                                : 6.0 * c * D / (J * c + gamma * D);
  // A NaN (c = gamma = 0) must take the fallback as a tiny value does.
  s.zr = !(zr >= 1e-6) ? D : zr;
  s.pc = 0.72 * s.pu;
  s.pres = 0.72 * s.pu * zeq / s.zr;
  if (kind == SoftClayKind::WithK) {
    s.withLine = true;
    s.kzeq = k * zeq;
  }
  s.smallModulus = s.withLine ? s.kzeq : 0.5 * s.pu * std::pow(s.y50 / 1e-14, 2.0 / 3.0) / s.y50;
  return s;
}

}  // namespace pilecap

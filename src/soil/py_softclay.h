// Soft clay p-y curves (criterion codes 1, 13 and 14): a cubic parabola up to an
// ultimate resistance that grows with depth, with a static plateau or a cyclic tail
// that falls towards a reduced residual near the ground surface. Plain numbers in
// internal units; the per-node frame supplies the soil values and applies the
// reduction and depth factors.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace pilecap {

// Which member of the family: the fixed J of 0.5, J from the profile, or J from the
// profile with an initial straight line of slope k times the equivalent depth.
enum class SoftClayKind : std::int32_t { Plain = 1, WithJ = 13, WithK = 14 };

// The deflection-independent part of one node's curve.
struct SoftClayCurve {
  double Np = 0.0;
  double pu = 0.0;    // ultimate resistance per unit length
  double y50 = 0.0;
  double zr = 0.0;    // transition depth of the cyclic tail actually used (D when tiny)
  double pc = 0.0;    // 0.72 pu
  double pres = 0.0;  // residual of the cyclic tail
  double zeq = 0.0;
  bool cyclic = false;     // any loading option other than 1
  bool withLine = false;   // code 14: p is capped by kzeq y
  double kzeq = 0.0;

  // Unfactored reaction at a deflection magnitude y.
  double p(double y) const;
  // Secant modulus used below the deflection floor of 1e-14 (formed with the curve).
  double smallModulus = 0.0;
  double small_modulus() const { return smallModulus; }
};

// Transition depth 6cD/(Jc + gamma D) with J = 0.5 for the plain criterion; the same
// expression decides whether a lower layer's equivalent depth is its true depth.
double soft_clay_transition(double c, double gamma, double D, double J);

// Builds the curve at one node. z is the true depth below the ground surface, zeq the
// equivalent depth, e50 the strain as used (default already applied), k the initial
// slope (code 14 only), loading the loading option (1 static).
SoftClayCurve soft_clay_curve(SoftClayKind kind, double c, double gamma, double D, double z, double zeq,
                              double e50, double J, double k, std::int32_t loading);

// In the header: every lateral iteration evaluates it at every node.
inline double SoftClayCurve::p(double y) const {
  double r;
  if (y <= 3.0 * y50) {
    r = 0.5 * pu * std::pow(y / y50, 1.0 / 3.0);
  } else if (!cyclic) {
    r = y <= 8.0 * y50 ? 0.5 * pu * std::pow(y / y50, 1.0 / 3.0) : pu;
  } else if (zeq >= zr) {
    r = pc;
  } else if (y <= 15.0 * y50) {
    r = pc + (y - 3.0 * y50) * (pres - pc) / (12.0 * y50);
  } else {
    r = pres;
  }
  if (withLine) r = std::min(r, kzeq * y);
  return r;
}

}  // namespace pilecap

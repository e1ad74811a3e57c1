#include "soil/py_stiffclay.h"

#include <algorithm>
#include <cmath>

namespace pilecap {

StiffClayFWCurve stiff_clay_fw_curve(double c, double ca, double gamma, double D, double z, double zeq, double e50,
                                     double k, double As, double Ac, std::int32_t loading) {
  StiffClayFWCurve s;
  // Unit weight at the true depth, the 2.83 term at the equivalent depth.
  s.pct = 2.0 * ca * D + gamma * D * z + 2.83 * ca * zeq;
  s.pcd = 11.0 * c * D;
  s.pc = std::min(s.pct, s.pcd);
  s.y50 = e50 * D;
  s.As = As;
  s.Ac = Ac;
  s.yp = 4.1 * Ac * s.y50;
  s.kzeq = k * zeq;
  s.cyclic = loading != 1;
  return s;
}

double StiffClayFWCurve::p(double y) const {
  double r;
  if (!cyclic) {
    const double a = As * y50;
    if (y <= a) {
      r = 0.5 * pc * std::pow(y / y50, 0.5);
    } else if (y <= 6.0 * a) {
      r = 0.5 * pc * std::pow(y / y50, 0.5) - 0.055 * pc * std::pow((y - a) / a, 1.25);
    } else if (y <= 18.0 * a) {
      r = 0.5 * pc * std::pow(6.0 * As, 0.5) - 0.411 * pc - (0.0625 * pc / y50) * (y - 6.0 * a);
    } else {
      r = 0.5 * pc * std::pow(6.0 * As, 0.5) - 0.411 * pc - 0.75 * pc * As;
    }
  } else {
    if (y <= 0.6 * yp) {
      r = Ac * pc * (1.0 - std::pow(std::fabs((y - 0.45 * yp) / (0.45 * yp)), 2.5));
    } else if (y <= 1.8 * yp) {
      r = 0.936 * Ac * pc - (0.085 * pc / y50) * (y - 0.6 * yp);
    } else {
      r = 0.936 * Ac * pc - 0.102 * pc * yp / y50;
    }
  }
  return std::min(r, kzeq * y);
}

std::array<double, 17> StiffClayFWCurve::own_points() const {
  std::array<double, 17> y{};
  if (!cyclic) {
    const double a = As * y50;
    for (int i = 0; i < 13; ++i) y[i] = i * 0.5 * a;
    y[13] = 10.0 * a;
    y[14] = 14.0 * a;
    y[15] = 18.0 * a;
    y[16] = 26.0 * a;
  } else {
    for (int i = 0; i < 13; ++i) y[i] = i * 0.05 * yp;
    y[13] = 1.0 * yp;
    y[14] = 1.4 * yp;
    y[15] = 1.8 * yp;
    y[16] = 10.0 * yp;
  }
  return y;
}

double stiff_clay_fw_sum_factor(double As, double Ac, std::int32_t loading) {
  if (loading == 1) return 1.225 * std::pow(As, 0.5) - 0.411 - 0.75 * As;
  if (loading == 0) return 0.936 * Ac - 0.418 * As;
  return 0.0;
}

bool stiff_clay_fw_deep_governs(double c, double ca, double gamma, double D, double z) {
  return 11.0 * c * D < (gamma * D + 2.83 * ca) * z + 2.0 * ca * D;
}

StiffClayNWCurve stiff_clay_nw_curve(std::int32_t kind, double c, double ca, double gamma, double D, double z,
                                     double zeq, double e50, double k, std::int32_t loading, double N) {
  StiffClayNWCurve s;
  s.pu = std::min(3.0 * ca * D + gamma * D * z + 0.5 * ca * zeq, 9.0 * c * D);
  s.y50 = 2.5 * e50 * D;
  s.ys = 16.0 * s.y50;
  s.cyclic = loading == 0;
  if (s.cyclic) {
    // Zero (or a negative or missing) cycle count means the static curve.
    const double n = N >= 1.0 ? N : 1.0;
    const double lg = std::log10(n);
    s.stretch = 1.0 + 0.6 * lg;
    s.ys = (16.0 + 9.6 * lg) * s.y50;
  }
  if (kind == 10) {
    s.withLine = true;
    s.kzeq = k * zeq;
  }
  return s;
}

double StiffClayNWCurve::p(double y) const {
  double r;
  if (!cyclic) {
    r = y <= 16.0 * y50 ? 0.5 * pu * std::pow(y / y50, 0.25) : pu;
  } else {
    r = std::min(0.5 * pu * std::pow(y / (stretch * y50), 0.25), pu);
  }
  if (withLine) r = std::min(r, kzeq * y);
  return r;
}

double StiffClayNWCurve::small_modulus() const {
  if (withLine) return kzeq;
  return 0.5 * pu * std::pow(y50 / 1e-14, 0.75) / y50;
}

std::array<double, 17> StiffClayNWCurve::own_points() const {
  static constexpr double f[17] = {0.0, 0.00025, 0.0025, 0.0075, 0.02, 0.04, 0.06, 0.1, 0.15,
                                   0.225, 0.3, 0.4, 0.5, 0.65, 0.8, 1.0, 1.2};
  std::array<double, 17> y{};
  for (int i = 0; i < 17; ++i) y[i] = f[i] * ys;
  return y;
}

bool stiff_clay_nw_deep_governs(double c, double ca, double gamma, double D, double z) {
  return 9.0 * c * D < (gamma * D + 0.5 * ca) * z + 3.0 * D * ca;
}

}  // namespace pilecap

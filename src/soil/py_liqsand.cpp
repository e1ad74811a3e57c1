#include "soil/py_liqsand.h"

#include <algorithm>
#include <cmath>

namespace pilecap {

namespace {
constexpr double kKnPerMToLbPerIn = 5.7143;
}

LiqSandCurve liq_sand_curve(double z, double D, bool us) {
  LiqSandCurve s;
  s.us = us;
  s.zm = us ? 0.0254 * z : z;
  s.Dm = us ? 0.0254 * D : D;
  const double r = s.zm + 1.0;
  s.A = 3e-7 * std::pow(r, 6.05);
  s.B = 2.80 * std::pow(r, 0.11);
  s.C = 2.85 * std::pow(r, -0.41);
  // The logarithm only from 0.3 m on; a zero diameter gives a zero curve.
  s.Pd = s.Dm < 0.3 ? s.Dm / 0.3 : 3.81 * std::log(s.Dm) + 5.6;
  s.p150 = s.p0(150.0);
  s.pD = s.p0(us ? 12.7 * D : 500.0 * s.Dm);
  const double lim = std::min(std::min(s.p150, s.pD), 15.0);
  s.pu = us ? kKnPerMToLbPerIn * s.Pd * lim : s.Pd * lim;
  s.ycap = std::min(std::pow(15.0 / s.A, 1.0 / s.C) / s.B, 150.0) / 1000.0;
  return s;
}

double LiqSandCurve::p0(double ymm) const { return A * std::pow(B * ymm, C); }

double LiqSandCurve::p(double y) const {
  const double ymm = us ? 25.4 * y : 1000.0 * y;
  const double lim = std::min(std::min(p0(ymm), 15.0), p150);
  const double r = us ? kKnPerMToLbPerIn * Pd * lim : Pd * lim;
  return std::min(r, pu);
}

std::array<double, 17> LiqSandCurve::own_points() const {
  static constexpr double f[17] = {0.0001, 0.02, 0.04, 0.08, 0.1, 0.15, 0.2, 0.25, 0.3,
                                   0.4,    0.5,  0.6,  0.7,  0.8, 0.9,  1.0, 1.1};
  std::array<double, 17> y{};
  for (int i = 0; i < 17; ++i) y[i] = us ? f[i] * ycap * 1000.0 / 25.4 : f[i] * ycap;
  return y;
}

}  // namespace pilecap

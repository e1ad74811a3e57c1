#include "soil/py_sand.h"

#include <algorithm>
#include <cmath>

namespace pilecap {

const std::array<double, 10> kSandRatios = {0.0, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0};
const std::array<double, 10> kSandAStatic = {2.83, 2.48, 2.11, 1.76, 1.48, 1.23, 1.06, 0.9, 0.88, 0.88};
const std::array<double, 10> kSandBStatic = {2.14, 1.83, 1.54, 1.27, 1.05, 0.86, 0.71, 0.53, 0.5, 0.5};
const std::array<double, 10> kSandACyclic = {0.75, 0.93, 1.07, 1.11, 1.03, 0.98, 0.94, 0.9, 0.88, 0.88};
const std::array<double, 10> kSandBCyclic = {0.53, 0.72, 0.83, 0.86, 0.82, 0.77, 0.7, 0.55, 0.55, 0.55};

SandAngles sand_angles(double phi, double pi) {
  SandAngles a;
  a.phi = phi;
  a.alpha = phi / 2.0;
  a.beta = pi / 4.0 + phi / 2.0;
  a.K0 = 0.4;
  a.Ka = std::pow(std::tan(pi / 4.0 - phi / 2.0), 2);
  a.tp = std::tan(a.phi);
  a.tb = std::tan(a.beta);
  a.ta = std::tan(a.alpha);
  a.sb = std::sin(a.beta);
  a.tbp = std::tan(a.beta - a.phi);
  a.ca = std::cos(a.alpha);
  a.tb2 = std::pow(a.tb, 2);
  a.tb4 = std::pow(a.tb, 4);
  a.tb6 = std::pow(a.tb, 6);
  a.tb8 = std::pow(a.tb, 8);
  return a;
}

SandUltimate sand_ultimate(const SandAngles& a, double gamma, double z, double zc, double b) {
  const double tp = a.tp, tb = a.tb, ta = a.ta, sb = a.sb, tbp = a.tbp;
  SandUltimate u;
  u.pst = gamma * z *
          (a.K0 * zc * tp * sb / (a.ca * tbp) + tb / tbp * (b + zc * tb * ta) + a.K0 * zc * tb * (tp * sb - ta) -
           a.Ka * b);
  u.psd = b * gamma * z * (a.Ka * (a.tb8 - 1.0) + a.K0 * tp * a.tb4);
  return u;
}

double table_factor(const double* xs, const double* fs, int n, double ratio) {
  int i = 1;  // 0-based index of the right end of the segment
  while (i < n - 1 && !(ratio < xs[i])) ++i;
  return fs[i - 1] + (fs[i] - fs[i - 1]) * (ratio - xs[i - 1]) / (xs[i] - xs[i - 1]);
}

SandCurve sand_curve(double ps, double A, double B, double b, double kz, double zc) {
  SandCurve s;
  s.kz = kz;
  s.pu = A * ps;
  s.pm = B * ps;
  s.yu = 3.0 * b / 80.0;
  s.ym = b / 60.0;
  // Without frictional resistance (gamma or phi zero) the parabola has no meaning.
  if (!(ps > 0.0)) {
    s.none = true;
    s.yk = 2.0 * b;
    return s;
  }
  if (zc > 0.0) {
    s.m = (s.pu - s.pm) / (s.yu - s.ym);
    s.n = s.pm / (s.m * s.ym);
    s.rn = 1.0 / s.n;
    s.C = s.pm / std::pow(s.ym, s.rn);
    s.yk = std::pow(s.C / s.kz, s.n / (s.n - 1.0));
  } else {
    s.yk = 2.0 * b;
    s.rn = 1.0 / s.n;  // reached by no finite deflection
  }
  return s;
}

ApiSandCoefficients api_sand_coefficients(const SandAngles& a) {
  const double tp = a.tp, tb = a.tb, ta = a.ta, sb = a.sb;
  ApiSandCoefficients c;
  c.C1 = tb * (a.tb2 * ta + a.K0 * (tp * sb * (1.0 / a.ca + 1.0) - ta));
  c.C2 = a.tb2 - a.Ka;
  c.C3 = a.tb6 + a.K0 * tp * a.tb4 - a.Ka;
  return c;
}

ApiSandCurve api_sand_curve(const ApiSandCoefficients& c, double gamma, double z, double zc, double b, double kz,
                            std::int32_t loading) {
  ApiSandCurve s;
  s.kz = kz;
  s.zr = (c.C3 - c.C2) * b / c.C1;
  s.shallow = (c.C1 * zc + c.C2 * b) * gamma * z;
  s.deep = c.C3 * b * gamma * z;
  s.pu = zc <= s.zr ? s.shallow : s.deep;
  s.A = loading == 1 ? std::max(0.9, 3.0 - 0.8 * zc / b) : 0.9;
  s.pa = s.A * s.pu;
  // Near the ground surface, or without frictional resistance (phi = 0 makes the
  // transition depth 0/0), the curve is zero.
  if (zc < 1e-10 || !(s.pa > 0.0) || !std::isfinite(s.pa)) {
    s.none = true;
    s.yr = 0.0;
    if (!std::isfinite(s.pa)) s.pa = 0.0;
    return s;
  }
  s.yr = s.pa / kz;
  return s;
}

double ApiSandCurve::p(double Y) const {
  if (none) return 0.0;
  return pa * std::tanh(Y / yr);
}

double ApiSandCurve::p3(double b) const {
  if (none) return 0.0;
  return pa * std::tanh((3.0 * b / 80.0) / yr);
}

}  // namespace pilecap

#include "soil/py_silt.h"

#include <algorithm>
#include <cmath>

namespace pilecap {

const std::array<double, 10> kSiltRatios = {0.0, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0};
const std::array<double, 10> kSiltAStatic = {2.83, 2.48, 2.11, 1.76, 1.48, 1.23, 1.06, 0.9, 0.88, 0.88};
const std::array<double, 10> kSiltBStatic = {2.14, 1.83, 1.54, 1.27, 1.05, 0.86, 0.71, 0.53, 0.5, 0.5};
const std::array<double, 10> kSiltACyclic = {0.75, 0.93, 1.07, 1.11, 1.03, 0.98, 0.94, 0.9, 0.88, 0.88};
const std::array<double, 10> kSiltBCyclic = {0.53, 0.72, 0.83, 0.86, 0.82, 0.77, 0.7, 0.55, 0.55, 0.55};

const std::array<double, 10>& silt_A_table(std::int32_t loading) {
  return loading == 1 ? kSiltAStatic : kSiltACyclic;
}
const std::array<double, 10>& silt_B_table(std::int32_t loading) {
  return loading == 1 ? kSiltBStatic : kSiltBCyclic;
}

SiltFriction silt_friction(const SandAngles& a, double gamma, double D, double z, double zc) {
  const double K0 = 0.4;
  const double Ka = a.Ka;
  const double tp = a.tp, tb = a.tb, ta = a.ta, sb = a.sb, tbp = a.tbp;
  const double gz = gamma * z;
  SiltFriction f;
  f.pst = gz * (K0 * zc * tp * sb / (tbp * a.ca) + tb * (D + zc * tb * ta) / tbp + K0 * zc * tb * (tp * sb - ta) -
                Ka * D);
  f.psd = Ka * D * gz * (a.tb8 - 1.0) + K0 * D * gz * tp * a.tb4;
  return f;
}

SiltFriction silt_friction(double phi, double gamma, double D, double z, double zc, double pi) {
  return silt_friction(sand_angles(phi, pi), gamma, D, z, zc);
}

double silt_cohesion(double c, double gamma, double D, double z, double zc) {
  if (!(c > 0.0)) return 0.0;
  const double Np = 3.0 + gamma * z / c + 0.5 * zc / D;
  return Np >= 9.0 ? 9.0 * c * D : Np * c * D;
}

SiltCurve silt_curve(double ps, double pc, double A, double B, double k, double zc, double D) {
  SiltCurve s;
  s.ps = ps;
  s.pc = pc;
  s.A = A;
  s.B = B;
  s.kz = k * zc;
  s.pu = A * ps;
  s.pm = 1.5 * ps + pc;
  s.ym = D / 60.0;
  s.yu = 3.0 * D / 80.0;
  s.m = (s.pu - s.pm) / (s.yu - s.ym);
  s.n = s.pm / (std::fabs(s.m) * s.ym);
  s.C = s.pm / std::pow(s.ym, 1.0 / s.n);
  s.yk = std::pow(s.C / s.kz, s.n / (s.n - 1.0));
  if (!(zc > 0.0)) {
    // No depth, no initial line: the report lists the shape-3 points up to yu.
    s.shape = 0;
    s.yl = s.yu;
    return s;
  }
  if (s.yk >= 0.0 && s.yk < s.ym) {
    s.shape = 1;
    return s;
  }
  s.yi = (s.pm - s.ym * s.m) / (s.kz - s.m);
  if (s.yi >= s.ym && s.yi < s.yu) {
    s.shape = 2;
    return s;
  }
  s.yl = s.pu / s.kz;
  s.shape = s.yl >= s.yu ? 3 : 1;
  return s;
}

double SiltCurve::p(double y) const {
  switch (shape) {
    case 1:
      if (y <= yk) return kz * y;
      if (y <= ym) return std::min(C * std::pow(y, 1.0 / n), kz * y);
      if (y <= yu) return std::min(pm + m * (y - ym), kz * y);
      return std::min(pu, kz * y);
    case 2:
      if (y <= yi) return kz * y;
      if (y <= yu) return std::min(kz * yi + m * (y - yi), kz * y);
      return std::min(pu, kz * y);
    case 3:
      if (y <= yl) return kz * y;
      return std::min(pu, kz * y);
    default:
      return 0.0;
  }
}

std::array<double, 17> SiltCurve::own_points() const {
  std::array<double, 17> y{};
  if (shape == 1 && yk > 0.75 * ym) {
    for (int j = 0; j <= 6; ++j) y[j] = j * yk / 6.0;
    for (int j = 1; j <= 5; ++j) y[6 + j] = yk + j * (ym - yk) / 6.0;
    y[12] = ym;
  } else if (shape == 1) {
    y[0] = 0.0;
    y[1] = yk / 2.0;
    y[2] = yk;
    for (int j = 1; j <= 9; ++j) y[2 + j] = yk + j * (ym - yk) / 10.0;
    y[12] = ym;
  } else if (shape == 2) {
    static constexpr double f[8] = {0.0, 0.125, 0.25, 0.375, 0.5, 0.625, 0.875, 1.0};
    for (int j = 0; j < 8; ++j) y[j] = f[j] * yi;
    y[8] = yi;
    for (int j = 1; j <= 5; ++j) y[8 + j] = yi + j * (yu - yi) / 6.0;
    y[14] = yu;
    y[15] = 1.1 * yu;
    y[16] = 1.2 * yu;
    return y;
  } else {
    y[0] = 0.0;
    for (int j = 1; j <= 11; ++j) y[j] = j * yl / 12.0;
    y[12] = yl;
    y[13] = 1.05 * yl;
    y[14] = 1.1 * yl;
    y[15] = 1.15 * yl;
    y[16] = 1.2 * yl;
    return y;
  }
  y[13] = (yu + 2.0 * ym) / 3.0;
  y[14] = (2.0 * yu + ym) / 3.0;
  y[15] = yu;
  y[16] = 1.2 * yu;
  return y;
}

}  // namespace pilecap

#include "soil/py_rock.h"

#include <algorithm>
#include <cmath>

namespace pilecap {

WeakRockCurve weak_rock_curve(double qa, double RQD, double Er, double krm, double b, double z) {
  WeakRockCurve w;
  w.alpha_r = 1.0 - RQD / 150.0;
  const double xr = z + 1e-8;
  if (xr <= 3.0 * b) {
    w.pur = w.alpha_r * 2.0 * qa * (b + 1.4 * xr);
    w.Kir = Er * (100.0 + 400.0 * xr / (3.0 * b));
  } else {
    w.pur = 5.2 * w.alpha_r * 2.0 * qa * b;
    w.Kir = 500.0 * Er;
  }
  w.yrm = krm * b;
  if (w.yrm > 0.0) {
    w.yA = std::pow(0.5 * w.pur / (std::pow(w.yrm, 0.25) * w.Kir), 4.0 / 3.0);
  } else {
    // The line runs straight into the plateau.
    w.yA = w.Kir > 0.0 ? w.pur / w.Kir : 0.0;
  }
  return w;
}

double WeakRockCurve::p(double Y) const {
  if (on_initial_line(Y)) return Kir * Y;
  if (!(yrm > 0.0)) return std::min(Kir * Y, pur);
  return std::min(0.5 * pur * std::pow(Y / yrm, 0.25), pur);
}

std::array<double, 17> WeakRockCurve::own_points() const {
  static constexpr double f[17] = {0.0005, 0.001, 0.003, 0.006, 0.009, 0.02, 0.04, 0.06, 0.08,
                                   0.1,    0.25,  0.5,   0.75,  1.0,   4.0,  8.0,  12.0};
  std::array<double, 17> y{};
  for (int i = 0; i < 17; ++i) y[i] = f[i] * yrm;
  return y;
}

VuggyCurve vuggy_curve(double qu, double gamma, double b) {
  VuggyCurve v;
  v.s = qu / 2.0;
  v.y1 = 0.0004 * b;
  v.p1 = 2000.0 * v.s * v.y1;
  v.y2 = v.s > 0.0 ? (b * v.s - v.p1) / (100.0 * v.s) + v.y1 : v.y1;
  v.residual = 3.38 * b * gamma;
  return v;
}

double VuggyCurve::P(double Y, double rfp, double pmf) const {
  // Without strength there is nothing below y1 (and no second segment).
  if (Y < y1) return s > 0.0 ? 2000.0 * s * Y * rfp * pmf : 0.0;
  if (Y < y2) return (p1 + 100.0 * s * (Y - y1)) * rfp;
  return residual;
}

std::array<double, 17> VuggyCurve::own_points() const {
  std::array<double, 17> y{};
  for (int i = 1; i <= 17; ++i) y[i - 1] = (i - 1) * y2 / 15.0;
  return y;
}

}  // namespace pilecap

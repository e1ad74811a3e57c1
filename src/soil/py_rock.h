// Rock p-y curves: weak rock (criterion code 9), an initial straight line, a
// quarter-power branch and a plateau from the rock's strength, quality designation and
// mass modulus; vuggy limestone (code 6), a trilinear curve from the rock strength.
// Plain numbers in internal units; strengths as the profile holds them.
#pragma once

#include <array>

namespace pilecap {

struct WeakRockCurve {
  double alpha_r = 0.0;  // 1 - RQD/150
  double pur = 0.0;      // ultimate resistance
  double Kir = 0.0;      // initial modulus
  double yrm = 0.0;      // krm b
  double yA = 0.0;       // end of the initial line

  // Unfactored reaction at a deflection magnitude Y.
  double p(double Y) const;
  // True where the initial line holds: the modulus is then Kir, without reduction or
  // depth factors. A zero deflection always lies on it.
  bool on_initial_line(double Y) const { return Y == 0.0 || Y < yA; }
  std::array<double, 17> own_points() const;
};

// qa the mean half-strength, RQD in per cent, Er the mass modulus, krm the strain
// factor, b the diameter, z the depth below the ground surface. Without a strain factor
// (krm b <= 0) the quarter-power branch has no scale: the curve is min(Kir Y, pur).
WeakRockCurve weak_rock_curve(double qa, double RQD, double Er, double krm, double b, double z);

struct VuggyCurve {
  double s = 0.0;         // qu / 2
  double y1 = 0.0, p1 = 0.0, y2 = 0.0;
  double residual = 0.0;  // 3.38 b gamma beyond y2

  // Reaction at Y with the p-multiplier rfp on the first two segments and the depth
  // p-factor pmf on the first one only (1 without depth factors).
  double P(double Y, double rfp, double pmf) const;
  std::array<double, 17> own_points() const;
};

// qu the rock strength, gamma the mean effective unit weight, b the diameter. Without
// strength (s <= 0) there is no second segment: y2 = y1.
VuggyCurve vuggy_curve(double qu, double gamma, double b);

}  // namespace pilecap

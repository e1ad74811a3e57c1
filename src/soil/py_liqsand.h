// Liquefied sand p-y curve (criterion code 11): an empirical power law written for a
// 0.3 m pile in metric units, p = Pd A (B y)^C with y in millimetres and p in kN/m,
// scaled by a diameter factor and bounded at 15 kN/m, at the value for 150 mm and at
// the value for half the diameter. No strength, no equivalent depth, no initial line.
#pragma once

#include <array>

namespace pilecap {

struct LiqSandCurve {
  bool us = false;      // internal units inches and pounds (else metres and kN)
  double zm = 0.0, Dm = 0.0;
  double A = 0.0, B = 0.0, C = 0.0, Pd = 0.0;
  double p150 = 0.0, pD = 0.0;  // kN/m
  double pu = 0.0;              // ultimate resistance, internal force per length
  double ycap = 0.0;            // metres: where p0 reaches 15 kN/m, at most 150 mm

  // The metric curve, kN/m at a deflection in millimetres.
  double p0(double ymm) const;
  // Reaction in internal units at a deflection y in internal units.
  double p(double y) const;
  // The 17 own report deflections, internal units; the first is 1e-4 ycap, not 0.
  std::array<double, 17> own_points() const;
};

// z the depth below the ground surface and D the diameter, internal units.
LiqSandCurve liq_sand_curve(double z, double D, bool us);

}  // namespace pilecap

// Silt p-y curve (criterion code 7): a soil with cohesion and friction. The frictional
// resistance is built like sand's (wedge near the surface, flow at depth), the cohesive
// part like soft clay's; the curve runs from an initial k line through a parabola to
// ym = D/60, a straight piece to yu = 3D/80 and a plateau. Where the initial line meets
// the rest decides the node's shape. Plain numbers in internal units, angles in radians.
#pragma once

#include <array>
#include <cstdint>

#include "soil/py_sand.h"

namespace pilecap {

// The factor tables over depth/diameter at 0, 0.5, 1, 1.5, 2, 2.5, 3, 4, 5, 6.
extern const std::array<double, 10> kSiltRatios;
extern const std::array<double, 10> kSiltAStatic, kSiltBStatic, kSiltACyclic, kSiltBCyclic;
// The A and B tables of a loading option (1 static, anything else cyclic).
const std::array<double, 10>& silt_A_table(std::int32_t loading);
const std::array<double, 10>& silt_B_table(std::int32_t loading);

// Frictional part: unit weight times the true depth z, geometry at the depth zc used in
// the curve.
struct SiltFriction {
  double pst = 0.0, psd = 0.0;
};
SiltFriction silt_friction(double phi, double gamma, double D, double z, double zc, double pi);
// The same from the angle terms of sand_angles(phi, pi).
SiltFriction silt_friction(const SandAngles& a, double gamma, double D, double z, double zc);

// Cohesive part: Np = 3 + gamma z / c + 0.5 zc / D, capped at 9. Without cohesion there
// is no cohesive part (and no gamma z / c is formed).
double silt_cohesion(double c, double gamma, double D, double z, double zc);

struct SiltCurve {
  double ps = 0.0, pc = 0.0, A = 0.0, B = 0.0;
  double kz = 0.0;
  double pu = 0.0, pm = 0.0, ym = 0.0, yu = 0.0;
  double m = 0.0, n = 0.0, C = 0.0, yk = 0.0, yi = 0.0, yl = 0.0;
  // 1, 2 or 3; 0 when the depth used is not positive: no initial line, no shape, and
  // the node then gives P = 0 and Es = 0.
  std::int32_t shape = 0;

  double p(double y) const;
  // Modulus below the deflection floor (kz; 0 without a shape).
  double small_modulus() const { return shape == 0 ? 0.0 : kz; }
  std::array<double, 17> own_points() const;
};

// ps = min(pst, psd), pc the cohesive part, A and B the table factors at zc, k as used
// (default applied), zc the depth used in the curve, D the diameter.
SiltCurve silt_curve(double ps, double pc, double A, double B, double k, double zc, double D);

}  // namespace pilecap

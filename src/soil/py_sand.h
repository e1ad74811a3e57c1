// Sand p-y curves: the four-segment sand curve (criterion code 4) and the API
// hyperbolic-tangent curve (code 8). Both take their ultimate resistance from the
// wedge (shallow) and flow-around (deep) failure forms. Plain numbers in internal
// units, angles in radians.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace pilecap {

// Angles and earth-pressure coefficients of one friction angle, with the trigonometric
// terms and powers that the wedge and flow forms take from them.
struct SandAngles {
  double phi = 0.0, alpha = 0.0, beta = 0.0, K0 = 0.4, Ka = 0.0;
  double tp = 0.0, tb = 0.0, ta = 0.0, sb = 0.0, tbp = 0.0, ca = 0.0;  // tan phi, tan beta, ..., cos alpha
  double tb2 = 0.0, tb4 = 0.0, tb6 = 0.0, tb8 = 0.0;                    // powers of tan beta
};
// alpha = phi/2, beta = 45 deg + phi/2, K0 = 0.4 and Ka = tan^2(45 deg - phi/2) for friction angle phi
// (radians).
SandAngles sand_angles(double phi, double pi);

// Wedge and flow forms of the sand curve. The outer gamma z takes the true depth below
// the ground surface, the bracketed terms the depth zc used in the curve.
struct SandUltimate {
  double pst = 0.0, psd = 0.0;
};
// Ultimate resistances per unit length: wedge pst and flow psd at depth zc (true depth z), width b.
SandUltimate sand_ultimate(const SandAngles& a, double gamma, double z, double zc, double b);

// The empirical factor tables over the ratio depth/diameter at the abscissae
// 0, 0.5, 1, 1.5, 2, 2.5, 3, 4, 5, 6.
extern const std::array<double, 10> kSandRatios;
extern const std::array<double, 10> kSandAStatic, kSandBStatic, kSandACyclic, kSandBCyclic;

// Piecewise linear factor at `ratio`: beyond the ends the end segments are extended.
double table_factor(const double* xs, const double* fs, int n, double ratio);
// Factor A of the sand curve at depth/diameter `ratio` (loading 1 static, else cyclic).
inline double sand_A(double ratio, std::int32_t loading) {
  return table_factor(kSandRatios.data(), (loading == 1 ? kSandAStatic : kSandACyclic).data(), 10, ratio);
}
// Factor B of the sand curve at depth/diameter `ratio` (loading 1 static, else cyclic).
inline double sand_B(double ratio, std::int32_t loading) {
  return table_factor(kSandRatios.data(), (loading == 1 ? kSandBStatic : kSandBCyclic).data(), 10, ratio);
}

struct SandCurve {
  double kz = 0.0, pu = 0.0, pm = 0.0, yu = 0.0, ym = 0.0;
  double m = 0.0, n = 0.0, C = 0.0, yk = 0.0;
  double rn = 0.0;    // the parabola's exponent 1/n, formed once with the curve
  bool none = false;  // no frictional resistance: P = 0 at every deflection

  // The four segments: initial line, parabola, line to the ultimate value, ultimate
  // value; never above the initial line.
  double p(double Y) const {
    if (none) return 0.0;
    double P;
    if (Y <= yk && Y < ym) {
      P = kz * Y;
    } else if (ym <= Y && Y < yu) {
      P = pm + m * (Y - ym);
    } else if (Y >= yu) {
      P = pu;
    } else {
      P = C * std::pow(Y, rn);
    }
    return std::min(P, kz * Y);
  }
};
// ps = min(pst, psd); A, B the factors; kz = k zc.
SandCurve sand_curve(double ps, double A, double B, double b, double kz, double zc);

// API sand.
struct ApiSandCoefficients {
  double C1 = 0.0, C2 = 0.0, C3 = 0.0;
};
// The API coefficients C1, C2, C3 of the friction angle.
ApiSandCoefficients api_sand_coefficients(const SandAngles& a);

struct ApiSandCurve {
  double zr = 0.0;              // transition depth
  double shallow = 0.0, deep = 0.0;
  double pu = 0.0, A = 0.0, pa = 0.0, kz = 0.0, yr = 0.0;
  bool none = false;            // zc < 1e-10 or no frictional resistance

  double p(double Y) const;
  // The reaction at 3b/80 that the layer-1 sum starts from.
  double p3(double b) const;
};
// The API sand curve at depth zc (true depth z): ultimate resistance, factor A (loading 1 static) and kz.
ApiSandCurve api_sand_curve(const ApiSandCoefficients& c, double gamma, double z, double zc, double b, double kz,
                            std::int32_t loading);

}  // namespace pilecap

// Sand p-y curves: the four-segment sand curve (criterion code 4) and the API
// hyperbolic-tangent curve (code 8). Both take their ultimate resistance from the
// wedge (shallow) and flow-around (deep) failure forms. Plain numbers in internal
// units, angles in radians.
#pragma once

#include <array>
#include <cstdint>

namespace pilecap {

// Angles and earth-pressure coefficients of one friction angle, with the trigonometric
// terms and powers that the wedge and flow forms take from them.
struct SandAngles {
  double phi = 0.0, alpha = 0.0, beta = 0.0, K0 = 0.4, Ka = 0.0;
  double tp = 0.0, tb = 0.0, ta = 0.0, sb = 0.0, tbp = 0.0, ca = 0.0;  // tan phi, tan beta, ..., cos alpha
  double tb2 = 0.0, tb4 = 0.0, tb6 = 0.0, tb8 = 0.0;                    // powers of tan beta
};
SandAngles sand_angles(double phi, double pi);

// Wedge and flow forms of the sand curve. The outer gamma z takes the true depth below
// the ground surface, the bracketed terms the depth zc used in the curve.
struct SandUltimate {
  double pst = 0.0, psd = 0.0;
};
SandUltimate sand_ultimate(const SandAngles& a, double gamma, double z, double zc, double b);

// The empirical factor tables over the ratio depth/diameter at the abscissae
// 0, 0.5, 1, 1.5, 2, 2.5, 3, 4, 5, 6.
extern const std::array<double, 10> kSandRatios;
extern const std::array<double, 10> kSandAStatic, kSandBStatic, kSandACyclic, kSandBCyclic;

// Piecewise linear factor at `ratio`: beyond the ends the end segments are extended.
double table_factor(const double* xs, const double* fs, int n, double ratio);
inline double sand_A(double ratio, std::int32_t loading) {
  return table_factor(kSandRatios.data(), (loading == 1 ? kSandAStatic : kSandACyclic).data(), 10, ratio);
}
inline double sand_B(double ratio, std::int32_t loading) {
  return table_factor(kSandRatios.data(), (loading == 1 ? kSandBStatic : kSandBCyclic).data(), 10, ratio);
}

struct SandCurve {
  double kz = 0.0, pu = 0.0, pm = 0.0, yu = 0.0, ym = 0.0;
  double m = 0.0, n = 0.0, C = 0.0, yk = 0.0;
  bool none = false;  // no frictional resistance: P = 0 at every deflection

  double p(double Y) const;
};
// ps = min(pst, psd); A, B the factors; kz = k zc.
SandCurve sand_curve(double ps, double A, double B, double b, double kz, double zc);

// API sand.
struct ApiSandCoefficients {
  double C1 = 0.0, C2 = 0.0, C3 = 0.0;
};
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
ApiSandCurve api_sand_curve(const ApiSandCoefficients& c, double gamma, double z, double zc, double b, double kz,
                            std::int32_t loading);

}  // namespace pilecap

#include "pile/tz_shapes.h"

namespace pilecap {

namespace {

void scaled(const TzColumn& z, const TzColumn& r, double D, double tmax, TzColumn& T, TzColumn& Z) {
  for (int j = 0; j < TzPoints; ++j) {
    Z[j] = z[j] * D;
    T[j] = r[j] * tmax;
  }
}

constexpr TzColumn kDrilledZ{0, 0.001, 0.002, 0.003, 0.005, 0.006, 0.008, 0.012, 0.016, 0.1};

}  // namespace

void TZSHP1(double D, TzColumn& T, TzColumn& Z, double tmax) {
  static constexpr TzColumn r{0, 0.335, 0.58, 0.72, 0.86, 0.91, 0.95, 0.965, 0.96, 0.95};
  scaled(kDrilledZ, r, D, tmax, T, Z);
}

void TZSHP2(double D, TzColumn& T, TzColumn& Z, double tmax) {
  static constexpr TzColumn r{0, 0.51, 0.72, 0.9, 0.925, 0.945, 0.955, 0.925, 0.9, 0.835};
  scaled(kDrilledZ, r, D, tmax, T, Z);
}

void TZSHP5(double D, TzColumn& T, TzColumn& Z, double tmax) {
  static constexpr TzColumn z{0, 0.0016, 0.0031, 0.0057, 0.008, 0.01, 0.02, 0.03, 0.05, 0.1};
  static constexpr TzColumn r{0, 0.3, 0.5, 0.75, 0.9, 1.0, 0.8, 0.8, 0.8, 0.8};
  scaled(z, r, D, tmax, T, Z);
}

void TZSHP4(TzColumn& T, TzColumn& Z, double tmax, std::int32_t unitSystem) {
  static constexpr TzColumn us{0, 0.01, 0.02, 0.04, 0.06, 0.08, 0.12, 0.16, 0.5, 10.0};
  static constexpr TzColumn si{0, 0.000254, 0.000508, 0.001016, 0.001524, 0.002032, 0.003048, 0.004064, 0.0127, 0.254};
  static constexpr TzColumn r{0, 0.18, 0.38, 0.79, 0.97, 1.0, 0.97, 0.93, 0.93, 0.93};
  scaled(unitSystem == 1 ? us : si, r, 1.0, tmax, T, Z);
}

double tzsand_modulus(double phi) {
  // The slope is a single-precision constant: just below 31 degrees k ends at 9999.9.
  const double slope = static_cast<double>(1333.3f);
  if (phi <= 28.0) return 6000.0;
  if (phi <= 31.0) return 6000.0 + slope * (phi - 28.0);
  if (phi <= 32.0) return 10000.0;
  if (phi <= 34.0) return 10000.0 + slope * (phi - 32.0);
  if (phi <= 35.0) return 14000.0;
  if (phi <= 38.0) return 14000.0 + slope * (phi - 35.0);
  return 18000.0;
}

void TZSAND(TzColumn& T, TzColumn& Z, double& tmax, double phi, std::int32_t unitSystem) {
  static constexpr TzColumn z{0, 0.01, 0.02, 0.04, 0.06, 0.08, 0.12, 0.16, 0.5, 2.5};
  T[0] = 0.0;
  Z[0] = 0.0;
  if (tmax <= 1.0e-15) tmax = 0.001;
  const double k = tzsand_modulus(phi);
  if (unitSystem == 1) {
    for (int j = 1; j < TzPoints; ++j) {
      Z[j] = z[j];
      T[j] = z[j] / (z[j] / tmax + 144.0 / k);
    }
    return;
  }
  // The curve is formed in pounds per square foot and inches, then brought back.
  const double tPsf = 20.88 * tmax;
  for (int j = 1; j < TzPoints; ++j) {
    T[j] = (z[j] / (z[j] / tPsf + 1.0 / k)) / 20.88;
    Z[j] = z[j] * 0.0254;
  }
}

bool fill_transfer_curve(std::int32_t pileType, std::int32_t criterion, double D, double phi, double& tmax,
                         TzColumn& T, TzColumn& Z, std::int32_t unitSystem) {
  const std::int32_t k = criterion;
  const bool sand = k == 4 || k == 7 || k == 8;
  const bool cohesive = k < 4 || k == 6 || k == 9 || k == 10 || k == 11 || k == 13 || k == 14;
  if (pileType == 1) {
    if (sand) {
      TZSAND(T, Z, tmax, phi, unitSystem);
    } else if (cohesive) {
      TZSHP4(T, Z, tmax, unitSystem);
    } else if (k == 5 || k == 12) {
      TZSHP5(D, T, Z, tmax);
    } else {
      return false;
    }
    return true;
  }
  if (pileType == 2) {
    if (sand || (k == 5 && phi > 1.0)) {
      TZSHP1(D, T, Z, tmax);
    } else if (cohesive || k == 12 || (k == 5 && phi < 1.0)) {
      TZSHP2(D, T, Z, tmax);
    } else {
      return false;
    }
    return true;
  }
  return false;
}

}  // namespace pilecap

#include "soil/eqdepth.h"

#include <algorithm>
#include <cmath>

#include "common/model.h"
#include "soil/py_sand.h"
#include "soil/section_props.h"

namespace pilecap {

namespace {

constexpr double kD1x[6] = {0.0, 1.0, 2.0, 3.0, 4.0, 5.0};
constexpr double kD1f[6] = {0.223, 0.46, 0.55, 0.59, 0.6, 0.6};
constexpr double kD2x[4] = {0.0, 1.0, 2.0, 3.0};
constexpr double kD2f[4] = {0.2, 0.29, 0.3, 0.3};

bool positive_finite(double v) { return v > 0.0 && std::isfinite(v); }

// Root of Qa z^2 + 3cb z = S.
double quadratic_root(double S, double c, double b, double Qa) {
  return (std::sqrt(std::pow(3.0 * c * b, 2) + 4.0 * S * Qa) - 3.0 * c * b) / (2.0 * Qa);
}

// Right-endpoint step sums F_i up to the first that exceeds S. Returns true with z
// set when one does; else leaves the last sum in `last`.
template <class Step>
bool step_sums(double S, double zr, int steps, Step step, double& z, double& last) {
  const double dz = zr / steps;
  double F = 0.0;
  for (int i = 1; i <= steps; ++i) {
    const double zi = i * dz;
    const double Fn = F + step(zi, dz);
    if (Fn > S) {
      z = zi - dz * (Fn - S) / (Fn - F);
      return true;
    }
    F = Fn;
  }
  last = F;
  return false;
}

}  // namespace

double dfact1_table(double ratio) { return table_factor(kD1x, kD1f, 6, ratio); }
double dfact2_table(double ratio) { return table_factor(kD2x, kD2f, 4, ratio); }

bool eqdepth_solve(const EqDepthInput& in, const DepthRatio& ratio, double& zOut) {
  const double S = in.S, b = in.b, c = in.c, ca = in.ca, g = in.gamma;
  const bool cyclic = in.loading != 1;
  double z = 0.0;
  switch (in.code) {
    case 13:
    case 14: {
      const double zr = 6.0 * c * b / (in.J * c + g * b);
      if (!positive_finite(zr)) return false;
      double Fr = ((in.J * b * g + 0.25 * c) * zr + 3.0 * c * b) * zr;
      double q = 9.0 * c * b;
      if (cyclic) {
        Fr = 0.72 * Fr;
        q = 0.72 * q;
      }
      const double Qa = 0.25 * c + 0.5 * b * g;
      if (S <= Fr) {
        z = quadratic_root(S, c, b, Qa);
      } else {
        if (!(q > 0.0)) return false;
        z = zr + (S - Fr) / q;
      }
      break;
    }
    case 3:
    case 10: {
      const double zr = (9.0 * c - 3.0 * ca) * b / (0.5 * c + g * b);
      if (!positive_finite(zr)) return false;
      const double Qa = 0.25 * c + 0.5 * g * b;
      const double Fr = (Qa * zr + 3.0 * c * b) * zr;
      if (S <= Fr) {
        z = quadratic_root(S, c, b, Qa);
      } else {
        const double q = 9.0 * c * b;
        if (!(q > 0.0)) return false;
        z = zr + (S - Fr) / q;
      }
      break;
    }
    case 2: {
      const double zr = (11.0 * c - 2.0 * ca) * b / (b * g + 2.83 * ca);
      if (!positive_finite(zr)) return false;
      double gf = 0.0;  // an unknown loading option contributes nothing
      auto step = [&](double zi, double dz) {
        const double r = ratio(zi);
        const double As = dfact1_table(r), Ac = dfact2_table(r);
        if (in.loading == 1) {
          gf = 1.225 * std::sqrt(As) - 0.411 - 0.75 * As;
        } else if (in.loading == 0) {
          gf = 0.936 * Ac - 0.418 * As;
        }
        return dz * gf * ((g * b + 2.83 * ca) * zi + 2.0 * ca * b);
      };
      double last = 0.0;
      if (!step_sums(S, zr, 40, step, z, last)) {
        const double q = 11.0 * c * gf * b;
        if (!(q > 0.0)) return false;
        z = zr + (S - last) / q;
      }
      break;
    }
    case 4:
    case 7:
    case 8: {
      const double tp = std::tan(in.phi), tb = std::tan(in.beta), ta = std::tan(in.alpha);
      const double sb = std::sin(in.beta), tb2 = in.tb2, K0 = in.K0, Ka = in.Ka;
      const double C1 = tb * (tb2 * ta + K0 * (tp * sb * (1.0 / std::cos(in.alpha) + 1.0) - ta));
      const double C2 = tb2 - Ka;
      const double C3 = std::pow(tb2, 2) * (K0 * tp + tb2) - Ka;
      const double zr = (C3 - C2) * b / C1;
      if (!positive_finite(zr)) return false;
      const auto& At = in.loading == 1 ? kSandAStatic : kSandACyclic;
      double last = 0.0;
      bool found = false;
      double deep = 0.88 * in.zn * C3 * g * b;
      if (in.code == 4) {
        auto step = [&](double zi, double dz) {
          const double A = table_factor(kSandRatios.data(), At.data(), 10, ratio(zi));
          return A * g * dz * zi *
                 (K0 * zi * tp * sb / (std::cos(in.alpha) * std::tan(in.beta - in.phi)) - Ka * b +
                  (b + zi * ta * tb) * tb / std::tan(in.beta - in.phi) + K0 * tb * (tp * sb - ta) * zi);
        };
        found = step_sums(S, zr, 50, step, z, last);
      } else if (in.code == 8) {
        auto step = [&](double zi, double dz) {
          const double A = in.loading == 1 ? std::max(0.9, 3.0 - 0.8 * zi / b) : 0.9;
          return A * g * std::pow(b, 2) * dz * (C2 * zi / b + C1 * std::pow(zi / b, 2));
        };
        found = step_sums(S, zr, 50, step, z, last);
      } else {
        auto step = [&](double zi, double dz) {
          const double A = table_factor(kSandRatios.data(), At.data(), 10, ratio(zi));
          return dz * ((3.0 * b + 0.5 * zi) * c + A * g * std::pow(b, 2) * (C1 * std::pow(zi / b, 2) + C2 * zi / b) +
                       g * b * zi);
        };
        found = step_sums(S, zr, 50, step, z, last);
        deep = 0.88 * in.zn * C3 * g * b + 9.0 * c * b;
      }
      if (!found) {
        if (!(deep > 0.0)) return false;
        z = zr + (S - last) / deep;
      }
      break;
    }
    default: {  // soft clay and every code without a branch of its own
      const double zr = 6.0 * c * b / (0.5 * c + g * b);
      if (!positive_finite(zr)) return false;
      const double Qa = 0.25 * c + 0.5 * g * b;
      double Fr = (Qa * zr + 3.0 * c * b) * zr;
      double q = 9.0 * c * b;
      if (cyclic) {
        Fr = 0.72 * Fr;
        q = 0.72 * q;
      }
      if (S <= Fr) {
        z = quadratic_root(S, c, b, Qa);
      } else {
        if (!(q > 0.0)) return false;
        z = zr + (S - Fr) / q;
      }
      break;
    }
  }
  if (!std::isfinite(z)) return false;
  zOut = z;
  return true;
}

namespace {

double dfact_ratio(const Model& m, std::int32_t p, std::int32_t k, double x) {
  const double D = m.runControl.PyContext == -1 ? m.runConstants.FixedDiameter : SECTDIA(m.pileTables, p, k, x);
  const double g = m.lateralSoil.ground(p);
  if (!(D > 0.0)) return 0.0;
  return (x - g) / D;
}

}  // namespace

double DFACT1(const Model& m, std::int32_t p, std::int32_t k, double x) {
  return dfact1_table(dfact_ratio(m, p, k, x));
}
double DFACT2(const Model& m, std::int32_t p, std::int32_t k, double x) {
  return dfact2_table(dfact_ratio(m, p, k, x));
}
double DFACTU(const Model& m, std::int32_t p, std::int32_t k, double x, const double* f, const double* r) {
  return table_factor(r, f, 10, dfact_ratio(m, p, k, x));
}

}  // namespace pilecap

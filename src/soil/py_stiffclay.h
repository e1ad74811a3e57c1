// Stiff clay p-y curves: with free water (criterion code 2), a four-piece curve shaped
// by two depth factors; without free water (code 3) and with an initial k line
// (code 10), a quarter-power curve whose cyclic form stretches with the number of load
// cycles. Plain numbers in internal units; the per-node frame supplies the soil values
// (defaults already applied) and applies the reduction and depth factors.
#pragma once

#include <array>
#include <cstdint>

namespace pilecap {

// ---- with free water (code 2) ----

struct StiffClayFWCurve {
  double pct = 0.0, pcd = 0.0;  // shallow and deep ultimate resistance
  double pc = 0.0;              // min(pct, pcd)
  double y50 = 0.0;             // e50 D (no factor 2.5 in this criterion)
  double As = 0.0, Ac = 0.0;    // static and cyclic depth factors
  double yp = 0.0;              // 4.1 Ac y50, the cyclic peak deflection
  double kzeq = 0.0;            // slope of the initial straight line
  bool cyclic = false;          // any loading option other than 1

  // Unfactored reaction at a deflection magnitude y, capped by the k line.
  double p(double y) const;
  // Modulus below the deflection floor: the k line.
  double small_modulus() const { return kzeq; }
  // The 17 own report deflections (static: multiples of As y50; cyclic: of yp).
  std::array<double, 17> own_points() const;
};

// c the strength at the node, ca the mean strength above it, gamma the mean effective
// unit weight, z the true depth below the ground surface, zeq the equivalent depth, e50
// and k as used, As/Ac the DFACT1/DFACT2 values at zeq, loading the loading option.
StiffClayFWCurve stiff_clay_fw_curve(double c, double ca, double gamma, double D, double z, double zeq, double e50,
                                     double k, double As, double Ac, std::int32_t loading);

// Residual factor of the layer's resistance sum: static (1) and cyclic (0) forms,
// 0 for any other loading option.
double stiff_clay_fw_sum_factor(double As, double Ac, std::int32_t loading);

// True when the deep resistance 11cD is below the shallow one at the true depth z: the
// lower layer then starts at its own true depth instead of an equivalent one.
bool stiff_clay_fw_deep_governs(double c, double ca, double gamma, double D, double z);

// ---- without free water (codes 3 and 10) ----

struct StiffClayNWCurve {
  double pu = 0.0;       // min(3 ca D + gamma D z + 0.5 ca zeq, 9 c D)
  double y50 = 0.0;      // 2.5 e50 D
  double stretch = 1.0;  // 1 + 0.6 log10 N (cyclic only)
  double ys = 0.0;       // extent of the report points: 16 y50, cyclic (16 + 9.6 log10 N) y50
  double kzeq = 0.0;     // code 10 only
  bool cyclic = false;   // loading option 0
  bool withLine = false; // code 10

  double p(double y) const;
  // Modulus below the deflection floor: code 10 the k line, code 3 the static
  // curve's secant at 1e-14.
  double small_modulus() const;
  std::array<double, 17> own_points() const;
};

// kind 3 or 10; N the number of load cycles of the case. N below 1 (an input of 0
// cycles) is taken as 1, the static curve, so log10 never sees 0.
StiffClayNWCurve stiff_clay_nw_curve(std::int32_t kind, double c, double ca, double gamma, double D, double z,
                                     double zeq, double e50, double k, std::int32_t loading, double N);

// True when 9cD is below the shallow resistance at the true depth z.
bool stiff_clay_nw_deep_governs(double c, double ca, double gamma, double D, double z);

}  // namespace pilecap

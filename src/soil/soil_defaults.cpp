#include "soil/soil_defaults.h"

namespace pilecap {

namespace {

constexpr double kFullPi = 3.141592653589793;

// Single-precision constants, widened.
constexpr double f(float v) { return static_cast<double>(v); }

double soft_width(std::int32_t unitSystem) { return unitSystem == 2 ? f(23.94013f) : f(3.4722223f); }
double stiff_width(std::int32_t unitSystem) { return unitSystem == 2 ? f(47.88026f) : f(6.9444447f); }
double weight_limit(std::int32_t unitSystem) { return unitSystem == 2 ? f(12.225f) : f(0.045f); }

bool known(std::int32_t unitSystem) { return unitSystem == 1 || unitSystem == 2; }

void sand_fit(double phi, double gamma, double& k, std::int32_t unitSystem) {
  if (!known(unitSystem)) return;
  const double d = phi * 180.0 / kFullPi;
  const bool heavy = gamma > weight_limit(unitSystem);
  const double scale = unitSystem == 2 ? f(271.44714f) : 1.0;
  if (d > f(45.0f)) {
    if (unitSystem == 2)
      k = heavy ? f(107143.71f) : f(62097.758f);
    else
      k = heavy ? f(394.71298f) : f(228.76556f);
    return;
  }
  double v;
  if (d < f(27.6423f))
    v = (heavy ? f(10.206787f) : f(10.206726f)) * d / f(27.6423f);
  else if (heavy)
    v = (f(0.4168f) * d - f(8.1254f)) * d - f(83.664f);
  else
    v = ((f(0.0166f) * d - f(1.55262f)) * d + f(58.42955f)) * d - f(769.18353f);
  k = unitSystem == 2 ? v * scale : v;
}

}  // namespace

std::int32_t strength_band(double s, double b, bool fiveBands) {
  if (s < b) return 1;
  if (s < 2.0 * b) return 2;
  if (s < 4.0 * b) return 3;
  if (!fiveBands || s < 8.0 * b) return 4;
  return 5;
}

void KSTCLAY(double s, double& k, std::int32_t unitSystem, std::int32_t loading) {
  if (!known(unitSystem) || (loading != 0 && loading != 1)) return;
  static constexpr double us[2][4] = {{100.0, 200.0, 400.0, 800.0}, {250.0, 500.0, 1000.0, 2000.0}};
  static constexpr double si[2][4] = {{f(27144.71f), f(54289.42f), f(108578.84f), f(217157.69f)},
                                      {f(67861.78f), f(135723.56f), f(271447.12f), f(542894.25f)}};
  const std::int32_t band = strength_band(s, stiff_width(unitSystem), false);
  k = (unitSystem == 2 ? si : us)[loading][band - 1];
}

void E50CLAY(double s, double& e50, std::int32_t unitSystem) {
  if (!known(unitSystem)) {
    e50 = f(0.001f);
    return;
  }
  static constexpr double table[5] = {f(0.02f), f(0.01f), f(0.005f), f(0.005f), f(0.004f)};
  e50 = table[strength_band(s, soft_width(unitSystem), true) - 1];
}

void E50STCL(double s, double& e50, std::int32_t unitSystem) {
  if (!known(unitSystem)) return;
  static constexpr double table[4] = {f(0.011f), f(0.007f), f(0.005f), f(0.004f)};
  e50 = table[strength_band(s, stiff_width(unitSystem), false) - 1];
}

void KSANDPHI(double phi, double gamma, double& k, std::int32_t unitSystem) { sand_fit(phi, gamma, k, unitSystem); }
void KSANDPH2(double phi, double gamma, double& k, std::int32_t unitSystem) { sand_fit(phi, gamma, k, unitSystem); }

void KCPHI(double gamma, double s, double phi, double& k, std::int32_t unitSystem, std::int32_t loading) {
  KSTCLAY(s, k, unitSystem, loading);
  if (!known(unitSystem)) return;
  const double d = phi * 180.0 / kFullPi;
  const bool heavy = gamma > weight_limit(unitSystem);
  const int row = d <= f(30.0f) ? 0 : (d <= f(36.0f) ? 1 : 2);
  static constexpr double us[3][2] = {{25.0, 20.0}, {90.0, 60.0}, {225.0, 125.0}};
  static constexpr double si[3][2] = {
      {f(6786.18f), f(5428.94f)}, {f(24430.24f), f(16286.83f)}, {f(61075.6f), f(33930.9f)}};
  k = k + (unitSystem == 2 ? si : us)[row][heavy ? 0 : 1];
}

void E50CRIT(double s, double& e50, std::int32_t criterion, std::int32_t unitSystem) {
  switch (criterion) {
    case 1: case 7: case 13: case 14: E50CLAY(s, e50, unitSystem); break;
    case 2: case 3: case 10: E50STCL(s, e50, unitSystem); break;
    default: break;
  }
}

void KCRIT(double s, double phi, double gamma, double kInput, double& kStatic, double& kCyclic,
           std::int32_t unitSystem, std::int32_t criterion, std::int32_t& staticFlag, std::int32_t& cyclicFlag) {
  cyclicFlag = 0;
  kStatic = kInput;
  kCyclic = kInput;
  if (kInput > 0.0) {
    staticFlag = 0;
    return;
  }
  staticFlag = 1;
  switch (criterion) {
    case 2: case 10: case 14:
      KSTCLAY(s, kStatic, unitSystem, 1);
      KSTCLAY(s, kCyclic, unitSystem, 0);
      cyclicFlag = 1;
      break;
    case 4: KSANDPHI(phi, gamma, kStatic, unitSystem); break;
    case 7:
      KCPHI(gamma, s, phi, kStatic, unitSystem, 1);
      KCPHI(gamma, s, phi, kCyclic, unitSystem, 0);
      cyclicFlag = 1;
      break;
    case 8: KSANDPH2(phi, gamma, kStatic, unitSystem); break;
    default: break;
  }
}

void E50CRITI(double s, double e50Input, double& e50, std::int32_t unitSystem, std::int32_t criterion,
              std::int32_t& flag) {
  if (e50Input > 0.0) {
    e50 = e50Input;
    flag = 0;
    return;
  }
  flag = 1;
  switch (criterion) {
    case 1: case 7: case 13: case 14: E50CLAY(s, e50, unitSystem); break;
    case 2: case 3: case 10:
      e50 = e50Input;
      E50STCL(s, e50, unitSystem);
      break;
    default: e50 = e50Input; break;
  }
}

}  // namespace pilecap

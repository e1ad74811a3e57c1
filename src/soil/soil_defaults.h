// Default soil parameters where the soil input leaves the subgrade modulus k or the
// strain e50 at zero: tables by strength band, fits in the friction angle, and the
// dispatchers by soil criterion that the soil echo and the curve generators use.
// Internal units (pounds and inches, or kN and metres); angles in radians. Unit
// system 1 is US customary, 2 SI; the table constants are single-precision values.
// Results go to the output arguments; a key without an entry leaves them unchanged.
#pragma once

#include <cstdint>

namespace pilecap {

// Band 1..5 of strength s on width b: s < b is band 1, b <= s < 2b band 2, then up
// to 4b, 8b; with `fiveBands` false every s >= 4b is band 4.
std::int32_t strength_band(double s, double b, bool fiveBands);

void KSTCLAY(double s, double& k, std::int32_t unitSystem, std::int32_t loading);
void E50CLAY(double s, double& e50, std::int32_t unitSystem);
void E50STCL(double s, double& e50, std::int32_t unitSystem);
void KSANDPHI(double phi, double gamma, double& k, std::int32_t unitSystem);
void KSANDPH2(double phi, double gamma, double& k, std::int32_t unitSystem);
void KCPHI(double gamma, double s, double phi, double& k, std::int32_t unitSystem, std::int32_t loading);
void E50CRIT(double s, double& e50, std::int32_t criterion, std::int32_t unitSystem);
void KCRIT(double s, double phi, double gamma, double kInput, double& kStatic, double& kCyclic,
           std::int32_t unitSystem, std::int32_t criterion, std::int32_t& staticFlag, std::int32_t& cyclicFlag);
void E50CRITI(double s, double e50Input, double& e50, std::int32_t unitSystem, std::int32_t criterion,
              std::int32_t& flag);

}  // namespace pilecap

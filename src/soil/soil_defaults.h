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

// KSTCLAY: stiff-clay k (force/length^3) by strength band of s; loading 1 static, 0 cyclic; other options
// leave k.
void KSTCLAY(double s, double& k, std::int32_t unitSystem, std::int32_t loading);
// E50CLAY: soft-clay e50 by strength band of s (five bands); 0.001 for a unit system without a table.
void E50CLAY(double s, double& e50, std::int32_t unitSystem);
// E50STCL: stiff-clay e50 by strength band of s (four bands).
void E50STCL(double s, double& e50, std::int32_t unitSystem);
// KSANDPHI: sand k (force/length^3) from the fit in phi (radians) and gamma, for the sand criterion (code 4).
void KSANDPHI(double phi, double gamma, double& k, std::int32_t unitSystem);
// KSANDPH2: the same fit, for the API sand criterion (code 8).
void KSANDPH2(double phi, double gamma, double& k, std::int32_t unitSystem);
// KCPHI: silt k: the stiff-clay k of s plus a term by phi band and unit weight; loading 1 static, 0 cyclic.
void KCPHI(double gamma, double s, double phi, double& k, std::int32_t unitSystem, std::int32_t loading);
// E50CRIT: e50 by criterion, whatever the input (soft clays 1, 7, 13, 14; stiff clays 2, 3, 10; others
// unchanged).
void E50CRIT(double s, double& e50, std::int32_t criterion, std::int32_t unitSystem);
// KCRIT: static and cyclic k of a criterion: kInput when positive (flags 0), else its default (static flag 1;
// cyclic flag 1 where a cyclic default exists).
void KCRIT(double s, double phi, double gamma, double kInput, double& kStatic, double& kCyclic,
           std::int32_t unitSystem, std::int32_t criterion, std::int32_t& staticFlag, std::int32_t& cyclicFlag);
// E50CRITI: e50 of a criterion: e50Input when positive (flag 0), else its default (flag 1).
void E50CRITI(double s, double e50Input, double& e50, std::int32_t unitSystem, std::int32_t criterion,
              std::int32_t& flag);

}  // namespace pilecap

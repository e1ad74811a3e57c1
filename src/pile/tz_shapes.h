// Load-transfer curve shapes: ten-point curves of unit side resistance against the
// movement of the pile relative to the soil. Row 1 is the origin. The caller picks the
// shape from the pile type of the property set and the soil criterion of the curve's
// layer (`fill_transfer_curve`). Movements are internal lengths (inches or metres);
// resistances carry the unit of the ultimate value passed in.
#pragma once

#include <array>
#include <cstdint>

namespace pilecap {

inline constexpr int TzPoints = 10;
using TzColumn = std::array<double, TzPoints>;

// Movement as a fraction of the diameter D, resistance as a fraction of tmax.
void TZSHP1(double D, TzColumn& T, TzColumn& Z, double tmax);  // drilled shaft, cohesionless
void TZSHP2(double D, TzColumn& T, TzColumn& Z, double tmax);  // drilled shaft, cohesive (softening)
void TZSHP5(double D, TzColumn& T, TzColumn& Z, double tmax);  // driven pile, user and elastic layers
// Absolute movements: inches when unitSystem is 1, else metres (x 0.0254).
void TZSHP4(TzColumn& T, TzColumn& Z, double tmax, std::int32_t unitSystem);
// Hyperbolic curve of cohesionless soil from the friction angle phi (degrees). A tmax
// not above 1e-15 is replaced by 0.001, written back.
void TZSAND(TzColumn& T, TzColumn& Z, double& tmax, double phi, std::int32_t unitSystem);

// The initial modulus of TZSAND, pounds per square foot per inch.
double tzsand_modulus(double phi);

// Fills T, Z with the shape of pile type `pileType` (1 driven, 2 drilled shaft) in a
// layer of criterion `criterion`. Returns false, leaving T and Z untouched, when no
// shape applies (another pile type, or a drilled shaft in a criterion-5 layer at a
// friction angle of exactly 1 degree).
bool fill_transfer_curve(std::int32_t pileType, std::int32_t criterion, double D, double phi, double& tmax,
                         TzColumn& T, TzColumn& Z, std::int32_t unitSystem);

}  // namespace pilecap

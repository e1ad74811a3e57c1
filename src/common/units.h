// Single-value unit conversions between the units of the input and the reports and
// the internal units (inches and pounds, or metres and kilonewtons).
//
// The feet family acts for every unit system other than SI (the generic system
// converts lengths like US customary), the millimetre family only for SI, and the
// kip scaling only for US customary with the kip option on. Repeated factors are
// applied one operation at a time: printed digits depend on that order.
#pragma once

#include <cstdint>
#include <string>

namespace pilecap {

struct Model;

// Forces: pounds <-> kips (US customary with the kip option only); the model's unit
// system and kip option, or given ones.
double OUTKIP(const Model& m, double x);  // pounds -> kips, x / 1000
double INKIP(const Model& m, double x);   // kips -> pounds, x * 1000
double OUTKIP(std::int32_t unitSystem, std::int32_t kipOption, double x);  // pounds -> kips
double INKIP(std::int32_t unitSystem, std::int32_t kipOption, double x);   // kips -> pounds

// Feet family (every unit system but SI); the model's unit system, or a given one.
double OUTFT(const Model& m, double x);   // inches -> feet, x / 12
double OUTFT2(const Model& m, double x);  // per square inch -> per square foot, x * 12 * 12
double OUTFT3(const Model& m, double x);  // per cubic inch -> per cubic foot, x * 12 * 12 * 12
double INFT(const Model& m, double x);    // feet -> inches, x * 12
double INFT2(const Model& m, double x);   // per square foot -> per square inch, x / 12 / 12
double INFT3(const Model& m, double x);   // per cubic foot -> per cubic inch, x / 12 / 12 / 12
double OUTFT(std::int32_t unitSystem, double x);   // inches -> feet
double OUTFT2(std::int32_t unitSystem, double x);  // per square inch -> per square foot
double OUTFT3(std::int32_t unitSystem, double x);  // per cubic inch -> per cubic foot
double INFT(std::int32_t unitSystem, double x);    // feet -> inches
double INFT2(std::int32_t unitSystem, double x);   // per square foot -> per square inch
double INFT3(std::int32_t unitSystem, double x);   // per cubic foot -> per cubic inch

// Millimetre family (SI only); the model's unit system, or a given one.
double OUTMM(const Model& m, double x);   // metres -> millimetres, x * 1000
double OUTMM2(const Model& m, double x);  // square metres -> square millimetres, x * 1000 * 1000
double OUTMM4(const Model& m, double x);  // metres^4 -> millimetres^4, four times * 1000
double INMM(const Model& m, double x);    // millimetres -> metres, x / 1000
double INMM2(const Model& m, double x);   // square millimetres -> square metres, x / 1000 / 1000
double INMM4(const Model& m, double x);   // millimetres^4 -> metres^4, four times / 1000
double OUTMM(std::int32_t unitSystem, double x);   // metres -> millimetres
double OUTMM2(std::int32_t unitSystem, double x);  // square metres -> square millimetres
double OUTMM4(std::int32_t unitSystem, double x);  // metres^4 -> millimetres^4
double INMM(std::int32_t unitSystem, double x);    // millimetres -> metres
double INMM2(std::int32_t unitSystem, double x);   // square millimetres -> square metres
double INMM4(std::int32_t unitSystem, double x);   // millimetres^4 -> metres^4

// A depth or length for a message, in the units the user typed it in: feet or metres
// with two decimals and the label ("45.00 FT").
std::string length_text(const Model& m, double x);

}  // namespace pilecap

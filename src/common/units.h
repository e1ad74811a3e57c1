// Single-value unit conversions between the units of the input and the reports and
// the internal units (inches and pounds, or metres and kilonewtons).
//
// The feet family acts for every unit system other than SI (the generic system
// converts lengths like US customary), the millimetre family only for SI, and the
// kip scaling only for US customary with the kip option on. Repeated factors are
// applied one operation at a time: printed digits depend on that order.
#pragma once

#include <cstdint>

namespace pilecap {

struct Model;

// Forces: pounds <-> kips (US customary with the kip option only).
double OUTKIP(const Model& m, double x);
double INKIP(const Model& m, double x);
double OUTKIP(std::int32_t unitSystem, std::int32_t kipOption, double x);
double INKIP(std::int32_t unitSystem, std::int32_t kipOption, double x);

// Feet family (every unit system but SI).
double OUTFT(const Model& m, double x);   // inches -> feet
double OUTFT2(const Model& m, double x);  // per square inch -> per square foot
double OUTFT3(const Model& m, double x);  // per cubic inch -> per cubic foot
double INFT(const Model& m, double x);    // feet -> inches
double INFT2(const Model& m, double x);   // per square foot -> per square inch
double INFT3(const Model& m, double x);   // per cubic foot -> per cubic inch
double OUTFT(std::int32_t unitSystem, double x);
double OUTFT2(std::int32_t unitSystem, double x);
double OUTFT3(std::int32_t unitSystem, double x);
double INFT(std::int32_t unitSystem, double x);
double INFT2(std::int32_t unitSystem, double x);
double INFT3(std::int32_t unitSystem, double x);

// Millimetre family (SI only).
double OUTMM(const Model& m, double x);   // metres -> millimetres
double OUTMM2(const Model& m, double x);
double OUTMM4(const Model& m, double x);
double INMM(const Model& m, double x);    // millimetres -> metres
double INMM2(const Model& m, double x);
double INMM4(const Model& m, double x);
double OUTMM(std::int32_t unitSystem, double x);
double OUTMM2(std::int32_t unitSystem, double x);
double OUTMM4(std::int32_t unitSystem, double x);
double INMM(std::int32_t unitSystem, double x);
double INMM2(std::int32_t unitSystem, double x);
double INMM4(std::int32_t unitSystem, double x);

}  // namespace pilecap

// Fixed-width fields of the plate's report and trace lines (integer Iw and exponent Ew.d fields as the
// plate report lays them out: asterisks on overflow, 0.ddddE+ee mantissa, three-digit exponents
// without the E).
#pragma once

#include <cstdint>
#include <array>
#include <string>

namespace pilecap {

std::string slab_field_I(std::int64_t value, int width);
std::string slab_field_E(double value, int width, int digits);

// A trace line: the text, then the six values as E13.5.
std::string slab_trace_vector(const char* text, const std::array<double, 6>& v);

}  // namespace pilecap

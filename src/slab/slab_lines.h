// Fixed-width fields of the plate's report and trace lines (integer Iw and exponent Ew.d fields as the
// plate report lays them out: asterisks on overflow, 0.ddddE+ee mantissa, three-digit exponents
// without the E).
#pragma once

#include <cstdint>
#include <string>

namespace pilecap {

// value right-justified in width columns (Iw); width asterisks when it does not fit.
std::string slab_field_I(std::int64_t value, int width);
// value in Ew.d form (0.ddddE+xx), right-justified; NaN and infinities spelled out when they fit.
std::string slab_field_E(double value, int width, int digits);

}  // namespace pilecap

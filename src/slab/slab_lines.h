// The plate program's line sinks and the fixed-width fields of its report and trace lines (integer Iw and exponent Ew.d fields as the
// plate report lays them out: asterisks on overflow, 0.ddddE+ee mantissa, three-digit exponents
// without the E).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "io/format.h"

namespace pilecap {

// value right-justified in width columns (Iw); width asterisks when it does not fit.
std::string slab_field_I(std::int64_t value, int width);
// value in Ew.d form (0.ddddE+xx), right-justified; NaN and infinities spelled out when they fit.
std::string slab_field_E(double value, int width, int digits);

// Where the plate program's lines go; an empty function drops them.
using SlabLineSink = std::function<void(std::string_view)>;

// One line, or the records of one formatted write, to a sink when it is bound.
void slab_put(const SlabLineSink& sink, std::string_view line);
void slab_put(const SlabLineSink& sink, const io::Format& f, std::span<const io::Item> items);
inline void slab_put(const SlabLineSink& sink, const io::Format& f, std::initializer_list<io::Item> items) {
  slab_put(sink, f, std::span<const io::Item>(items.begin(), items.size()));
}

// A trace line: the text, then the six values as E13.5.
std::string slab_trace_vector(const char* text, const std::array<double, 6>& v);

}  // namespace pilecap

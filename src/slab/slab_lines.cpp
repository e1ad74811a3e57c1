#include "slab/slab_lines.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace pilecap {

std::string slab_field_I(std::int64_t value, int width) {
  std::string s = std::to_string(value);
  if (static_cast<int>(s.size()) > width) return std::string(static_cast<std::size_t>(width), '*');
  return std::string(static_cast<std::size_t>(width) - s.size(), ' ') + s;
}

std::string slab_field_E(double value, int width, int digits) {
  std::string body;
  if (std::isnan(value)) {
    body = "NaN";
  } else if (std::isinf(value)) {
    body = value < 0 ? "-Infinity" : "Infinity";
    if (static_cast<int>(body.size()) > width) body = value < 0 ? "-Inf" : "Inf";
  } else {
    // d significant digits of %.(d-1)e are those of the 0.ddd mantissa; the exponent is one higher.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, std::fabs(value));
    std::string m(buf);
    const std::size_t epos = m.find('e');
    int exponent = std::atoi(m.c_str() + epos + 1) + 1;
    std::string mant = m.substr(0, epos);
    std::string ds;
    for (char c : mant) {
      if (c != '.') ds += c;
    }
    if (value == 0.0) exponent = 0;
    const bool negative = std::signbit(value) && value != 0.0;
    std::string exp;
    const int ae = std::abs(exponent);
    char eb[16];
    if (ae <= 99) {
      std::snprintf(eb, sizeof eb, "E%c%02d", exponent < 0 ? '-' : '+', ae);
    } else if (ae <= 999) {
      std::snprintf(eb, sizeof eb, "%c%03d", exponent < 0 ? '-' : '+', ae);
    } else {
      return std::string(static_cast<std::size_t>(width), '*');
    }
    exp = eb;
    body = std::string(negative ? "-" : "") + "0." + ds + exp;
  }
  if (static_cast<int>(body.size()) > width) {
    // Drop the optional leading zero before giving up.
    if (body.rfind("0.", 0) == 0) body.erase(0, 1);
    else if (body.rfind("-0.", 0) == 0) body.erase(1, 1);
  }
  if (static_cast<int>(body.size()) > width) return std::string(static_cast<std::size_t>(width), '*');
  return std::string(static_cast<std::size_t>(width) - body.size(), ' ') + body;
}

void slab_put(const SlabLineSink& sink, std::string_view line) {
  if (sink) sink(line);
}

void slab_put(const SlabLineSink& sink, const io::Format& f, std::span<const io::Item> items) {
  if (!sink) return;
  io::OpenLine line;
  f.write(line, items, sink, true);
}

std::string slab_trace_vector(const char* text, const std::array<double, 6>& v) {
  std::string s(text);
  for (double x : v) s += slab_field_E(x, 13, 5);
  return s;
}

}  // namespace pilecap

#include "common/field_writers.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace pilecap {

namespace {

// Widths and digit counts of a field have at most two digits in every report layout;
// larger digit counts are taken as 99 so that no request can ask printf for an
// unbounded precision.
constexpr std::int32_t kMaxDigits = 99;

std::string right_justify(const std::string& text, std::int32_t w) {
  const auto width = static_cast<std::size_t>(w);
  if (text.size() > width) return std::string(width, '*');
  std::string out(width - text.size(), ' ');
  out += text;
  return out;
}

std::string printf_text(const char* fmt, int digits, double x) {
  char small[128];
  const int n = std::snprintf(small, sizeof small, fmt, digits, x);
  if (n < 0) return {};
  if (static_cast<std::size_t>(n) < sizeof small) return std::string(small, static_cast<std::size_t>(n));
  std::string big(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(big.data(), big.size(), fmt, digits, x);
  big.resize(static_cast<std::size_t>(n));
  return big;
}

// Fixed-point with k decimals: at least one integer digit, the point always shown.
std::string fixed_text(double x, int k) { return printf_text("%#.*f", k, x); }

// One non-zero digit, the point, d decimals, then E+dd, or +ddd without the E for a
// three-digit exponent.
std::string exponent_text(double x, int d) {
  std::string s = printf_text("%#.*e", d, x);
  const auto e = s.find('e');
  if (e == std::string::npos) return s;
  const int exponent = std::atoi(s.c_str() + e + 1);
  std::string out = s.substr(0, e);
  const char sign = exponent < 0 ? '-' : '+';
  const int mag = std::abs(exponent);
  char tail[16];
  if (mag <= 99) {
    std::snprintf(tail, sizeof tail, "E%c%02d", sign, mag);
  } else {
    std::snprintf(tail, sizeof tail, "%c%03d", sign, mag);
  }
  out += tail;
  return out;
}

// NaN and infinities, as gfortran prints them in a field of w columns.
std::string nonfinite_text(double x, std::int32_t w) {
  if (std::isnan(x)) return w >= 3 ? right_justify("NaN", w) : std::string(static_cast<std::size_t>(w), '*');
  if (x > 0) {
    if (w >= 8) return right_justify("Infinity", w);
    if (w >= 3) return right_justify("Inf", w);
  } else {
    if (w >= 9) return right_justify("-Infinity", w);
    if (w >= 4) return right_justify("-Inf", w);
  }
  return std::string(static_cast<std::size_t>(w), '*');
}

// 10^p rounded to single precision and widened back: the bounds of the number rule.
double single_power_of_ten(int p) {
  const double v = std::pow(10.0, p);
  if (v > static_cast<double>(FLT_MAX)) return std::numeric_limits<double>::infinity();
  return static_cast<double>(static_cast<float>(v));
}

}  // namespace

std::string report_real_text(std::int32_t w, std::int32_t d, double x, bool bufferBound) {
  if (w < 1) return {};
  d = std::clamp<std::int32_t>(d, 0, kMaxDigits);
  if (!std::isfinite(x)) return nonfinite_text(x, w);

  const double ax = std::fabs(x);
  if (ax == 0.0 || ax < 1e-50) return right_justify(fixed_text(0.0, d), w);

  const double lo = single_power_of_ten((bufferBound ? 3 : 1) - d);
  const double hi = single_power_of_ten(d);
  if (!(ax > lo) || !(ax < hi)) return right_justify(exponent_text(x, d), w);

  // t: log10|x| truncated toward zero, one less when negative; log10 is exact at
  // powers of ten, so 0.1 gets d+2 decimals and 0.01 goes to the exponent form.
  int t = static_cast<int>(std::trunc(std::log10(ax)));
  if (t < 0) t -= 1;
  const int decimals = d - t;
  if (decimals > d + 2) return right_justify(exponent_text(x, d), w);
  return right_justify(fixed_text(x, decimals), w);
}

void WRREAL(io::Channel& ch, std::int32_t w, std::int32_t d, double x) {
  ch.append(report_real_text(w, d, x));
}

void WRINT(io::Channel& ch, std::int32_t w, std::int64_t n) {
  if (w < 1) return;
  ch.append(right_justify(std::to_string(n), w));
}

void WRBLNK(io::Channel& ch, std::int32_t n) {
  if (n < 1) return;
  ch.append(std::string(static_cast<std::size_t>(n), ' '));
}

namespace {

// The text as a fixed-length field of n characters: cut, or padded with blanks.
std::string fixed_length(std::string_view text, std::size_t n) {
  std::string s(text.substr(0, std::min(n, text.size())));
  s.resize(n, ' ');
  return s;
}

}  // namespace

void WRA10(io::Channel& ch, std::string_view text) { ch.append(" " + fixed_length(text, 10) + " "); }
void WRA6(io::Channel& ch, std::string_view text) { ch.append(" " + fixed_length(text, 6) + " "); }
void WRA1(io::Channel& ch, std::string_view text) { ch.append(fixed_length(text, 1)); }
void WRA2(io::Channel& ch, std::string_view text) { ch.append(fixed_length(text, 2)); }
void WRA3(io::Channel& ch, std::string_view text) { ch.append(fixed_length(text, 3)); }

void WRTRIM(io::Channel& ch, std::string_view text) {
  const auto end = text.find_last_not_of(' ');
  if (end == std::string_view::npos) return;
  ch.append(text.substr(0, end + 1));
}

void WREOL(io::Channel& ch) {
  ch.append(" ");
  ch.end_line();
}

namespace {

// Places `text` from 1-based `column` on, keeping only what falls inside the buffer,
// and advances the column by `width` (saturating instead of overflowing).
void place(std::span<char> buffer, std::string_view text, std::int32_t width, std::int32_t& column) {
  const std::int64_t size = static_cast<std::int64_t>(buffer.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::int64_t pos = static_cast<std::int64_t>(column) + static_cast<std::int64_t>(i);
    if (pos >= 1 && pos <= size) buffer[static_cast<std::size_t>(pos - 1)] = text[i];
  }
  const std::int64_t next = static_cast<std::int64_t>(column) + width;
  column = static_cast<std::int32_t>(std::min<std::int64_t>(next, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void BFREAL(std::span<char> buffer, std::int32_t w, std::int32_t d, double x, std::int32_t& column) {
  if (w < 1) return;
  place(buffer, report_real_text(w, d, x, true), w, column);
}

void BFBLNK(std::span<char> buffer, std::int32_t n, std::int32_t& column) {
  if (n < 1) return;
  const std::int64_t first = std::max<std::int64_t>(column, 1);
  const std::int64_t last =
      std::min<std::int64_t>(static_cast<std::int64_t>(column) + n - 1, static_cast<std::int64_t>(buffer.size()));
  for (std::int64_t pos = first; pos <= last; ++pos) buffer[static_cast<std::size_t>(pos - 1)] = ' ';
  const std::int64_t next = static_cast<std::int64_t>(column) + n;
  column = static_cast<std::int32_t>(std::min<std::int64_t>(next, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace pilecap

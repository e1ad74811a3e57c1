#include "common/field_writers.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "io/decimal.h"

namespace pilecap {

namespace {

// Widths and digit counts of a field have at most two digits in every report layout;
// larger digit counts are taken as 99 so that no request can ask for an unbounded
// precision.
constexpr std::int32_t kMaxDigits = 99;

std::string right_justify(const std::string& text, std::int32_t w) {
  const auto width = static_cast<std::size_t>(w);
  if (text.size() > width) return std::string(width, '*');
  std::string out(width - text.size(), ' ');
  out += text;
  return out;
}

// Room for any number text: 99 integer digits, the point and 101 decimals at most.
constexpr std::size_t kTextRoom = 256;

// Fixed-point with k decimals: at least one integer digit, the point always shown (as
// printf's %#.*f writes it).
std::size_t fixed_chars(double x, int k, char* t) {
  char* end = io::print_fixed(t, t + kTextRoom - 1, x, k);
  if (k == 0) *end++ = '.';
  return static_cast<std::size_t>(end - t);
}

// One non-zero digit, the point, d decimals, then E+dd, or +ddd without the E for a
// three-digit exponent (printf's %#.*e with the exponent rewritten).
std::size_t exponent_chars(double x, int d, char* t) {
  char e[kTextRoom];
  const char* end = io::print_scientific(e, e + sizeof e, x, d);
  const char* ep = std::find(static_cast<const char*>(e), end, 'e');
  std::size_t n = 0;
  const std::size_t lead = std::signbit(x) ? 2 : 1;  // sign and first digit
  for (const char* c = e; c < ep; ++c) {
    t[n++] = *c;
    if (d == 0 && static_cast<std::size_t>(c - e) + 1 == lead) t[n++] = '.';
  }
  int mag = 0;
  for (const char* c = ep + 2; c < end; ++c) mag = 10 * mag + (*c - '0');
  const char sign = ep[1] == '-' && mag != 0 ? '-' : '+';
  if (mag <= 99) {
    t[n++] = 'E';
    t[n++] = sign;
    t[n++] = static_cast<char>('0' + mag / 10);
    t[n++] = static_cast<char>('0' + mag % 10);
  } else {
    t[n++] = sign;
    t[n++] = static_cast<char>('0' + mag / 100);
    t[n++] = static_cast<char>('0' + mag / 10 % 10);
    t[n++] = static_cast<char>('0' + mag % 10);
  }
  return n;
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
double single_power_of_ten_of(int p) {
  const double v = std::pow(10.0, p);
  if (v > static_cast<double>(FLT_MAX)) return std::numeric_limits<double>::infinity();
  return static_cast<double>(static_cast<float>(v));
}

// The bounds for every p the rule can ask for (1 - 99 .. 99), formed once by the same
// expression.
double single_power_of_ten(int p) {
  static const auto table = [] {
    std::array<double, 2 * kMaxDigits + 1> t{};
    for (int q = -kMaxDigits; q <= kMaxDigits; ++q) t[static_cast<std::size_t>(q + kMaxDigits)] = single_power_of_ten_of(q);
    return t;
  }();
  if (p < -kMaxDigits || p > kMaxDigits) return single_power_of_ten_of(p);
  return table[static_cast<std::size_t>(p + kMaxDigits)];
}

// floor(log10(ax)) without log10 when ax lies well inside a decade: at least a
// relative 1e-9 from both of its powers of ten, where log10's last-bit error cannot
// move the result across an integer. False near a power of ten or outside
// 1e-30 .. 1e30.
bool decade_clear_of_bounds(double ax, int& e) {
  constexpr int kLow = -30, kHigh = 30;
  static const auto bounds = [] {
    // [k - kLow] = {10^k (1 + 1e-9), 10^(k+1) (1 - 1e-9)}
    std::array<std::array<double, 2>, kHigh - kLow + 1> t{};
    for (int k = kLow; k <= kHigh; ++k)
      t[static_cast<std::size_t>(k - kLow)] = {std::pow(10.0, k) * (1 + 1e-9), std::pow(10.0, k + 1) * (1 - 1e-9)};
    return t;
  }();
  int b = 0;
  std::frexp(ax, &b);  // ax in [2^(b-1), 2^b)
  // floor(log10(2^(b-1))): the decade is this or the next.
  const int k0 = ((b - 1) * 78913) >> 18;
  for (int k = k0; k <= k0 + 1; ++k) {
    if (k < kLow || k > kHigh) return false;
    const auto& r = bounds[static_cast<std::size_t>(k - kLow)];
    if (ax >= r[0] && ax <= r[1]) {
      e = k;
      return true;
    }
  }
  return false;
}

// The number's own text (no padding) into t (kTextRoom); returns its length.
std::size_t number_chars(std::int32_t d, double x, bool bufferBound, char* t) {
  d = std::clamp<std::int32_t>(d, 0, kMaxDigits);
  const double ax = std::fabs(x);
  if (ax == 0.0 || ax < 1e-50) return fixed_chars(0.0, d, t);
  const double lo = single_power_of_ten((bufferBound ? 3 : 1) - d);
  const double hi = single_power_of_ten(d);
  if (!(ax > lo) || !(ax < hi)) return exponent_chars(x, d, t);
  // t: log10|x| truncated toward zero, one less when negative; log10 is exact at
  // powers of ten, so 0.1 gets d+2 decimals and 0.01 goes to the exponent form.
  int e = 0;
  if (int k = 0; decade_clear_of_bounds(ax, k)) {
    e = k < 0 ? k + 1 : k;  // log10 is not an integer here: truncated, it is the floor or one above
  } else {
    e = static_cast<int>(std::trunc(std::log10(ax)));
  }
  if (e < 0) e -= 1;
  const int decimals = d - e;
  if (decimals > d + 2) return exponent_chars(x, d, t);
  return fixed_chars(x, decimals, t);
}

// The field of w columns (w <= kFieldRoom) into `out`; returns its view.
std::string_view real_field(std::int32_t w, std::int32_t d, double x, bool bufferBound, char* out) {
  char t[kTextRoom];
  const std::size_t n = number_chars(d, x, bufferBound, t);
  const auto width = static_cast<std::size_t>(w);
  if (n > width) {
    std::fill_n(out, width, '*');
  } else {
    std::fill_n(out, width - n, ' ');
    std::copy_n(t, n, out + (width - n));
  }
  return {out, width};
}

constexpr std::int32_t kFieldRoom = 256;

}  // namespace

std::string report_real_text(std::int32_t w, std::int32_t d, double x, bool bufferBound) {
  if (w < 1) return {};
  if (!std::isfinite(x)) return nonfinite_text(x, w);
  if (w > kFieldRoom) {
    char t[kTextRoom];
    return right_justify(std::string(t, number_chars(d, x, bufferBound, t)), w);
  }
  char out[kFieldRoom];
  return std::string(real_field(w, d, x, bufferBound, out));
}

namespace {

// The field of report_real_text(w, d, x) appended to a text or to a channel's open line;
// ordinary fields are formed on the stack.
template <class Sink>
void put_report_real(Sink& out, std::int32_t w, std::int32_t d, double x) {
  if (w < 1) return;
  if (!std::isfinite(x) || w > kFieldRoom) {
    out.append(report_real_text(w, d, x));
    return;
  }
  char field[kFieldRoom];
  out.append(real_field(w, d, x, false, field));
}

}  // namespace

void append_report_real(std::string& out, std::int32_t w, std::int32_t d, double x) { put_report_real(out, w, d, x); }

void WRREAL(io::Channel& ch, std::int32_t w, std::int32_t d, double x) { put_report_real(ch, w, d, x); }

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
  if (!std::isfinite(x) || w > kFieldRoom) {
    place(buffer, report_real_text(w, d, x, true), w, column);
    return;
  }
  char out[kFieldRoom];
  place(buffer, real_field(w, d, x, true, out), w, column);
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

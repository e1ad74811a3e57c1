// The writers convert numbers at a precision as printf does: std::to_chars (which the
// standard defines as printf's conversion) and the exact integer rounding of
// io/decimal.h that takes the common cases. Both are checked here against glibc's
// printf over a fixed pseudo-random sequence of a million values (random bit
// patterns, decimal ties, neighbours of powers of ten) at every precision a layout can
// ask for, and the report field rule against its printf form for every width and
// digit count the reports use.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "common/field_writers.h"
#include "io/decimal.h"

namespace pilecap {
namespace {

// The value sequence: a third random finite bit patterns, a third decimal ties and
// short decimals, a third neighbours of powers of ten, both signs.
class Values {
 public:
  explicit Values(std::uint64_t seed) : rng_(seed) {}
  double next() {
    const std::uint64_t kind = rng_() % 3;
    double x;
    if (kind == 0) {
      do {
        const std::uint64_t bits = rng_();
        std::memcpy(&x, &bits, sizeof x);
      } while (!std::isfinite(x));
    } else if (kind == 1) {
      const double units = static_cast<double>(rng_() % 2000001);
      x = (units + 0.5) / std::pow(10.0, static_cast<double>(rng_() % 9));
    } else {
      x = std::pow(10.0, static_cast<double>(static_cast<int>(rng_() % 80) - 40));
      for (std::uint64_t i = rng_() % 4; i > 0; --i) x = std::nextafter(x, (rng_() & 1) ? 0.0 : 1e300);
    }
    return (rng_() & 1) ? -x : x;
  }
  int precision(int max) { return static_cast<int>(rng_() % static_cast<std::uint64_t>(max + 1)); }

 private:
  std::mt19937_64 rng_;
};

std::string by_printf(const char* fmt, int p, double x) {
  char b[1500];
  const int n = std::snprintf(b, sizeof b, fmt, p, x);
  return std::string(b, static_cast<std::size_t>(n));
}

std::string by_to_chars(std::chars_format f, int p, double x) {
  char b[1500];
  const auto r = std::to_chars(b, b + sizeof b, x, f, p);
  EXPECT_EQ(r.ec, std::errc{});
  return std::string(b, r.ptr);
}

std::string by_decimal(std::chars_format f, int p, double x) {
  char b[1500];
  char* end = f == std::chars_format::fixed ? io::print_fixed(b, b + sizeof b, x, p)
                                            : io::print_scientific(b, b + sizeof b, x, p);
  return std::string(b, end);
}

// Report-sized values: a few significant digits at every magnitude the fast path
// takes, so that the integer rounding meets its ties and carries often.
double report_value(std::mt19937_64& rng) {
  const double digits = static_cast<double>(rng() % 100000) + ((rng() & 3) == 0 ? 0.5 : 0.0);
  double x = digits * std::pow(10.0, static_cast<double>(static_cast<int>(rng() % 44) - 26));
  for (std::uint64_t i = rng() % 3; i > 0; --i) x = std::nextafter(x, (rng() & 1) ? 0.0 : 1e300);
  return (rng() & 1) ? -x : x;
}

TEST(ToChars, SameDigitsAsPrintfAtEveryPrecision) {
  Values v(20261213u);
  int mismatches = 0;
  for (int i = 0; i < 1'000'000 && mismatches < 5; ++i) {
    const double x = v.next();
    // Fixed: the F, G and report-field decimals (0..40); very large magnitudes take the
    // exponent form in every layout, so fixed is checked below 1e40.
    if (std::fabs(x) < 1e40) {
      const int p = v.precision(40);
      const std::string b = by_printf("%.*f", p, x);
      for (const std::string& a : {by_to_chars(std::chars_format::fixed, p, x), by_decimal(std::chars_format::fixed, p, x)})
        if (a != b) {
          ++mismatches;
          ADD_FAILURE() << "fixed " << p << " of " << by_printf("%.*e", 17, x) << ": " << a << " vs " << b;
        }
    }
    const int q = v.precision(20);
    const std::string b = by_printf("%.*e", q, x);
    for (const std::string& a :
         {by_to_chars(std::chars_format::scientific, q, x), by_decimal(std::chars_format::scientific, q, x)})
      if (a != b) {
        ++mismatches;
        ADD_FAILURE() << "scientific " << q << " of " << by_printf("%.*e", 17, x) << ": " << a << " vs " << b;
      }
  }
}

TEST(ToChars, IntegerRoundingMatchesPrintfOnReportValues) {
  std::mt19937_64 rng(16u);
  int mismatches = 0;
  for (int i = 0; i < 1'000'000 && mismatches < 5; ++i) {
    const double x = report_value(rng);
    const int p = static_cast<int>(rng() % 13);
    const std::string f = by_decimal(std::chars_format::fixed, p, x), fp = by_printf("%.*f", p, x);
    const std::string e = by_decimal(std::chars_format::scientific, p, x), ep = by_printf("%.*e", p, x);
    if (f != fp || e != ep) {
      ++mismatches;
      ADD_FAILURE() << p << " of " << by_printf("%.*e", 17, x) << ": " << f << " vs " << fp << ", " << e << " vs "
                    << ep;
    }
  }
  // Zeros of both signs, small values, and the precisions where the integer path
  // takes the wide powers of five and where it ends.
  for (double x : {0.0, -0.0, 123456.789, -9.5e-7, 1.5e-30, -7.25e-45, 0x1p-70})
    for (int p : {0, 1, 17, 27, 28, 40, 55, 56}) {
      EXPECT_EQ(by_decimal(std::chars_format::fixed, p, x), by_printf("%.*f", p, x)) << x << " " << p;
      EXPECT_EQ(by_decimal(std::chars_format::scientific, p, x), by_printf("%.*e", p, x)) << x << " " << p;
    }
}

// The report field rule as it was written on printf (%#.*f and %#.*e), the reference.
std::string field_by_printf(int w, int d, double x, bool bufferBound) {
  auto justify = [&](const std::string& t) {
    if (static_cast<int>(t.size()) > w) return std::string(static_cast<std::size_t>(w), '*');
    return std::string(static_cast<std::size_t>(w) - t.size(), ' ') + t;
  };
  auto exp_text = [&](double v) {
    std::string s = by_printf("%#.*e", d, v);
    const auto e = s.find('e');
    const int ex = std::atoi(s.c_str() + e + 1);
    char tail[16];
    if (std::abs(ex) <= 99) std::snprintf(tail, sizeof tail, "E%c%02d", ex < 0 ? '-' : '+', std::abs(ex));
    else std::snprintf(tail, sizeof tail, "%c%03d", ex < 0 ? '-' : '+', std::abs(ex));
    return s.substr(0, e) + tail;
  };
  auto bound = [](int p) {
    const double v = std::pow(10.0, p);
    return static_cast<double>(static_cast<float>(v));
  };
  const double ax = std::fabs(x);
  if (ax == 0.0 || ax < 1e-50) return justify(by_printf("%#.*f", d, 0.0));
  if (!(ax > bound((bufferBound ? 3 : 1) - d)) || !(ax < bound(d))) return justify(exp_text(x));
  int t = static_cast<int>(std::trunc(std::log10(ax)));
  if (t < 0) t -= 1;
  if (d - t > d + 2) return justify(exp_text(x));
  return justify(by_printf("%#.*f", d - t, x));
}

TEST(ToChars, ReportFieldsMatchTheirPrintfForm) {
  struct Layout {
    int w, d;
  };
  // Every width and digit count of the report writers, and the extremes of the rule.
  const Layout layouts[] = {{12, 4}, {13, 4}, {18, 5}, {19, 4}, {18, 8}, {20, 5}, {10, 0}, {10, 2}, {14, 6}, {30, 20}};
  Values v(7u);
  int mismatches = 0;
  for (int i = 0; i < 100'000 && mismatches < 5; ++i) {
    const double x = v.next();
    for (const Layout& l : layouts) {
      for (bool bufferBound : {false, true}) {
        const std::string a = report_real_text(l.w, l.d, x, bufferBound);
        const std::string b = field_by_printf(l.w, l.d, x, bufferBound);
        if (a != b) {
          ++mismatches;
          ADD_FAILURE() << l.w << "." << l.d << (bufferBound ? " buffer" : "") << " of " << by_printf("%.*e", 17, x)
                        << ": '" << a << "' vs '" << b << "'";
        }
      }
    }
  }
}

}  // namespace
}  // namespace pilecap

#include "io/decimal.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace pilecap::io {

namespace {

using u128 = unsigned __int128;

constexpr int kMaxPow5 = 27;  // 5^27 < 2^63
constexpr auto kPow5 = [] {
  std::array<std::uint64_t, kMaxPow5 + 1> t{};
  t[0] = 1;
  for (std::size_t i = 1; i < t.size(); ++i) t[i] = t[i - 1] * 5;
  return t;
}();
constexpr auto kPow10 = [] {
  std::array<std::uint64_t, 20> t{};
  t[0] = 1;
  for (std::size_t i = 1; i < t.size(); ++i) t[i] = t[i - 1] * 10;
  return t;
}();

// ax = m * 2^e with m < 2^53; false for subnormals (left to the general path).
bool decompose(double ax, std::uint64_t& m, int& e) {
  std::uint64_t bits;
  std::memcpy(&bits, &ax, sizeof bits);
  const int be = static_cast<int>((bits >> 52) & 0x7ff);
  if (be == 0 || be == 0x7ff) return false;
  m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  e = be - 1075;
  return true;
}

// n = m * 2^e * 10^k rounded to an integer, ties to even, computed exactly; false
// when an intermediate or the result leaves the integer ranges.
bool scaled_round(std::uint64_t m, int e, int k, std::uint64_t& n) {
  u128 q = 0;
  if (k >= 0) {
    if (k > kMaxPow5) return false;
    const u128 t = static_cast<u128>(m) * kPow5[static_cast<std::size_t>(k)];  // < 2^116
    const int s = e + k;
    if (s >= 0) {
      if (s >= 64 || (t >> (64 - s)) != 0) return false;
      q = t << s;
    } else {
      const int r = -s;
      if (r >= 117) {
        q = 0;  // t < 2^116 <= half of 2^r
      } else {
        q = t >> r;
        const u128 rem = t & ((static_cast<u128>(1) << r) - 1);
        const u128 half = static_cast<u128>(1) << (r - 1);
        if (rem > half || (rem == half && (q & 1) != 0)) ++q;
      }
    }
  } else {
    const int j = -k;
    if (j > kMaxPow5) return false;
    const int t = e - j;
    u128 num, den;
    if (t >= 0) {
      if (t > 74) return false;
      num = static_cast<u128>(m) << t;
      den = kPow5[static_cast<std::size_t>(j)];
    } else {
      if (-t > 64) {
        n = 0;  // the denominator exceeds 2^65 > 2m
        return true;
      }
      num = m;
      den = static_cast<u128>(kPow5[static_cast<std::size_t>(j)]) << (-t);
    }
    q = num / den;
    const u128 rem = num - q * den;
    if (2 * rem > den || (2 * rem == den && (q & 1) != 0)) ++q;
  }
  if ((q >> 64) != 0) return false;
  n = static_cast<std::uint64_t>(q);
  return true;
}

// Decimal digits of n, right-aligned in the 20 characters ending at `end`; returns
// their count (1 for zero).
int digits_of(std::uint64_t n, char* end) {
  int c = 0;
  do {
    *--end = static_cast<char>('0' + n % 10);
    n /= 10;
    ++c;
  } while (n != 0);
  return c;
}

char* general_fixed(char* first, char* last, double x, int precision) {
  return std::to_chars(first, last, x, std::chars_format::fixed, precision).ptr;
}

char* general_scientific(char* first, char* last, double x, int precision) {
  return std::to_chars(first, last, x, std::chars_format::scientific, precision).ptr;
}

}  // namespace

bool round_scaled(double x, int k, std::uint64_t& n) {
  if (!std::isfinite(x)) return false;
  const double ax = std::fabs(x);
  if (ax == 0.0) {
    n = 0;
    return true;
  }
  std::uint64_t m;
  int e;
  return decompose(ax, m, e) && scaled_round(m, e, k, n);
}

bool round_significant(double x, int digits, std::uint64_t& n, int& exp10) {
  if (!std::isfinite(x) || digits < 1 || digits > 18) return false;
  const double ax = std::fabs(x);
  n = 0;
  exp10 = 0;
  if (ax == 0.0) return true;
  std::uint64_t m;
  int e;
  if (!decompose(ax, m, e)) return false;
  const int precision = digits - 1;
  // floor(log10(2^b)) for the leading bit b; the decimal exponent is that or one more,
  // and a rounding carry can add one: settled by the digit count of the rounded value.
  exp10 = ((e + 52) * 78913) >> 18;
  const std::uint64_t lo = kPow10[static_cast<std::size_t>(precision)];
  const std::uint64_t hi = kPow10[static_cast<std::size_t>(precision + 1)];
  for (int tries = 0; tries < 3; ++tries) {
    if (!scaled_round(m, e, precision - exp10, n)) return false;
    if (n >= hi) ++exp10;
    else if (n < lo) --exp10;
    else return true;
  }
  return false;
}

char* print_fixed(char* first, char* last, double x, int precision) {
  std::uint64_t n = 0;
  if (precision < 0 || precision > kMaxPow5 || !round_scaled(x, precision, n))
    return general_fixed(first, last, x, precision);
  char buf[24];
  char* const dend = buf + sizeof buf;
  const int nd = digits_of(n, dend);
  const char* d = dend - nd;
  const int intDigits = nd > precision ? nd - precision : 0;
  const std::size_t len = (std::signbit(x) ? 1u : 0u) + static_cast<std::size_t>(intDigits > 0 ? intDigits : 1) +
                          (precision > 0 ? 1u + static_cast<std::size_t>(precision) : 0u);
  if (static_cast<std::size_t>(last - first) < len) return general_fixed(first, last, x, precision);
  char* p = first;
  if (std::signbit(x)) *p++ = '-';
  if (intDigits > 0) {
    std::memcpy(p, d, static_cast<std::size_t>(intDigits));
    p += intDigits;
    d += intDigits;
  } else {
    *p++ = '0';
  }
  if (precision > 0) {
    *p++ = '.';
    const int zeros = precision - (nd - intDigits);
    std::memset(p, '0', static_cast<std::size_t>(zeros));
    p += zeros;
    std::memcpy(p, d, static_cast<std::size_t>(nd - intDigits));
    p += nd - intDigits;
  }
  return p;
}

char* print_scientific(char* first, char* last, double x, int precision) {
  std::uint64_t n = 0;
  int exp10 = 0;
  if (precision < 0 || !round_significant(x, precision + 1, n, exp10))
    return general_scientific(first, last, x, precision);
  char buf[24];
  char* const dend = buf + sizeof buf;
  const int nd = digits_of(n, dend);
  // Zero has one digit; the others have precision + 1.
  const char* d = dend - nd;
  const int aexp = exp10 < 0 ? -exp10 : exp10;
  const int expDigits = aexp >= 100 ? 3 : 2;
  const std::size_t len = (std::signbit(x) ? 1u : 0u) + 1u + (precision > 0 ? 1u + static_cast<std::size_t>(precision) : 0u) +
                          2u + static_cast<std::size_t>(expDigits);
  if (static_cast<std::size_t>(last - first) < len) return general_scientific(first, last, x, precision);
  char* p = first;
  if (std::signbit(x)) *p++ = '-';
  *p++ = *d++;
  if (precision > 0) {
    *p++ = '.';
    const int rest = nd - 1;  // precision for a non-zero value, 0 for zero
    std::memcpy(p, d, static_cast<std::size_t>(rest));
    p += rest;
    std::memset(p, '0', static_cast<std::size_t>(precision - rest));
    p += precision - rest;
  }
  *p++ = 'e';
  *p++ = exp10 < 0 ? '-' : '+';
  if (expDigits == 3) *p++ = static_cast<char>('0' + aexp / 100);
  *p++ = static_cast<char>('0' + aexp / 10 % 10);
  *p++ = static_cast<char>('0' + aexp % 10);
  return p;
}

}  // namespace pilecap::io

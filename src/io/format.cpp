// Fortran edit-descriptor interpreter.
//
// A layout is parsed once into a flat list of nodes (groups become an open/close
// pair that point at each other), so a write walks the list with a small fixed
// stack and appends every field straight into the record being built: no parsing
// and no allocation per field beyond the record's own growth.
//
// Numbers are converted at a precision as printf converts them (the exact binary value
// rounded, ties to even; io/decimal.h), and the digits are then laid out the way
// gfortran lays them out.
#include "io/format.h"

#include "io/decimal.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace pilecap::io {

namespace {

constexpr int kMaxNumericWidth = 300;  // w and d of I, F, E, G: every conversion fits kBufSize
constexpr int kMaxScale = 100;         // |k| of kP
constexpr int kMaxCount = 1'000'000;   // repeat counts, X counts, A widths
constexpr int kMaxDepth = 32;          // nesting of parenthesised groups
constexpr std::size_t kBufSize = 1024;  // 309 integer digits + point + 400 decimals at most

enum class Op : std::uint8_t { Int, Fixed, Exp, General, Alpha, Skip, Literal, Slash, Scale, Colon, Open, Close };

struct Node {
  Op op;
  int rep = 1;   // repeat count of data descriptors, groups and slashes
  int w = 0;     // field width; X: blank count; P: scale factor; A: -1 = the item's length
  int d = 0;     // decimals; I: minimum digits (-1 = none)
  int e = 0;     // exponent digits of Ew.dEe / Gw.dEe (0 = the default form)
  int link = 0;  // Open: index of its Close; Close: index of its Open
  std::uint32_t text = 0, len = 0;  // Literal: slice of Impl::texts
};

[[noreturn]] void bad_layout(std::string_view layout, std::size_t pos, const char* what) {
  throw std::invalid_argument("format " + std::string(layout) + ": " + what + " at character " +
                              std::to_string(pos + 1));
}

void put_asterisks(std::string& out, int w) { out.append(static_cast<std::size_t>(w), '*'); }

void put_padded(std::string& out, int w, std::string_view text) {
  if (static_cast<int>(text.size()) > w) {
    put_asterisks(out, w);
    return;
  }
  out.append(static_cast<std::size_t>(w) - text.size(), ' ');
  out.append(text);
}

// NaN and infinities as gfortran writes them under F, E and G.
void put_nonfinite(std::string& out, double x, int w) {
  if (std::isnan(x)) {
    put_padded(out, w, "NaN");
  } else if (std::signbit(x)) {
    put_padded(out, w, w >= 9 ? "-Infinity" : "-Inf");
  } else {
    put_padded(out, w, w >= 8 ? "Infinity" : "Inf");
  }
}

// Decimal digits of |x| * 10^k rounded to d decimals: the digits go to `digs`, and
// `point` tells how many of them stand before the decimal point (it may be zero or
// negative: then -point zeros follow the point first). Returns the digit count.
int scaled_fixed_digits(double ax, int d, int k, char* digs, int& point) {
  const int prec = d + k;
  if (prec >= 0) {
    const int n = static_cast<int>(print_fixed(digs, digs + kBufSize, ax, prec) - digs);
    const char* dot = static_cast<const char*>(std::memchr(digs, '.', static_cast<std::size_t>(n)));
    if (dot == nullptr) {
      point = n + k;
      return n;
    }
    const int ni = static_cast<int>(dot - digs);
    std::memmove(digs + ni, digs + ni + 1, static_cast<std::size_t>(n - ni - 1));
    point = ni + k;
    return n - 1;
  }
  // Rounding falls left of the units digit (a negative scale beyond d). Take the
  // exact expansion (a double has at most 1074 decimals) and round it by hand, ties
  // to even like printf.
  std::string exact(1400, '\0');
  const int n = std::snprintf(exact.data(), exact.size(), "%.1100f", ax);
  exact.resize(static_cast<std::size_t>(n));
  const std::size_t dot = exact.find('.');
  std::string intpart = exact.substr(0, dot);
  const std::string frac = exact.substr(dot + 1);
  const int m = -prec;  // round to a multiple of 10^m
  while (static_cast<int>(intpart.size()) <= m) intpart.insert(intpart.begin(), '0');
  const std::size_t keep = intpart.size() - static_cast<std::size_t>(m);
  const char first = intpart[keep];
  bool rest_nonzero = frac.find_first_not_of('0') != std::string::npos;
  for (std::size_t i = keep + 1; i < intpart.size(); ++i) rest_nonzero = rest_nonzero || intpart[i] != '0';
  std::string kept = intpart.substr(0, keep);
  const bool up = first > '5' || (first == '5' && (rest_nonzero || (kept.back() - '0') % 2 == 1));
  if (up) {
    int i = static_cast<int>(kept.size()) - 1;
    while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9') kept[static_cast<std::size_t>(i--)] = '0';
    if (i < 0) kept.insert(kept.begin(), '1');
    else ++kept[static_cast<std::size_t>(i)];
  }
  // kept * 10^m scaled by 10^k: the units digit of kept stands at 10^(m+k) = 10^-d,
  // i.e. exactly the last decimal.
  std::memcpy(digs, kept.data(), kept.size());
  point = static_cast<int>(kept.size()) - d;
  return static_cast<int>(kept.size());
}

// The length of an F field with nint integer digits and d decimals, and whether it
// takes the zero before the point; false when it does not fit in w characters. The
// zero is optional, and dropped only when the field is otherwise too narrow; with no
// decimals it is required.
bool fixed_layout(bool neg, int nint, int d, int w, int& len, bool& lead_zero) {
  len = (neg ? 1 : 0) + nint + 1 + d;
  lead_zero = false;
  if (nint == 0) {
    if (len + 1 <= w) lead_zero = true;
    else if (d == 0 || len > w) return false;
  } else if (len > w) {
    return false;
  }
  return true;
}

// Fw.d under scale k from the decimal text of the value: the path for the values and
// precisions outside the integer rounding. False (nothing written) when the value
// does not fit.
bool try_fixed_text(std::string& out, double x, int w, int d, int k) {
  if (w <= 0) return false;
  const bool neg = std::signbit(x);
  char digs[kBufSize];
  int point = 0;
  const int n = scaled_fixed_digits(std::fabs(x), d, k, digs, point);
  // Integer digits without leading zeros.
  int first = 0;
  const int int_end = point > 0 ? point : 0;
  while (first < int_end && digs[first] == '0') ++first;
  const int nint = int_end - first;
  int len = 0;
  bool lead_zero = false;
  if (!fixed_layout(neg, nint, d, w, len, lead_zero)) return false;
  out.append(static_cast<std::size_t>(w - len - (lead_zero ? 1 : 0)), ' ');
  if (neg) out.push_back('-');
  if (lead_zero) out.push_back('0');
  out.append(digs + first, static_cast<std::size_t>(nint));
  out.push_back('.');
  if (point < 0) {
    const int zeros = -point < d ? -point : d;
    out.append(static_cast<std::size_t>(zeros), '0');
    out.append(digs, static_cast<std::size_t>(d - zeros));
  } else {
    out.append(digs + point, static_cast<std::size_t>(n - point));
  }
  return true;
}

void check_exp_scale(int d, int k) {
  if (k <= -d || k >= d + 2)
    throw std::invalid_argument("scale factor " + std::to_string(k) + "P out of range for E or G with d = " +
                                std::to_string(d));
}

// Ew.d[Ee] under scale k from the decimal text of the value, as try_fixed_text.
bool try_exp_text(std::string& out, double x, int w, int d, int e, int k) {
  const bool neg = std::signbit(x);
  const double ax = std::fabs(x);
  const int nsig = k > 0 ? d + 1 : d + k;
  // printf's %.*e: d.ddd, then e, a sign and the exponent.
  char buf[kBufSize];
  const char* end = print_scientific(buf, buf + sizeof buf, ax, nsig - 1);
  char digs[kBufSize];
  digs[0] = buf[0];
  const char* p = buf + 1;
  if (nsig > 1) {
    std::memcpy(digs + 1, buf + 2, static_cast<std::size_t>(nsig - 1));
    p = buf + 1 + nsig;
  }
  int e10 = 0;  // p points at 'e'
  for (const char* q = p + 2; q < end; ++q) e10 = 10 * e10 + (*q - '0');
  if (p[1] == '-') e10 = -e10;
  const int expo = ax == 0.0 ? 0 : e10 + 1 - k;
  const int aexp = expo < 0 ? -expo : expo;
  char ebuf[16];
  int elen = 0;
  const char sign = expo < 0 ? '-' : '+';
  int ndig;
  if (e == 0) {
    if (aexp > 999) return false;
    if (aexp <= 99) ebuf[elen++] = 'E';
    ndig = aexp <= 99 ? 2 : 3;
  } else {
    int limit = 1;
    for (int i = 0; i < e && limit <= aexp; ++i) limit *= 10;
    if (aexp >= limit) return false;
    ebuf[elen++] = 'E';
    ndig = e;
  }
  ebuf[elen++] = sign;
  for (int i = ndig - 1, v = aexp; i >= 0; --i, v /= 10) ebuf[elen + i] = static_cast<char>('0' + v % 10);
  elen += ndig;
  // Mantissa: k <= 0 gives 0.(-k zeros)(d+k digits); k > 0 gives k digits, the point, d-k+1 digits.
  const int mlen = k <= 0 ? 1 - k + nsig : nsig + 1;
  const int len = (neg ? 1 : 0) + mlen + elen;
  bool lead_zero = false;
  if (k <= 0 && len + 1 <= w) lead_zero = true;
  else if (len > w) return false;
  out.append(static_cast<std::size_t>(w - len - (lead_zero ? 1 : 0)), ' ');
  if (neg) out.push_back('-');
  if (k <= 0) {
    if (lead_zero) out.push_back('0');
    out.push_back('.');
    out.append(static_cast<std::size_t>(-k), '0');
    out.append(digs, static_cast<std::size_t>(nsig));
  } else {
    out.append(digs, static_cast<std::size_t>(k));
    out.push_back('.');
    out.append(digs + k, static_cast<std::size_t>(nsig - k));
  }
  out.append(ebuf, static_cast<std::size_t>(elen));
  return true;
}

constexpr auto kPow10 = [] {
  std::array<std::uint64_t, 20> t{};
  t[0] = 1;
  for (std::size_t i = 1; i < t.size(); ++i) t[i] = t[i - 1] * 10;
  return t;
}();

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the `count` lowest decimal digits of n, zero-padded, so that they end just
// before `end`, and leaves the digits above them in n (n / 10^count, by divisions by
// constants only); returns where they start.
char* put_digits_back(char* end, std::uint64_t& n, int count) {
  for (; count >= 2; count -= 2) {
    const std::uint64_t r = n % 100;
    n /= 100;
    end -= 2;
    std::memcpy(end, kDigitPairs + 2 * r, 2);
  }
  if (count == 1) {
    *--end = static_cast<char>('0' + n % 10);
    n /= 10;
  }
  return end;
}

// Decimal digits of n (1 for zero): the bit length gives the count or one less.
int digit_count(std::uint64_t n) {
  if (n == 0) return 1;
  const int bits = 64 - __builtin_clzll(n);
  const int c = (bits * 1233) >> 12;  // floor(log10(2^bits)) for bits <= 64
  return c + (c < 20 && n >= kPow10[static_cast<std::size_t>(c)] ? 1 : 0);
}

// The record grows by a field of `width` blanks; returns the position just past it,
// from which the field's text is written backwards.
char* blank_field(std::string& out, int width) {
  const std::size_t at = out.size();
  out.append(static_cast<std::size_t>(width), ' ');
  return out.data() + at + width;
}

// Fw.d under scale k, then `trail` blanks; false (nothing written) when the value does
// not fit. The value rounded at d + k decimals is an integer n that the field shows
// with d decimals: its digits are laid out straight into the record.
bool try_fixed(std::string& out, double x, int w, int d, int k, int trail = 0) {
  if (w <= 0) return false;
  std::uint64_t n = 0;
  if (d > 19 || d + k < 0 || !round_scaled(x, d + k, n)) {
    if (!try_fixed_text(out, x, w, d, k)) return false;
    out.append(static_cast<std::size_t>(trail), ' ');
    return true;
  }
  const bool neg = std::signbit(x);
  const int nd = digit_count(n);
  const int nint = n != 0 && nd > d ? nd - d : 0;
  int len = 0;
  bool lead_zero = false;
  if (!fixed_layout(neg, nint, d, w, len, lead_zero)) return false;
  char* p = blank_field(out, w + trail) - trail;
  p = put_digits_back(p, n, d);  // n keeps the integer part
  *--p = '.';
  if (nint > 0) p = put_digits_back(p, n, nint);
  else if (lead_zero) *--p = '0';
  if (neg) *--p = '-';
  return true;
}

// Ew.d[Ee] under scale k; false (nothing written) when the value does not fit. The
// significant digits come as one integer and are laid out straight into the record.
bool try_exp(std::string& out, double x, int w, int d, int e, int k) {
  check_exp_scale(d, k);
  const int nsig = k > 0 ? d + 1 : d + k;
  std::uint64_t n = 0;
  int e10 = 0;
  if (!round_significant(x, nsig, n, e10)) return try_exp_text(out, x, w, d, e, k);
  const bool neg = std::signbit(x);
  const int expo = n == 0 ? 0 : e10 + 1 - k;
  const int aexp = expo < 0 ? -expo : expo;
  int ndig;  // exponent digits
  bool letter;
  if (e == 0) {
    if (aexp > 999) return false;
    letter = aexp <= 99;
    ndig = letter ? 2 : 3;
  } else {
    int limit = 1;
    for (int i = 0; i < e && limit <= aexp; ++i) limit *= 10;
    if (aexp >= limit) return false;
    letter = true;
    ndig = e;
  }
  const int elen = (letter ? 1 : 0) + 1 + ndig;
  const int mlen = k <= 0 ? 1 - k + nsig : nsig + 1;
  const int len = (neg ? 1 : 0) + mlen + elen;
  bool lead_zero = false;
  if (k <= 0 && len + 1 <= w) lead_zero = true;
  else if (len > w) return false;
  char* p = blank_field(out, w);
  std::uint64_t ex = static_cast<std::uint64_t>(aexp);
  p = put_digits_back(p, ex, ndig);
  *--p = expo < 0 ? '-' : '+';
  if (letter) *--p = 'E';
  if (k <= 0) {
    // 0.(-k zeros)(d+k digits)
    p = put_digits_back(p, n, nsig);
    p -= -k;
    std::memset(p, '0', static_cast<std::size_t>(-k));
    *--p = '.';
    if (lead_zero) *--p = '0';
  } else {
    // k digits, the point, d-k+1 digits
    p = put_digits_back(p, n, nsig - k);
    *--p = '.';
    p = put_digits_back(p, n, k);
  }
  if (neg) *--p = '-';
  return true;
}

void put_fixed(std::string& out, double x, int w, int d, int k) {
  if (!std::isfinite(x)) return put_nonfinite(out, x, w);
  if (!try_fixed(out, x, w, d, k)) put_asterisks(out, w);
}

void put_exp(std::string& out, double x, int w, int d, int e, int k) {
  if (!std::isfinite(x)) {
    check_exp_scale(d, k);
    return put_nonfinite(out, x, w);
  }
  if (!try_exp(out, x, w, d, e, k)) put_asterisks(out, w);
}

// 10^n as gfortran forms it: repeated products, and a quotient for n < 0.
double power_of_ten(int n) {
  double r = 1.0;
  for (int i = 0; i < (n >= 0 ? n : -n); ++i) r *= 10;
  return n >= 0 ? r : 1.0 / r;
}

// The bounds depend on d alone: for the digit counts of the report layouts they are
// formed once, by the same expressions, into a table.
constexpr int kTabledDigits = 32;

struct GeneralBounds {
  double rexp_d;                    // 10^-d
  double bound[kTabledDigits + 2];  // bound[mid] = 10^(mid-1) (1 - 0.5 10^-d)
};

double general_bound(int mid, double rexp_d) {
  const double r = 0.5;
  const volatile double temp = power_of_ten(mid - 1) * (1 - r * rexp_d);
  return temp;
}

const GeneralBounds* general_bounds(int d) {
  static const auto table = [] {
    std::vector<GeneralBounds> t(kTabledDigits + 1);
    for (int dd = 0; dd <= kTabledDigits; ++dd) {
      GeneralBounds& g = t[static_cast<std::size_t>(dd)];
      g.rexp_d = power_of_ten(-dd);
      for (int mid = 0; mid <= dd + 1; ++mid) g.bound[mid] = general_bound(mid, g.rexp_d);
    }
    return t;
  }();
  return d >= 0 && d <= kTabledDigits ? &table[static_cast<std::size_t>(d)] : nullptr;
}

// The decimals of the F form that Gw.d takes for the magnitude m > 0, or -1 for the
// E form. The magnitude m rounded to d significant digits picks the form; gfortran
// decides it by comparing m in double arithmetic with the bounds 10^(s-1) (1 - 0.5
// 10^-d), so a double just below a decimal tie (9.9995 with d = 4) already counts
// as rounding up. Done the same way here, comparisons included.
int general_decimals(double m, int d) {
  const double r = 0.5;
  const GeneralBounds* tab = general_bounds(d);
  const double rexp_d = tab != nullptr ? tab->rexp_d : power_of_ten(-d);
  if (m < 0.1 - 0.1 * r * rexp_d || rexp_d * (m + r) >= 1.0) return -1;
  int low = 0, high = d + 1, mid = 0;
  int lbound = 0, ubound = d + 1;
  while (low <= high) {
    mid = (low + high) / 2;
    const double temp = tab != nullptr ? tab->bound[mid] : general_bound(mid, rexp_d);
    if (m < temp) {
      ubound = mid;
      if (ubound == lbound + 1) break;
      high = mid - 1;
    } else if (m > temp) {
      lbound = mid;
      if (ubound == lbound + 1) {
        ++mid;
        break;
      }
      low = mid + 1;
    } else {
      ++mid;
      break;
    }
  }
  return d + 1 - mid;
}

// Gw.d[Ee]: the F form followed by the blanks of the exponent field when the value
// rounded to d significant digits lies in [0.1, 10^d), else Ew.d[Ee] under the scale
// factor, which the F form ignores. Zero takes the F form with d-1 decimals.
void put_general(std::string& out, double x, int w, int d, int e, int k) {
  if (!std::isfinite(x)) return put_nonfinite(out, x, w);
  const double m = std::fabs(x);
  const int decimals = m == 0.0 ? d - 1 : general_decimals(m, d);
  if (decimals < 0) {
    if (!try_exp(out, x, w, d, e, k)) put_asterisks(out, w);
    return;
  }
  int trail = e == 0 ? 4 : e + 2;
  if (trail >= w) trail = w - 1;
  if (!try_fixed(out, x, w - trail, decimals, 0, trail)) put_asterisks(out, w);
}

void put_int(std::string& out, std::int64_t v, int w, int m) {
  if (m < 0) m = 1;
  const bool neg = v < 0;
  std::uint64_t mag = neg ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  char digs[24];
  int nd = 0;
  while (mag != 0) {
    digs[sizeof digs - 1 - nd++] = static_cast<char>('0' + mag % 10);
    mag /= 10;
  }
  const int zeros = m > nd ? m - nd : 0;
  const int len = (neg ? 1 : 0) + zeros + nd;
  if (w == 0) w = len > 0 ? len : 1;  // I0: as wide as needed
  if (len > w) return put_asterisks(out, w);
  out.append(static_cast<std::size_t>(w - len), ' ');
  if (neg) out.push_back('-');
  out.append(static_cast<std::size_t>(zeros), '0');
  out.append(digs + sizeof digs - nd, static_cast<std::size_t>(nd));
}

void put_alpha(std::string& out, std::string_view s, int w) {
  if (w < 0 || static_cast<int>(s.size()) == w) {
    out.append(s);
  } else if (static_cast<int>(s.size()) > w) {
    out.append(s.substr(0, static_cast<std::size_t>(w)));
  } else {
    out.append(static_cast<std::size_t>(w) - s.size(), ' ');
    out.append(s);
  }
}

const char* descriptor_name(Op op) {
  switch (op) {
    case Op::Int: return "I";
    case Op::Fixed: return "F";
    case Op::Exp: return "E";
    case Op::General: return "G";
    default: return "A";
  }
}

const char* item_kind(const Item& item) {
  if (std::holds_alternative<std::int64_t>(item)) return "an integer";
  if (std::holds_alternative<double>(item)) return "a real";
  return "a string";
}

// ---------------------------------------------------------------- parsing

class Parser {
 public:
  Parser(std::string_view layout, Format::Impl& impl);
  void run();

 private:
  char peek() const { return pos_ < src_.size() ? src_[pos_] : '\0'; }
  [[noreturn]] void fail(const char* what) const { bad_layout(layout_, orig_[pos_], what); }
  int number(int max);
  int width(bool required, int min, int max);
  void list(int depth);
  void item(int depth);
  void data(char letter, int rep);
  Node& add(Op op);

  std::string_view layout_;
  std::string src_;                // the layout without blanks outside literals
  std::vector<std::size_t> orig_;  // position in `layout_` of each character of src_ (and one past)
  std::size_t pos_ = 0;
  Format::Impl& impl_;
};

}  // namespace

struct Format::Impl {
  std::vector<Node> nodes;
  std::string texts;       // the literals, end to end
  int revert = 0;          // where control goes when the items outlast the layout
  bool revert_has_data = false;

  void run(OpenLine& line, std::span<const Item> items, const std::function<void(std::string_view)>& emit,
           bool advance) const;
  // The walk of the layout: fields go to the end of `out`; `end_record()` finishes the
  // record in it. `pending` carries the X blanks that wait for a following field.
  template <class EndRecord>
  void walk(std::string& out, int& pending, std::span<const Item> items, bool advance, EndRecord end_record) const;
};

namespace {

Parser::Parser(std::string_view layout, Format::Impl& impl) : layout_(layout), impl_(impl) {
  char quote = 0;
  for (std::size_t i = 0; i < layout.size(); ++i) {
    const char c = layout[i];
    if (quote != 0) {
      if (c == quote) quote = 0;  // a doubled quote closes and reopens
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == ' ' || c == '\t') {
      continue;
    }
    src_.push_back(c);
    orig_.push_back(i);
  }
  orig_.push_back(layout.size());
}

Node& Parser::add(Op op) {
  impl_.nodes.push_back(Node{op});
  return impl_.nodes.back();
}

int Parser::number(int max) {
  if (!std::isdigit(static_cast<unsigned char>(peek()))) fail("number expected");
  long long v = 0;
  while (std::isdigit(static_cast<unsigned char>(peek()))) {
    v = v * 10 + (src_[pos_++] - '0');
    if (v > max) fail("number too large");
  }
  return static_cast<int>(v);
}

int Parser::width(bool required, int min, int max) {
  if (!std::isdigit(static_cast<unsigned char>(peek()))) {
    if (required) fail("field width expected");
    return -1;
  }
  const std::size_t at = pos_;
  const int w = number(max);
  if (w < min) {
    pos_ = at;
    fail("field width too small");
  }
  return w;
}

void Parser::run() {
  if (peek() != '(') fail("layout must start with '('");
  ++pos_;
  list(1);
  if (pos_ != src_.size()) fail("text after the closing ')'");
  // Reversion repeats from the last top-level group (or the whole layout); it needs
  // a data descriptor there, or the write could never consume its items.
  for (std::size_t i = static_cast<std::size_t>(impl_.revert); i < impl_.nodes.size(); ++i) {
    const Op op = impl_.nodes[i].op;
    if (op == Op::Int || op == Op::Fixed || op == Op::Exp || op == Op::General || op == Op::Alpha)
      impl_.revert_has_data = true;
  }
}

void Parser::list(int depth) {
  if (peek() == ')') {
    if (depth > 1) fail("empty group");
    ++pos_;
    return;
  }
  for (;;) {
    item(depth);
    const char c = peek();
    if (c == ')') {
      ++pos_;
      return;
    }
    if (c == '\0') fail("missing ')'");
    if (c == ',') {
      ++pos_;
      if (peek() == ')' || peek() == ',') fail("empty item");
    }
    // Without a comma the next item follows directly, as after kP, around '/' and ':'.
  }
}

void Parser::item(int depth) {
  const char c = peek();
  if (c == '\'' || c == '"') {
    ++pos_;
    const auto start = static_cast<std::uint32_t>(impl_.texts.size());
    for (;;) {
      if (pos_ >= src_.size()) fail("unterminated literal");
      const char ch = src_[pos_++];
      if (ch == c) {
        if (peek() != c) break;
        ++pos_;  // a doubled quote stands for one
      }
      impl_.texts.push_back(ch);
    }
    Node& n = add(Op::Literal);
    n.text = start;
    n.len = static_cast<std::uint32_t>(impl_.texts.size()) - start;
    return;
  }
  if (c == '/') {
    ++pos_;
    add(Op::Slash);
    return;
  }
  if (c == ':') {
    ++pos_;
    add(Op::Colon);
    return;
  }
  if (c == '+' || c == '-') {
    ++pos_;
    const int k = number(kMaxScale);
    if (std::toupper(static_cast<unsigned char>(peek())) != 'P') fail("'P' expected after a signed number");
    ++pos_;
    add(Op::Scale).w = c == '-' ? -k : k;
    return;
  }
  int count = -1;
  if (std::isdigit(static_cast<unsigned char>(c))) count = number(kMaxCount);
  const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(peek())));
  const std::size_t at = pos_;
  if (u == 'P') {
    if (count < 0) fail("scale factor expected before 'P'");
    if (count > kMaxScale) fail("scale factor too large");
    ++pos_;
    add(Op::Scale).w = count;
    return;
  }
  if (count == 0) fail("zero repeat count");
  const int rep = count < 0 ? 1 : count;
  switch (u) {
    case 'X':
      ++pos_;
      add(Op::Skip).w = rep;  // a bare X is 1X
      return;
    case '/':
      ++pos_;
      add(Op::Slash).rep = rep;
      return;
    case '(': {
      if (depth >= kMaxDepth) fail("groups nested too deeply");
      ++pos_;
      const int open = static_cast<int>(impl_.nodes.size());
      if (depth == 1) impl_.revert = open;
      add(Op::Open).rep = rep;
      list(depth + 1);
      const int close = static_cast<int>(impl_.nodes.size());
      add(Op::Close).link = open;
      impl_.nodes[static_cast<std::size_t>(open)].link = close;
      return;
    }
    case 'I':
    case 'F':
    case 'E':
    case 'G':
    case 'A':
      ++pos_;
      data(u, rep);
      return;
    default:
      pos_ = at;
      fail(u == '\0' ? "missing ')'" : "unknown edit descriptor");
  }
}

void Parser::data(char letter, int rep) {
  if (letter == 'A') {
    Node& n = add(Op::Alpha);
    n.rep = rep;
    n.w = width(false, 1, kMaxCount);
    return;
  }
  if (letter == 'I') {
    const int w = width(true, 0, kMaxNumericWidth);
    int m = -1;
    if (peek() == '.') {
      ++pos_;
      m = number(kMaxNumericWidth);
      if (w != 0 && m > w) fail("minimum digits exceed the field width");
    }
    Node& n = add(Op::Int);
    n.rep = rep;
    n.w = w;
    n.d = m;
    return;
  }
  const int w = width(true, 1, kMaxNumericWidth);
  if (peek() != '.') fail("'.d' expected");
  ++pos_;
  const int d = number(kMaxNumericWidth);
  if (letter == 'G' && d == 0) fail("G needs at least one significant digit");
  int e = 0;
  if (letter != 'F' && std::toupper(static_cast<unsigned char>(peek())) == 'E' &&
      std::isdigit(static_cast<unsigned char>(pos_ + 1 < src_.size() ? src_[pos_ + 1] : '\0'))) {
    ++pos_;
    e = number(9);
    if (e == 0) fail("exponent width must be positive");
  }
  Node& n = add(letter == 'F' ? Op::Fixed : letter == 'E' ? Op::Exp : Op::General);
  n.rep = rep;
  n.w = w;
  n.d = d;
  n.e = e;
}

}  // namespace

// ---------------------------------------------------------------- writing

template <class EndRecord>
void Format::Impl::walk(std::string& out, int& pending, std::span<const Item> items, bool advance,
                        EndRecord finish) const {
  struct Frame {
    int open;
    int left;
  };
  Frame stack[kMaxDepth];
  int sp = 0;
  int scale = 0;
  std::size_t next = 0;
  const auto flush = [&] {
    if (pending > 0) out.append(static_cast<std::size_t>(pending), ' ');
    pending = 0;
  };
  const auto end_record = [&] {
    finish();
    pending = 0;
  };
  const int n = static_cast<int>(nodes.size());
  int pc = 0;
  for (;;) {
    if (pc == n) {
      if (next == items.size()) break;
      if (!revert_has_data)
        throw std::invalid_argument("format has no data edit descriptor for the remaining items");
      end_record();
      pc = revert;
      continue;
    }
    const Node& node = nodes[static_cast<std::size_t>(pc)];
    switch (node.op) {
      case Op::Open:
        stack[sp++] = Frame{pc, node.rep};
        ++pc;
        break;
      case Op::Close:
        if (--stack[sp - 1].left > 0) {
          pc = stack[sp - 1].open + 1;
        } else {
          --sp;
          ++pc;
        }
        break;
      case Op::Literal:
        flush();
        out.append(texts, node.text, node.len);
        ++pc;
        break;
      case Op::Skip:
        if (advance) {
          pending += node.w;
        } else {
          flush();
          out.append(static_cast<std::size_t>(node.w), ' ');
        }
        ++pc;
        break;
      case Op::Slash:
        for (int r = 0; r < node.rep; ++r) end_record();
        ++pc;
        break;
      case Op::Scale:
        scale = node.w;
        ++pc;
        break;
      case Op::Colon:
        if (next == items.size()) goto done;
        ++pc;
        break;
      default:
        for (int r = 0; r < node.rep; ++r) {
          if (next == items.size()) goto done;
          const Item& item = items[next];
          flush();
          bool ok = true;
          if (node.op == Op::Int) {
            if (const auto* v = std::get_if<std::int64_t>(&item)) put_int(out, *v, node.w, node.d);
            else ok = false;
          } else if (node.op == Op::Alpha) {
            if (const auto* s = std::get_if<std::string_view>(&item)) put_alpha(out, *s, node.w);
            else ok = false;
          } else if (const auto* x = std::get_if<double>(&item)) {
            if (node.op == Op::Fixed) put_fixed(out, *x, node.w, node.d, scale);
            else if (node.op == Op::Exp) put_exp(out, *x, node.w, node.d, node.e, scale);
            else put_general(out, *x, node.w, node.d, node.e, scale);
          } else {
            ok = false;
          }
          if (!ok)
            throw std::invalid_argument("format item " + std::to_string(next + 1) + ": " + item_kind(item) +
                                        " given to a " + descriptor_name(node.op) + " descriptor");
          ++next;
        }
        ++pc;
        break;
    }
  }
done:
  if (advance) end_record();
}

void Format::Impl::run(OpenLine& line, std::span<const Item> items,
                       const std::function<void(std::string_view)>& emit, bool advance) const {
  std::string& out = line.text;
  // Blanks of X descriptors wait until something follows on the record; a record
  // that ends first drops them. gfortran writes them at once in a non-advancing
  // write, so a continued or ended record keeps them there.
  int pending = line.pending_blanks;
  walk(out, pending, items, advance, [&] {
    emit(out);
    out.clear();
  });
  line.open = !advance;
  line.pending_blanks = pending;
}

Format::Format(std::string_view layout) : impl_(std::make_unique<Impl>()) {
  Parser(layout, *impl_).run();
}

Format::~Format() = default;
Format::Format(Format&&) noexcept = default;
Format& Format::operator=(Format&&) noexcept = default;

void Format::write(OpenLine& line, std::span<const Item> items, const std::function<void(std::string_view)>& emit,
                   bool advance) const {
  if (!line.open) {
    line.text.clear();
    line.pending_blanks = 0;
  }
  try {
    impl_->run(line, items, emit, advance);
  } catch (...) {
    // A programmer error: leave no half-built record behind.
    line.text.clear();
    line.pending_blanks = 0;
    line.open = false;
    throw;
  }
}

void Format::append_records(std::string& out, std::span<const Item> items) const {
  const std::size_t start = out.size();
  int pending = 0;
  try {
    impl_->walk(out, pending, items, true, [&] { out.push_back('\n'); });
  } catch (...) {
    out.resize(start);  // a programmer error: no half-built record stays behind
    throw;
  }
}

std::string Format::to_string(std::span<const Item> items) const {
  OpenLine line;
  std::string joined;
  bool first = true;
  write(line, items, [&](std::string_view rec) {
    if (!first) joined.push_back('\n');
    joined.append(rec);
    first = false;
  });
  return joined;
}

// ---------------------------------------------------------------- single fields

namespace {

void check_field(const char* what, int w, int d, int min_w) {
  if (w < min_w || w > kMaxNumericWidth || d < 0 || d > kMaxNumericWidth)
    throw std::invalid_argument(std::string(what) + ": invalid width " + std::to_string(w) + " or decimals " +
                                std::to_string(d));
}

void check_scale(int scale) {
  if (scale < -kMaxScale || scale > kMaxScale)
    throw std::invalid_argument("scale factor " + std::to_string(scale) + " out of range");
}

}  // namespace

std::string format_int(std::int64_t v, int w, int m) {
  check_field("format_int", w, m < 0 ? 0 : m, 0);
  if (w != 0 && m > w) throw std::invalid_argument("format_int: minimum digits exceed the field width");
  std::string out;
  put_int(out, v, w, m);
  return out;
}

std::string format_fixed(double v, int w, int d, int scale) {
  check_field("format_fixed", w, d, 1);
  check_scale(scale);
  std::string out;
  put_fixed(out, v, w, d, scale);
  return out;
}

std::string format_exp(double v, int w, int d, int scale) {
  check_field("format_exp", w, d, 1);
  check_scale(scale);
  std::string out;
  put_exp(out, v, w, d, 0, scale);
  return out;
}

std::string format_general(double v, int w, int d, int scale) {
  check_field("format_general", w, d, 1);
  if (d == 0) throw std::invalid_argument("format_general: G needs at least one significant digit");
  check_scale(scale);
  std::string out;
  put_general(out, v, w, d, 0, scale);
  return out;
}

}  // namespace pilecap::io

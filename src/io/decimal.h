// Decimal text of a double at a given precision, the same bytes as std::to_chars with
// a precision (which the standard defines as printf's %.*f and %.*e): the exact
// binary value rounded to the requested digits, ties to even.
//
// Report values (a few significant digits, magnitudes between about 1e-20 and 1e18)
// are rounded here in 128-bit integer arithmetic, which is exact and several times
// cheaper than the general algorithm; everything else is handed to std::to_chars.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pilecap::io {

// |x| * 10^k rounded to an integer, ties to even, exactly: the digits printf's %.*f
// shows for precision k >= 0 without the point. False (n unset) for non-finite and
// subnormal x, and when the result or an intermediate leaves the exact integer range;
// the caller then takes the general path.
bool round_scaled(double x, int k, std::uint64_t& n);
// |x| rounded to `digits` (1..18) significant digits, as printf's %.*e rounds it:
// n holds them (10^(digits-1) <= n < 10^digits) and exp10 is the decimal exponent of
// the first; zero gives n = 0 and exp10 = 0. False as for round_scaled.
bool round_significant(double x, int digits, std::uint64_t& n, int& exp10);

// printf's %.*f of x into [first, last); returns the end of the text, `last` when the
// room is too small (as std::to_chars does).
char* print_fixed(char* first, char* last, double x, int precision);
// printf's %.*e of x into [first, last); returns the end of the text, as print_fixed.
char* print_scientific(char* first, char* last, double x, int precision);

}  // namespace pilecap::io

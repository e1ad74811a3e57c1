// Decimal text of a double at a given precision, the same bytes as std::to_chars with
// a precision (which the standard defines as printf's %.*f and %.*e): the exact
// binary value rounded to the requested digits, ties to even.
//
// Report values (a few significant digits, magnitudes between about 1e-20 and 1e18)
// are rounded here in 128-bit integer arithmetic, which is exact and several times
// cheaper than the general algorithm; everything else is handed to std::to_chars.
#pragma once

#include <cstddef>

namespace pilecap::io {

// printf's %.*f of x into [first, last); returns the end of the text, `last` when the
// room is too small (as std::to_chars does).
char* print_fixed(char* first, char* last, double x, int precision);
// printf's %.*e of x into [first, last); returns the end of the text, as print_fixed.
char* print_scientific(char* first, char* last, double x, int precision);

}  // namespace pilecap::io

// Report field writers: build a line field by field on a channel (WREOL ends it), or
// in a character buffer with a running column (BFREAL, BFBLNK).
//
// Every line built on a channel ends in one blank, the one WREOL writes before it
// ends the line. A write to a channel that is not open is dropped.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "io/channel.h"

namespace pilecap {

// The field WRREAL writes: x right-justified in w columns, in fixed-point form with
// as many decimals as keep about d significant digits, or in exponent form with one
// digit before the point and d decimals when |x| is at most lo = 10^(1-d) or at least
// hi = 10^d (both bounds single precision). With `bufferBound` the lower bound is
// 10^(3-d), as BFREAL uses it. Zero and |x| < 1e-50 print as an unsigned 0 with d
// decimals; NaN and infinities print as NaN, Inf or Infinity when they fit. A text
// longer than w gives w asterisks; w < 1 gives an empty text, and d < 0 counts as 0.
std::string report_real_text(std::int32_t w, std::int32_t d, double x, bool bufferBound = false);

// Appends the field of report_real_text(w, d, x) to `out`.
void append_report_real(std::string& out, std::int32_t w, std::int32_t d, double x);

// Appends the field of report_real_text(w, d, x) to the open line of the channel.
void WRREAL(io::Channel& ch, std::int32_t w, std::int32_t d, double x);
// n right-justified in w columns; w asterisks when it does not fit.
void WRINT(io::Channel& ch, std::int32_t w, std::int64_t n);
// n blanks; nothing when n < 1.
void WRBLNK(io::Channel& ch, std::int32_t n);
// Text fields: a shorter text is padded with blanks, a longer one cut.
// One blank, the text in 10 characters, one blank.
void WRA10(io::Channel& ch, std::string_view text);
// One blank, the text in 6 characters, one blank.
void WRA6(io::Channel& ch, std::string_view text);
// The first character of the text.
void WRA1(io::Channel& ch, std::string_view text);
// The first two characters of the text.
void WRA2(io::Channel& ch, std::string_view text);
// The first three characters of the text.
void WRA3(io::Channel& ch, std::string_view text);
// The text without its trailing blanks; nothing for an all-blank or empty text.
void WRTRIM(io::Channel& ch, std::string_view text);
// One blank, then the end of the line (a line holding one blank when none is open).
void WREOL(io::Channel& ch);

// Buffer builders. `column` is 1-based: the first column of the next field, 1 for an
// empty buffer. Only the characters that fall inside the buffer are placed; the
// column still advances by the whole field (w for BFREAL, n for BFBLNK).
// BFREAL with w < 1 and BFBLNK with n < 1 do nothing.
// The WRREAL field of x (w columns, d digits, the buffer's lower bound) at `column`.
void BFREAL(std::span<char> buffer, std::int32_t w, std::int32_t d, double x, std::int32_t& column);
// n blanks at `column`.
void BFBLNK(std::span<char> buffer, std::int32_t n, std::int32_t& column);

}  // namespace pilecap

// List-directed (free-format) output records as gfortran writes them: a record begins
// with one blank; an integer of 32 bits takes 12 columns (a separating blank and I11);
// a double takes its separating blank and 25 columns: 0.1 <= |x| < 1e17 (and 0) in a
// fixed form with 17 significant digits, right-justified in 20 columns and followed by
// 5 blanks, anything else in the form 1PE25.16E3. A text is written as it stands, after a
// separating blank unless it follows another text.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace pilecap::io {

std::string list_directed_real(double x);      // one double with its leading blank
std::string list_directed_int(std::int64_t n);  // one integer with its leading blank

using ListItem = std::variant<std::int64_t, double, std::string_view>;
// One record of several items (the items' fields one after another).
std::string list_directed(std::initializer_list<ListItem> items);

}  // namespace pilecap::io

// Input failures (codes 91-94) with the file, line and item they concern.
#pragma once

#include <cstdint>
#include <string>

#include "common/model.h"
#include "io/free_reader.h"

namespace pilecap {

// Ends the run with code 92 for a failed read: `what` names the item that was
// expected ("TITLE LINE 2", "SECTION 3, NUMBER OF LOAD CASES"). The detail line reads
// "    FILE t.inp, LINE 2: TITLE LINE 2 EXPECTED, END OF FILE FOUND" at an end of file
// and "    FILE t.inp, LINE 7, ITEM 3: <what> EXPECTED, FOUND 'x'" for a malformed value.
void input_read_error(Model& m, std::int32_t& status, const io::ReadError& e, const std::string& what);

// Code 93: a count outside its allowed range.
void input_count_error(Model& m, std::int32_t& status, const std::string& file, int line,
                       const std::string& count, long long value, long long lo, long long hi);

// Code 94: a reference that names nothing that exists.
void input_reference_error(Model& m, std::int32_t& status, const std::string& file, int line,
                           const std::string& what, long long value, const std::string& allowed);

}  // namespace pilecap

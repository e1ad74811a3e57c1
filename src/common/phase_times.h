// Execution-time and processor lines of the runtime log: the end report's totals
// and the load-case loop's phase times.
#pragma once

#include <string>

#include "common/model.h"

namespace pilecap {

// "     Execution Time    :  ... " for a duration in seconds (milliseconds truncated).
std::string execution_time_line(double seconds);
// "     Number Processors :  4/ 8"
std::string processors_line(int used, int available);

// Total time and thread use of the run, on channel 10.
void TIMEREP(Model& m);
// Time of the phase just finished (print mode 0, the only one used).
void PHASETIM(Model& m, int printMode);

}  // namespace pilecap

// Execution-time lines, phase times and the status lines of the end report.
#include <gtest/gtest.h>

#include "common/status_messages.h"
#include "run/endrep.h"

namespace pilecap {
namespace {

struct TimeCase {
  double seconds;
  const char* line;
};

TEST(EndReport, ExecutionTimeLineTruncatesMillisecondsAndPicksUnits) {
  const TimeCase cases[] = {
      {0.25, "     Execution Time    :  250 ms"},
      {0.9995, "     Execution Time    :  999 ms"},
      {1.0, "     Execution Time    :    1 sec    0 ms"},
      {15.5, "     Execution Time    :   15 sec  500 ms"},
      {59.999, "     Execution Time    :   59 sec  999 ms"},
      {60.0, "     Execution Time    :    1 min    0 sec    0 ms"},
      {75.3, "     Execution Time    :    1 min   15 sec  299 ms"},
      {3599.9, "     Execution Time    :   59 min   59 sec  900 ms"},
      {3600.0, "     Execution Time    :       1 hr    0 min    0 sec    0 ms"},
      {3725.25, "     Execution Time    :       1 hr    2 min    5 sec  250 ms"},
      {360000.0, "     Execution Time    :     100 hr    0 min    0 sec    0 ms"},
  };
  for (const auto& c : cases) EXPECT_EQ(execution_time_line(c.seconds), c.line) << c.seconds;
}

TEST(EndReport, ProcessorLineUsesI3AndI2) {
  EXPECT_EQ(processors_line(4, 8), "     Number Processors :  4/ 8");
  EXPECT_EQ(processors_line(1, 100), "     Number Processors :  1/**");
}

TEST(EndReport, StatusLinesFollowTheCodeTable) {
  struct Row {
    int code;
    std::vector<std::string> lines;
  };
  const Row rows[] = {
      {0, {"    ANALYSIS COMPLETED"}},
      {4, {"     *** ANALYSIS STOPPED BY USER ***"}},
      {7, {"    * ERROR IN ANALYSIS *", "    7, UNKNOWN CODE"}},
      {2, {"    * ERROR IN ANALYSIS *", "    2, UNKNOWN CODE"}},
      {25,
       {"    * ERROR IN ANALYSIS *", "    CURRENT DEPTH IS BEYOND THE EXTENT",
        "    OF INPUT CURVE FOR SIDE FRICTION"}},
      {33, {"    * ERROR IN ANALYSIS *", "      LS CURVE, COHESION VALUE IS ZERO"}},
      {32, {"    * ERROR IN ANALYSIS *", "     LS CURVE, E50 VALUE IS ZERO"}},
      {92,
       {"    * ERROR IN ANALYSIS *", "    INPUT DATA FILE ENDS EARLY OR HOLDS", "    A VALUE OF THE WRONG FORM"}},
  };
  for (const auto& r : rows) EXPECT_EQ(status_lines(r.code), r.lines) << r.code;
}

}  // namespace
}  // namespace pilecap

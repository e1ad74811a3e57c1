// Execution-time lines, phase times and the status lines of the end report.
#include <gtest/gtest.h>

#include "common/phase_times.h"
#include "common/status_messages.h"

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
      {21, {"    * ERROR IN ANALYSIS *", "    WEAK ROCK, THE COHESIVE STRENGTH IS ZERO"}},
      {28, {"    * ERROR IN ANALYSIS *", "    SILT, THE FRICTION ANGLE IS ZERO"}},
      {29, {"    * ERROR IN ANALYSIS *", "    SILT, SLOPE ANGLE GREATER THAN FRICTION ANGLE"}},
      {30, {"    * ERROR IN ANALYSIS *", "    SAND, THE FRICTION ANGLE IS ZERO"}},
      {98, {"    * ERROR IN ANALYSIS *", "    SOIL PARAMETER K OR E50 IS ZERO", "    AND HAS NO DEFAULT HERE"}},
      {33, {"    * ERROR IN ANALYSIS *", "      LS CURVE, COHESION VALUE IS ZERO"}},
      {32, {"    * ERROR IN ANALYSIS *", "     LS CURVE, E50 VALUE IS ZERO"}},
      {92,
       {"    * ERROR IN ANALYSIS *", "    INPUT DATA FILE ENDS EARLY OR HOLDS", "    A VALUE OF THE WRONG FORM"}},
  };
  for (const auto& r : rows) EXPECT_EQ(status_lines(r.code), r.lines) << r.code;
}

}  // namespace
}  // namespace pilecap

// The case summary collected during a run is appended after the summary heading,
// each line without its trailing blanks and with the one blank the line end adds.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "run/runmain.h"

namespace pilecap {
namespace {

TEST(EndReport, CaseSummaryCopy) {
  namespace fs = std::filesystem;
  char tmpl[] = "/tmp/pilecap-endrep-XXXXXX";
  const fs::path dir = mkdtemp(tmpl);
  Model m;
  for (int r = 5; r <= 27; ++r) m.files.Record[static_cast<std::size_t>(r)] = (dir / ("f" + std::to_string(r))).string();
  ASSERT_TRUE(m.channels[18].open_write(m.files.name(8)));
  ASSERT_TRUE(m.channels[30].open_write(m.files.name(26)));
  const std::string long_line(130, 'L');
  for (const std::string& l : {std::string("ABC   "), std::string("    "), std::string(), long_line}) {
    m.channels[30].write_line(l);
  }
  std::int32_t status = 0;
  ENDREP(m, status);
  EXPECT_EQ(status, 0);
  std::ifstream in(m.files.name(8));
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[4], std::string(17, ' ') + "*****     SUMMARY FOR LOAD CASES AND COMBINATIONS      *****");
  EXPECT_EQ(lines[5], "ABC ");
  EXPECT_EQ(lines[6], "  ");
  EXPECT_EQ(lines[7], "  ");
  EXPECT_EQ(lines[8], long_line + " ");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace pilecap

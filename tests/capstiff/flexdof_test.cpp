// The records of the flexibility scratch files, their read-back, and the opening of a
// DOF point (FLEXDOF). Record texts come from gfortran's
// WRITE (u,'(5X,I5,2X,1P,7(G18.8,3X))').
#include <gtest/gtest.h>

#include "capsol/capsolv.h"
#include "capsol/flex_records.h"
#include "capstiff/flex_scratch.h"
#include "capstiff/flexdof.h"
#include "flex_fixture.h"

namespace pilecap {
namespace {

using testing::FlexFiles;
using testing::real;
using testing::sp;

TEST(FlexRecords, TextsAreTheFortranRecords) {
  struct Row {
    std::int32_t level;
    std::vector<double> values;
    const char* text;
  };
  const Row rows[] = {
      {1, {50.0, 0.0, 1.08098914e-4, 0.0, 0.0, 0.0, -1.96792134e-7},
       "         1       50.000000            0.0000000           1.08098914E-04        0.0000000            "
       "0.0000000            0.0000000          -1.96792134E-07"},
      {2, {0, 1, 0, 0, 0, 0},
       "         2       0.0000000            1.0000000            0.0000000            0.0000000            "
       "0.0000000            0.0000000    "},
      {-2, {0, 0, 0, 0}, "        -2       0.0000000            0.0000000            0.0000000            0.0000000    "},
      // A three-digit exponent loses its letter.
      {3, {1e-105, 12345678.9, 1.0e8}, "         3      1.00000000-105        12345679.           1.00000000E+08"},
  };
  for (const Row& r : rows) EXPECT_EQ(flex_record_text(r.level, r.values), r.text) << r.level;
}

TEST(FlexRecords, SolvedAndFailedLevelsReadBackAsWritten) {
  FlexFiles f;
  const double d[6] = {0.0, 1.08098914e-4, 0.0, 0.0, 0.0, -1.96792134e-7};
  write_flex_level(*f.m, 1, 6, 50.0, d);
  write_flex_failure(*f.m, 2, 2, 6);
  const double tiny[6] = {1e-105, 2.5e-3, 0, 0, 0, 0};
  write_flex_level(*f.m, 3, 6, 0.9e-14, tiny);  // below the floor: not divided
  f.m->channels[11].close();
  f.m->channels[12].close();

  std::int32_t status = 0;
  std::array<double, 7> v{};
  std::int32_t level = 0;
  {
    FlexScratchReader r(*f.m, 12, status);
    ASSERT_TRUE(r.next(1, true, v.data(), 7, &level));
    EXPECT_EQ(level, 1);
    EXPECT_EQ(v[0], 50.0);
    EXPECT_EQ(v[2], 1.08098914e-4);
    ASSERT_TRUE(r.next(1, true, v.data(), 6));
    EXPECT_EQ(v[1], 2.16197828e-06);
    EXPECT_EQ(v[5], -3.93584268e-09);
    ASSERT_TRUE(r.next(2, true, v.data(), 7, &level));
    EXPECT_EQ(level, -2);
    for (double x : v) EXPECT_EQ(x, 0.0);
    ASSERT_TRUE(r.next(2, true, v.data(), 6, &level));
    EXPECT_EQ(level, -2);
    ASSERT_TRUE(r.next(3, true, v.data(), 7));
    EXPECT_EQ(v[0], 0.9e-14);
    EXPECT_EQ(v[1], 1e-105);
    ASSERT_TRUE(r.next(3, true, v.data(), 6));
    EXPECT_EQ(v[0], 1e-105);
    EXPECT_EQ(v[1], 2.5e-3);
  }
  EXPECT_EQ(status, 0);
  {
    FlexScratchReader r(*f.m, 11, status);
    ASSERT_TRUE(r.next(1, false, v.data(), 6));
    EXPECT_EQ(v[1], 2.16197828e-06);
    ASSERT_TRUE(r.next(2, false, v.data(), 6));
    EXPECT_EQ(v, (std::array<double, 7>{0, 1, 0, 0, 0, 0, 0}));
    ASSERT_TRUE(r.next(3, false, v.data(), 6));
    // The end of the file ends the run instead of a read past it.
    EXPECT_FALSE(r.next(4, false, v.data(), 6));
  }
  EXPECT_EQ(status, 95);
  ASSERT_GE(f.m->error.detail.size(), 2u);
  EXPECT_EQ(f.m->error.detail[0], "    Names.dat RECORD 15: " + f.path(11));
  EXPECT_EQ(f.m->error.detail[1], "    FLEXIBILITY SCRATCH FILE NOT READ BACK IN FULL: LINE 4: THE FILE ENDS");
}

TEST(FlexRecords, MalformedRecordsEndTheRun) {
  struct Row {
    const char* text;
    std::int32_t expected;
    const char* reason;
  };
  const Row rows[] = {
      {"         1       0.0000000            1.0000000", 1, "LINE 1: RECORD TOO SHORT"},
      {"         1       0.0000000            1.00x0000            0.0000000", 1, "LINE 1: VALUE 3 UNREADABLE"},
      {"         2       0.0000000            1.0000000            0.0000000", 1, "LINE 1: LEVEL 2 WHERE 1 BELONGS"},
      {"", 1, "LINE 1: RECORD TOO SHORT"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    FlexFiles f;
    f.m->channels[12].write_line(r.text);
    f.m->channels[12].close();
    std::int32_t status = 0;
    double v[3];
    FlexScratchReader reader(*f.m, 12, status);
    EXPECT_FALSE(reader.next(r.expected, true, v, 3));
    EXPECT_EQ(status, 95);
    ASSERT_GE(f.m->error.detail.size(), 2u);
    EXPECT_EQ(f.m->error.detail[0], "    Names.dat RECORD 16: " + f.path(12));
    EXPECT_EQ(f.m->error.detail[1], std::string("    POINT RESULTS SCRATCH FILE NOT READ BACK IN FULL: ") + r.reason);
  }
}

// What a solution of level l leaves: the failure form, the full load, a partial solution
// (the displacement at R paired with R times the level's load), a zero load.
TEST(FlexRecords, LevelOutcomes) {
  struct Row {
    const char* name;
    bool failed;
    double R, load;
    std::vector<std::string> ch12, ch11, ch19;
  };
  const std::vector<double> d{0.0, 1.08098914e-4, 0.0, 0.0, 0.0, -1.96792134e-7};
  auto rec = [](std::int32_t l, std::vector<double> v) { return flex_record_text(l, v); };
  const Row rows[] = {
      {"failed", true, 0.0, 100.0,
       {rec(-2, {0, 0, 0, 0, 0, 0, 0}), rec(-2, {0, 0, 0, 0, 0, 0})}, {rec(2, {0, 1, 0, 0, 0, 0})}, {}},
      {"full", false, 1.0, 50.0,
       {rec(2, {50.0, 0.0, 1.08098914e-4, 0.0, 0.0, 0.0, -1.96792134e-7}),
        rec(2, {0.0, 2.16197828e-06, 0.0, 0.0, 0.0, -3.93584268e-09})},
       {rec(2, {0.0, 2.16197828e-06, 0.0, 0.0, 0.0, -3.93584268e-09})},
       {"    1 ANALYSIS COMPLETED"}},
      {"partial", false, 0.5, 100.0,
       {rec(2, {50.0, 0.0, 1.08098914e-4, 0.0, 0.0, 0.0, -1.96792134e-7}),
        rec(2, {0.0, 2.16197828e-06, 0.0, 0.0, 0.0, -3.93584268e-09})},
       {rec(2, {0.0, 2.16197828e-06, 0.0, 0.0, 0.0, -3.93584268e-09})},
       {"    2 SOLUTION AT    50.00 % OF THE TOTAL LOAD"}},
      {"zero load", false, 1.0, 0.0,
       {rec(2, {0.0, 0.0, 1.08098914e-4, 0.0, 0.0, 0.0, -1.96792134e-7}), rec(2, d)}, {rec(2, d)},
       {"    1 ANALYSIS COMPLETED"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    FlexFiles f;
    CapSolution sol;
    std::copy(d.begin(), d.end(), sol.D.begin());
    sol.converged = r.R;
    const double entry[6] = {0.0, r.load, 0.0, 0.0, 0.0, 0.0};
    flex_level_records(*f.m, sol, r.failed, entry, 2, 2, 6);
    EXPECT_EQ(f.lines(12), r.ch12);
    EXPECT_EQ(f.lines(11), r.ch11);
    EXPECT_EQ(f.lines(19), r.ch19);
    EXPECT_TRUE(f.lines(16).empty());  // no partial-load warning among the point's tables
  }
}

TEST(Flexdof, SkippedPointWritesItsSubstituteResults) {
  FlexFiles f;
  std::int32_t skip = -1;
  FLEXDOF(*f.m, 2, 6, 3, 2, 6, {1e5, 100, 100, 1e5, 1e4, 0.0}, skip);
  EXPECT_EQ(skip, 1);
  const std::vector<std::string> heads = {"", "     DOF   : 6 (MOMENT Z)", "",
                                          "             DOF NOT CONSIDERED SINCE APPLIED FORCE AT CAP IS ZERO"};
  EXPECT_EQ(f.lines(16), heads);
  EXPECT_EQ(f.lines(18), heads);
  EXPECT_EQ(f.lines(14), (std::vector<std::string>{"     CAP FLEX., 6, MOMENT Z", "        -1            0.00000000 ",
                                                    "        -2            0.00000000 "}));
  EXPECT_EQ(f.lines(19), (std::vector<std::string>{"      DOF :     6 POINT :     1",
                                                    "    5 ANALYSIS SKIPPPED APPLIED FORCE AT CAP IS ZERO",
                                                    "      DOF :     6 POINT :     2",
                                                    "    5 ANALYSIS SKIPPPED APPLIED FORCE AT CAP IS ZERO"}));
  EXPECT_EQ(f.lines(11), (std::vector<std::string>{flex_record_text(1, std::vector<double>{0, 0, 0, 0, 0, 1}),
                                                    flex_record_text(2, std::vector<double>{0, 0, 0, 0, 0, 1})}));
  EXPECT_TRUE(f.lines(12).empty());
}

TEST(Flexdof, HeadingsAndTheSkipThreshold) {
  struct Row {
    std::int32_t analysis, p;
    double load;
    std::int32_t skip;
    const char* heading;
    const char* detail;
  };
  const Row rows[] = {
      {3, 1, 1e5, 0, "DOF   : 1 (FORCE X)", "CAP FLEX., 1, FORCE X"},
      {3, 2, 0.99e-12, 1, "DOF   : 2 (FORCE Y)", "CAP FLEX., 2, FORCE Y"},
      {3, 3, 1e-12, 0, "DOF   : 3 (FORCE Z)", "CAP FLEX., 3, FORCE Z"},
      {3, 4, -1e-12, 0, "DOF   : 4 (MOMENT X)", "CAP FLEX., 4, MOMENT X"},
      {3, 5, -0.99e-12, 1, "DOF   : 5 (MOMENT Y)", "CAP FLEX., 5, MOMENT Y"},
      {2, 3, 1e4, 0, "DOF   : 3 (MOMENT Z)", "CAP FLEX., 3, MOMENT Z"},
      {2, 2, 0.0, 1, "DOF   : 2 (FORCE Y)", "CAP FLEX., 2, FORCE Y"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.heading);
    FlexFiles f(1, 0, r.analysis);
    std::array<double, 6> P{1, 1, 1, 1, 1, 1};
    P[static_cast<std::size_t>(r.p - 1)] = r.load;
    std::int32_t skip = -1;
    const std::int32_t dof = r.analysis == 2 ? 3 : 6;
    FLEXDOF(*f.m, 2, r.p, r.analysis, 3, dof, P, skip);
    EXPECT_EQ(skip, r.skip);
    const auto out = f.lines(16);
    ASSERT_GE(out.size(), 2u);
    EXPECT_EQ(out[1], std::string("     ") + r.heading);
    EXPECT_EQ(f.lines(14)[0], std::string("     ") + r.detail);
    EXPECT_EQ(f.lines(11).size(), r.skip == 1 ? 3u : 0u);
    EXPECT_EQ(f.lines(19).size(), r.skip == 1 ? 6u : 0u);
    if (r.skip == 1) {
      EXPECT_EQ(f.lines(11)[2].size(), 12u + 21u * static_cast<std::size_t>(dof) - 3u);
    }
  }
}

// m = 0: the headings alone.
TEST(Flexdof, NoLevels) {
  FlexFiles f;
  std::int32_t skip = 0;
  FLEXDOF(*f.m, 2, 1, 3, 0, 6, {}, skip);
  EXPECT_EQ(skip, 1);
  EXPECT_EQ(f.lines(16).size(), 4u);
  EXPECT_EQ(f.lines(14).size(), 1u);
  EXPECT_TRUE(f.lines(11).empty());
  EXPECT_TRUE(f.lines(19).empty());
}

}  // namespace
}  // namespace pilecap

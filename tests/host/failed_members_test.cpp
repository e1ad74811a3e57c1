// What the host says about cases, combinations and estimation points that ended
// without their full results: the scan of the status report, the report an earlier run
// left, and whole runs on a rigid and a flexible cap with their envelopes.
#include <gtest/gtest.h>

#include <atomic>
#include <sstream>
#include <string>
#include <vector>

#include "host/host.h"
#include "run/run_dir.h"

namespace pilecap::testing {
namespace {

TEST(UnfinishedMembers, EveryMemberThatEndedWithoutItsFullResults) {
  const std::string report =
      "COMPUTATION RESULTS\n"
      "   12 PILES UNDER A TITLE THAT LOOKS LIKE A STATUS LINE\n"
      "LOAD CASES RESULTS \n"
      "LOAD CASE :     1\n"
      "      ANALYSIS DUE TO TOTAL LOAD\n"
      "    1 ANALYSIS COMPLETED\n"
      "LOAD CASE :     2\n"
      "       ANALYSIS TO NOT RUN   \n"
      "     9 ANALYSIS NOT PERFORMED\n"
      "LOAD CASE :     3\n"
      "      ANALYSIS DUE TO TOTAL LOAD\n"
      "    2 SOLUTION AT    37.50 % OF THE TOTAL LOAD\n"
      "LOAD CASE :     4\n"
      "      STIFFNESS ESTIMATION, POINT :    1/   3 FACTOR :      0.25000\n"
      "      STIFFNESS ESTIMATION, ITER :     0 FACTOR :      0.25000\n"
      "    1 ANALYSIS COMPLETED\n"
      "      STIFFNESS ESTIMATION, ITER :     1 FACTOR :      0.30000\n"
      "    10 ANALYSIS COMPLETED\n"
      "      STIFFNESS ESTIMATION, POINT :    2/   3 FACTOR :      0.50000\n"
      "      STIFFNESS ESTIMATION, ITER :     1 FACTOR :      0.50000\n"
      "    6 NO CONVERGENCE ON PILES   \n"
      "      ANALYSIS DUE TO TOTAL LOAD\n"
      "    7 SINGULAR STIFFNESS MATRIX \n"
      "LOAD CASE :     5\n"
      "      DOF :     1 POINT :     1\n"
      "    1 ANALYSIS COMPLETED\n"
      "      DOF :     1 POINT :     2\n"
      "    3 NO CONVERGENCE ON PILE CAP\n"
      "      DOF :     3 POINT :     1\n"
      "    5 ANALYSIS SKIPPPED APPLIED FORCE AT CAP IS ZERO\n"
      "      ANALYSIS DUE TO TOTAL LOAD\n"
      "    1 ANALYSIS COMPLETED\n"
      "LOAD CASE :     6\n"
      "      DOF :     2 POINT :     1\n"
      "    5 ANALYSIS SKIPPPED APPLIED FORCE AT CAP IS ZERO\n"
      "      ANALYSIS DUE TO TOTAL LOAD\n"
      "    1 ANALYSIS COMPLETED\n"
      "LOAD CASE ENV : 1\n"
      "      MINIMUM ENVELOPE\n"
      "    1 CALCULATED AND PRINTED\n"
      "LOAD COMBINATIONS RESULTS \n"
      "LOAD COMB. :     1\n"
      "      ANALYSIS DUE TO TOTAL LOAD\n"
      "    7 SINGULAR STIFFNESS MATRIX \r\n"
      "LOAD COMB. :     2\n"
      "      ANALYSIS DUE TO TOTAL LOAD\n"
      "    1 ANALYSIS COMPLETED\n"
      "LOAD COMB. ENV : 2\n"
      "      MAXIMUM ENVELOPE\n"
      "    8 NO LOAD COMBINATION ENDED WITH RESULTS\n";
  const std::vector<std::string> expected{
      "load case 3: results for 37.50 % of the total load",
      "load case 4, stiffness point 2/3, iteration 1: 6 NO CONVERGENCE ON PILES",
      "load case 4, total load: 7 SINGULAR STIFFNESS MATRIX",
      "load case 5, DOF 1 point 2: 3 NO CONVERGENCE ON PILE CAP",
      "load comb 1: 7 SINGULAR STIFFNESS MATRIX",
  };
  EXPECT_EQ(host::unfinished_members(report), expected);
  EXPECT_TRUE(host::unfinished_members("").empty());
  // Cases 1, 3-6 and both combinations were analysed (case 2 skipped on request); cases 3, 4, 5
  // and combination 1 have lines above, each counted once.
  const host::MemberCount count = host::count_members(report);
  EXPECT_EQ(count.analysed, 7);
  EXPECT_EQ(count.unfinished, 4);
}

using HostMembers = RunDir;

// The lines go to standard error before the status line, whatever the status; a status
// report that the run did not write (one ended before its cases) holds an earlier run's
// lines and is not read. A run that ends 0 with such lines exits 65 and says how many
// members they are; any other status stays the exit code.
TEST_F(HostMembers, OnlyFromAStatusReportTheRunWrote) {
  const std::atomic<int> never{0};
  spit("pier.inp", "A\nB\n");
  const std::string failed = "LOAD CASE :     1\n    1 ANALYSIS COMPLETED\n"
                             "LOAD CASE :     2\n    9 ANALYSIS NOT PERFORMED\n"
                             "LOAD COMB. :     1\n    7 SINGULAR STIFFNESS MATRIX \n";
  const std::string earlier = "LOAD CASE :     9\n    3 NO CONVERGENCE ON PILE CAP\n";
  struct Row {
    const char* label;
    bool before;  // a status report is there before the run
    bool writes;  // the engine writes it
    int status;
    bool listed;
    int code;
    std::string last;  // the status line
  };
  const Row rows[] = {
      {"written by the run", false, true, 0, true, 65,
       "pilecap: status 0: ANALYSIS COMPLETED (1 OF 2 MEMBERS WITHOUT FULL RESULTS)\n"},
      {"rewritten by the run", true, true, 95, true, 95, ""},
      {"left from an earlier run", true, false, 0, false, 0, "pilecap: status 0: ANALYSIS COMPLETED\n"},
      {"none", false, false, 92, false, 92, ""},
  };
  for (const Row& r : rows) {
    fs::remove("pier.stat");
    if (r.before) spit("pier.stat", earlier);
    auto engine = [&] {
      if (r.writes) spit("pier.stat", failed);
      return r.status;
    };
    std::ostringstream out, err;
    EXPECT_EQ(host::host_main({"run", "pier.inp"}, engine, out, err, never), r.code) << r.label;
    const bool listed = err.str().rfind("pilecap: load comb 1: 7 SINGULAR STIFFNESS MATRIX\n", 0) == 0;
    EXPECT_EQ(listed, r.listed) << r.label << ": " << err.str();
    EXPECT_EQ(err.str().find("load case 9"), std::string::npos) << r.label;
    EXPECT_EQ(out.str().rfind("pilecap: status " + std::to_string(r.status) + ": ", 0), 0u) << r.label;
    if (!r.last.empty()) {
      EXPECT_EQ(out.str(), r.last) << r.label;
    }
    if (r.code != 65) {
      EXPECT_EQ(out.str().find("MEMBERS WITHOUT"), std::string::npos) << r.label;
    }
  }
}

// The lines of `text` from the one equal to `from` on, `count` of them (fewer at its end).
std::vector<std::string> lines_from(const std::vector<std::string>& text, const std::string& from, std::size_t count) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != from) continue;
    for (std::size_t k = i; k < text.size() && out.size() < count; ++k) out.push_back(text[k]);
    break;
  }
  return out;
}

// Whole runs through the host: a rigid cap whose case 2 finds no converged step and whose
// case 3 stops at 37.50 % of its load, and a flexible cap whose one combination ends on a
// singular matrix. The engine's status stays 0; the host exits 65 and its last line counts
// the members without full results.
TEST_F(HostMembers, RigidAndFlexibleCapRunsWithFailedMembers) {
  const std::atomic<int> never{0};
  auto run_fixture = [&](const std::string& name, std::string& out, std::string& err) {
    fs::copy_file(fs::path(PILECAP_SOURCE_DIR) / "tests/fixtures/failed_members" / (name + ".inp"), name + ".inp");
    std::ostringstream o, e;
    const int rc = host::host_main({"run", name + ".inp"}, [&] { return run(); }, o, e, never);
    out = o.str();
    err = e.str();
    return rc;
  };
  auto ends_with = [](const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
  };
  std::string out, err;

  ASSERT_EQ(run_fixture("rigid_cap", out, err), 65);
  EXPECT_EQ(err,
            "pilecap: load case 2: 3 NO CONVERGENCE ON PILE CAP\n"
            "pilecap: load case 3: results for 37.50 % of the total load\n");
  EXPECT_TRUE(ends_with(out, "\npilecap: status 0: ANALYSIS COMPLETED (2 OF 3 MEMBERS WITHOUT FULL RESULTS)\n")) << out;
  const auto results = lines_of("rigid_cap.out");
  // Both envelopes cover case 1 only: case 2 stored nothing, and case 3's results, for
  // 37.5 % of its load, bound nothing; both vertical loads are case 1's 400 kips.
  for (int which : {1, 2}) {
    const auto env = lines_from(results, "     LOAD CASE ENV : " + std::to_string(which), 15);
    ASSERT_EQ(env.size(), 15u) << which;
    EXPECT_EQ(env[2], "     OVER LOAD CASE 1 (NO RESULTS FROM 2)") << which;
    EXPECT_EQ(env[3], "     NOT IN ENVELOPE: LOAD CASE 3 (37.50 %)") << which;
    EXPECT_EQ(env[7], "     * TABLE L *   COMPUTATION ON PILE CAP") << which;
    EXPECT_EQ(env[14].substr(0, 26), "               4.00000E+05") << which;
  }
  const auto summary = lines_of("rigid_cap.sum");
  const std::vector<std::string> summaryHead{"     OVER LOAD CASE 1 (NO RESULTS FROM 2)",
                                             "     NOT IN ENVELOPE: LOAD CASE 3 (37.50 %)"};
  const auto summaryEnv = lines_from(summary, "     LOAD CASE ENV : 2", 4);
  ASSERT_EQ(summaryEnv.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(summaryEnv.begin() + 2, summaryEnv.end()), summaryHead);
  const auto stat = lines_of("rigid_cap.stat");
  EXPECT_EQ(lines_from(stat, "LOAD CASE ENV : 1", 3).back(), "    1 CALCULATED AND PRINTED");

  ASSERT_EQ(run_fixture("flexible_cap", out, err), 65);
  EXPECT_EQ(err, "pilecap: load comb 1: 7 SINGULAR STIFFNESS MATRIX\n");
  EXPECT_TRUE(ends_with(out, "\npilecap: status 0: ANALYSIS COMPLETED (1 OF 2 MEMBERS WITHOUT FULL RESULTS)\n")) << out;
  const auto flexOut = lines_of("flexible_cap.out");
  const std::vector<std::string> noValues{
      "     COMB. NAME     : MINIMUM ENVELOPE",
      "     NO LOAD COMBINATION ENDED WITH RESULTS: THE ENVELOPE HAS NO VALUES", "", "", "",
      "     LOAD COMB. ENV : 2", "     COMB. NAME     : MAXIMUM ENVELOPE",
      "     NO LOAD COMBINATION ENDED WITH RESULTS: THE ENVELOPE HAS NO VALUES"};
  EXPECT_EQ(lines_from(flexOut, "     COMB. NAME     : MINIMUM ENVELOPE", 100), noValues);
  // The case envelope over the one case that has results prints as it always has.
  const auto caseEnv = lines_from(flexOut, "     LOAD CASE ENV : 1", 6);
  ASSERT_EQ(caseEnv.size(), 6u);
  EXPECT_EQ(caseEnv[2], "");
  EXPECT_EQ(caseEnv[5], "     * TABLE L *   COMPUTATION ON PILE CAP");
  const auto flexStat = lines_of("flexible_cap.stat");
  const std::vector<std::string> statTail{"LOAD COMB. ENV : 1", "      MINIMUM ENVELOPE",
                                          "    8 NO LOAD COMBINATION ENDED WITH RESULTS", "LOAD COMB. ENV : 2",
                                          "      MAXIMUM ENVELOPE", "    8 NO LOAD COMBINATION ENDED WITH RESULTS"};
  EXPECT_EQ(lines_from(flexStat, "LOAD COMB. ENV : 1", 100), statTail);
}

}  // namespace
}  // namespace pilecap::testing

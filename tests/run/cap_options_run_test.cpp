// Cap options through the pilecap program on the soils of the examples.
//
// Reduction factors of closely spaced piles taken along the cap's movement (reduction mode
// 2): the 2x2 group with its p-factors 1 along Y and 0.2 along Z, loaded along both
// directions at a cap tolerance of 1e-10, needs more than ten iterations, so the tangent
// that follows the multipliers takes over from the eleventh on; so does a case of type 1
// that pushes the top of the cap along Y under loads down and along Z (its augmented system
// then takes that tangent). The cases must still end complete and in balance, the
// prescribed displacement must hold, and the reduction table must hold the multiplier of
// the direction the cap moved: sqrt(cos^2 pY^2 + sin^2 pZ^2) of the angle of (DY, DZ).
//
// Cases that stop short of their load: what TABLE L, the point's tables, the passive table,
// the reduction table and the pile results show must belong to the displacement shown,
// that of the last accepted step, not to the iterations of the attempt that failed after it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "run/run_dir.h"
#include "support/detail_file.h"

namespace pilecap::testing {
namespace {

struct Edit {
  std::string from, to;
  int count;  // the replacements expected
};

// `file` of the source tree with every `from` of the edits replaced by its `to`.
std::string edited(const std::string& file, std::initializer_list<Edit> edits) {
  std::string text = slurp(fs::path(PILECAP_SOURCE_DIR) / file);
  for (const Edit& e : edits) {
    int n = 0;
    for (std::size_t at = text.find(e.from); at != std::string::npos; at = text.find(e.from, at + e.to.size())) {
      text.replace(at, e.from.size(), e.to);
      ++n;
    }
    EXPECT_EQ(n, e.count) << e.from;
  }
  return text;
}

// The combined multiplier of p-factors 1 along Y and 0.2 along Z for the cap's movement.
double combined_multiplier(const DetailSet& s) {
  const double DY = s.displacement.at(1), DZ = s.displacement.at(2);
  const double c2 = DY * DY / (DY * DY + DZ * DZ);
  return std::sqrt(c2 + 0.04 * (1.0 - c2));
}

// Every pile's multipliers in the first reduction table of the detail file (9 digits).
void expect_detail_multipliers(const fs::path& detail, double p) {
  const auto lines = lines_of(detail);
  std::size_t k = 0;
  while (k < lines.size() && lines[k] != "       *REDUCTION FACTORS FOR CLOSELY-SPACED PILE*") ++k;
  ASSERT_LT(k + 4, lines.size());
  for (int pile = 1; pile <= 4; ++pile) {
    std::istringstream row(lines[k + static_cast<std::size_t>(pile)]);
    int n = 0;
    double pf = 0, yf = 0;
    row >> n >> pf >> yf;
    EXPECT_EQ(n, pile);
    EXPECT_NEAR(pf, p, 1e-8);
    EXPECT_DOUBLE_EQ(yf, 1.0);
  }
}

const std::vector<HeadAt> kGroupHeads = {{0, 27, 27}, {0, 27, -27}, {0, -27, 27}, {0, -27, -27}};

class CapOptionsRun : public RunDir {
 protected:
  // Writes `in` as NAME.inp in the run directory and runs it through the host to status 0; the
  // host exits 65 (`partial`) when a case ended without its full results.
  void run_input(const std::string& name, const std::string& in, bool partial = false) {
    ASSERT_FALSE(HasFailure());
    spit(dir_ / (name + ".inp"), in);
    std::string out;
    ASSERT_EQ(run_host(dir_ / (name + ".inp"), out), partial ? host::kMembersWithoutResults : 0) << out;
  }
};

TEST_F(CapOptionsRun, ReductionTangentFromTheEleventhIteration) {
  const std::string in = edited(
      "examples/group_2x2/group_2x2.inp",
      {
          // reduction mode 2
          {"1 3 0 0 0 1 1 0 0 0 0 0 0 0 0 1 0 0 0 0 0", "1 3 0 0 0 1 1 2 0 0 0 0 0 0 0 1 0 0 0 0 0", 1},
          // p-factors along Y 1, along Z 0.2
          {"\n0. 0. 1. 1. 1. 1. 1.\n", "\n0. 0. 1. 1. 0.2 1. 1.\n", 4},
          // the first case: no vertical load, 200 kips along Y and 100 along Z, tolerance 1e-10
          {"1.0E-5 1.0E-5 1.0 0.1\nVERTICAL", "1.0E-10 1.0E-5 1.0 0.1\nVERTICAL", 1},
          {"400000. 0. 0. 0. 0. 0. 0. 0. 0.      Fx down (lb)", "0. 200000. 0. 100000. 0. 0. 0. 0. 0.", 1},
          // the second case prescribes at the top of the cap, P = (-3, 0, 0) ft, the
          // displacement along Y (1 in) and loads it with 400 kips down and 50 along Z, in two
          // load steps
          {"1.0E-5 1.0E-5 1.0 0.1\nLATERAL 60 KIPS ALONG Y WITH 400 KIPS VERTICAL\n0 0 0 0 0 0 0 0\n",
           "1.0E-10 1.0E-5 0.5 0.1\nPUSHED ALONG Y\n0 0 0 0 0 0 0 1\n", 1},
          {"1\n400000. 60000. 0. 0. 0. 0. 0. 0. 0.  Fx, Fy\n0\n0\n",
           "0\n0\n0\n1 0 1 1 1 1\n0. 400000. 1.0 0. 0. 0.\n0. 50000. 0. 0. 0. 0.\n-3.0 0. 0.\n", 1},
      });
  ASSERT_NO_FATAL_FAILURE(run_input("g", in));

  // Both cases complete after more than ten iterations.
  const std::string results = slurp(dir_ / "g.out");
  const std::string iter = "NUMBER OF GLOBAL ITERATIONS = ";
  std::size_t at = 0;
  for (int c = 1; c <= 2; ++c) {
    at = results.find(iter, at);
    ASSERT_NE(at, std::string::npos);
    at += iter.size();
    EXPECT_GT(std::stoi(results.substr(at, 4)), 10) << "case " << c;
  }
  const auto stat = lines_of(dir_ / "g.stat");
  ASSERT_GE(stat.size(), 9u);
  EXPECT_EQ(stat[3], "LOAD CASE :     1");
  EXPECT_EQ(stat[5], "    1 ANALYSIS COMPLETED");
  EXPECT_EQ(stat[6], "LOAD CASE :     2");
  EXPECT_EQ(stat[8], "    1 ANALYSIS COMPLETED");

  const auto sets = read_detail(dir_ / "g.detl");
  ASSERT_GE(sets.size(), 2u);
  for (const DetailSet& d : {sets[0], sets[1]})
    expect_cap_balance(d, kGroupHeads, 1e-8, d.heading);
  // The pushed case: the top of the cap moved 1 in along Y (t + theta x r at r = (-36, 0,
  // 0) in), and the piles carry the prescribed loads.
  const DetailSet& pushed = sets[1];
  ASSERT_EQ(pushed.displacement.size(), 6u);
  EXPECT_NEAR(pushed.displacement[1] - 36.0 * pushed.displacement[5], 1.0, 1e-8);
  EXPECT_NEAR(pushed.load[0], 4e5, 1e-3);
  EXPECT_NEAR(pushed.load[2], 5e4, 1e-3);

  const DetailSet& s = sets[0];
  ASSERT_EQ(s.displacement.size(), 6u);
  ASSERT_GT(s.displacement[1], 0.0);
  ASSERT_GT(s.displacement[2], 0.0);
  const double p = combined_multiplier(s);
  ASSERT_LT(p, 0.95);  // the direction matters

  // Every pile's multipliers on the detail file (9 digits) and on the results file (4).
  expect_detail_multipliers(dir_ / "g.detl", p);
  char line[64];
  std::snprintf(line, sizeof line, "                1      %11.4f       1.0000 ", p);
  EXPECT_NE(results.find(std::string("     GROUP NO     P-FACTOR     Y-FACTOR        \n\n") + line + "\n"),
            std::string::npos)
      << line;
}


TEST_F(CapOptionsRun, PartialSolutionReportsTheAcceptedStep) {
  // The embedded-cap example's pushed cap with 1030 kips down (the piles' bearing gives out
  // near 1020) in steps of a quarter that may not be halved: the last step fails, the case
  // stops at 75 %.
  const std::string in = edited(
      "examples/embedded_cap/embedded_cap.inp",
      {
          {"0 0 0 1 100 100 100\n1.0E-5 1.0E-5 0.5 0.1 ", "0 0 0 1 100 20 100\n1.0E-5 1.0E-5 0.25 0.25 ", 1},
          {"0. 400000. 0.5 0. 0. 0. ", "0. 1030000. 0.5 0. 0. 0. ", 1},
      });
  ASSERT_NO_FATAL_FAILURE(run_input("e", in, true));
  const auto stat = lines_of(dir_ / "e.stat");
  ASSERT_GE(stat.size(), 9u);
  EXPECT_EQ(stat[6], "LOAD CASE :     2");
  EXPECT_EQ(stat[8], "    2 SOLUTION AT    75.00 % OF THE TOTAL LOAD");

  const auto sets = read_detail(dir_ / "e.detl");
  ASSERT_GE(sets.size(), 2u);
  const DetailSet& s = sets[1];
  ASSERT_EQ(s.load.size(), 6u);
  ASSERT_EQ(s.passive.size(), 3u);
  EXPECT_NEAR(s.load[0], 0.75 * 1030000.0, 1e-3);
  // The point, 36 in above the origin, carries no moment: the origin's moments are those of
  // the forces through it.
  const double scale = 36.0 * std::fabs(s.load[1]);
  EXPECT_NEAR(s.load[5], -36.0 * s.load[1], 1e-6 * scale);
  EXPECT_NEAR(s.load[4], 36.0 * s.load[2], 1e-6 * scale);
  EXPECT_NEAR(s.load[3], 0.0, 1e-6 * scale);
  // The piles and the soil in front of the cap carry that load at that displacement.
  expect_cap_balance(s, kGroupHeads, 1e-5, s.heading);
}


TEST_F(CapOptionsRun, PartialPlaneSolutionReportsTheAcceptedStep) {
  // The plane rows under a cap embedded 3 ft in the soft clay; the third case pushes the
  // top of the cap 0.5 in along Y under 2600 kips down in steps of a quarter that may not
  // be halved, at a tolerance its last step cannot reach in six iterations: it stops at
  // 75 %. The vertical case is skipped.
  const std::string in = edited(
      "examples/plane_rows/plane_rows.inp",
      {
          {"1 2 0 0 0 1 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0", "1 2 1 0 0 1 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0", 1},
          {"VERTICAL 900 KIPS\n0 0 0 0 0 0 0 0\n2 10 1.0 0 0.0 0.0 0 0 0",
           "VERTICAL 900 KIPS\n0 0 0 0 0 0 0 0\n2 10 1.0 0 0.0 0.0 0 1 0", 1},
          {"0 0 0 1 100 100 100\n1.0E-5 1.0E-5 1.0 0.1\nMOMENT 600 KIP-FT WITH 900 KIPS VERTICAL\n0 0 0 0 0 0 0 0\n",
           "0 0 0 1 100 6 100\n1.0E-9 1.0E-5 0.25 0.25\nPUSHED\n0 0 0 0 0 0 0 1\n", 1},
          {"1\n900000. 0. 7.2E6 0. 0. 0. 0. 0. 0.  Fx, Mz (lb-in)\n0\n0\n",
           "0\n0\n0\n1 0 1 1 1 1\n0. 2600000. 0.5 0. 0. 0.\n0. 0. 0. 0. 0. 0.\n-3.0 0. 0.\n", 1},
          {"0. 4.5 9.462322208 0. ", "0. 4.5 9.462322208 -3.0 ", 1},
          {"\n0. 0. 0. 0.\n", "\n0. 0. 0. -3.0\n", 1},
          {"0. -4.5 -9.462322208 0.", "0. -4.5 -9.462322208 -3.0", 1},
          {"(Matlock)\n0.0 15.0", "(Matlock)\n-3.0 15.0", 1},
      });
  ASSERT_NO_FATAL_FAILURE(run_input("p", in, true));
  const std::string stat = slurp(dir_ / "p.stat");
  const std::string partial = "LOAD CASE :     3\n      ANALYSIS DUE TO TOTAL LOAD\n"
                              "    2 SOLUTION AT    75.00 % OF THE TOTAL LOAD\n";
  EXPECT_NE(stat.find(partial), std::string::npos) << stat;

  const auto sets = read_plane_detail(dir_ / "p.detl");
  ASSERT_GE(sets.size(), 2u);
  const PlaneDetailSet& s = sets[1];
  ASSERT_EQ(s.passive.size(), 2u);
  EXPECT_NEAR(s.load[0], 0.75 * 2600000.0, 1e-3);
  // The point, 36 in above the origin, carries no moment.
  EXPECT_NEAR(s.load[2], -36.0 * s.load[1], 1e-6 * 36.0 * std::fabs(s.load[1]));
  expect_plane_balance(s, {{0.0, 54.0, 3}, {0.0, 0.0, 4}, {0.0, -54.0, 3}}, 1e-5);
}


TEST_F(CapOptionsRun, PartialSolutionOrientsTheMultipliersAtItsDisplacement) {
  // The group of the reduction run with 1030 kips down (the piles' bearing gives out near
  // 1020) and 60 and 30 kips sideways, in steps of a quarter that may not be halved: the
  // case stops at 75 %, and its reduction table and pile results must follow the
  // displacement reported, not the last displacement the failed step tried.
  const std::string in = edited(
      "examples/group_2x2/group_2x2.inp",
      {
          {"1 3 0 0 0 1 1 0 0 0 0 0 0 0 0 1 0 0 0 0 0", "1 3 0 0 0 1 1 2 0 0 0 0 0 0 0 1 0 0 0 0 0", 1},
          {"\n0. 0. 1. 1. 1. 1. 1.\n", "\n0. 0. 1. 1. 0.2 1. 1.\n", 4},
          {"0 0 0 1 100 100 100         static loading, iteration limits\n1.0E-5 1.0E-5 1.0 0.1\n",
           "0 0 0 1 100 20 100\n1.0E-6 1.0E-5 0.25 0.25\n", 1},
          {"400000. 0. 0. 0. 0. 0. 0. 0. 0.      Fx down (lb)", "1030000. 60000. 0. 30000. 0. 0. 0. 0. 0.", 1},
      });
  ASSERT_NO_FATAL_FAILURE(run_input("r", in, true));
  const auto stat = lines_of(dir_ / "r.stat");
  ASSERT_GE(stat.size(), 6u);
  EXPECT_EQ(stat[5], "    2 SOLUTION AT    75.00 % OF THE TOTAL LOAD");
  const auto sets = read_detail(dir_ / "r.detl");
  ASSERT_FALSE(sets.empty());
  const DetailSet& s = sets[0];
  ASSERT_EQ(s.displacement.size(), 6u);
  expect_cap_balance(s, kGroupHeads, 1e-5, s.heading);
  expect_detail_multipliers(dir_ / "r.detl", combined_multiplier(s));
}

}  // namespace
}  // namespace pilecap::testing

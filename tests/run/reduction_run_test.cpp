// Cases with the reduction factors of closely spaced piles taken along the cap's movement
// (reduction mode 2) through the pilecap program: the 2x2 group of the examples with its
// p-factors 1 along Y and 0.2 along Z, loaded along both directions at a cap tolerance of
// 1e-10, needs more than ten iterations, so the tangent that follows the multipliers takes
// over from the eleventh on; so does a case of type 1 that pushes the top of the cap along
// Y under loads down and along Z (its augmented system then takes that tangent). The cases must
// still end complete and in balance, the prescribed displacement must hold, and the
// reduction table must hold the multiplier of the direction the cap moved:
// sqrt(cos^2 pY^2 + sin^2 pZ^2) of the angle of (DY, DZ).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

#include "run/run_dir.h"
#include "support/detail_file.h"

namespace pilecap::testing {
namespace {

// `text` with every `from` replaced by `to`; the count of replacements in `n`.
std::string replaced(std::string text, const std::string& from, const std::string& to, int& n) {
  n = 0;
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
    ++n;
  }
  return text;
}

using ReductionRun = RunDir;

TEST_F(ReductionRun, TangentOfTheMultipliersFromTheEleventhIteration) {
  std::string in = slurp(fs::path(PILECAP_SOURCE_DIR) / "examples/group_2x2/group_2x2.inp");
  const struct {
    std::string from, to;
    int count;
  } edits[] = {
      // reduction mode 2
      {"1 3 0 0 0 1 1 0 0 0 0 0 0 0 0 1 0 0 0 0 0", "1 3 0 0 0 1 1 2 0 0 0 0 0 0 0 1 0 0 0 0 0", 1},
      // p-factors along Y 1, along Z 0.2
      {"\n0. 0. 1. 1. 1. 1. 1.\n", "\n0. 0. 1. 1. 0.2 1. 1.\n", 4},
      // the first case: no vertical load, 200 kips along Y and 100 along Z, tolerance 1e-10
      {"1.0E-5 1.0E-5 1.0 0.1\nVERTICAL", "1.0E-10 1.0E-5 1.0 0.1\nVERTICAL", 1},
      {"400000. 0. 0. 0. 0. 0. 0. 0. 0.      Fx down (lb)", "0. 200000. 0. 100000. 0. 0. 0. 0. 0.", 1},
      // the second case prescribes at the top of the cap, P = (-3, 0, 0) ft, the displacement
      // along Y (1 in) and loads it with 400 kips down and 50 along Z, in two load steps
      {"1.0E-5 1.0E-5 1.0 0.1\nLATERAL 60 KIPS ALONG Y WITH 400 KIPS VERTICAL\n0 0 0 0 0 0 0 0\n",
       "1.0E-10 1.0E-5 0.5 0.1\nPUSHED ALONG Y\n0 0 0 0 0 0 0 1\n", 1},
      {"1\n400000. 60000. 0. 0. 0. 0. 0. 0. 0.  Fx, Fy\n0\n0\n",
       "0\n0\n0\n1 0 1 1 1 1\n0. 400000. 1.0 0. 0. 0.\n0. 50000. 0. 0. 0. 0.\n-3.0 0. 0.\n", 1},
  };
  for (const auto& e : edits) {
    int n = 0;
    in = replaced(in, e.from, e.to, n);
    ASSERT_EQ(n, e.count) << e.from;
  }
  spit(dir_ / "g.inp", in);
  std::string out;
  ASSERT_EQ(run_host(dir_ / "g.inp", out), 0) << out;
  EXPECT_NE(out.find("pilecap: status 0: ANALYSIS COMPLETED"), std::string::npos) << out;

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
    expect_cap_balance(d, {{0, 27, 27}, {0, 27, -27}, {0, -27, 27}, {0, -27, -27}}, 1e-8, d.heading);
  // The pushed case: the top of the cap moved 1 in along Y (t + theta x r at r = (-36, 0,
  // 0) in), and the piles carry the prescribed loads.
  const DetailSet& pushed = sets[1];
  ASSERT_EQ(pushed.displacement.size(), 6u);
  EXPECT_NEAR(pushed.displacement[1] - 36.0 * pushed.displacement[5], 1.0, 1e-8);
  EXPECT_NEAR(pushed.load[0], 4e5, 1e-3);
  EXPECT_NEAR(pushed.load[2], 5e4, 1e-3);

  const DetailSet& s = sets[0];
  ASSERT_EQ(s.displacement.size(), 6u);
  const double DY = s.displacement[1], DZ = s.displacement[2];
  const double c2 = DY * DY / (DY * DY + DZ * DZ);
  const double p = std::sqrt(c2 + 0.04 * (1.0 - c2));
  ASSERT_GT(DY, 0.0);
  ASSERT_GT(DZ, 0.0);
  ASSERT_LT(p, 0.95);  // the direction matters

  // Every pile's multipliers on the detail file (9 digits) and on the results file (4).
  const auto detail = lines_of(dir_ / "g.detl");
  std::size_t k = 0;
  while (k < detail.size() && detail[k] != "       *REDUCTION FACTORS FOR CLOSELY-SPACED PILE*") ++k;
  ASSERT_LT(k + 4, detail.size());
  for (int pile = 1; pile <= 4; ++pile) {
    std::istringstream row(detail[k + static_cast<std::size_t>(pile)]);
    int n = 0;
    double pf = 0, yf = 0;
    row >> n >> pf >> yf;
    EXPECT_EQ(n, pile);
    EXPECT_NEAR(pf, p, 1e-8);
    EXPECT_DOUBLE_EQ(yf, 1.0);
  }
  char line[64];
  std::snprintf(line, sizeof line, "                1      %11.4f       1.0000 ", p);
  EXPECT_NE(results.find(std::string("     GROUP NO     P-FACTOR     Y-FACTOR        \n\n") + line + "\n"),
            std::string::npos)
      << line;
}

}  // namespace
}  // namespace pilecap::testing

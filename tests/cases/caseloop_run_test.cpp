// Whole runs of the case loop on linear piles made from the input (user load-settlement,
// torque-rotation and p-y curves): channel 14 displacements against independent values
// (closed forms, and a dense solve of the discretised beam), the pile-head forces on
// the same file against the cap load, the runtime log's case blocks and the files the
// loop writes.
#include <gtest/gtest.h>

#include <cmath>

#include "run/run_dir.h"
#include "support/detail_file.h"
#include "support/linear_runs.h"

namespace pilecap::testing {
namespace {

struct Expect {
  int index;
  double value;
  double tol;  // relative
};

// Named components within their tolerance, the others round-off below `floor`.
void expect_d(const Vec6& d, std::initializer_list<Expect> e, double floor) {
  std::array<bool, 6> named{};
  for (const Expect& x : e) {
    named[static_cast<std::size_t>(x.index)] = true;
    EXPECT_NEAR(d[static_cast<std::size_t>(x.index)], x.value, x.tol * std::fabs(x.value)) << x.index;
  }
  for (std::size_t i = 0; i < 6; ++i) {
    if (!named[i]) {
      EXPECT_LE(std::fabs(d[i]), floor) << i;
    }
  }
}

using CaseLoopRun = RunDir;

TEST_F(CaseLoopRun, LinearFixturesL0ToL3) {
  {  // L0: one fixed vertical pile at the origin
    write_names();
    InputBuilder(linear_run({PileAt{}}, {{1e5, 0, 0, 0, 0, 0}, {0, 0, 0, 1e5, 0, 0}, {0, 1e4, 0, 0, 0, 0},
                                        {0, 0, 0, 0, 0, 1e6}}))
        .write("t.inp");
    ASSERT_EQ(run(), 0) << slurp("t.log");
    expect_cases_balance("t.detl", {PileAt{}}, 4);
    const auto d = detail_displacements("t.detl");
    ASSERT_EQ(d.size(), 4u);
    expect_d(d[0], {{0, 0.1, 1e-8}}, 1e-12);
    expect_d(d[1], {{3, 0.1, 1e-8}}, 1e-12);
    expect_d(d[2], {{1, 0.1516516147, 1e-6}, {5, -1.149910525e-3, 1e-6}}, 1e-12);
    expect_d(d[3], {{1, -0.1149910525, 1e-6}, {5, 1.751137092e-3, 1e-6}}, 1e-12);
    EXPECT_NEAR(d[2][1], 0.151967, 0.005 * 0.151967);  // the semi-infinite beam
    const std::string log = slurp("t.log");
    EXPECT_NE(log.find("     GLOBAL ITERATIONS"), std::string::npos);
    EXPECT_NE(log.find("          NUMBER OF GLOBAL ITERATIONS =    2"), std::string::npos);
    EXPECT_NE(log.find("     ANALYSIS FOR LOAD CASE   4/  4 FINISHED"), std::string::npos);
    std::size_t blocks = 0;
    for (std::size_t k = log.find("Execution Time"); k != std::string::npos; k = log.find("Execution Time", k + 1))
      ++blocks;
    EXPECT_EQ(blocks, 5u);  // one per case and the run's
    EXPECT_NE(slurp("t.stat").find("      ANALYSIS DUE TO TOTAL LOAD\n    1 ANALYSIS COMPLETED"), std::string::npos);
    for (const char* f : {"t.out", "t.sum", "t.s30", "t.detl"})
      EXPECT_NE(slurp(f).find("* TABLE L *   COMPUTATION ON PILE CAP"), std::string::npos) << f;
    EXPECT_NE(slurp("t.itr").find("SS  1"), std::string::npos);
  }
  const std::vector<PileAt> square = {{5, 5}, {5, -5}, {-5, 5}, {-5, -5}};
  {  // L1: pinned heads (closed form)
    std::vector<PileAt> p = square;
    for (auto& q : p) q.conn = 1;
    write_names();
    InputBuilder(linear_run(p, {{4e5, 0, 0, 0, 1e6, 2e6}})).write("t.inp");
    ASSERT_EQ(run(), 0) << slurp("t.log");
    expect_cases_balance("t.detl", p, 1);
    const auto d = detail_displacements("t.detl");
    ASSERT_EQ(d.size(), 1u);
    expect_d(d[0], {{0, 0.1, 1e-8}, {4, 6.944444444e-5, 1e-8}, {5, 1.388888889e-4, 1e-8}}, 1e-12);
  }
  {  // L2: fixed heads under Mx
    write_names();
    InputBuilder(linear_run(square, {{0, 0, 0, 1e6, 0, 0}})).write("t.inp");
    ASSERT_EQ(run(), 0) << slurp("t.log");
    expect_cases_balance("t.detl", square, 1);
    const auto d = detail_displacements("t.detl");
    ASSERT_EQ(d.size(), 1u);
    expect_d(d[0], {{3, 2.640992165e-4, 1e-6}}, 1e-12);
  }
  for (double theta : {0.0, 30.0}) {  // L3 and L3t: batter 1:4 outward in +-Y
    SCOPED_TRACE(theta);
    std::vector<PileAt> p = square;
    for (auto& q : p) {
      q.beta = 75.96375653;
      q.alpha = q.Y > 0 ? 0.0 : 180.0;
      q.theta = theta;
    }
    write_names();
    InputBuilder(linear_run(p, {{40, 4, 0, 0, 0, 200}})).write("t.inp");
    ASSERT_EQ(run(), 0) << slurp("t.log");
    expect_cases_balance("t.detl", p, 1);
    const auto d = detail_displacements("t.detl");
    ASSERT_EQ(d.size(), 1u);
    expect_d(d[0], {{0, 1.053849524e-5, 1e-5}, {1, 5.804299583e-6, 1e-5}, {5, 1.511466036e-8, 1e-5}}, 1e-15);
  }
}

}  // namespace
}  // namespace pilecap::testing

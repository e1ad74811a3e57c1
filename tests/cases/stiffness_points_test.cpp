// The point loop of a stiffness estimation and the target-deflection iteration, on a
// stand-in cap solution that follows the estimation protocol and returns a chosen
// displacement for the loop's factor (a group without piles, so the equivalent
// stiffness itself is zero): states, factors, the files each point writes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "capsol/stiffness_outcome.h"
#include "cases/caseloop.h"
#include "cases/stiffness_points.h"
#include "common/run_files.h"
#include "support/stand_in_case.h"

namespace pilecap {
namespace {

using testing::count_of;

class Recorder final : public RunFileAccess {
 public:
  std::vector<std::string> tables;
  void progress(const Model&, std::string_view) override {}
  int stop(const Model&) override { return 0; }
  void equivalent_stiffness(const Model&, std::string_view text) override { tables.emplace_back(text); }
};

// Displacement `D(factor)` in the controlled DOF; call `fail` marks a failed solution,
// call `stop` a stop request.
class StubSolver final : public CapSolver {
 public:
  std::function<double(double)> D = [](double f) { return f; };
  int dof = 2, fail = 0, stop = 0, calls = 0;
  double fraction = 1.0;  // the converged load fraction of every solution
  bool silent = false;    // returns without the estimation outcome (no matrix written)
  bool shortMatrix = false;  // writes the matrix title and one row only
  std::vector<int> states;      // at the call; 9 for the total-load point
  std::vector<double> factors;  // at the call
  CapSolution spatial(Model& m, CapContext& c, const CaseLabel&, std::int32_t& status, std::array<double, 6>& load,
                      PrescribedDofs&) override {
    ++calls;
    StiffnessEstimationState& s = m.pileTables.stiffnessEstimation;
    states.push_back(s.Enabled == 1 ? s.State : 9);
    factors.push_back(s.Factor);
    CapSolution sol;
    if (calls == stop) {
      status = 4;
      return sol;
    }
    sol.converged = fraction;
    sol.steps = 1;
    sol.lastResult = 1;
    for (int i = 1; i <= 6; ++i) sol.K[m6(i, i)] = -1000.0 * i;
    if (s.Enabled == 1) sol.D[static_cast<std::size_t>(dof - 1)] = D(s.Factor);
    if (calls == fail) {
      fail_stiffness_point(m);
      return sol;
    }
    if (silent) return sol;
    if (shortMatrix && s.Enabled == 1) {
      m.channels[23].write_line("     * EQV. STIFFNESS MATRIX AT ORIGIN *");
      m.channels[23].write_line("     1.0 2.0 3.0 4.0 5.0 6.0");
      s.State = 0;
      return sol;
    }
    stiffness_point_outcome(m, c, status, 6, load.data(), sol);
    return sol;
  }
};

// One case of kind 12: the levels, then basis, DOF, the six targets, tolerance,
// iterations, axial switch and single-component flag; load Fy = 1e4.
LoadCase point_case(std::vector<double> levels, double basis, double target, double tolerance, double iterations) {
  LoadCase lc = testing::stand_in_case(12, {0, 1e4, 0, 0, 0, 0});
  lc.EstimationRows = std::move(levels);
  for (double v : {basis, 2.0, 0.0, target, 0.0, 0.0, 0.0, 0.0, tolerance, iterations, 0.0, 0.0})
    lc.EstimationRows.push_back(v);
  lc.EstimationRowCount = static_cast<std::int32_t>(lc.EstimationRows.size());
  return lc;
}

struct PointRun : testing::StandInRun {
  Recorder files;
  StubSolver solver;

  PointRun(std::vector<double> levels, double basis, double target, double tolerance, double iterations)
      : StandInRun(3, point_case(std::move(levels), basis, target, tolerance, iterations),
                   {10, 14, 16, 18, 19, 23, 24, 26, 29, 30}, {23, 24}) {}
  void run() { StandInRun::run(solver, files); }
};

TEST(StiffnessPoints, LoopScenarios) {
  auto quadratic = [](double f) { return 0.4 * f + 0.1 * f * f; };
  struct Row {
    const char* name;
    std::vector<double> levels;
    double basis, target, tolerance, iterations;
    std::function<void(StubSolver&)> set;
    std::vector<int> states;
    std::vector<double> factors;  // 0 where not checked
    std::size_t matrices;         // blocks on channel 24
    std::vector<std::string> detail;  // point lines on channel 14
    std::string logText;              // on the runtime log
  };
  const Row rows[] = {
      {"basis 0, one level", {1.0}, 0, 0, 0, 0, [](StubSolver&) {}, {3, 9}, {1.0, 0}, 1,
       {"        1   N:    1  FACTOR :    1.0000"}, ""},
      {"target iterated to the tolerance", {1.0}, 1, 0.8, 0.1, 8, [&](StubSolver& s) { s.D = quadratic; },
       {2, 2, 2, 2, 2, 9}, {0, 1, 1.6, 1.4545455, 1.4639175, 0}, 1, {"        1   N:    1  FACTOR :    1.0000"},
       "ERROR(%):      0.0159"},
      {"iteration limit", {1.0}, 1, 0.8, 0.1, 4, [&](StubSolver& s) { s.D = quadratic; }, {2, 2, 2, 1, 9},
       {0, 1, 1.6, 1.4545455, 0}, 1, {"        1   N:    1  FACTOR :    1.0000"},
       " MAX. ITER. REACHED,  COMPUTED DEF.:      0.7934 TARGET DEF.:      0.8000 ERROR(%):      0.8264"},
      {"negative target", {1.0}, 1, -0.8, 0.1, 8, [&](StubSolver& s) { s.D = [&](double f) { return -quadratic(f); }; },
       {2, 2, 2, 2, 2, 9}, {0, 1, 1.6, 1.4545455, 1.4639175, 0}, 1, {"        1   N:    1  FACTOR :    1.0000"}, ""},
      {"equal deflections", {1.0}, 1, 0.8, 0.1, 8, [](StubSolver& s) { s.D = [](double) { return 0.5; }; },
       {2, 2, 9}, {0, 1, 0}, 0, {"       -1   N:    1  FACTOR :    1.0000"},
       "STIFFNESS ESTIMATION, TARGET CANNOT BE INTERPOLATED"},
      {"failed solution", {1.0, 0.5}, 1, 0.8, 0.1, 8,
       [&](StubSolver& s) {
         s.D = quadratic;
         s.fail = 2;
       },
       {2, 2, 2, 2, 2, 2, 9}, {0, 1, 1.0, 0.8, 0.8275862, 0, 0}, 1,
       {"       -1   N:    1  FACTOR :    1.0000", "        1   N:    2  FACTOR :    0.5000"}, ""},
      {"second point from the origin pair", {0.5, 1.0}, 1, 0.8, 0.1, 8, [](StubSolver& s) { s.D = [](double f) { return 0.5 * f; }; },
       {2, 2, 2, 2, 2, 9}, {0, 1, 0.8, 1.0, 1.6, 0}, 2,
       {"        1   N:    1  FACTOR :    0.5000", "        1   N:    2  FACTOR :    1.0000"}, ""},
      {"one loop on the target basis", {1.0}, 1, 0.8, 0.1, 1, [&](StubSolver& s) { s.D = quadratic; }, {3, 9}, {0, 0},
       1, {"        1   N:    1  FACTOR :    1.0000"}, ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    PointRun run(r.levels, r.basis, r.target, r.tolerance, r.iterations);
    r.set(run.solver);
    run.run();
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.solver.states, r.states);
    ASSERT_EQ(run.solver.factors.size(), r.factors.size());
    for (std::size_t i = 0; i < r.factors.size(); ++i)
      if (r.factors[i] != 0) {
        EXPECT_NEAR(run.solver.factors[i], r.factors[i], 5e-8) << i;
      }
    const std::string kmat = run.text(24);
    EXPECT_EQ(count_of(kmat, "* EQV. STIFFNESS MATRIX AT ORIGIN *"), r.matrices);
    EXPECT_EQ(count_of(run.text(29), "NPILES=    0"), r.matrices);
    const std::string detail = run.text(14);
    for (const std::string& line : r.detail) EXPECT_NE(detail.find(line + "\n"), std::string::npos) << line;
    EXPECT_EQ(count_of(detail, "   N:"), r.detail.size());
    if (!r.logText.empty()) {
      EXPECT_NE(run.text(10).find(r.logText), std::string::npos);
    }
    // Every point read back found its matrix block (or none when it failed).
    std::size_t found = 0;
    for (const std::string& t : run.files.tables) found += count_of(t, "* EQV. STIFFNESS MATRIX AT ORIGIN *");
    EXPECT_EQ(found, r.matrices);
  }
}

TEST(StiffnessPoints, StopDuringAPoint) {
  PointRun run({0.5, 1.0}, 0, 0, 0, 0);
  run.solver.stop = 1;
  run.run();
  EXPECT_EQ(run.status, 4);
  EXPECT_EQ(run.solver.calls, 1);
  EXPECT_FALSE(run.m->channels[24].is_open());
  EXPECT_EQ(count_of(run.text(24), "MATRIX"), 0u);
}

TEST(StiffnessPoints, InterpolationKeepsTheHistoryInFactorOrder) {
  Model m;
  StiffnessEstimationState& s = m.pileTables.stiffnessEstimation;
  auto D = [](double f) { return 0.4 * f + 0.1 * f * f; };
  const double recorded[4] = {0, 1, 1.6, 1.45};
  s.HistoryCount = 4;
  for (int k = 1; k <= 4; ++k) {
    s.FactorHistory[static_cast<std::size_t>(k)] = recorded[k - 1];
    s.DeflectionHistory[static_cast<std::size_t>(k)] = D(recorded[k - 1]);
  }
  s.Target = 0.8;
  ASSERT_TRUE(FACTINTP(m));
  const double ordered[4] = {0, 1, 1.45, 1.6};
  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ(s.FactorHistory[static_cast<std::size_t>(k)], ordered[k - 1]);
    EXPECT_EQ(s.DeflectionHistory[static_cast<std::size_t>(k)], D(ordered[k - 1]));
  }

  // The iteration of the reference: each factor from the pairs before it.
  const double factors[6] = {0, 1, 1.6, 1.454545455, 1.463917526, 1.464098074};
  s.HistoryCount = 0;
  for (int k = 1; k <= 6; ++k) {
    if (k == 2) {
      s.Factor = 1.0;
    } else {
      ASSERT_TRUE(FACTINTP(m));
    }
    EXPECT_NEAR(s.Factor, factors[k - 1], 1e-9) << k;
    s.HistoryCount += 1;
    s.FactorHistory[static_cast<std::size_t>(s.HistoryCount)] = s.Factor;
    s.DeflectionHistory[static_cast<std::size_t>(s.HistoryCount)] = D(s.Factor);
  }
}

// A point solved to part of its load pairs the displacement with that part: the history,
// the reported load and the status line say so.
TEST(StiffnessPoints, PartialSolution) {
  PointRun run({1.0}, 1, 0.8, 0.1, 3);
  run.solver.fraction = 0.5;
  run.solver.D = [](double f) { return 0.4 * f; };
  run.run();
  ASSERT_EQ(run.status, 0);
  const StiffnessEstimationState& s = run.m->pileTables.stiffnessEstimation;
  ASSERT_EQ(s.HistoryCount, 3);
  EXPECT_EQ(s.FactorHistory[2], 0.5);  // loop 2 ran at factor 1.0, solved to half of it
  EXPECT_EQ(s.DeflectionHistory[2], 0.4);
  EXPECT_NE(run.text(19).find("    2 SOLUTION AT    50.00 % OF THE TOTAL LOAD"), std::string::npos);
  EXPECT_EQ(count_of(run.text(19), "    1 ANALYSIS COMPLETED"), 0u);
  // The point's load is half the scaled case load (Fy of the last loop's factor).
  const std::string detail = run.text(14);
  const auto at = detail.find("* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *");
  ASSERT_NE(at, std::string::npos);
  std::istringstream line(detail.substr(detail.find('\n', at) + 1));
  double fx = 1, fy = 0;
  line >> fx >> fy;
  EXPECT_EQ(fx, 0.0);
  EXPECT_NEAR(fy, 0.5 * 1e4 * s.Factor, 1e-6);
}

// A solution that leaves no matrix on the equivalent-stiffness file fails its point; a
// block cut short ends the run with 95 naming the file.
TEST(StiffnessPoints, MissingAndShortMatrixBlocks) {
  {
    PointRun run({1.0}, 0, 0, 0, 0);
    run.solver.silent = true;
    run.run();
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.text(14).find("       -1   N:    1  FACTOR :    1.0000\n"), std::string::npos);
    EXPECT_EQ(count_of(run.text(24), "MATRIX"), 0u);
  }
  {
    PointRun run({1.0}, 0, 0, 0, 0);
    run.solver.shortMatrix = true;
    run.run();
    EXPECT_EQ(run.status, 95);
    ASSERT_GE(run.m->error.detail.size(), 2u);
    EXPECT_NE(run.m->error.detail[0].find("Names.dat RECORD 19: "), std::string::npos);
    EXPECT_NE(run.m->error.detail[1].find("a short or malformed matrix row (line 4)"), std::string::npos);
    EXPECT_EQ(run.solver.calls, 1);
  }
}

}  // namespace
}  // namespace pilecap

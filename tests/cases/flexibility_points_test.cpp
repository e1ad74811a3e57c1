// The point loop of a flexibility estimation on a stand-in cap solution that follows the
// protocol of the real ones: in a DOF point it returns d = F x load for a chosen
// flexibility F (support/flex_reference.h), or fails as told, and writes the level's
// records through the same outcome; the stiffness tables then hold F's inverse.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "capsol/capsolv_report.h"
#include "capsol/flex_records.h"
#include "capstiff/flex_fixture.h"
#include "cases/caseloop.h"
#include "common/run_files.h"
#include "support/flex_reference.h"
#include "support/stand_in_case.h"

namespace pilecap {
namespace {

using testing::count_of;
using testing::entry;
using testing::Matrix6x6;
using testing::numbers;

class Quiet final : public RunFileAccess {
 public:
  void progress(const Model&, std::string_view) override {}
  int stop(const Model&) override { return 0; }
};

struct Level {
  int p = 0, l = 0;  // the DOF point and level this applies to
};

class FlexStub final : public CapSolver {
 public:
  Matrix6x6 F = testing::group_flexibility();
  int dof = 6;
  Level failFirst, failLater, partial, stopAt, afterAt;
  std::function<void(Model&)> after;  // runs once the records of level `afterAt` are written
  int calls = 0;
  std::int32_t stopStatus = 4;               // what the call at `stopAt` ends with
  std::vector<std::array<double, 6>> loads;  // as called
  CapSolution spatial(Model& m, CapContext& c, const CaseLabel& label, std::int32_t& status,
                      std::array<double, 6>& load, PrescribedDofs&) override {
    return solve(m, c, label, status, load);
  }
  CapSolution plane(Model& m, CapContext& c, const CaseLabel& label, std::int32_t&, std::int32_t& status,
                    std::array<double, 6>& load, PrescribedDofs&) override {
    return solve(m, c, label, status, load);
  }
  CapSolution solve(Model& m, CapContext&, const CaseLabel&, std::int32_t& status, std::array<double, 6>& load) {
    ++calls;
    loads.push_back(load);
    const EstimationPoints& ep = m.pileTables.estimationPoints;
    auto at = [&](const Level& w) { return ep.Mode == 2 && ep.CurrentPoint == w.p && ep.CurrentLoop == w.l; };
    CapSolution sol;
    m.runStatus.PileState = 0;
    if (at(stopAt)) {
      status = stopStatus;
      return sol;
    }
    sol.steps = 1;
    sol.lastResult = 1;
    sol.converged = at(partial) ? 0.5 : 1.0;
    for (int i = 1; i <= dof; ++i) {
      double s = 0.0;
      for (int k = 1; k <= dof; ++k) s += entry(F, i, k) * sol.converged * load[static_cast<std::size_t>(k - 1)];
      sol.D[static_cast<std::size_t>(i - 1)] = s;
    }
    if (at(failFirst)) {
      sol.lastResult = -1;
      sol.converged = 0.0;
    }
    if (at(failLater)) {
      sol.steps = 3;
      sol.lastResult = -1;
      m.runStatus.PileState = 1;
    }
    const bool failed = failure_status_line(m, sol);
    if (!flex_point_records(m, sol, failed, load.data(), dof) && !failed) {
      m.channels[19].write_line("    1 ANALYSIS COMPLETED");
    }
    if (at(afterAt) && after) after(m);
    return sol;
  }
};

struct FlexRun : testing::StandInRun {
  Quiet files;
  FlexStub solver;

  // One case of kind 1 with the given levels and load; spatial (3) or plane (2).
  FlexRun(std::vector<double> levels, std::array<double, 6> load, int analysis = 3)
      : StandInRun(analysis, flexibility_case(levels, load), {10, 11, 12, 14, 16, 18, 19, 23, 24, 26, 29, 30},
                   {11, 12, 23, 24}) {
    if (analysis == 2) {
      solver.dof = 3;
      solver.F = Matrix6x6{};
      entry(solver.F, 1, 1) = 2.5e-07;
      entry(solver.F, 2, 2) = 2.16197827e-06;
      entry(solver.F, 3, 2) = entry(solver.F, 2, 3) = -3.93584269e-09;
      entry(solver.F, 3, 3) = 5.99368383e-11;
    }
  }
  static LoadCase flexibility_case(const std::vector<double>& levels, const std::array<double, 6>& load) {
    LoadCase lc = testing::stand_in_case(1, load);
    lc.EstimationTableOptions = {1, 0};
    lc.EstimationRows = levels;
    lc.EstimationRowCount = static_cast<std::int32_t>(levels.size());
    return lc;
  }
  void run() { StandInRun::run(solver, files); }
};


// The stiffness per level from the detail file (empty for a level without one).
std::vector<std::vector<double>> stiffness(FlexRun& r, int dof) {
  std::vector<std::vector<double>> out;
  const auto lines = r.lines(14);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind("       N:", 0) != 0) continue;
    std::vector<double> K;
    if (i + 1 + static_cast<std::size_t>(dof) < lines.size() && lines[i + 1].rfind("      ", 0) == 0) {
      for (int row = 1; row <= dof; ++row) {
        const auto v = numbers(lines[i + 1 + static_cast<std::size_t>(row)]);
        K.insert(K.end(), v.begin() + 1, v.end());
      }
    }
    out.push_back(K);
  }
  return out;
}

const std::array<double, 6> kLoad = {1e5, 100, 100, 1e5, 1e4, 1e4};

TEST(FlexibilityPoints, LoadsOfTheDofPointsAndTheTotalLoadPoint) {
  FlexRun r({0.5, 1.0}, kLoad);
  r.run();
  ASSERT_EQ(r.status, 0);
  ASSERT_EQ(r.solver.calls, 13);
  for (int p = 1; p <= 6; ++p) {
    for (int l = 1; l <= 2; ++l) {
      std::array<double, 6> e{};
      e[static_cast<std::size_t>(p - 1)] = 0.5 * l * kLoad[static_cast<std::size_t>(p - 1)];
      EXPECT_EQ(r.solver.loads[static_cast<std::size_t>(2 * (p - 1) + l - 1)], e) << p << "," << l;
    }
  }
  EXPECT_EQ(r.solver.loads.back(), kLoad);
  const auto K = stiffness(r, 6);
  ASSERT_EQ(K.size(), 2u);
  const Matrix6x6 KF = testing::group_stiffness();
  for (const auto& k : K) {
    ASSERT_EQ(k.size(), 36u);
    Matrix6x6 A{};
    for (int i = 1; i <= 6; ++i)
      for (int j = 1; j <= 6; ++j) entry(A, i, j) = k[static_cast<std::size_t>(6 * (i - 1) + j - 1)];
    testing::expect_matrix_near(A, KF, 6, 1e-6);
  }
  EXPECT_FALSE(r.m->channels[11].is_open());
  EXPECT_FALSE(r.m->channels[12].is_open());
  EXPECT_EQ(r.m->pileTables.estimationPoints.Mode, 0);
}

TEST(FlexibilityPoints, Scenarios) {
  struct Row {
    const char* name;
    std::vector<double> levels;
    std::array<double, 6> load;
    std::function<void(FlexStub&)> set;
    std::int32_t status;
    std::vector<std::string> warnings;  // per level, the named stiffnesses ("" none)
    std::size_t failedLines;            // "NO CONVERGENCE ON PILE CAP" lines on the results file
  };
  const Row rows[] = {
      {"all DOFs skipped", {0.5, 1.0}, {}, [](FlexStub&) {}, 0,
       {"K11, K22, K33, K44, K55, K66  ", "K11, K22, K33, K44, K55, K66  "}, 0},
      {"level 2 of DOF 3 fails first", {0.5, 1.0}, kLoad, [](FlexStub& s) { s.failFirst = {3, 2}; }, 0,
       {"", "K33  "}, 2},
      {"pile failure after a converged step", {0.5, 1.0}, kLoad, [](FlexStub& s) { s.failLater = {2, 1}; }, 0,
       {"K22  ", ""}, 2},
      {"partial solution", {0.5, 1.0}, kLoad, [](FlexStub& s) { s.partial = {4, 2}; }, 0, {"", ""}, 0},
      {"one level", {1.0}, kLoad, [](FlexStub&) {}, 0, {""}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FlexRun r(row.levels, row.load);
    row.set(r.solver);
    r.run();
    ASSERT_EQ(r.status, row.status);
    const std::string out = r.text(16);
    for (std::size_t l = 0; l < row.warnings.size(); ++l) {
      if (row.warnings[l].empty()) continue;
      EXPECT_NE(out.find("       N:    " + std::to_string(l + 1)), std::string::npos);
    }
    std::size_t named = 0;
    for (const auto& w : row.warnings) named += w.empty() ? 0 : 1;
    EXPECT_EQ(count_of(out, "WARNING : STIFFNESS VALUES FOR COMPONENT(S): "), named);
    for (const auto& w : row.warnings) {
      if (!w.empty()) {
        EXPECT_NE(out.find("WARNING : STIFFNESS VALUES FOR COMPONENT(S): " + w + "\n"), std::string::npos);
      }
    }
    EXPECT_EQ(count_of(out, "NO CONVERGENCE ON PILE CAP\n"), row.failedLines);
    // Every level of every DOF has its flexibility record: the table read the whole file.
    EXPECT_EQ(r.lines(11).size(), 6 * row.levels.size());
  }
}

// A level that stops at half its load records half the load: its flexibility is the true one.
TEST(FlexibilityPoints, PartialSolutionPairsTheLoadItCarries) {
  FlexRun r({0.5, 1.0}, kLoad);
  r.solver.partial = {4, 2};
  r.run();
  ASSERT_EQ(r.status, 0);
  EXPECT_NE(r.text(19).find("      DOF :     4 POINT :     2\n    2 SOLUTION AT    50.00 % OF THE TOTAL LOAD\n"),
            std::string::npos);
  const auto K = stiffness(r, 6);
  ASSERT_EQ(K.size(), 2u);
  EXPECT_NEAR(K[1][21], 3786455762.0, 1e-6 * 3786455762.0);
}

// A stop request or a failing solution inside a DOF point ends the run with the point's
// files closed: the point results file keeps the records of the levels before, and its
// open flag is cleared.
TEST(FlexibilityPoints, StopOrFailureDuringADofPoint) {
  for (std::int32_t code : {4, 3}) {
    SCOPED_TRACE(code);
    FlexRun r({0.5, 1.0}, kLoad);
    r.solver.stopAt = {2, 2};
    r.solver.stopStatus = code;
    r.run();
    EXPECT_EQ(r.status, code);
    EXPECT_EQ(r.solver.calls, 4);
    EXPECT_FALSE(r.m->channels[12].is_open());
    EXPECT_FALSE(r.m->channels[24].is_open());
    const EstimationPoints& ep = r.m->pileTables.estimationPoints;
    EXPECT_EQ(ep.PointFileOpen, 0);
    EXPECT_EQ(ep.Mode, 0);
    const auto records = r.lines(12);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(numbers(records[0]).at(0), 1.0);
    EXPECT_EQ(numbers(records[0]).at(1), 50.0);
  }
}

// The flexibility file spoilt after the last DOF point, before the stiffness table reads
// it back: the run ends with 95 naming the file's record and the failing line, reads
// nothing past the end, prints no table, runs no total-load point and leaves the
// scratch and point files closed.
TEST(FlexibilityPoints, SpoiltFlexibilityFileEndsTheRun) {
  using Lines = std::vector<std::string>;
  struct Row {
    const char* name;
    std::function<void(Lines&)> spoil;  // on the twelve records (6 DOFs x 2 levels)
    std::string reason;
  };
  const Row rows[] = {
      {"last record missing", [](Lines& v) { v.pop_back(); }, "LINE 12: THE FILE ENDS"},
      // The level and three of the six values: 5X, I5, 2X, then 21 characters a value.
      {"last record cut inside", [](Lines& v) { v.back().resize(12 + 3 * 21); }, "LINE 12: RECORD TOO SHORT"},
      {"unreadable value", [](Lines& v) { v[6].replace(12, 21, "   1.0Q"); }, "LINE 7: VALUE 2 UNREADABLE"},
      {"records out of order", [](Lines& v) { std::swap(v[2], v[3]); }, "LINE 3: LEVEL 2 WHERE 1 BELONGS"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FlexRun r({0.5, 1.0}, kLoad);
    r.solver.afterAt = {6, 2};
    r.solver.after = [&](Model& m) {
      m.channels[11].flush();
      Lines v;
      {
        std::ifstream in(r.file_name(11));
        for (std::string s; std::getline(in, s);) v.push_back(s);
      }
      ASSERT_EQ(v.size(), 12u);
      row.spoil(v);
      std::ofstream out(r.file_name(11), std::ios::trunc);
      for (const std::string& s : v) out << s << '\n';
    };
    r.run();
    EXPECT_EQ(r.status, 95);
    ASSERT_EQ(r.m->error.detail.size(), 2u);
    EXPECT_EQ(r.m->error.detail[0], "    Names.dat RECORD 15: " + r.file_name(11));
    EXPECT_EQ(r.m->error.detail[1], "    FLEXIBILITY SCRATCH FILE NOT READ BACK IN FULL: " + row.reason);
    EXPECT_EQ(r.solver.calls, 12);
    EXPECT_TRUE(stiffness(r, 6).empty());
    for (int ch : {11, 12, 24}) EXPECT_FALSE(r.m->channels[ch].is_open()) << ch;
    const EstimationPoints& ep = r.m->pileTables.estimationPoints;
    EXPECT_EQ(ep.PointFileOpen, 0);
    EXPECT_EQ(ep.Mode, 0);
  }
}

// A plane case: DOF 3 is the moment Z, three points and the total-load point.
TEST(FlexibilityPoints, PlaneCase) {
  FlexRun r({0.5, 1.0}, {1e5, 100, 0, 0, 0, 1e4}, 2);
  r.run();
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.solver.calls, 7);
  EXPECT_EQ(r.solver.loads[5], (std::array<double, 6>{0, 0, 1e4, 0, 0, 0}));
  EXPECT_NE(r.text(16).find("     DOF   : 3 (MOMENT Z)\n"), std::string::npos);
  EXPECT_NE(r.text(14).find("     CAP FLEX., 3, MOMENT Z\n"), std::string::npos);
  const auto K = stiffness(r, 3);
  ASSERT_EQ(K.size(), 2u);
  const double expected[9] = {4000000, 0, 0, 0, 525341.0780, 34497312.49, 0, 34497312.49, 1.894954801e10};
  for (const auto& k : K) {
    ASSERT_EQ(k.size(), 9u);
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(k[static_cast<std::size_t>(i)], expected[i], 1e-6 * std::max(1.0, expected[i]) + 1e-6 * 4e6) << i;
  }
}

}  // namespace
}  // namespace pilecap

// Load cases of type 1 through whole runs on the linear piles (heads at (+-5, +-5) ft;
// plane rows at Y = +-5 ft): a case that prescribes at P = (0, 10, 0) ft the six
// displacements a plain case produced there gives the plain case's displacement at the
// origin, and TABLE L on the detail file shows the load the piles carry, the plain load.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "run/run_dir.h"
#include "support/linear_runs.h"

namespace pilecap::testing {
namespace {

// The cap loads of every solved case on channel 14.
std::vector<Vec6> detail_loads(const fs::path& file) {
  std::vector<Vec6> out;
  const auto lines = lines_of(file);
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i] != "* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *") continue;
    std::istringstream in(lines[i + 1]);
    Vec6 v{};
    for (double& x : v) in >> x;
    out.push_back(v);
  }
  return out;
}

using PointRun = RunDir;

TEST_F(PointRun, PrescribedDisplacementsReproduceThePlainCase) {
  const std::vector<PileAt> square = {{5, 5}, {5, -5}, {-5, 5}, {-5, -5}};
  const Vec6 load{4e5, 4e4, 0, 0, 0, 2e6};
  write_names();
  InputBuilder(linear_run(square, {load})).write("t.inp");
  ASSERT_EQ(run(), 0) << slurp("t.log");
  const auto plain = detail_displacements("t.detl");
  ASSERT_EQ(plain.size(), 1u);
  const Vec6& D = plain[0];

  // The displacement of P = (0, 120, 0) in: t + theta x r.
  const double Y = 120.0;
  const Vec6 atP{D[0] - D[5] * Y, D[1], D[2] + D[3] * Y, D[3], D[4], D[5]};
  RunInput s = linear_run(square, {Vec6{}});
  LoadCase& c = s.in.loadCaseTables.Case[0];
  c.CaseType = 1;
  c.Loads.clear();
  c.LoadCount = 0;
  c.DefinitionPoint = {0.0, 10.0, 0.0};
  c.Dof.X = {0, atP[0], 0};
  c.Dof.Y = {0, atP[1], 0};
  c.Dof.Z = {0, atP[2], 0};
  c.Dof.RX = {0, atP[3], 0};
  c.Dof.RY = {0, atP[4], 0};
  c.Dof.RZ = {0, atP[5], 0};
  InputBuilder(s).write("t.inp");
  ASSERT_EQ(run(), 0) << slurp("t.log");
  const auto d = detail_displacements("t.detl");
  const auto l = detail_loads("t.detl");
  ASSERT_EQ(d.size(), 1u);
  ASSERT_EQ(l.size(), 1u);
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_NEAR(d[0][i], D[i], 1e-7 * std::fabs(D[i]) + 1e-14) << i;
    EXPECT_NEAR(l[0][i], load[i], 1e-6 * std::fabs(load[i]) + 1e-3) << i;
  }
  const std::string out = slurp("t.out");
  EXPECT_NE(out.find("* POINT OF DEFINITION DISPLACEMENT/LOADS *"), std::string::npos);
}

TEST_F(PointRun, PlaneRowsReproduceThePlainCase) {
  const std::vector<RowAt> rows = {{0, 5, 0, 2}, {0, -5, 0, 2}};
  const std::array<double, 3> load{4e5, 4e4, 2e6};
  write_names();
  InputBuilder(linear_rows(rows, {load})).write("t.inp");
  ASSERT_EQ(run(), 0) << slurp("t.log");
  const auto lines = lines_of("t.detl");
  std::array<double, 3> D{};
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i] != "* DISPLACEMENT OF PILE CAP AT ORIGIN *") continue;
    std::istringstream in(lines[i + 1]);
    for (double& x : D) in >> x;
  }
  ASSERT_NE(D[1], 0.0);

  RunInput s = linear_rows(rows, {std::array<double, 3>{}});
  LoadCase& c = s.in.loadCaseTables.Case[0];
  c.CaseType = 1;
  c.Loads.clear();
  c.LoadCount = 0;
  c.DefinitionPoint = {0.0, 10.0, 0.0};
  c.Dof.X = {0, D[0] - D[2] * 120.0, 0};
  c.Dof.Y = {0, D[1], 0};
  c.Dof.RZ = {0, D[2], 0};
  InputBuilder(s).write("t.inp");
  ASSERT_EQ(run(), 0) << slurp("t.log");
  std::array<double, 3> d{};
  const auto l2 = lines_of("t.detl");
  std::vector<double> loads;
  for (std::size_t i = 0; i + 1 < l2.size(); ++i) {
    if (l2[i] == "* DISPLACEMENT OF PILE CAP AT ORIGIN *") {
      std::istringstream in(l2[i + 1]);
      for (double& x : d) in >> x;
    }
    if (l2[i] == "* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *") {
      std::istringstream in(l2[i + 1]);
      double x;
      while (in >> x) loads.push_back(x);
    }
  }
  ASSERT_EQ(loads.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(d[i], D[i], 1e-7 * std::fabs(D[i]) + 1e-14) << i;
    EXPECT_NEAR(loads[i], load[i], 1e-6 * std::fabs(load[i]) + 1e-3) << i;
  }
}

}  // namespace
}  // namespace pilecap::testing

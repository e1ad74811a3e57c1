// The passive resistance of an embedded cap through whole runs: one fixed linear pile at
// the origin (user curves ka = 1e6, Es = 1000 lb/in2) under a cap 2 ft thick with the
// ground 4 ft above the head, embedded-cap option 1. The cap-pass reaction is then
// 1000 lb/in per inch of lateral cap movement, so the cap adds a spring of 18 000 lb/in
// acting 10.667 in above the head. Expected displacements from an independent dense solve
// of the discretised beam with that spring (python3).
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "run/run_dir.h"
#include "support/linear_runs.h"

namespace pilecap::testing {
namespace {

// The values of the line after `heading` on the detail file.
std::vector<double> detail_line(const fs::path& file, const std::string& heading) {
  std::vector<double> v;
  const auto lines = lines_of(file);
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i] != heading) continue;
    std::istringstream in(lines[i + 1]);
    double x;
    while (in >> x) v.push_back(x);
    break;
  }
  return v;
}

void embed(RunSpec& s) {
  s.in.Option[3] = 1;
  s.in.capInput.Thickness = 2.0;
  s.in.piles.Pile[0].HeadToGround = -4.0;
}

using PassiveRun = RunDir;

TEST_F(PassiveRun, SpatialCapOnOnePile) {
  struct Case {
    const char* name;
    Vec6 load;
    std::vector<std::pair<int, double>> D;
    double Y, Z;  // passive forces on the detail file
  };
  const Case cases[] = {
      {"PS0", {0, 1e4, 0, 0, 0, 0}, {{1, 0.1171008652}, {5, -8.681591375e-4}}, 2107.8156, 0.0},
      {"PSD", {0, 1e4, 1e4, 0, 0, 0},
       {{1, 0.1254736986}, {2, 0.1254736986}, {5, -9.364371769e-4}, {4, 9.364371769e-4}}, 1597.0195, 1597.0195},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    write_names();
    RunSpec s = linear_run({PileAt{}}, {k.load});
    embed(s);
    InputBuilder(s).write("t.inp");
    ASSERT_EQ(run(), 0) << slurp("t.log");
    const auto d = detail_displacements("t.detl");
    ASSERT_EQ(d.size(), 1u);
    for (const auto& [i, v] : k.D) EXPECT_NEAR(d[0][static_cast<std::size_t>(i)], v, 1e-6 * std::fabs(v)) << i;
    const auto p = detail_line("t.detl", "* PASSIVE RESISTANCE IN PILE CAP *");
    ASSERT_EQ(p.size(), 3u);
    EXPECT_NEAR(p[0], k.Y, 1e-6 * k.Y + 1e-9);
    EXPECT_NEAR(p[1], k.Z, 1e-6 * k.Z + 1e-9);
    EXPECT_NE(slurp("t.out").find("     * PASSIVE RESISTANCE IN PILE CAP *"), std::string::npos);
    EXPECT_NE(slurp("t.sum").find("     * PASSIVE RESISTANCE IN PILE CAP *"), std::string::npos);
  }
}

TEST_F(PassiveRun, PlaneCapOnOneRow) {
  struct Case {
    std::array<double, 3> load;
    double DY, rotation, force;
  };
  const Case cases[] = {
      {{0, 1e4, 0}, 0.1171008652, -8.681591375e-4, 2107.8156},
      {{0, 0, 1e6}, -0.08879266978, 1.537496844e-3, -1598.2681},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.load[1]);
    write_names();
    RunSpec s = linear_rows({RowAt{}}, {k.load});
    embed(s);
    InputBuilder(s).write("t.inp");
    ASSERT_EQ(run(), 0) << slurp("t.log");
    const auto d = detail_line("t.detl", "* DISPLACEMENT OF PILE CAP AT ORIGIN *");
    ASSERT_EQ(d.size(), 3u);
    EXPECT_NEAR(d[1], k.DY, 1e-6 * std::fabs(k.DY));
    EXPECT_NEAR(d[2], k.rotation, 1e-6 * std::fabs(k.rotation));
    const auto p = detail_line("t.detl", "* PASSIVE RESISTANCE IN PILE CAP *");
    ASSERT_EQ(p.size(), 2u);
    EXPECT_NEAR(p[0], k.force, 1e-6 * std::fabs(k.force));
    EXPECT_NEAR(p[1], -10.6666667, 1e-6);  // the level of the resultant, inches
  }
}

TEST_F(PassiveRun, GroundAtTheHeadsChangesNothing) {
  std::string without;
  for (int option : {0, 1}) {
    write_names();
    RunSpec s = linear_run({PileAt{}}, {Vec6{0, 1e4, 0, 0, 0, 0}});
    s.in.Option[3] = option;
    InputBuilder(s).write("t.inp");
    ASSERT_EQ(run(), 0) << slurp("t.log");
    const std::string d = line_after("t.detl", "* DISPLACEMENT OF PILE CAP AT ORIGIN *");
    ASSERT_FALSE(d.empty());
    if (option == 0) {
      without = d;
    } else {
      EXPECT_EQ(d, without);
      const auto p = detail_line("t.detl", "* PASSIVE RESISTANCE IN PILE CAP *");
      ASSERT_EQ(p.size(), 3u);
      EXPECT_EQ(p[0], 0.0);
    }
  }
}

}  // namespace
}  // namespace pilecap::testing

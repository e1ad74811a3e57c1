// The passive resistance of an embedded cap through whole runs: one fixed linear pile at
// the origin (user curves ka = 1e6, Es = 1000 lb/in2) under a cap 2 ft thick with the
// ground 4 ft above the head, embedded-cap option 1. The cap-pass reaction is then
// 1000 lb/in per inch of lateral cap movement, so the cap adds a spring of 18 000 lb/in
// acting 10.667 in above the head. Expected displacements from an independent dense solve
// of the discretised beam with that spring (python3).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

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

void embed(RunInput& s) {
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
    RunInput s = linear_run({PileAt{}}, {k.load});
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
    RunInput s = linear_rows({RowAt{}}, {k.load});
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

// `count` lines of `file` from `before` lines ahead of the line equal to `marker`.
std::vector<std::string> block(const fs::path& file, const std::string& marker, std::size_t before,
                               std::size_t count) {
  const auto lines = lines_of(file);
  for (std::size_t i = before; i < lines.size(); ++i) {
    if (lines[i] != marker) continue;
    const auto first = lines.begin() + static_cast<std::ptrdiff_t>(i - before);
    return {first, first + static_cast<std::ptrdiff_t>(std::min(lines.size() - (i - before), count))};
  }
  return {"(no " + marker + ")"};
}

// The passive tables as the layouts give them, written out by hand: on the results and
// the summary file two empty lines, the heading, an empty line, the unit line and the
// values (forces through the kip option, levels and the cap's working width in feet:
// the plan diagonal of the 3 x 4 ft cap in space, its 4 ft width in the plane); on the
// detail file the heading and the values in inches and pounds whatever the kip option.
// The resultant of PS0 and PP0 is 18 p0 = 2107.8155736 lb at 10.6666667 in above the
// head; PSD splits its 3194.039 lb evenly; PP0 under the moment pushes back with
// -1598.2681 lb. A detail line left empty is checked by value only (its last digit is
// beyond the reference).
TEST_F(PassiveRun, TablesAsTheLayoutsGiveThem) {
  struct Case {
    const char* name;
    bool plane, kips;
    Vec6 load;  // plane: X, Y, moment in the first three
    const char* units;
    const char* values;
    const char* detail;
    double force;  // the detail file's first value
  };
  const char* spatialLbs = "             HOR. LOAD Y,LBS    HOR. LOAD Z,LBS      POSITION, FT      EQ. DIAM, FT";
  const char* spatialKip = "             HOR. LOAD Y,KIP    HOR. LOAD Z,KIP      POSITION, FT      EQ. DIAM, FT";
  const char* planeLbs = "              HORI. LOAD,LBS      POSITION, FT      EQ. DIAM, FT";
  const char* planeKip = "              HORI. LOAD,KIP      POSITION, FT      EQ. DIAM, FT";
  const Case cases[] = {
      {"PS0 lbs", false, false, {0, 1e4, 0, 0, 0, 0}, spatialLbs,
       "                 2107.82            0.00000           -0.88889            5.00000 ",
       "        2107.81557             0.00000000            -10.6666667      ", 2107.8155736},
      {"PS0 kips", false, true, {0, 1e4, 0, 0, 0, 0}, spatialKip,
       "                 2.10782            0.00000           -0.88889            5.00000 ",
       "        2107.81557             0.00000000            -10.6666667      ", 2107.8155736},
      {"PSD kips", false, true, {0, 1e4, 1e4, 0, 0, 0}, spatialKip,
       "                 1.59702            1.59702           -0.88889            5.00000 ", "", 1597.0195},
      {"PP0 lbs", true, false, {0, 1e4, 0}, planeLbs,
       "                     2107.82          -0.88889           4.00000 ",
       "        2107.81557            -10.6666667 ", 2107.8155736},
      {"PP0 kips", true, true, {0, 0, 1e6}, planeKip,
       "                    -1.59827          -0.88889           4.00000 ", "", -1598.2681},
  };
  const std::string marker = "     * PASSIVE RESISTANCE IN PILE CAP *";
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    write_names();
    RunInput s = k.plane ? linear_rows({RowAt{}}, {std::array<double, 3>{k.load[0], k.load[1], k.load[2]}})
                        : linear_run({PileAt{}}, {k.load});
    embed(s);
    s.in.Option[17] = k.kips ? 1 : 0;
    InputBuilder(s).write("t.inp");
    ASSERT_EQ(run(), 0) << slurp("t.log");
    const std::vector<std::string> table = {"", "", marker, "", k.units, k.values};
    EXPECT_EQ(block("t.out", marker, 2, 6), table);
    EXPECT_EQ(block("t.sum", marker, 2, 6), table);
    const auto detail = block("t.detl", "* PASSIVE RESISTANCE IN PILE CAP *", 0, 2);
    ASSERT_EQ(detail.size(), 2u);
    if (*k.detail != '\0') {
      EXPECT_EQ(detail[1], k.detail);
    }
    EXPECT_NEAR(std::stod(detail[1]), k.force, 1e-6 * std::fabs(k.force));
  }
}

TEST_F(PassiveRun, GroundAtTheHeadsChangesNothing) {
  std::string without;
  for (int option : {0, 1}) {
    write_names();
    RunInput s = linear_run({PileAt{}}, {Vec6{0, 1e4, 0, 0, 0, 0}});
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

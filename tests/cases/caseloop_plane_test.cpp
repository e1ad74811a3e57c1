// Whole plane runs of linear pile rows made from the input: channel 14 displacements
// against independent values (closed forms and a dense solve of the discretised beam),
// the equivalent spatial group, the rows' head forces against the cap load, and the
// texts of the runtime log and the status file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <regex>

#include "run/run_dir.h"
#include "run/runmain.h"
#include "support/detail_file.h"
#include "support/linear_runs.h"
#include "support/run_stages.h"

namespace pilecap::testing {
namespace {

using Vec3 = std::array<double, 3>;

std::vector<PlaneRowHead> heads_of(const std::vector<RowAt>& rows) {
  std::vector<PlaneRowHead> h;
  for (const RowAt& r : rows) h.push_back({12 * r.X, 12 * r.Y, static_cast<double>(r.count)});
  return h;
}

struct Expect3 {
  Vec3 D;
  double tol;
};

void expect_d(const Vec3& d, const Expect3& e) {
  for (std::size_t i = 0; i < 3; ++i) {
    if (e.D[i] == 0.0) {
      EXPECT_LE(std::fabs(d[i]), 1e-12) << i;
    } else {
      EXPECT_NEAR(d[i], e.D[i], e.tol * std::fabs(e.D[i])) << i;
    }
  }
}

using PlaneRun = RunDir;

const double kBatter = std::atan(0.25) * 180.0 / std::numbers::pi;

TEST_F(PlaneRun, LinearRowsPL0ToPL4) {
  struct Fixture {
    const char* name;
    std::vector<RowAt> rows;
    std::vector<Vec3> loads;
    std::vector<Expect3> expect;
  };
  const std::vector<Fixture> fixtures = {
      {"PL0",
       {RowAt{}},
       {{1e5, 0, 0}, {0, 1e4, 0}, {0, 0, 1e6}},
       {{{0.1, 0, 0}, 1e-8}, {{0, 0.1516516147, -1.149910525e-3}, 1e-6}, {{0, -0.1149910525, 1.751137092e-3}, 1e-6}}},
      {"PL1", {RowAt{0, 0, 0, 3, 2}}, {{0, 3e4, 0}}, {{{0, 0.1516516147, -1.149910525e-3}, 1e-6}}},
      {"PL2",
       {RowAt{0, 5, 0, 2, 1}, RowAt{0, -5, 0, 2, 1}},
       {{4e5, 0, 2e6}, {0, 4e4, 0}},
       {{{0.1, 0, 1.388888889e-4}, 1e-8}, {{0, 0.1516516147, 0}, 1e-6}}},
      {"PL3",
       {RowAt{0, 5, kBatter, 2, 2}, RowAt{0, -5, -kBatter, 2, 2}},
       {{40, 4, 200}},
       {{{1.053849524e-5, 5.804299583e-6, 1.511466036e-8}, 1e-5}}},
      {"PL4",
       {RowAt{2, 5, kBatter, 2, 2}, RowAt{2, -5, -kBatter, 2, 2}},
       {{40, 4, 200}},
       {{{1.053849524e-5, 5.454970764e-6, 1.003121606e-8}, 1e-5}}},
  };
  for (const Fixture& f : fixtures) {
    SCOPED_TRACE(f.name);
    write_names();
    InputBuilder(linear_rows(f.rows, f.loads)).write("t.inp");
    ASSERT_EQ(run(), 0) << slurp("t.log");
    const auto sets = read_plane_detail("t.detl");
    ASSERT_EQ(sets.size(), f.loads.size());
    for (std::size_t c = 0; c < sets.size(); ++c) {
      SCOPED_TRACE(c);
      expect_d(sets[c].D, f.expect[c]);
      expect_plane_balance(sets[c], heads_of(f.rows), 1e-7);
    }
    const std::string log = slurp("t.log");
    EXPECT_NE(log.find("     GLOBAL ITERATIONS"), std::string::npos);
    EXPECT_NE(log.find("     STEP     1, TCUR     1.0000, DTCUR     1.0000"), std::string::npos);
    EXPECT_NE(log.find("     ITERATION    2"), std::string::npos);
    EXPECT_NE(log.find("NUMBER OF GLOBAL ITERATIONS ="), std::string::npos);
    EXPECT_NE(slurp("t.out").find("          NUMBER OF ITERATIONS = "), std::string::npos);
    std::size_t completed = 0;
    const std::string stat = slurp("t.stat");
    for (std::size_t k = stat.find("    1 ANALYSIS COMPLETED"); k != std::string::npos;
         k = stat.find("    1 ANALYSIS COMPLETED", k + 1))
      ++completed;
    EXPECT_EQ(completed, f.loads.size());
  }
}

TEST_F(PlaneRun, HeadValuesOfTheRowsShowOnePile) {
  const std::vector<RowAt> pl2 = {RowAt{0, 5, 0, 2, 1}, RowAt{0, -5, 0, 2, 1}};
  write_names();
  InputBuilder(linear_rows(pl2, {{4e5, 0, 2e6}})).write("t.inp");
  ASSERT_EQ(run(), 0) << slurp("t.log");
  const auto sets = read_plane_detail("t.detl");
  ASSERT_EQ(sets.size(), 1u);
  ASSERT_EQ(sets[0].heads.size(), 2u);
  EXPECT_NEAR(sets[0].heads[0][0], 0.0916666667, 1e-8);
  EXPECT_NEAR(sets[0].heads[0][3], 91666.667, 1e-3);
  EXPECT_NEAR(sets[0].heads[1][0], 0.108333333, 1e-8);
  EXPECT_NEAR(sets[0].heads[1][3], 108333.333, 1e-3);
  const std::string sum = slurp("t.sum");
  EXPECT_NE(sum.find(" 9.1667E+04"), std::string::npos);
  EXPECT_NE(sum.find(" 1.0833E+05"), std::string::npos);

  const std::vector<RowAt> pl3 = {RowAt{0, 5, kBatter, 2, 2}, RowAt{0, -5, -kBatter, 2, 2}};
  write_names();
  InputBuilder(linear_rows(pl3, {{40, 4, 200}})).write("t.inp");
  ASSERT_EQ(run(), 0) << slurp("t.log");
  const auto s3 = read_plane_detail("t.detl");
  ASSERT_EQ(s3.size(), 1u);
  const double want[2][6] = {{9.6316156e-6, 5.8042996e-6, 1.511466e-8, 10.294195, 3.153981, 45.608274},
                             {1.1445375e-5, 5.8042996e-6, 1.511466e-8, 9.7058047, -1.153981, 89.695159}};
  for (int r = 0; r < 2; ++r)
    for (int k = 0; k < 6; ++k)
      EXPECT_NEAR(s3[0].heads[static_cast<std::size_t>(r)][static_cast<std::size_t>(k)], want[r][k], 1e-5 * std::fabs(want[r][k]))
          << r << " " << k;
}

// Soft clay over medium dense sand from the soil criteria in place of the linear user
// curves, and tight tolerances.
void soft_clay_over_sand(RunInput& s) {
  InputTables& in = s.in;
  for (InputPile& p : in.piles.Pile) p.PySet = 0;
  InputSoilLayer clay;
  clay.Tag = 1;
  clay.Criterion = 1;
  clay.Top = 0.0;
  clay.Bottom = 15.0;
  clay.PointCount = 2;
  clay.ValueCount = 7;
  for (auto& v : clay.Point) {
    v.UnitWeight = 50.0;
    v.Strain = 0.02;
    v.JOrRqd = 0.5;
  }
  clay.Point[0].Strength = 250.0;
  clay.Point[1].Strength = 600.0;
  InputSoilLayer sand;
  sand.Tag = 2;
  sand.Criterion = 4;
  sand.Top = 15.0;
  sand.Bottom = 120.0;
  sand.PointCount = 2;
  sand.ValueCount = 4;
  for (auto& v : sand.Point) {
    v.UnitWeight = 60.0;
    v.FrictionAngle = 34.0;
    v.SubgradeModulus = 60.0;
  }
  in.soilLayers.Layer = {clay, sand};
  in.soilLayers.Count = 2;
  for (LoadCase& c : in.loadCaseTables.Case) {
    c.Tolerance = 1e-9;
    c.PileTolerance = 1e-8;
  }
}

// A spatial 2x2 group battered 1:4 outward in Y under a load in the X-Y plane and the
// plane rows that stand for it (two piles each) move the cap alike.
TEST_F(PlaneRun, SameCapDisplacementAsTheEquivalentSpatialGroup) {
  const double load[3] = {4e5, 3e4, 1e6};
  std::vector<PileAt> piles;
  for (double y : {5.0, -5.0})
    for (double z : {5.0, -5.0}) {
      PileAt p{y, z};
      p.beta = 75.96375653;
      p.alpha = y > 0 ? 0.0 : 180.0;
      piles.push_back(p);
    }
  RunInput spatial = linear_run(piles, {{load[0], load[1], 0, 0, 0, load[2]}});
  soft_clay_over_sand(spatial);
  write_names();
  InputBuilder(spatial).write("t.inp");
  ASSERT_EQ(run(), 0) << slurp("t.log");
  const auto d3 = detail_displacements("t.detl");
  ASSERT_EQ(d3.size(), 1u);

  RunInput plane = linear_rows({RowAt{0, 5, kBatter, 2, 2}, RowAt{0, -5, -kBatter, 2, 2}}, {{load[0], load[1], load[2]}});
  soft_clay_over_sand(plane);
  write_names();
  InputBuilder(plane).write("t.inp");
  ASSERT_EQ(run(), 0) << slurp("t.log");
  const auto d2 = read_plane_detail("t.detl");
  ASSERT_EQ(d2.size(), 1u);
  const double spatialD[3] = {d3[0][0], d3[0][1], d3[0][5]};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(d2[0].D[static_cast<std::size_t>(i)], spatialD[i], 1e-5 * std::fabs(spatialD[i])) << i;
    char gap[32];
    std::snprintf(gap, sizeof gap, "%.3e", std::fabs(d2[0].D[static_cast<std::size_t>(i)] / spatialD[i] - 1.0));
    RecordProperty("relative_gap_" + std::to_string(i + 1), gap);
  }
}

// The plane example with every case on `threads` threads and a fourth case that pushes
// the rows past the end of their load-settlement curve.
std::string plane_rows_input(int threads) {
  std::string text = slurp(fs::path(PILECAP_SOURCE_DIR) / "examples/plane_rows/plane_rows.inp");
  text = std::regex_replace(text, std::regex("\n0 0 0 1 100 100 100"), "\n0 0 " + std::to_string(threads) + " 1 100 100 100");
  text = std::regex_replace(text, std::regex("\n3 1 2 10 0 "), "\n4 1 2 10 0 ");
  const std::string extra = "0 0 " + std::to_string(threads) +
                            " 1 100 100 100\n1.0E-5 1.0E-5 0.5 0.1\nBEYOND THE CURVE\n0 0 0 0 0 0 0 0\n"
                            "2 10 1.0 0 0.0 0.0 0 0 0\n0\n25*1\n1\n3.0E6 9.0E4 2.0E6 0. 0. 0. 0. 0. 0.\n0\n0\n";
  const auto at = text.find("LOAD COMBINATIONS");
  return text.substr(0, at) + extra + text.substr(at);
}


TEST_F(PlaneRun, OneAndFourThreadsGiveTheSameFiles) {
  const char* files[] = {"t.log", "t.s13", "t.detl", "t.out", "t.sum", "t.stat", "t.s30"};
  std::map<std::string, std::string> first;
  for (int threads : {1, 4}) {
    SCOPED_TRACE(threads);
    write_names();
    spit("t.inp", plane_rows_input(threads));
    auto model = std::make_unique<Model>();
    model->runControl.ProcessorsForTest = 8;
    std::int32_t status = 0;
    RUNMAIN(*model, status);
    ASSERT_EQ(status, 0) << slurp("t.log");
    EXPECT_EQ(model->runControl.ThreadsUsedRun, threads == 1 ? 1 : 3);  // never more than the rows
    EXPECT_NE(slurp("t.log").find("SOME PILES, MAY FAIL IN BEARING!"), std::string::npos);
    for (const char* f : files) {
      const std::string text = masked_run_text(slurp(f));
      if (threads == 1) {
        first[f] = text;
      } else {
        EXPECT_EQ(text, first[f]) << f;
      }
    }
  }
}

}  // namespace
}  // namespace pilecap::testing

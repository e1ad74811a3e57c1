// Whole plane runs of linear pile rows made from the input: channel 14 displacements
// against independent values (closed forms and a dense solve of the discretised beam),
// the equivalent spatial group, the rows' head forces against the cap load, and the
// texts of the runtime log and the status file.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "run/run_dir.h"
#include "support/detail_file.h"
#include "support/linear_runs.h"

namespace pilecap::testing {
namespace {

using Vec3 = std::array<double, 3>;

// Per solved set of the detail file: the cap load and displacement and each row's
// global head line (X, Y, rotation, G1, G2, moment, stress).
struct PlaneSet {
  Vec3 load{}, D{};
  std::vector<std::vector<double>> heads;
};

std::vector<PlaneSet> read_plane_detail(const fs::path& file) {
  std::vector<PlaneSet> out;
  const auto lines = lines_of(file);
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    const std::string& l = lines[i];
    if (l == "* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *") {
      out.emplace_back();
      const auto v = detail_numbers(lines[i + 1]);
      for (std::size_t k = 0; k < 3 && k < v.size(); ++k) out.back().load[k] = v[k];
    } else if (l == "* DISPLACEMENT OF PILE CAP AT ORIGIN *" && !out.empty()) {
      const auto v = detail_numbers(lines[i + 1]);
      for (std::size_t k = 0; k < 3 && k < v.size(); ++k) out.back().D[k] = v[k];
    } else if (l == "       * PILE TOP DISP. AND REACT. GLOBAL" && !out.empty()) {
      out.back().heads.push_back(detail_numbers(lines[i + 1]));
    }
  }
  return out;
}

// The rows' head forces balance the cap load: sum n (G1, G2) and sum n (M + x G2 - y G1).
void expect_plane_balance(const PlaneSet& s, const std::vector<RowAt>& rows, double tol) {
  ASSERT_EQ(s.heads.size(), rows.size());
  double X = 0, Y = 0, M = 0;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const auto& h = s.heads[r];
    ASSERT_EQ(h.size(), 7u);
    const double n = rows[r].count, x = 12 * rows[r].X, y = 12 * rows[r].Y;
    X += n * h[3];
    Y += n * h[4];
    M += n * (h[5] + x * h[4] - y * h[3]);
  }
  const double scale = std::max({std::fabs(s.load[0]), std::fabs(s.load[1]), 1.0});
  EXPECT_NEAR(X, s.load[0], tol * scale);
  EXPECT_NEAR(Y, s.load[1], tol * scale);
  EXPECT_NEAR(M, s.load[2], tol * std::max(std::fabs(s.load[2]), 120.0 * scale));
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
      expect_plane_balance(sets[c], f.rows, 1e-7);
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

}  // namespace
}  // namespace pilecap::testing

// Flexibility estimation end to end: a case of estimation kind 1 runs one point per cap
// degree of freedom at each load level, prints the stiffness of the foundation at the
// origin per level, then the case under its total load. The foundation is the linear
// four-pile group of support/flex_reference.h, whose stiffness and flexibility were
// computed apart; what the run prints is compared as parsed numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "run/run_dir.h"
#include "support/detail_file.h"
#include "support/flex_reference.h"
#include "support/linear_runs.h"

namespace pilecap::testing {
namespace {

const std::vector<PileAt> kSquare = {{5, 5}, {5, -5}, {-5, 5}, {-5, -5}};
const Vec6 kLoad = {1e5, 100, 100, 1e5, 1e4, 1e4};

// X1: one case of kind 1 at the given levels with the two table switches.
RunInput flexibility_case(const Vec6& load, std::vector<double> levels = {0.5, 1.0}, int table = 1, int diagonal = 0) {
  RunInput s = linear_run(kSquare, {load});
  LoadCase& c = s.in.loadCaseTables.Case[0];
  c.EstimationKind = 1;
  c.EstimationTableOptions = {table, diagonal};
  c.EstimationRowCount = static_cast<std::int32_t>(levels.size());
  c.EstimationRows = levels;
  return s;
}

// The records of a scratch file, each as its numbers (the level first).
std::vector<std::vector<double>> records(const fs::path& file) {
  std::vector<std::vector<double>> out;
  for (const std::string& l : lines_of(file)) out.push_back(detail_numbers(l));
  return out;
}

// Column p at level l of the flexibility scratch file (blocks of m records).
std::vector<double> column(const std::vector<std::vector<double>>& recs, int p, int l, int m) {
  const auto& r = recs.at(static_cast<std::size_t>((p - 1) * m + (l - 1)));
  EXPECT_EQ(r.at(0), l);
  return std::vector<double>(r.begin() + 1, r.end());
}

// The stiffness tables on the detail file, one per level (a singular level: NaN).
std::vector<Matrix6x6> stiffness_tables(const fs::path& detail, int dof) {
  std::vector<Matrix6x6> out;
  const auto lines = lines_of(detail);
  bool inside = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == "     * PILE CAP STIFFNESS ESTIMATION *") inside = true;
    if (lines[i].rfind("* TABLE L *", 5) == 5) inside = false;
    if (!inside || lines[i].rfind("       N:", 0) != 0) continue;
    Matrix6x6 K{};
    if (lines.at(i + 1) == "     WARNING : FLEXIBILITY MATRIX IS SINGULAR,") {
      K.fill(std::nan(""));
    } else {
      for (int r = 1; r <= dof; ++r) {
        const auto row = detail_numbers(lines.at(i + 1 + static_cast<std::size_t>(r)));
        EXPECT_EQ(row.size(), static_cast<std::size_t>(dof + 1));
        for (int c = 1; c <= dof && c < static_cast<int>(row.size()); ++c)
          entry(K, r, c) = row[static_cast<std::size_t>(c)];
      }
    }
    out.push_back(K);
  }
  return out;
}

// The load-displacement lines of DOF point p on the detail file: level, F, d_p, d_1 ..
std::vector<std::vector<double>> point_lines(const fs::path& detail, const std::string& heading, int m) {
  const auto lines = lines_of(detail);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] != "     " + heading) continue;
    std::vector<std::vector<double>> out;
    for (int l = 1; l <= m && i + static_cast<std::size_t>(l) < lines.size(); ++l)
      out.push_back(detail_numbers(lines[i + static_cast<std::size_t>(l)]));
    return out;
  }
  return {};
}

std::size_t count_of(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t k = text.find(what); k != std::string::npos; k = text.find(what, k + 1)) ++n;
  return n;
}

const char* const kFlexHeads[6] = {"CAP FLEX., 1, FORCE X",  "CAP FLEX., 2, FORCE Y",  "CAP FLEX., 3, FORCE Z",
                                   "CAP FLEX., 4, MOMENT X", "CAP FLEX., 5, MOMENT Y", "CAP FLEX., 6, MOMENT Z"};

using FlexibilityRun = RunDir;

TEST_F(FlexibilityRun, X1StiffnessOfTheLinearGroup) {
  write_names();
  InputBuilder(flexibility_case(kLoad)).write("t.inp");
  ASSERT_EQ(run(), 0) << slurp("t.log");
  const std::string log = slurp("t.log"), out = slurp("t.out"), stat = slurp("t.stat");
  EXPECT_NE(log.find("     * PILE CAP FLEXIBILITY ESTIMATION *"), std::string::npos);
  EXPECT_NE(log.find("     * PILE CAP STIFFNESS ESTIMATION *"), std::string::npos);
  EXPECT_NE(log.find("     ANALYSIS DUE TO TOTAL LOAD"), std::string::npos);
  for (int p = 1; p <= 6; ++p) {
    for (int l = 1; l <= 2; ++l) {
      const std::string point = "DOF :     " + std::to_string(p) + " POINT :     " + std::to_string(l);
      EXPECT_NE(log.find("     " + point), std::string::npos) << point;
      EXPECT_NE(stat.find("      " + point + "\n    1 ANALYSIS COMPLETED"), std::string::npos) << point;
    }
  }
  const char* names[6] = {"FORCE X", "FORCE Y", "FORCE Z", "MOMENT X", "MOMENT Y", "MOMENT Z"};
  for (int p = 1; p <= 6; ++p) {
    const std::string head = "     DOF   : " + std::to_string(p) + " (" + names[p - 1] + ")\n";
    EXPECT_EQ(count_of(out, head), 1u) << head;
    EXPECT_EQ(count_of(slurp("t.sum"), head), 1u) << head;
  }
  EXPECT_EQ(out.find("WARNING : STIFFNESS VALUES"), std::string::npos);
  EXPECT_EQ(out.find("SINGULAR"), std::string::npos);

  // Load-displacement rows: levels 1 and 2 under 0.5 and 1.0 times the DOF's load.
  for (int p = 1; p <= 6; ++p) {
    const auto rows = point_lines("t.detl", kFlexHeads[p - 1], 2);
    ASSERT_EQ(rows.size(), 2u) << p;
    for (int l = 1; l <= 2; ++l) {
      const auto& r = rows[static_cast<std::size_t>(l - 1)];
      ASSERT_EQ(r.size(), 9u);
      EXPECT_EQ(r[0], l);
      EXPECT_NEAR(r[1], 0.5 * l * kLoad[static_cast<std::size_t>(p - 1)], 1e-8 * std::fabs(kLoad[static_cast<std::size_t>(p - 1)]));
      EXPECT_EQ(r[2], r[2 + static_cast<std::size_t>(p)]);
    }
  }

  // Flexibility columns: equal at both levels, equal to FF's.
  const Matrix6x6 FF = group_flexibility(), KF = group_stiffness();
  const auto recs = records("t.s11");
  ASSERT_EQ(recs.size(), 12u);
  Matrix6x6 F{};
  for (int p = 1; p <= 6; ++p) {
    const auto c1 = column(recs, p, 1, 2), c2 = column(recs, p, 2, 2);
    ASSERT_EQ(c1.size(), 6u);
    ASSERT_EQ(c2.size(), 6u);
    for (int i = 1; i <= 6; ++i) {
      const double e = entry(FF, i, p);
      const double floor = 1e-6 * std::sqrt(entry(FF, i, i) * entry(FF, p, p));
      EXPECT_NEAR(c1[static_cast<std::size_t>(i - 1)], e, e != 0.0 ? 1e-6 * std::fabs(e) : floor) << i << "," << p;
      EXPECT_NEAR(c2[static_cast<std::size_t>(i - 1)], c1[static_cast<std::size_t>(i - 1)], 1e-6 * std::fabs(e) + floor);
      entry(F, i, p) = c2[static_cast<std::size_t>(i - 1)];
    }
  }

  // The stiffness at both levels, its product with the flexibility, its symmetry and definiteness.
  const auto tables = stiffness_tables("t.detl", 6);
  ASSERT_EQ(tables.size(), 2u);
  for (const Matrix6x6& K : tables) {
    expect_matrix_near(K, KF, 6, 1e-6);
    for (int i = 1; i <= 6; ++i) {
      for (int j = 1; j <= 6; ++j) {
        double product = 0.0, scale = 0.0;
        for (int k = 1; k <= 6; ++k) {
          product += entry(K, i, k) * entry(F, k, j);
          scale += std::fabs(entry(K, i, k) * entry(F, k, j));
        }
        EXPECT_NEAR(product, i == j ? 1.0 : 0.0, 1e-6) << i << "," << j;
        // Entry by entry within the rounding of nine digits; off-pattern round-off (K's
        // printed 1e-5 and below against F's diagonal) stays under the floor.
        EXPECT_LE(std::fabs(product - (i == j ? 1.0 : 0.0)), 2e-8 * scale + 1e-10) << i << "," << j;
        EXPECT_NEAR(entry(K, i, j), entry(K, j, i), 1e-6 * std::sqrt(std::fabs(entry(K, i, i) * entry(K, j, j))));
      }
    }
    // Positive definite: a Cholesky factorisation goes through.
    Matrix6x6 L = K;
    for (int j = 1; j <= 6; ++j) {
      double d = entry(L, j, j);
      for (int k = 1; k < j; ++k) d -= entry(L, j, k) * entry(L, j, k);
      ASSERT_GT(d, 0.0) << j;
      entry(L, j, j) = std::sqrt(d);
      for (int i = j + 1; i <= 6; ++i) {
        double s = entry(L, i, j);
        for (int k = 1; k < j; ++k) s -= entry(L, i, k) * entry(L, j, k);
        entry(L, i, j) = s / entry(L, j, j);
      }
    }
  }

  // The total-load point: a plain case after the estimation.
  EXPECT_NE(out.find("     * ANALYSIS DUE TO TOTAL LOAD *"), std::string::npos);
  EXPECT_LT(out.find("* PILE CAP STIFFNESS ESTIMATION *"), out.find("* TABLE L *"));
  expect_cases_balance("t.detl", kSquare, 1);
}

// X2: no moment Z, so DOF 6 is not estimated: its substitute records and lines, and the
// stiffness of the group with the rotation Z free; under kips the same numbers in kips,
// K66 printed as 1.0 everywhere.
TEST_F(FlexibilityRun, X2UnloadedDofIsNotEstimated) {
  for (int kip : {0, 1}) {
    SCOPED_TRACE(kip);
    write_names();
    RunInput s = flexibility_case({1e5, 100, 100, 1e5, 1e4, 0.0});
    if (kip == 1) s.in.Option[17] = 1;
    InputBuilder(s).write("t.inp");
    ASSERT_EQ(run(), 0) << slurp("t.log");
    const std::string out = slurp("t.out"), sum = slurp("t.sum"), stat = slurp("t.stat");
    for (const std::string& text : {out, sum}) {
      EXPECT_EQ(count_of(text, "\n             DOF NOT CONSIDERED SINCE APPLIED FORCE AT CAP IS ZERO\n"), 1u);
      EXPECT_EQ(count_of(text, "\n     WARNING : STIFFNESS VALUES FOR COMPONENT(S): K66  \n"), 2u);
    }
    for (int l = 1; l <= 2; ++l) {
      EXPECT_NE(stat.find("      DOF :     6 POINT :     " + std::to_string(l) +
                          "\n    5 ANALYSIS SKIPPPED APPLIED FORCE AT CAP IS ZERO"),
                std::string::npos);
    }
    const auto rows = point_lines("t.detl", kFlexHeads[5], 2);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (std::vector<double>{-1, 0}));
    EXPECT_EQ(rows[1], (std::vector<double>{-2, 0}));
    const auto recs = records("t.s11");
    ASSERT_EQ(recs.size(), 12u);
    for (int l = 1; l <= 2; ++l) EXPECT_EQ(column(recs, 6, l, 2), (std::vector<double>{0, 0, 0, 0, 0, 1}));
    // Only five points have tables.
    EXPECT_EQ(count_of(out, "S66"), 0u);
    EXPECT_EQ(count_of(out, "S65"), 1u);
    const auto tables = stiffness_tables("t.detl", 6);
    ASSERT_EQ(tables.size(), 2u);
    for (const Matrix6x6& K : tables) {
      expect_matrix_near(K, group_stiffness_z_free(), 6, 1e-6);
      EXPECT_EQ(entry(K, 6, 6), 1.0);
    }
    if (kip == 1) {
      // The last row of the level-2 table on the results file: K61 .. K66 in kips.
      const auto lines = lines_of("t.out");
      std::size_t last = 0;
      for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind("      6", 0) == 0 && detail_numbers(lines[i]).size() == 7) last = i;
      ASSERT_GT(last, 0u);
      const auto row6 = detail_numbers(lines[last]);
      EXPECT_EQ(row6[6], 1.0);
      EXPECT_NEAR(row6[2], 0.001820482076 / 1000.0, 1e-5 * 0.001820482076 / 1000.0);
      const auto row1 = detail_numbers(lines[last - 5]);
      EXPECT_NEAR(row1[1], 4000.0, 1e-4);
    }
  }
}

// X3: the diagonal form prints 1 / F_ii.
TEST_F(FlexibilityRun, X3DiagonalForm) {
  write_names();
  InputBuilder(flexibility_case(kLoad, {0.5, 1.0}, 1, 1)).write("t.inp");
  ASSERT_EQ(run(), 0) << slurp("t.log");
  const auto tables = stiffness_tables("t.detl", 6);
  ASSERT_EQ(tables.size(), 2u);
  for (const Matrix6x6& K : tables) expect_matrix_near(K, group_stiffness_diagonal(), 6, 1e-6);
  EXPECT_NE(slurp("t.out").find("       K11            K22"), std::string::npos);
}

// X4: a level factor of 0 gives a zero flexibility matrix: that level prints the warning
// and no stiffness, the next one the stiffness.
TEST_F(FlexibilityRun, X4ZeroLevelIsSingular) {
  write_names();
  InputBuilder(flexibility_case(kLoad, {0.0, 1.0})).write("t.inp");
  ASSERT_EQ(run(), 0) << slurp("t.log");
  const auto tables = stiffness_tables("t.detl", 6);
  ASSERT_EQ(tables.size(), 2u);
  EXPECT_TRUE(std::isnan(tables[0][0]));
  expect_matrix_near(tables[1], group_stiffness(), 6, 1e-6);
  for (const char* f : {"t.out", "t.sum"}) {
    EXPECT_EQ(count_of(slurp(f), "     WARNING : FLEXIBILITY MATRIX IS SINGULAR,\n     NO STIFFNESS VALUES FOR THIS LEVEL\n"),
              1u)
        << f;
  }
  const auto recs = records("t.s11");
  for (int p = 1; p <= 6; ++p) EXPECT_EQ(column(recs, p, 1, 2), std::vector<double>(6, 0.0));
}

// X5: two flexibility cases, the first without its table: the second case's table comes
// from its own records only.
TEST_F(FlexibilityRun, X5EachCaseStartsItsOwnFlexibilityFile) {
  write_names();
  RunInput s = flexibility_case(kLoad, {0.5, 1.0}, 0);
  LoadCase second = s.in.loadCaseTables.Case[0];
  second.EstimationTableOptions = {1, 0};
  second.EstimationRows = {1.0};
  second.EstimationRowCount = 1;
  s.in.loadCaseTables.Case.push_back(second);
  InputBuilder(s).write("t.inp");
  ASSERT_EQ(run(), 0) << slurp("t.log");
  EXPECT_EQ(count_of(slurp("t.out"), "* PILE CAP STIFFNESS ESTIMATION *"), 1u);
  const auto tables = stiffness_tables("t.detl", 6);
  ASSERT_EQ(tables.size(), 1u);
  expect_matrix_near(tables[0], group_stiffness(), 6, 1e-6);
  EXPECT_EQ(records("t.s11").size(), 6u);
}

// The same piles as two plane rows of two at y = +-5 ft: three DOF points (force X,
// force Y, moment Z) and the total-load point; every level gives KF's plane part (its
// entries (1,1), (2,2), (2,6), (6,6)) in the plane layouts.
TEST_F(FlexibilityRun, PlaneRowsGiveThePlanePartOfTheStiffness) {
  write_names();
  RunInput s = linear_rows({{0, 5, 0, 2, 2}, {0, -5, 0, 2, 2}}, {{1e5, 100, 1e4}});
  LoadCase& c = s.in.loadCaseTables.Case[0];
  c.EstimationKind = 1;
  c.EstimationTableOptions = {1, 0};
  c.EstimationRows = {0.5, 1.0};
  c.EstimationRowCount = 2;
  InputBuilder(s).write("t.inp");
  ASSERT_EQ(run(), 0) << slurp("t.log");
  const std::string log = slurp("t.log"), out = slurp("t.out");
  for (int p = 1; p <= 3; ++p)
    for (int l = 1; l <= 2; ++l)
      EXPECT_NE(log.find("     DOF :     " + std::to_string(p) + " POINT :     " + std::to_string(l)), std::string::npos);
  EXPECT_EQ(log.find("DOF :     4"), std::string::npos);
  EXPECT_EQ(count_of(log, "ANALYSIS DUE TO TOTAL LOAD"), 1u);
  for (const char* head : {"     DOF   : 1 (FORCE X)\n", "     DOF   : 2 (FORCE Y)\n", "     DOF   : 3 (MOMENT Z)\n"})
    EXPECT_EQ(count_of(out, head), 1u) << head;
  EXPECT_EQ(out.find("WARNING"), std::string::npos);

  Matrix6x6 KF{};
  entry(KF, 1, 1) = 4000000;
  entry(KF, 2, 2) = 525341.0780;
  entry(KF, 2, 3) = entry(KF, 3, 2) = 34497312.49;
  entry(KF, 3, 3) = 1.894954801e10;
  const auto tables = stiffness_tables("t.detl", 3);
  ASSERT_EQ(tables.size(), 2u);
  for (const Matrix6x6& K : tables) expect_matrix_near(K, KF, 3, 1e-6);
  const auto recs = records("t.s11");
  ASSERT_EQ(recs.size(), 6u);
  for (int l = 1; l <= 2; ++l) {
    const auto c3 = column(recs, 3, l, 2);
    ASSERT_EQ(c3.size(), 3u);
    EXPECT_NEAR(c3[1], -3.93584269e-09, 1e-6 * 3.93584269e-09);
    EXPECT_NEAR(c3[2], 5.99368383e-11, 1e-6 * 5.99368383e-11);
  }

  // The plane table on the results file after each level's factor line: its heading,
  // and per row 5X, I5, 4X and three fields of 14 characters each followed by four blanks.
  const auto lines = lines_of("t.out");
  const std::string heading = "      DOF             1                 2                 3";
  std::size_t tablesOut = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] != heading || i + 3 >= lines.size() || lines[i - 1].rfind("       N:", 0) != 0) continue;
    ++tablesOut;
    for (int r = 1; r <= 3; ++r) {
      const std::string& row = lines[i + static_cast<std::size_t>(r)];
      ASSERT_EQ(row.size(), 5u + 5u + 4u + 3u * 18u + 1u) << row;  // the line's closing blank
      EXPECT_EQ(std::stoi(row.substr(5, 5)), r);
      for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(row.substr(14 + 18 * k + 14, 4), "    ") << row;
        const double want = entry(KF, r, static_cast<int>(k) + 1);
        const double v = detail_number(row.substr(14 + 18 * k, 14));
        EXPECT_NEAR(v, want, want != 0.0 ? 1e-5 * std::fabs(want) : 1e-6 * 4e6) << row;
      }
    }
  }
  EXPECT_EQ(tablesOut, 2u);
  EXPECT_NE(out.find("     * ANALYSIS DUE TO TOTAL LOAD *"), std::string::npos);
  EXPECT_LT(out.find("* PILE CAP STIFFNESS ESTIMATION *"), out.find("* TABLE L *"));
}

}  // namespace
}  // namespace pilecap::testing

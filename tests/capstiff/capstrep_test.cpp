// The stiffness estimation table (CAPSTREP) from hand-made flexibility scratch files
// holding the flexibility of support/flex_reference.h.
#include <gtest/gtest.h>

#include <cmath>

#include "capsol/flex_records.h"
#include "capstiff/capstrep.h"
#include "flex_fixture.h"
#include "support/flex_reference.h"

namespace pilecap {
namespace {

using testing::FlexFiles;
using testing::numbers;
using testing::real;
using testing::sp;
using Matrix = std::array<double, 36>;

double& at(Matrix& A, int i, int j) { return testing::entry(A, i, j); }
Matrix FF() { return testing::group_flexibility(); }
Matrix KF() { return testing::group_stiffness(); }

// The flexibility file of `levels` levels whose columns are those of F(level) (dof of them).
template <typename Columns>
void write_flexibility(FlexFiles& f, int levels, int dof, Columns F) {
  for (int p = 1; p <= dof; ++p) {
    for (int l = 1; l <= levels; ++l) {
      Matrix A = F(l);
      write_flex_record(f.m->channels[11], l,
                        std::span<const double>(&at(A, 1, p), static_cast<std::size_t>(dof)));
    }
  }
}

// The stiffness matrices of every level from the detail block of the detail file, and
// the levels that printed the singular-matrix warning instead.
struct DetailTables {
  std::vector<Matrix> K;  // per level, empty matrix for a singular one
  std::vector<int> singular;
};

DetailTables detail_tables(FlexFiles& f, int dof) {
  DetailTables t;
  const auto lines = f.lines(14);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind("       N:", 0) != 0) continue;
    const auto head = numbers(lines[i]);
    if (head.empty() || i + 1 + static_cast<std::size_t>(dof) >= lines.size()) continue;
    const int level = static_cast<int>(head[0]);
    Matrix K{};
    if (i + 1 < lines.size() && lines[i + 1] == "     WARNING : FLEXIBILITY MATRIX IS SINGULAR,") {
      t.singular.push_back(level);
      t.K.push_back(K);
      continue;
    }
    const auto diagonal = numbers(lines[i + 1]);
    EXPECT_EQ(diagonal.size(), static_cast<std::size_t>(dof));
    for (int r = 1; r <= dof; ++r) {
      const auto row = numbers(lines[i + 1 + static_cast<std::size_t>(r)], 1);
      EXPECT_EQ(row.size(), static_cast<std::size_t>(dof));
      for (int c = 1; c <= dof && c <= static_cast<int>(row.size()); ++c)
        at(K, r, c) = row[static_cast<std::size_t>(c - 1)];
      if (diagonal.size() == static_cast<std::size_t>(dof)) {
        EXPECT_EQ(diagonal[static_cast<std::size_t>(r - 1)], at(K, r, r));
      }
    }
    t.K.push_back(K);
  }
  return t;
}

void expect_matrix(const Matrix& K, const Matrix& E, int dof, double rel) { testing::expect_matrix_near(K, E, dof, rel); }

std::string spatial_heading() {
  std::string s = "    DOF";
  for (int j = 1; j <= 6; ++j) s += sp(10) + std::to_string(j) + (j < 6 ? sp(4) : "");
  return s;
}

TEST(Capstrep, SpatialStiffnessIsTheInverseAtEveryLevel) {
  FlexFiles f;
  write_flexibility(f, 2, 6, [](int) { return FF(); });
  const double factors[] = {0.5, 1.0};
  std::int32_t status = 0;
  CAPSTREP(*f.m, 1, 0, 2, 6, factors, status);
  ASSERT_EQ(status, 0);
  EXPECT_FALSE(f.m->channels[11].is_open());
  const DetailTables t = detail_tables(f, 6);
  ASSERT_EQ(t.K.size(), 2u);
  EXPECT_TRUE(t.singular.empty());
  for (const Matrix& K : t.K) expect_matrix(K, KF(), 6, 1e-6);

  const auto out = f.lines(16);
  const std::string forces = sp(7) + "LBS/IN" + sp(9) + "LBS/IN" + sp(9) + "LBS/IN" + sp(9) + "LBS/RAD" + sp(8) +
                             "LBS/RAD" + sp(8) + "LBS/RAD";
  const std::string moments = sp(9) + "LBS" + sp(12) + "LBS" + sp(12) + "LBS" + sp(8) + "LBS-IN/RAD" + sp(5) +
                              "LBS-IN/RAD" + sp(5) + "LBS-IN/RAD";
  const std::vector<std::string> head = {"",
                                         "",
                                         "     * PILE CAP STIFFNESS ESTIMATION *",
                                         "",
                                         "    UNITS",
                                         spatial_heading(),
                                         "      1" + forces,
                                         "      2" + forces,
                                         "      3" + forces,
                                         "      4" + moments,
                                         "      5" + moments,
                                         "      6" + moments,
                                         "",
                                         "       N:    1  FACTOR :    0.5000",
                                         spatial_heading()};
  ASSERT_GE(out.size(), head.size() + 6);
  EXPECT_EQ(std::vector<std::string>(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(head.size())), head);
  Matrix K = KF();
  for (int i = 1; i <= 6; ++i) {
    const std::string& row = out[head.size() + static_cast<std::size_t>(i - 1)];
    EXPECT_EQ(row.substr(0, 7), "      " + std::to_string(i));
    EXPECT_EQ(row.size(), 7u + 6 * 15 + 1);
    EXPECT_NEAR(numbers(row, 1)[static_cast<std::size_t>(i - 1)], at(K, i, i), 1e-4 * at(K, i, i));
  }
  EXPECT_EQ(out[head.size() + 7], "       N:    2  FACTOR :    1.0000");
  EXPECT_EQ(f.lines(18), out);
  EXPECT_EQ(f.lines(10), (std::vector<std::string>{"     * PILE CAP STIFFNESS ESTIMATION *"}));
  const auto detail = f.lines(14);
  EXPECT_EQ(detail[0], "     * PILE CAP STIFFNESS ESTIMATION *");
  EXPECT_EQ(detail[1], "       N:    1  FACTOR :    0.5000");
  EXPECT_EQ(detail[2].substr(0, 14), sp(14));
  EXPECT_EQ(detail[3].substr(0, 14), sp(5) + "    1" + sp(4));
}

// DOF 6 not estimated (its column is the unit marker), output in kips: the foundation
// with the rotation Z free, K66 = 1.0 wherever it is printed, the warning naming K66.
TEST(Capstrep, MarkedColumnUnderKips) {
  FlexFiles f(1, 1);
  write_flexibility(f, 1, 6, [](int) {
    Matrix F = FF();
    for (int i = 1; i <= 6; ++i) at(F, i, 6) = i == 6 ? 1.0 : 0.0;
    return F;
  });
  const double factors[] = {1.0};
  std::int32_t status = 0;
  CAPSTREP(*f.m, 1, 0, 1, 6, factors, status);
  ASSERT_EQ(status, 0);
  const Matrix E = testing::group_stiffness_z_free();
  const DetailTables t = detail_tables(f, 6);
  ASSERT_EQ(t.K.size(), 1u);
  expect_matrix(t.K[0], E, 6, 1e-6);
  EXPECT_EQ(t.K[0][35], 1.0);

  const std::vector<std::string> warning = {
      "", "     WARNING : STIFFNESS VALUES FOR COMPONENT(S): K66  ",
      "     WERE NOT ESTIMATED SINCE THERE WAS NO CONVERGENCE ON PILE CAP OR APPLIED FORCE AT CAP IS ZERO",
      "     VALUE OF 1.0 IS PRINTED FOR THE STIFFNESS(ES)", ""};
  for (int ch : {16, 18}) {
    const auto out = f.lines(ch);
    ASSERT_GE(out.size(), warning.size() + 6);
    EXPECT_EQ(std::vector<std::string>(out.end() - static_cast<std::ptrdiff_t>(warning.size()), out.end()), warning);
    const auto row1 = numbers(out[out.size() - warning.size() - 6], 1);
    const auto row6 = numbers(out[out.size() - warning.size() - 1], 1);
    EXPECT_EQ(row1[0], 4000.0);  // kips per inch
    EXPECT_EQ(row6[5], 1.0);
    EXPECT_EQ(out[6].substr(14, 6), "KIP/IN");
  }
}

TEST(Capstrep, DiagonalFormIsTheReciprocalOfEachFlexibility) {
  FlexFiles f;
  write_flexibility(f, 1, 6, [](int) { return FF(); });
  const double factors[] = {1.0};
  std::int32_t status = 0;
  CAPSTREP(*f.m, 1, 1, 1, 6, factors, status);
  ASSERT_EQ(status, 0);
  const Matrix E = testing::group_stiffness_diagonal();
  const double diag[6] = {E[0], E[7], E[14], E[21], E[28], E[35]};
  const DetailTables t = detail_tables(f, 6);
  ASSERT_EQ(t.K.size(), 1u);
  expect_matrix(t.K[0], E, 6, 1e-6);

  std::string heading = sp(7), units = sp(14) + "LBS/IN" + sp(9) + "LBS/IN" + sp(9) + "LBS/IN" + sp(7) +
                                       "LBS-IN/RAD" + sp(5) + "LBS-IN/RAD" + sp(5) + "LBS-IN/RAD";
  for (int j = 1; j <= 6; ++j) heading += sp(9) + "K" + std::to_string(j) + std::to_string(j) + (j < 6 ? sp(3) : "");
  const auto out = f.lines(16);
  ASSERT_EQ(out.size(), 11u);
  EXPECT_EQ(out[5], heading);
  EXPECT_EQ(out[6], units);
  EXPECT_EQ(out[9], heading);
  const auto printed = numbers(out[10]);
  ASSERT_EQ(printed.size(), 6u);
  for (int j = 0; j < 6; ++j) EXPECT_NEAR(printed[static_cast<std::size_t>(j)], diag[j], 1e-4 * diag[j]);
}

// A level whose flexibilities leave a DOF without movement cannot give a stiffness:
// an exactly zero matrix (level factor 0) or a column of round-off.
TEST(Capstrep, SingularLevelsPrintNoStiffness) {
  struct Row {
    const char* name;
    double column4;  // the entries of column 4 at level 1
  };
  for (const Row& r : {Row{"zero level", 0.0}, Row{"round-off column", 1e-20}}) {
    SCOPED_TRACE(r.name);
    FlexFiles f;
    write_flexibility(f, 2, 6, [&](int l) {
      Matrix F = FF();
      if (l == 1 && r.column4 == 0.0) F.fill(0.0);
      if (l == 1 && r.column4 != 0.0)
        for (int i = 1; i <= 6; ++i) at(F, i, 4) = r.column4;
      return F;
    });
    const double factors[] = {0.0, 1.0};
    std::int32_t status = 0;
    CAPSTREP(*f.m, 1, 0, 2, 6, factors, status);
    ASSERT_EQ(status, 0);
    const DetailTables t = detail_tables(f, 6);
    EXPECT_EQ(t.singular, (std::vector<int>{1}));
    ASSERT_EQ(t.K.size(), 2u);
    expect_matrix(t.K[1], KF(), 6, 1e-6);
    const auto out = f.lines(16);
    const std::vector<std::string> level1 = {"", "       N:    1  FACTOR :    0.0000",
                                             "     WARNING : FLEXIBILITY MATRIX IS SINGULAR,",
                                             "     NO STIFFNESS VALUES FOR THIS LEVEL", "",
                                             "       N:    2  FACTOR :    1.0000"};
    EXPECT_EQ(std::vector<std::string>(out.begin() + 12, out.begin() + 18), level1);
    EXPECT_EQ(f.lines(18), out);
  }
}

TEST(Capstrep, SingularityCriterion) {
  const std::int32_t none[6] = {};
  Matrix F = FF();
  EXPECT_FALSE(flexibility_singular(F, 6, none));
  // A marked unit column does not make the real flexibilities look small.
  for (int i = 1; i <= 6; ++i) at(F, i, 6) = i == 6 ? 1.0 : 0.0;
  const std::int32_t six[6] = {0, 0, 0, 0, 0, 1};
  EXPECT_FALSE(flexibility_singular(F, 6, six));
  at(F, 4, 4) = 1e-24;
  EXPECT_TRUE(flexibility_singular(F, 6, six));
  Matrix G = FF();
  at(G, 1, 1) = std::nan("");
  EXPECT_TRUE(flexibility_singular(G, 6, none));
}

TEST(Capstrep, PlaneLayoutsAndTheUnitRuleAfterTheDetailBlock) {
  FlexFiles f(1, 1, 2);
  const double F23 = -3.93584269e-09, F33 = 5.99368383e-11;
  // DOF 2 not estimated; column 3 is the moment Z's.
  write_flexibility(f, 1, 3, [&](int) {
    Matrix F{};
    at(F, 1, 1) = 2.5e-07;
    at(F, 2, 2) = 1.0;
    at(F, 2, 3) = F23;
    at(F, 3, 3) = F33;
    return F;
  });
  const double factors[] = {1.0};
  std::int32_t status = 0;
  CAPSTREP(*f.m, 1, 0, 1, 3, factors, status);
  ASSERT_EQ(status, 0);
  Matrix E{};
  at(E, 1, 1) = 4000000;
  at(E, 2, 2) = 1000.0;  // the plane detail block follows the unit rule
  at(E, 2, 3) = -F23 / F33;
  at(E, 3, 3) = 1.0 / F33;
  const DetailTables t = detail_tables(f, 3);
  ASSERT_EQ(t.K.size(), 1u);
  expect_matrix(t.K[0], E, 3, 1e-6);

  const auto out = f.lines(16);
  const std::string heading = sp(5) + " DOF " + sp(4) + sp(8) + "1" + sp(9) + sp(8) + "2" + sp(9) + sp(8) + "3";
  const std::vector<std::string> head = {"", "", "     * PILE CAP STIFFNESS ESTIMATION *", "", "    UNITS", heading,
                                         sp(5) + "    1" + sp(8) + "KIP/IN" + sp(12) + "KIP/IN" + sp(13) + "KIP/RAD",
                                         sp(5) + "    2" + sp(8) + "KIP/IN" + sp(12) + "KIP/IN" + sp(13) + "KIP/RAD",
                                         sp(5) + "    3" + sp(10) + "KIP" + sp(15) + "KIP" + sp(11) + "KIP-IN/RAD",
                                         "", "       N:    1  FACTOR :    1.0000", heading};
  ASSERT_GE(out.size(), head.size() + 3);
  EXPECT_EQ(std::vector<std::string>(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(head.size())), head);
  const double K[3][3] = {{4000.0, 0.0, 0.0}, {0.0, 1.0, -F23 / F33 / 1000.0}, {0.0, 0.0, 1.0 / F33 / 1000.0}};
  for (int i = 0; i < 3; ++i) {
    std::string row = sp(5) + "    " + std::to_string(i + 1) + sp(4);
    for (int j = 0; j < 3; ++j) row += real(14, 5, K[i][j]) + sp(4);
    EXPECT_EQ(out[head.size() + static_cast<std::size_t>(i)], row + " ");
  }
  EXPECT_EQ(out[head.size() + 4], "     WARNING : STIFFNESS VALUES FOR COMPONENT(S): K22  ");

  // The diagonal form of the plane.
  FlexFiles g(1, 0, 2);
  write_flexibility(g, 1, 3, [&](int) {
    Matrix F{};
    at(F, 1, 1) = 2.5e-07;
    at(F, 2, 2) = 2.16197827e-06;
    at(F, 3, 2) = at(F, 2, 3) = F23;
    at(F, 3, 3) = F33;
    return F;
  });
  CAPSTREP(*g.m, 1, 1, 1, 3, factors, status);
  ASSERT_EQ(status, 0);
  const auto diag = g.lines(16);
  ASSERT_EQ(diag.size(), 11u);
  const std::string dhead = sp(13) + sp(7) + "K11" + sp(8) + sp(7) + "K22" + sp(8) + sp(7) + "K33";
  EXPECT_EQ(diag[5], dhead);
  EXPECT_EQ(diag[6], sp(18) + "LBS/IN" + sp(12) + "LBS/IN" + sp(10) + "LBS-IN/RAD");
  EXPECT_EQ(diag[8], "       N:    1  FACTOR :    1.0000");
  EXPECT_EQ(diag[9], dhead);
  EXPECT_EQ(g.lines(16).back(),
            sp(24) + real(14, 5, 4000000.0) + sp(4) + real(14, 5, 1.0 / 2.16197827e-06) + sp(4) +
                real(14, 5, 1.0 / F33) + sp(4) + " ");
}

TEST(Capstrep, SwitchOffAndNoLevels) {
  FlexFiles f;
  std::int32_t status = 0;
  const double factors[] = {1.0};
  CAPSTREP(*f.m, 0, 0, 1, 6, factors, status);
  EXPECT_TRUE(f.m->channels[11].is_open());
  EXPECT_TRUE(f.lines(16).empty());
  EXPECT_TRUE(f.lines(14).empty());

  CAPSTREP(*f.m, 1, 0, 0, 6, factors, status);
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(f.m->channels[11].is_open());
  EXPECT_EQ(f.lines(16).size(), 12u);
  EXPECT_EQ(f.lines(18).size(), 12u);
  EXPECT_EQ(f.lines(14).size(), 1u);
}

// A flexibility file cut short ends the run naming its record, never a read past its end.
TEST(Capstrep, ShortFileEndsTheRun) {
  FlexFiles f;
  write_flexibility(f, 2, 6, [](int) { return FF(); });
  f.m->channels[11].close();
  std::vector<std::string> keep;
  {
    std::ifstream in(f.path(11));
    std::string s;
    while (std::getline(in, s) && keep.size() < 11) keep.push_back(s);
  }
  {
    std::ofstream out(f.path(11), std::ios::trunc);
    for (const auto& s : keep) out << s << '\n';
  }
  const double factors[] = {0.5, 1.0};
  std::int32_t status = 0;
  CAPSTREP(*f.m, 1, 0, 2, 6, factors, status);
  EXPECT_EQ(status, 95);
  ASSERT_GE(f.m->error.detail.size(), 2u);
  EXPECT_EQ(f.m->error.detail[0], "    Names.dat RECORD 15: " + f.path(11));
  EXPECT_EQ(f.m->error.detail[1], "    FLEXIBILITY SCRATCH FILE NOT READ BACK IN FULL: LINE 12: THE FILE ENDS");
  EXPECT_FALSE(f.m->channels[11].is_open());
  EXPECT_TRUE(detail_tables(f, 6).K.empty());
}

}  // namespace
}  // namespace pilecap

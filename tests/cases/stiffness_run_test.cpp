// Stiffness estimation of the linear group end to end (input, case loop, cap solution,
// equivalent-stiffness file, beam-column head model, reports): four fixed vertical
// piles at (+-5, +-5) ft. The group matrix at the origin is exactly linear, so every
// point gives the group matrix KS (the head matrix of tools/reference/headk_reference.py carried to
// the origin by rigid-body kinematics).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <regex>
#include <sstream>

#include "cases/caseloop.h"
#include "input/stages.h"
#include "run/run_dir.h"
#include "run/runmain.h"
#include "support/input_builder.h"
#include "support/linear_runs.h"
#include "support/run_stages.h"

namespace pilecap::testing {
namespace {

using Mat6 = std::array<std::array<double, 6>, 6>;

// The group matrix of the four piles at the origin from its entries (1,1), (2,2) = (3,3),
// (2,6) = -(3,5), (4,4) and (5,5) = (6,6); zeros elsewhere.
Mat6 group_matrix(double axial, double lateral, double coupling, double torsion, double rocking) {
  Mat6 K{};
  K[0][0] = axial;
  K[1][1] = K[2][2] = lateral;
  K[1][5] = K[5][1] = coupling;
  K[2][4] = K[4][2] = -coupling;
  K[3][3] = torsion;
  K[4][4] = K[5][5] = rocking;
  return K;
}

// KS: from the beam-column head model.
Mat6 group_ks() { return group_matrix(4000000, 526429.8165, 34592980.06, 3794294679, 1.895900294e10); }

// KF: from the cap solution's finite-difference head values.
Mat6 group_kf() { return group_matrix(4000000, 525341.0780, 34497312.49, 3786455762, 1.894954801e10); }

class Tables final : public RunFileAccess {
 public:
  std::vector<std::string> tables, progress_;
  void progress(const Model&, std::string_view text) override { progress_.emplace_back(text); }
  int stop(const Model&) override { return 0; }
  void equivalent_stiffness(const Model&, std::string_view text) override { tables.emplace_back(text); }
};

// The matrices on the detail file: after each "    1   N:" line, the load, the
// displacement, the diagonal and six rows.
struct Point {
  int number = 0;
  std::array<double, 6> load{}, D{};
  Mat6 K{};
};

std::vector<Point> detail_points(const fs::path& file, int dofs = 6) {
  std::vector<Point> out;
  const auto lines = lines_of(file);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind("        1   N:", 0) != 0) continue;
    Point p;
    p.number = std::stoi(lines[i].substr(14, 5));
    std::istringstream l(lines[i + 2]), d(lines[i + 4]);
    for (int k = 0; k < dofs; ++k) l >> p.load[static_cast<std::size_t>(k)];
    for (int k = 0; k < dofs; ++k) d >> p.D[static_cast<std::size_t>(k)];
    for (int r = 0; r < dofs; ++r) {
      std::istringstream row(lines[i + 6 + static_cast<std::size_t>(r)]);
      int k = 0;
      row >> k;
      for (int c = 0; c < dofs; ++c) row >> p.K[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
    }
    out.push_back(p);
  }
  return out;
}

void expect_ks(const Mat6& K, const std::string& what) {
  const Mat6 KS = group_ks();
  for (std::size_t i = 0; i < 6; ++i)
    for (std::size_t j = 0; j < 6; ++j) {
      const double w = KS[i][j];
      const double floor = 1e-8 * std::sqrt(std::fabs(KS[i][i] * KS[j][j]));
      EXPECT_NEAR(K[i][j], w, w == 0 ? floor : 1e-7 * std::fabs(w)) << what << " " << i + 1 << "," << j + 1;
      EXPECT_NEAR(K[i][j], K[j][i], 1e-9 * std::sqrt(std::fabs(K[i][i] * K[j][j]))) << what;
    }
  // Positive definite: a Cholesky factorisation goes through.
  Mat6 L{};
  for (std::size_t j = 0; j < 6; ++j) {
    double s = K[j][j];
    for (std::size_t k = 0; k < j; ++k) s -= L[j][k] * L[j][k];
    ASSERT_GT(s, 0.0) << what;
    L[j][j] = std::sqrt(s);
    for (std::size_t i = j + 1; i < 6; ++i) {
      double t = K[i][j];
      for (std::size_t k = 0; k < j; ++k) t -= L[i][k] * L[j][k];
      L[i][j] = t / L[j][j];
    }
  }
}

// The file each point read back: the cap tangent and the four piles on their linear soil,
// every node at the soil's modulus in both directions.
void expect_linear_tables(const Tables& tables) {
  ASSERT_EQ(tables.tables.size(), 2u);
  for (const std::string& t : tables.tables) {
    EXPECT_EQ(std::count(t.begin(), t.end(), '\n'), 2 + 6 + 4 * (5 + 101));
    std::size_t moduli = 0, nodes = 0;
    std::istringstream in(t);
    std::string line;
    while (std::getline(in, line)) {
      if (line.size() != 6 + 16 + 17 + 17 + 1 || line.rfind("      ", 0) != 0) continue;
      moduli += line.substr(22, 17) == "       1000.00000" && line.substr(39, 17) == "       1000.00000";
      ++nodes;
    }
    EXPECT_EQ(nodes, 4u * 101u);
    EXPECT_EQ(moduli, 4u * 101u);
  }
}

// The cap tangent at the head of each file read back: dF/dD, so -KF on the diagonal
// and the lateral-rotation couplings; the rest is the P-delta of the few kips of axial
// force the cap rotation puts into the piles, small beside the diagonal. The tangent
// comes from central differences over steps of 1e-11 in and 1e-13 rad and is printed
// to six digits: it holds KF to about 2e-5 on the diagonal and 1e-4 in the couplings,
// still well apart from KS (2e-3 in (2,2) and (2,6), 5e-4 in (5,5)).
void expect_cap_tangent(const Tables& tables) {
  const Mat6 KF = group_kf();
  for (const std::string& t : tables.tables) {
    std::istringstream in(t);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    ASSERT_GE(lines.size(), 8u);
    ASSERT_EQ(lines[1], "     * EQV. STIFFNESS MATRIX AT ORIGIN *");
    Mat6 K{};
    for (std::size_t i = 0; i < 6; ++i) {
      const auto row = detail_numbers(lines[2 + i]);
      ASSERT_EQ(row.size(), 6u) << lines[2 + i];
      for (std::size_t j = 0; j < 6; ++j) K[i][j] = row[j];
    }
    for (std::size_t i = 0; i < 6; ++i)
      for (std::size_t j = 0; j < 6; ++j) {
        const double w = -KF[i][j];
        if (w != 0.0)
          EXPECT_NEAR(K[i][j], w, (i == j ? 1e-4 : 3e-4) * std::fabs(w)) << i + 1 << "," << j + 1;
        else
          EXPECT_LT(std::fabs(K[i][j]), 1e-3 * std::sqrt(std::fabs(KF[i][i] * KF[j][j]))) << i + 1 << "," << j + 1;
      }
  }
}

using StiffnessRun = RunDir;

const std::vector<PileAt> kSquare = {{5, 5}, {5, -5}, {-5, 5}, {-5, -5}};

// One case of kind `kind` under `load` with the estimation row `row`, run in process
// with `tables` seeing the equivalent-stiffness file at each point.
std::int32_t run_with_row(RunInput s, int kind, const std::vector<double>& row, Tables& tables) {
  LoadCase& lc = s.in.loadCaseTables.Case[0];
  lc.EstimationKind = kind;
  lc.EstimationRows = row;
  lc.EstimationRowCount = static_cast<std::int32_t>(row.size());
  InputBuilder(s).write("t.inp");
  CapContext c;
  c.files = &tables;
  return run_with_context(c);
}

std::int32_t run_case(const Vec6& load, int kind, const std::vector<double>& row, Tables& tables) {
  return run_with_row(linear_run(kSquare, {load}), kind, row, tables);
}

TEST_F(StiffnessRun, LoadBasisGivesTheGroupMatrixAtEveryPoint) {
  write_names();
  Tables tables;
  ASSERT_EQ(run_case({0, 1e4, 5e3, 0, 0, 0}, 12, {0.5, 1.0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, tables), 0)
      << slurp("t.log");
  const std::string log = slurp("t.log");
  const auto p1 = log.find("     STIFFNESS ESTIMATION, POINT :    1/   2 FACTOR :      0.50000");
  const auto p2 = log.find("     STIFFNESS ESTIMATION, POINT :    2/   2 FACTOR :      1.00000");
  const auto total = log.find("ANALYSIS DUE TO TOTAL LOAD");
  ASSERT_NE(p1, std::string::npos);
  ASSERT_NE(p2, std::string::npos);
  ASSERT_NE(total, std::string::npos);
  EXPECT_LT(p1, p2);
  EXPECT_LT(p2, total);

  const auto trace = lines_of("t.etr");
  ASSERT_GE(trace.size(), 3u);
  EXPECT_EQ(trace[0], "     LOAD CASE=    1     NPOINTS=    2");
  std::vector<std::string> heads;
  for (const auto& l : trace)
    if (l.rfind("     POINT=", 0) == 0 || l.rfind("     NPILES=", 0) == 0 || l.rfind("     PILE=", 0) == 0) heads.push_back(l);
  const std::vector<std::string> want = {"     POINT=    1", "     NPILES=    4", "     PILE=    1     NNODES=  101",
                                         "     PILE=    2     NNODES=  101", "     PILE=    3     NNODES=  101",
                                         "     PILE=    4     NNODES=  101", "     POINT=    2", "     NPILES=    4"};
  ASSERT_GE(heads.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(heads[i], want[i]);

  std::size_t blocks = 0;
  for (const auto& l : lines_of("t.kmat")) blocks += l == "     * EQV. STIFFNESS MATRIX AT ORIGIN *";
  EXPECT_EQ(blocks, 2u);

  const auto points = detail_points("t.detl");
  ASSERT_EQ(points.size(), 2u);
  for (const Point& p : points) {
    SCOPED_TRACE(p.number);
    const double f = p.number == 1 ? 0.5 : 1.0;
    const std::array<double, 6> load = {0, 1e4 * f, 5e3 * f, 0, 0, 0};
    for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(p.load[i], load[i], 1e-6 * 1e4);
    expect_ks(p.K, "point");
  }
  EXPECT_NE(slurp("t.detl").find("        1   N:    1  FACTOR :    0.5000"), std::string::npos);

  expect_linear_tables(tables);
  expect_cap_tangent(tables);
  // At the end the file holds the total-load point's case line alone.
  EXPECT_EQ(slurp("t.eqk"), "LOAD CASE :     1\n");
  // The total-load point reports as a plain case.
  EXPECT_NE(slurp("t.out").find("* TABLE L *   COMPUTATION ON PILE CAP"), std::string::npos);
}

TEST_F(StiffnessRun, TargetDeflectionIteratesTheFactor) {
  write_names();
  Tables tables;
  ASSERT_EQ(run_case({0, 1e4, 0, 0, 0, 0}, 11, {0.5, 1.0, 1, 2, 0, 0.05, 0, 0, 0, 0, 0.1, 5, 0, 0}, tables), 0)
      << slurp("t.log");
  std::vector<std::pair<int, double>> iters;
  std::vector<std::array<double, 3>> defs;  // computed, target, error
  for (const auto& l : lines_of("t.log")) {
    std::smatch mm;
    static const std::regex kIter(R"(STIFFNESS ESTIMATION, ITER :\s+(\d+) FACTOR :\s+(\S+))");
    static const std::regex kDef(R"(COMPUTED DEF\.:\s+(\S+) TARGET DEF\.:\s+(\S+) ERROR\(%\):\s+(\S+))");
    if (std::regex_search(l, mm, kIter)) iters.emplace_back(std::stoi(mm[1]), std::stod(mm[2]));
    if (std::regex_search(l, mm, kDef)) defs.push_back({std::stod(mm[1]), std::stod(mm[2]), std::stod(mm[3])});
  }
  const std::vector<std::pair<int, double>> want = {{0, 0.0}, {1, 1.0}, {2, 2.3127}, {1, 1.0}, {2, 2.3127}};
  ASSERT_EQ(iters.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(iters[i].first, want[i].first) << i;
    EXPECT_NEAR(iters[i].second, want[i].second, 5e-5) << i;
  }
  // The last loop of each point meets its target.
  std::vector<std::array<double, 3>> met;
  for (const auto& d : defs)
    if (d[2] == 0.0) met.push_back(d);
  ASSERT_EQ(met.size(), 2u);
  EXPECT_EQ(met[0][0], 0.025);
  EXPECT_EQ(met[0][1], 0.025);
  EXPECT_EQ(met[1][0], 0.05);
  EXPECT_EQ(met[1][1], 0.05);
  const std::string out = slurp("t.out");
  const auto target = out.find("       DISPLACEMENT Y,  TARGET =");
  ASSERT_NE(target, std::string::npos);
  const std::string line = out.substr(target, out.find('\n', target) - target);
  EXPECT_NE(line.find(" IN , COMPUTED ="), std::string::npos) << line;
  EXPECT_EQ(line.substr(line.size() - 4), " IN ") << line;
  const auto points = detail_points("t.detl");
  ASSERT_EQ(points.size(), 2u);
  for (const Point& p : points) expect_ks(p.K, "point " + std::to_string(p.number));
  expect_linear_tables(tables);
}

// A vertical load moves no node sideways: the nodes keep the soil's modulus all the
// same, and the matrix is the one of a lateral load.
TEST_F(StiffnessRun, VerticalLoadKeepsTheLateralSprings) {
  write_names();
  Tables tables;
  ASSERT_EQ(run_case({4e5, 0, 0, 0, 0, 0}, 12, {0.5, 1.0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, tables), 0)
      << slurp("t.log");
  const auto points = detail_points("t.detl");
  ASSERT_EQ(points.size(), 2u);
  for (const Point& p : points) expect_ks(p.K, "point " + std::to_string(p.number));
  expect_linear_tables(tables);
}

// The same piles as two plane rows of two: KS's entries (1,1), (2,2), (2,6), (6,6) at
// every point, under a lateral load and under a vertical load alone.
TEST_F(StiffnessRun, PlaneRowsGiveTheirShareOfTheGroupMatrix) {
  const double want[3][3] = {{4000000, 0, 0}, {0, 526429.8165, 34592980.06}, {0, 34592980.06, 1.895900294e10}};
  for (const std::array<double, 3>& load : {std::array<double, 3>{0, 1e4, 0}, std::array<double, 3>{4e5, 0, 0}}) {
    SCOPED_TRACE(load[0]);
    write_names();
    Tables tables;
    const RunInput setup = linear_rows({{0, 5, 0, 2, 2}, {0, -5, 0, 2, 2}}, {load});
    ASSERT_EQ(run_with_row(setup, 12, {0.5, 1.0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, tables), 0) << slurp("t.log");
    const auto points = detail_points("t.detl", 3);
    ASSERT_EQ(points.size(), 2u);
    for (const Point& p : points)
      for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j) {
          const double w = want[i][j];
          EXPECT_NEAR(p.K[i][j], w, w == 0 ? 1e-8 * 4e6 : 1e-7 * std::fabs(w)) << p.number << " " << i << "," << j;
        }
    EXPECT_EQ(tables.tables.size(), 2u);
  }
}

// 32 piles, every other one battered, with 1 and 4 threads: the same files.
TEST_F(StiffnessRun, ThreadCountChangesNoByte) {
  std::vector<PileAt> piles;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 8; ++j) {
      PileAt p{-7.5 + 5.0 * i, -17.5 + 5.0 * j};
      if ((i + j) % 2 == 1) {
        p.beta = 75.96375653;
        p.alpha = 45.0 * ((i + j) % 8);
      }
      piles.push_back(p);
    }
  const char* files[] = {"t.detl", "t.out", "t.sum", "t.eqk", "t.kmat", "t.etr"};
  std::map<std::string, std::string> first;
  for (int threads : {1, 4}) {
    SCOPED_TRACE(threads);
    write_names();
    RunInput s = linear_run(piles, {{2e6, 8e4, 4e4, 0, 0, 0}});
    LoadCase& lc = s.in.loadCaseTables.Case[0];
    lc.RequestedThreads = threads;
    lc.EstimationKind = 12;
    lc.EstimationRows = {0.5, 1.0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
    lc.EstimationRowCount = 14;
    InputBuilder(s).write("t.inp");
    const InProcessRun r = run_in_process(8);
    ASSERT_EQ(r.status, 0) << slurp("t.log");
    EXPECT_EQ(r.threads, threads);
    for (const char* f : files) {
      const std::string text = masked_run_text(slurp(f));
      if (threads == 1) {
        first[f] = text;
        EXPECT_FALSE(text.empty()) << f;
      } else {
        EXPECT_EQ(text, first[f]) << f;
      }
    }
  }
}

}  // namespace
}  // namespace pilecap::testing

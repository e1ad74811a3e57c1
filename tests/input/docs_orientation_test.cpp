// The pile-orientation table of docs/input.md is what the program does: each row's ALPHA,
// BETA and THETA, typed into a spatial pile record, read and echoed, give through the
// pile transformation the pile axis and the local y axis that the row lists.
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pile/piletrm.h"
#include "support/input_run.h"
#include "support/markdown_table.h"

namespace pilecap::testing {
namespace {

std::vector<double> numbers(const std::string& text) {
  std::vector<double> v;
  std::istringstream in(text);
  for (std::string t; std::getline(in, t, ',');) v.push_back(std::stod(t));
  return v;
}

struct Row {
  std::string label;
  std::string alpha, beta, theta;
  std::vector<double> axis, localY;
};

std::vector<Row> orientation_rows() {
  std::istringstream in(source_text("docs/input.md"));
  std::vector<Row> rows;
  bool inTable = false;
  for (std::string l; std::getline(in, l);) {
    if (l.rfind("| case | ALPHA | BETA | THETA | pile axis | local y |", 0) == 0) {
      inTable = true;
      continue;
    }
    if (!inTable) continue;
    if (l.empty() || l[0] != '|') break;
    if (l.rfind("|---", 0) == 0) continue;
    const auto c = markdown_cells(l);
    if (c.size() != 6) {
      ADD_FAILURE() << "a row of six cells expected: " << l;
      continue;
    }
    rows.push_back({c[0], c[1], c[2], c[3], numbers(c[4]), numbers(c[5])});
  }
  return rows;
}

// One spatial pile under a small cap, US units, on user load-settlement and torque
// curves, in one sand layer; ANGLES stands for ALPHA, BETA, THETA.
std::string spatial_input(const Row& r) {
  std::string text = R"(ORIENTATION CHECK
ONE SPATIAL PILE
OPTIONS
1 3 0 0 0 1 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0
PILE CAP
3.0 3.0 2.0 0.0 0.0 0
LOAD CASES
1 0 0 0 0
0 0 0 1 100 100 100
1.0E-5 1.0E-5 1.0 0.1
VERTICAL
0 0 0 0 0 0 0 0
1 1 1.0 0 0.0 0.0 0 0 0
0
25*0
1
100000. 0. 0. 0. 0. 0. 0. 0. 0.
0
0
LOAD COMBINATIONS
0 0 0 0 0
DISTRIBUTED LOADS
0
PILE ARRANGEMENT
1
2 2 1 0 1 1 0 0 0 0
0. 0. 1. 1. 1. 1. 1.
0. 0. 0. ANGLES 0.
PILE PROPERTIES
1
1 1
20 30.0 1
0.0 30.0 1
CROSS SECTIONS
1
0 0 0 0
'PIPE 24'
24. 0. 0. 0. 0. 0. 0. 0.
0. 100. 5000. 5000. 0. 1.0E9 0. 0. 29.0E6 0. 0
0 0 0.5 0 0
'NONE'
SOIL LAYERS
1
1 4
0.0 40.0
2 3
120. 0. 35.
120. 0. 35.
GENERATED L-S CURVES
0
GENERATED T-R CURVES
0
USER L-S CURVES
1
1 3
0. 0.
100000. 0.25
200000. 1.0
USER T-R CURVES
1
1 3
0. 0.
1.0E6 0.01
2.0E6 0.05
NONLINEAR SECTION DATA
1
1 0
0 0
)";
  text.replace(text.find("ANGLES"), 6, r.alpha + " " + r.beta + " " + r.theta);
  return text;
}

TEST(DocsOrientation, EveryRowGivesTheListedAxes) {
  const auto rows = orientation_rows();
  ASSERT_GE(rows.size(), 8u) << "the orientation table of docs/input.md was not found";
  for (const Row& r : rows) {
    SCOPED_TRACE(r.label);
    ASSERT_EQ(r.axis.size(), 3u);
    ASSERT_EQ(r.localY.size(), 3u);
    TempDir dir;
    {
      std::ofstream f(dir.path("t.inp"), std::ios::binary);
      f << spatial_input(r);
    }
    InputRun run = run_input(dir.path("t.inp"), Stages::Echo);
    ASSERT_EQ(run.status, 0) << (run.model->error.detail.empty() ? "" : run.model->error.detail[0]);
    Matrix6 Ot{}, O{}, Rt{}, R{};
    PILETRM(run.model->pileTables, 1, Ot, O, Rt, R);
    for (int k = 1; k <= 3; ++k) {
      // The table prints four decimals.
      EXPECT_NEAR(R[m6(1, k)], r.axis[static_cast<std::size_t>(k - 1)], 1e-4) << "pile axis, component " << k;
      EXPECT_NEAR(R[m6(2, k)], r.localY[static_cast<std::size_t>(k - 1)], 1e-4) << "local y, component " << k;
    }
  }
}

}  // namespace
}  // namespace pilecap::testing

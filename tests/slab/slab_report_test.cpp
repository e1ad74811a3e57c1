// The plate report and results file of one step, laid out by hand from the layouts: one 8-node element
// stretched by a uniform edge traction, whose exact answer the element reproduces (u = eps x,
// v = -nu eps y, SIGMA_XX = P / (W t), nothing else).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "slab/slabdrv.h"

namespace pilecap {
namespace {

std::vector<std::string> tokens(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  for (std::string t; in >> t;) out.push_back(t);
  return out;
}

bool number(const std::string& t, double& v) {
  char* end = nullptr;
  v = std::strtod(t.c_str(), &end);
  return end != t.c_str() && *end == '\0';
}

// The line has the expected length and text; numbers agree within 1e-5 relative (the printed digits)
// or 1e-7 of the line's largest value (quantities that are exactly 0: the single-precision Gauss rule
// makes the element's consistent edge loads and its internal forces differ by a few 1e-9).
void expect_line(const std::string& got, const std::string& want) {
  EXPECT_EQ(got.size(), want.size()) << "[" << got << "]\n[" << want << "]";
  const auto g = tokens(got), w = tokens(want);
  ASSERT_EQ(g.size(), w.size()) << "[" << got << "]\n[" << want << "]";
  double top = 0.0;
  for (const auto& t : w) {
    double v = 0;
    if (number(t, v)) top = std::max(top, std::fabs(v));
  }
  for (std::size_t k = 0; k < g.size(); ++k) {
    double a = 0, b = 0;
    if (number(g[k], a) && number(w[k], b)) {
      EXPECT_NEAR(a, b, 1e-7 * top + 1e-5 * std::fabs(b)) << "[" << got << "]\n[" << want << "]";
    } else {
      EXPECT_EQ(g[k], w[k]) << "[" << got << "]\n[" << want << "]";
    }
  }
}

// Unit strip 2 x 1, t 0.5, E 1000, nu 0.25, pulled by 5 along x at the right edge (consistent nodal
// loads 5/6, 10/3, 5/6): SIGMA_XX = 10, eps = 0.01. Left edge held along x, node 1 along y too, the
// plate and drilling variables held everywhere.
const char* kStrip =
    " STRIP IN TENSION\n"
    " 8 1 1 8 2 8 3 0 0 0 0 0 0 0 0 0\n"
    " 1.0 0.0 1.0 0.5 10 1.0E-4\n"
    " 1 1 1 1 3 8 6 2 5 7 4\n"
    " 1 1 0.0 0.0\n 2 2 1.0 0.0\n 3 3 2.0 0.0\n 4 4 0.0 0.5\n 5 5 2.0 0.5\n 6 6 0.0 1.0\n 7 7 1.0 1.0\n"
    " 8 8 2.0 1.0\n"
    " 1 1 1 1 1 1 1 0 0 0 0 0 0\n"
    " 2 0 0 1 1 1 1 0 0 0 0 0 0\n"
    " 3 0 0 1 1 1 1 0 0 0 0 0 0\n"
    " 4 1 0 1 1 1 1 0 0 0 0 0 0\n"
    " 5 0 0 1 1 1 1 0 0 0 0 0 0\n"
    " 6 1 0 1 1 1 1 0 0 0 0 0 0\n"
    " 7 0 0 1 1 1 1 0 0 0 0 0 0\n"
    " 8 0 0 1 1 1 1 0 0 0 0 0 0\n"
    " 1 1000.0 0.25 0.5\n"
    " 3 0.8333333333333334 0 0 0 0 0\n"
    " 5 3.3333333333333335 0 0 0 0 0\n"
    " 8 0.8333333333333334 0 0 0 0 0\n";

TEST(PlateReport, OneStepOfAStripInTension) {
  std::vector<std::string> report, results;
  PlateStreams out;
  out.report = [&](std::string_view l) { report.emplace_back(l); };
  out.results = [&](std::string_view l) { results.emplace_back(l); };
  io::FreeReader in("strip.inp", kStrip);
  const SlabRun run = SLABDRV(in, nullptr, 0, out);
  ASSERT_TRUE(run.outcome.ok()) << run.outcome.message;
  EXPECT_EQ(run.STEP, 2);
  EXPECT_EQ(run.ITER, 2);

  const auto from = [&](const std::string& line) {
    for (std::size_t k = 0; k < report.size(); ++k)
      if (report[k] == line) return k;
    ADD_FAILURE() << "missing " << line;
    return report.size();
  };
  const std::size_t front = from(" MAXIMUM FRONTWIDTH ENCOUNTERED =   48");
  const std::size_t step = from("   STEP =    1   TIME =    1.0000");
  ASSERT_LT(front, step);
  const std::vector<std::string> want = {
      "   STEP =    1   TIME =    1.0000",
      "",
      "      DISPLACEMENTS",
      "",
      "      NODE     X-DISP        Y-DISP       Z-DISP        XZ-ROT.       YZ-ROT.       Z-ROT",
      "         1  0.000000E+00  0.000000E+00  0.000000E+00  0.000000E+00  0.000000E+00  0.000000E+00",
      "         2  0.100000E-01  0.000000E+00  0.000000E+00  0.000000E+00  0.000000E+00  0.000000E+00",
      "         3  0.200000E-01  0.000000E+00  0.000000E+00  0.000000E+00  0.000000E+00  0.000000E+00",
      "         4  0.000000E+00 -0.125000E-02  0.000000E+00  0.000000E+00  0.000000E+00  0.000000E+00",
      "         5  0.200000E-01 -0.125000E-02  0.000000E+00  0.000000E+00  0.000000E+00  0.000000E+00",
      "         6  0.000000E+00 -0.250000E-02  0.000000E+00  0.000000E+00  0.000000E+00  0.000000E+00",
      "         7  0.100000E-01 -0.250000E-02  0.000000E+00  0.000000E+00  0.000000E+00  0.000000E+00",
      "         8  0.200000E-01 -0.250000E-02  0.000000E+00  0.000000E+00  0.000000E+00  0.000000E+00",
      "",
      "      REACTIONS",
      "",
      "      NODE    X-FORCE       Y-FORCE       Z-FORCE      XZ-MOMENT      YZ-MOMENT     Z-MOMENT",
      "         1 -0.833333E+00  0.000000E+00  0.000000E+00  0.000000E+00  0.000000E+00  0.000000E+00",
      "         2  0.000000E+00  0.000000E+00  0.000000E+00  0.000000E+00  0.000000E+00  0.000000E+00",
      "         3  0.000000E+00  0.000000E+00  0.000000E+00  0.000000E+00  0.000000E+00  0.000000E+00",
      "         4 -0.333333E+01  0.000000E+00  0.000000E+00  0.000000E+00  0.000000E+00  0.000000E+00",
      "         5  0.000000E+00  0.000000E+00  0.000000E+00  0.000000E+00  0.000000E+00  0.000000E+00",
      "         6 -0.833333E+00  0.000000E+00  0.000000E+00  0.000000E+00  0.000000E+00  0.000000E+00",
      "         7  0.000000E+00  0.000000E+00  0.000000E+00  0.000000E+00  0.000000E+00  0.000000E+00",
      "         8  0.000000E+00  0.000000E+00  0.000000E+00  0.000000E+00  0.000000E+00  0.000000E+00",
      "",
      "          STRESSES",
      "",
      "",
      " G,P.  X-COORD.  Y-COORD.   SIGMA_XX    SIGMA_YY    SIGMA_XY   X-MOMENT    Y-MOMENT   XY-MOMENT  XZ-S,FORCE"
      "  YZ-S,FORCE",
      "",
      "     ELEMENT NO.=    1",
      // Gauss points at 1 -+ 0.57735 (x) and 0.5 -+ 0.28868 (y), xi outer.
      "    1    0.4226    0.2113  0.10000E+02  0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00"
      "  0.00000E+00  0.00000E+00",
      "    2    0.4226    0.7887  0.10000E+02  0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00"
      "  0.00000E+00  0.00000E+00",
      "    3    1.5774    0.2113  0.10000E+02  0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00"
      "  0.00000E+00  0.00000E+00",
      "    4    1.5774    0.7887  0.10000E+02  0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00"
      "  0.00000E+00  0.00000E+00",
      "",
      "          MAXIMUM STRESSES",
      "",
      "                            SIGMA_XX    SIGMA_YY    SIGMA_XY   X-MOMENT    Y-MOMENT   XY-MOMENT  XZ-S,FORCE"
      "  YZ-S,FORCE",
      "          STRESS           0.10000E+02  0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00"
      "  0.00000E+00  0.00000E+00",
  };
  ASSERT_GE(report.size(), step + want.size());
  for (std::size_t k = 0; k < want.size(); ++k) {
    SCOPED_TRACE(k);
    expect_line(report[step + k], want[k]);
  }
  // Element and point of the extremes: every line names element 1; the points depend on round-off in
  // the zero columns, so only the layout is checked there.
  const std::size_t elem = step + want.size();
  EXPECT_EQ(report[elem].substr(0, 25), "          ELEM.          ");
  EXPECT_EQ(report[elem].size(), 25u + 6u + 7u * 12u);
  EXPECT_EQ(report[elem + 1].substr(0, 25), "          IP             ");
  EXPECT_EQ(report[elem + 2], "");
  EXPECT_EQ(report[elem + 3], "          MINIMUM STRESSES");

  // Results file: the opening lines, the step, nodal values (the stress is uniform, so every node
  // averages to SIGMA_XX = 10), the closing line.
  ASSERT_EQ(results.size(), 3u + 1u + 8u + 1u);
  EXPECT_EQ(results[0], "STEP_DATA");
  EXPECT_EQ(results[1], "14");
  EXPECT_EQ(results[2], "UX UY UZ ROTX ROTY ROTZ SXX SYY SXY MOM_X MOM_Y MOM_XY SH_XZ SH_YZ");
  EXPECT_EQ(results[3], "STEP       1");
  expect_line(results[8],
              "    5  0.2000E-01 -0.1250E-02  0.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00  0.1000E+02  0.0000E+00"
              "  0.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00");
  EXPECT_EQ(results.back(), "END_STEP_DATA");
}

}  // namespace
}  // namespace pilecap

namespace pilecap {
namespace {

// A 9-node element under the 3-point rule has a Gauss point on its centre node: the node takes that
// point's value instead of an infinite weight.
TEST(PlateReport, CentreNodeUnderAGaussPointTakesItsValue) {
  for (int ngaus : {3}) {
    SCOPED_TRACE(ngaus);
    std::string text = kStrip;
    text.replace(text.find(" 8 1 1 8 2 8 3"), 14, " 9 1 1 9 " + std::to_string(ngaus) + " 9 3");
    text.replace(text.find(" 1 1 1 1 3 8 6 2 5 7 4"), 22, " 1 1 1 1 3 8 6 2 5 7 4 9");
    text.replace(text.find(" 8 8 2.0 1.0\n"), 13, " 8 8 2.0 1.0\n 9 9 1.0 0.5\n");
    text.replace(text.find(" 1 1000.0"), 0, " 9 0 0 1 1 1 1 0 0 0 0 0 0\n");
    std::vector<std::string> results;
    PlateStreams out;
    out.results = [&](std::string_view l) { results.emplace_back(l); };
    io::FreeReader in("strip9.inp", text);
    const SlabRun run = SLABDRV(in, nullptr, 0, out);
    ASSERT_TRUE(run.outcome.ok()) << run.outcome.message;
    ASSERT_EQ(results.size(), 3u + 1u + 9u + 1u);
    const auto t = tokens(results[12]);
    ASSERT_EQ(t.size(), 15u);
    EXPECT_EQ(t[0], "9");
    double sxx = 0;
    ASSERT_TRUE(number(t[7], sxx)) << results[12];
    EXPECT_NEAR(sxx, 10.0, 1e-5);
    for (const auto& line : results) EXPECT_EQ(line.find("NaN"), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace pilecap

// Cases of type 1 through the spatial solution, on the linear test piles (heads at
// (0, +-60, +-60)): the prescriptions at a point of definition P reproduce the plain
// solutions (expected values from an independent dense solve of the augmented system,
// tools/capsol_doubles.py's piles), and the point tables.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "capsol/capsol2d.h"
#include "capsol/capsolv.h"
#include "common/unit_labels.h"
#include "support/cap_doubles.h"

namespace pilecap {
namespace {

using doubles::Group;
using doubles::Vec6;

const Vec6 kCaseA{0.1, 0.1983471074, 0, 0, 0, 8.264462810e-5};

struct PointCase {
  Group g;
  PrescribedDofs dofs;
  explicit PointCase(int piles = 4) : g(piles) {
    g.m->input.loadCaseTables.Case.resize(1);
    g.m->input.loadCaseTables.Case[0].CaseType = 1;
    SETUNITS(g.m->unitLabels, 1, 0);
  }
  CapSolution solve(Vec6& load, std::int32_t& status) {
    status = 0;
    return CAPSOLV(*g.m, g.c, CaseLabel{1, 1, 0}, status, load, dofs);
  }
};

void expect_near6(const Vec6& got, const Vec6& want, double rel) {
  for (std::size_t i = 0; i < 6; ++i)
    EXPECT_NEAR(got[i], want[i], rel * std::max(1.0, std::fabs(want[i])) + 1e-12) << i;
}

// The numbers of the line after the first line of `out` that equals `heading`, from `from` on.
std::vector<double> values_after(const std::string& out, const std::string& heading, std::size_t from = 0) {
  std::vector<double> v;
  const std::size_t at = out.find("\n" + heading + "\n", from);
  if (at == std::string::npos) return v;
  const std::size_t start = at + heading.size() + 2;
  std::istringstream line(out.substr(start, out.find('\n', start) - start));
  double x;
  while (line >> x) v.push_back(x);
  return v;
}

TEST(PointOfDefinitionSolve, RoundTripAndMixedCases) {
  struct Row {
    const char* name;
    Vec6 point;  // X, Y, Z (the rest unused)
    std::array<std::int32_t, 6> flags;
    Vec6 displacements, loads, load;  // prescribed at P, and the load at the origin
    Vec6 D, tableL;
  };
  const Row rows[] = {
      {"round trip: every displacement at P", {0, 100, 0}, {0, 0, 0, 0, 0, 0},
       {0.09173553719, 0.1983471074, 0, 0, 0, 8.26446281e-5}, {}, {}, kCaseA, {4e5, 4e4, 0, 0, 0, 2e6}},
      {"mixed: DX at P", {0, 100, 0}, {0, 1, 1, 1, 1, 1}, {0.05, 0, 0, 0, 0, 0}, {0, 4e4, 0, 0, 0, 2e6},
       {0, 4e4, 0, 0, 0, 2e6}, {0.01551724138, 0.2068965517, 0, 0, 0, -3.448275862e-4},
       {62068.96552, 4e4, 0, 0, 0, -4206896.552}},
      {"every load: the plain case", {0, 100, 0}, {1, 1, 1, 1, 1, 1}, {}, {4e5, 4e4, 0, 0, 0, -3.8e7},
       {4e5, 4e4, 0, 0, 0, 2e6}, kCaseA, {4e5, 4e4, 0, 0, 0, 2e6}},
      {"every displacement at the origin", {0, 0, 0}, {0, 0, 0, 0, 0, 0}, kCaseA, {}, {}, kCaseA,
       {4e5, 4e4, 0, 0, 0, 2e6}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    PointCase k;
    k.dofs.Point = {r.point[0], r.point[1], r.point[2]};
    k.dofs.Flags = r.flags;
    k.dofs.Displacements = r.displacements;
    k.dofs.Loads = r.loads;
    Vec6 load = r.load;
    std::int32_t status = 0;
    const CapSolution s = k.solve(load, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(s.converged, 1.0);
    expect_near6(s.D, r.D, 1e-8);
    // TABLE L: the load the piles carry (a prescribed force replaces its component).
    expect_near6(load, r.tableL, 1e-6);
    const std::string out = k.g.file("t.out");
    const bool tables = r.point[1] != 0.0;
    EXPECT_EQ(out.find("* POINT OF DEFINITION DISPLACEMENT/LOADS *") != std::string::npos, tables);
    EXPECT_LT(out.find("* TABLE L *"), out.find("* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *"));
  }
}

TEST(PointOfDefinitionSolve, PointTables) {
  PointCase k;
  k.dofs.Point = {0, 100, 0};
  k.dofs.Flags = {0, 1, 1, 1, 1, 1};
  k.dofs.Displacements = {0.05, 0, 0, 0, 0, 0};
  k.dofs.Loads = {0, 4e4, 0, 0, 0, 2e6};
  Vec6 load{0, 4e4, 0, 0, 0, 2e6};
  std::int32_t status = 0;
  k.solve(load, status);
  ASSERT_EQ(status, 0);
  // Headings written from the layouts: markers on channel 16 (the load of Y, Z and the
  // moments, the displacement X), none and wider gaps on channel 18.
  const std::string out = k.g.file("t.out"), sum = k.g.file("t.sum");
  const std::string coord = "            COORD. X ,FT         COORD. Y ,FT        COORD. Z ,FT";
  const std::string f16 = "           VERT. LOAD, LBS    HOR. LOAD Y, LBS*  HOR. LOAD Z, LBS*";
  const std::string f18 = "           VERT. LOAD, LBS    HOR. LOAD Y, LBS   HOR. LOAD Z, LBS";
  const std::string m16 = "          MOMENT X ,LBS-IN*   MOMENT Y,LBS-IN*   MOMENT Z,LBS-IN*";
  const std::string m18 = "          MOMENT X ,LBS-IN    MOMENT Y,LBS-IN    MOMENT Z,LBS-IN";
  const std::string d16 = "            VERTICAL ,IN*     HORIZONTAL Y,IN     HORIZONTAL Z,IN ";
  const std::string d18 = "            VERTICAL ,IN      HORIZONTAL Y,IN     HORIZONTAL Z,IN";
  const std::string r16 = "          ANGLE ROT. X,RAD    ANGLE ROT. Y,RAD    ANGLE ROT. Z,RAD ";
  const std::string r18 = "          ANGLE ROT. X,RAD    ANGLE ROT. Y,RAD    ANGLE ROT. Z,RAD";
  struct Block {
    const std::string& text;
    const std::string& heading;
    std::vector<double> values;
  };
  const Block blocks[] = {
      {out, coord, {0, 8.33333, 0}},
      {out, f16, {62068.97, 4e4, 0}},
      {out, m16, {0, 0, 2e6}},
      {out, d16, {0.05, 0.2068966, 0}},
      {out, r16, {0, 0, -3.448276e-4}},
      {sum, coord, {0, 8.33333, 0}},
      {sum, f18, {62068.97, 4e4, 0}},
      {sum, m18, {0, 0, 2e6}},
      {sum, d18, {0.05, 0.2068966, 0}},
      {sum, r18, {0, 0, -3.448276e-4}},
  };
  for (const Block& b : blocks) {
    SCOPED_TRACE(b.heading);
    const std::vector<double> v = values_after(b.text, b.heading);
    ASSERT_EQ(v.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(v[i], b.values[i], 1e-5 * std::max(1.0, std::fabs(b.values[i])));
  }
  // On channel 18 the point tables stand before the heading of TABLE L.
  EXPECT_LT(sum.find("* POINT OF DEFINITION"), sum.find("* TABLE L *"));
}

TEST(PointOfDefinitionSolve, StepsAndFailures) {
  {
    // The prescribed displacements follow the load steps.
    PointCase k;
    k.g.m->solutionControl.StepFactor = 0.5;
    k.dofs.Point = {0, 100, 0};
    k.dofs.Displacements = {0.09173553719, 0.1983471074, 0, 0, 0, 8.26446281e-5};
    Vec6 load{};
    std::int32_t status = 0;
    const CapSolution s = k.solve(load, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(s.steps, 2);
    expect_near6(s.D, kCaseA, 1e-8);
  }
  {
    // A load-prescribed degree of freedom that nothing resists: a singular system.
    PointCase k(1);
    k.g.piles.Kl.fill(0.0);
    k.g.piles.Kl[m6(1, 1)] = 1e6;
    k.g.piles.Kl[m6(2, 2)] = 5e4;
    k.g.piles.Kl[m6(3, 3)] = 5e4;
    k.dofs.Point = {0, 0, 10};
    k.dofs.Flags = {1, 1, 1, 1, 1, 1};
    Vec6 load{1e5, 0, 0, 0, 0, 0};
    std::int32_t status = 0;
    k.solve(load, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(k.g.file("t.stat"), "    7 SINGULAR STIFFNESS MATRIX \n");
  }
}

// Two plane rows at Y = +-60 of two piles, each N = 1e6 u1, V = 5e4 u2 + 1e6 u3,
// M = 1e6 u2 + 5e7 u3 in its own axes.
class PlaneRows final : public PileEvaluator {
 public:
  void head(Model&, std::int32_t, double* F, const double*, PileWorkspace&, PileOutcome&) noexcept override {
    for (int i = 0; i < 6; ++i) F[i] = 0.0;
  }
  void tangent(Model&, std::int32_t, Matrix6& K, const double*, const double*, std::int32_t, std::int32_t,
               PileWorkspace&, PileOutcome&) noexcept override {
    K.fill(0.0);
  }
  void row(Model&, std::int32_t, double* f, const double* u, const Matrix3&, PileWorkspace&,
           PileOutcome&) noexcept override {
    f[0] = 1e6 * u[0];
    f[1] = 5e4 * u[1] + 1e6 * u[2];
    f[2] = 1e6 * u[1] + 5e7 * u[2];
  }
};

TEST(PointOfDefinitionSolve, PlaneRoundTripAndMixedCase) {
  struct Row {
    const char* name;
    double X, Y;
    std::array<std::int32_t, 6> flags;
    Vec6 displacements, loads, load;
    std::array<double, 3> d, tableL;
  };
  const Row rows[] = {
      {"round trip", 0, 100, {0, 0, 0, 0, 0, 0}, {0.09173553719, 0.1983471074, 8.26446281e-5}, {}, {},
       {0.1, 0.1983471074, 8.26446281e-5}, {4e5, 4e4, 2e6}},
      {"horizontal displacement at P", -50, 0, {1, 0, 1, 0, 0, 0}, {0, 0.15, 0}, {4e5, 0, 2e6}, {4e5, 0, 2e6},
       {0.1, 0.1496774194, -6.451612903e-6}, {4e5, 29909.67742, 504516.129}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    PointCase k(2);
    Model& m = *k.g.m;
    m.runStatus.AnalysisType = 2;
    for (std::size_t i = 0; i < 2; ++i) {
      m.pileTables.PileHeadDepth[i] = 0.0;
      m.pileTables.geometry.HeadHorizontal[i] = i == 0 ? 60.0 : -60.0;
      m.pileTables.geometry.Batter[i] = 0.0;
      m.pileTables.arrays.Angle3[i] = 0.0;
      m.pileTables.PileRowCount[i] = 2.0;
      m.pileTables.arrays.AxialFactor[i] = 1.0;
    }
    PlaneRows rowsEval;
    k.g.c.piles = &rowsEval;
    k.dofs.Point = {r.X, r.Y, 0};
    k.dofs.Flags = r.flags;
    k.dofs.Displacements = r.displacements;
    k.dofs.Loads = r.loads;
    Vec6 load = r.load;
    std::int32_t status = 0, py = 0;
    const CapSolution s = CAPSOL2D(m, k.g.c, CaseLabel{1, 1, 0}, py, status, load, k.dofs);
    ASSERT_EQ(status, 0);
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_NEAR(s.D[i], r.d[i], 1e-8 * std::max(1.0, std::fabs(r.d[i])) + 1e-13) << i;
      EXPECT_NEAR(load[i], r.tableL[i], 1e-6 * std::max(1.0, std::fabs(r.tableL[i]))) << i;
    }
    // The same point tables on the results and the summary file.
    const std::string out = k.g.file("t.out"), sum = k.g.file("t.sum");
    const std::size_t a = out.find("     * POINT OF DEFINITION"), b = sum.find("     * POINT OF DEFINITION");
    ASSERT_NE(a, std::string::npos);
    ASSERT_NE(b, std::string::npos);
    const std::size_t rot = out.find("ROTATION,", a);
    ASSERT_NE(rot, std::string::npos);
    const std::size_t n = out.find('\n', out.find('\n', rot) + 1) - a;
    EXPECT_EQ(out.substr(a, n), sum.substr(b, n));
    const std::string heading = r.flags[0] != 0 ? "                VERTICAL,IN      HORIZONTAL,IN*    ROTATION,RAD "
                                                : "                VERTICAL,IN*     HORIZONTAL,IN*    ROTATION,RAD*";
    EXPECT_NE(out.find(heading), std::string::npos) << out.substr(a, n);
  }
}

}  // namespace
}  // namespace pilecap

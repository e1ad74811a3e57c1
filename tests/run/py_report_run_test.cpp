// The printed p-y curves of a run: two fixtures run through the engine entry, each with
// one static load case whose skip switch is set, so no analysis runs and the report
// that follows the case loop sees the controls the echo left. The excerpts of the
// output echo file (from the report's table heading on) and of the plot output file
// (from the report's head on) equal the copies in tests/fixtures/pyreport, which were
// checked line by line against the layouts of the report and of the criteria.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>

#include "run/run_dir.h"
#include "support/input_builder.h"

namespace pilecap::testing {
namespace {

const fs::path kExpected = fs::path(PILECAP_SOURCE_DIR) / "tests" / "fixtures" / "pyreport";

InputSoilLayer soil_layer(std::int32_t code, double top, double bottom, double gamma, double c, double phi,
                          double k = 0.0) {
  InputSoilLayer l;
  l.Tag = 1;
  l.Criterion = code;
  l.Top = top;
  l.Bottom = bottom;
  l.PointCount = 2;
  l.ValueCount = 7;
  for (auto& p : l.Point) {
    p.UnitWeight = gamma;
    p.Strength = c;
    p.FrictionAngle = phi;
    p.SubgradeModulus = k;
  }
  return l;
}

PyOutputRequest req(std::int32_t pile, double depthFt, std::vector<double> deflections = {}) {
  PyOutputRequest r;
  r.Pile = pile;
  r.Depth = depthFt;
  r.PointCount = static_cast<std::int32_t>(deflections.size());
  r.Deflections = std::move(deflections);
  return r;
}

// Two piles, heads at the origin, ground 5 ft below the heads, 30 ft long; the soil
// starts 10 ft below the origin (below the ground) and ends at 25 ft (above the tips):
// soft clay 10-15 ft, elastic subgrade 15-20 ft, user curves 20-25 ft. Pile 2 has its own p-y set.
RunInput without_cap() {
  RunInput s = minimal_spatial();
  InputTables& in = s.in;
  in.Option[5] = 1;
  in.Option[11] = 1;
  in.loadCaseTables.Case[0].Skip = 1;
  InputPile p = in.piles.Pile[0];
  p.HeadToGround = 5.0;
  in.piles.Pile = {p, p};
  in.piles.Pile[1].HeadY = 6.0;
  in.piles.Pile[1].PySet = 1;
  in.piles.Count = 2;
  in.TrList = {1, 1};
  // The piles reach below the soil: typed-in axial and torsional curves, none generated.
  in.Option[6] = 1;
  in.Option[7] = 1;
  for (InputPile& q : in.piles.Pile) q.LsCurve = q.TrCurve = 1;
  in.userLs.Count = 1;
  in.userLs.Curve = {linear_curve(1, 1e6, 1.0)};
  in.userTr.Count = 1;
  in.userTr.Curve = {linear_curve(1, 1e6, 0.1)};
  InputPySet set;
  set.Tag = 1;
  set.Curve.push_back({10.0, 2, {{0.0, 0.0}, {1000.0, 1.0}}});
  set.Curve.push_back({25.0, 2, {{0.0, 0.0}, {2000.0, 1.0}}});
  set.CurveCount = 2;
  in.userPy.Set = {set};
  in.userPy.Count = 1;
  in.soilLayers.Layer = {soil_layer(1, 10.0, 15.0, 110.0, 600.0, 0.0), soil_layer(12, 15.0, 20.0, 120.0, 7200.0, 0.0, 100.0),
                         soil_layer(5, 20.0, 25.0, 120.0, 0.0, 0.0)};
  in.soilLayers.Count = 3;
  in.pyOutputRequests.Request = {
      req(1, 0.0),                     // 6: at the pile head (at or above the ground too)
      req(1, 5.0),                     // 3: at the ground surface
      req(1, 35.0),                    // 4: below the tip
      req(1, 7.0),                     // above the soil top
      req(1, 27.0),                    // below the soil bottom
      req(2, 12.0),                    // pile with user curves
      req(1, 22.0),                    // in the user-curve layer
      req(1, 12.0, {0.1, 0.5, 2.0}),   // soft clay
      req(1, 15.0, {0.05, 0.5}),       // boundary: elastic evaluated, titled soft clay
  };
  in.pyOutputRequests.Count = static_cast<std::int32_t>(in.pyOutputRequests.Request.size());
  return s;
}

// One pile with an embedded cap 3 ft thick, its head at the origin, the ground 5 ft
// above it; stiff clay with free water from the ground to 10 ft, liquefied sand
// 10-20 ft, silt 20-40 ft.
RunInput with_cap() {
  RunInput s = minimal_spatial();
  InputTables& in = s.in;
  in.Option[3] = 1;
  in.Option[11] = 1;
  in.capInput.Thickness = 3.0;
  in.loadCaseTables.Case[0].Skip = 1;
  in.piles.Pile[0].HeadToGround = -5.0;
  in.soilLayers.Layer = {soil_layer(2, -5.0, 10.0, 60.0, 1500.0, 0.0), soil_layer(11, 10.0, 20.0, 57.0, 0.0, 0.0),
                         soil_layer(7, 20.0, 40.0, 60.0, 200.0, 30.0)};
  in.soilLayers.Count = 3;
  in.pyOutputRequests.Request = {
      req(1, -4.0),                   // 5: above the cap top
      req(1, -1.0, {0.01, 0.1}),      // 1: printed at the cap level
      req(1, -2.0),                   // 2: a second cap-level request
      req(1, 12.0, {0.5, 2.0}),       // liquefied sand
      req(1, 25.0, {0.2, 1.0}),       // silt
  };
  in.pyOutputRequests.Count = static_cast<std::int32_t>(in.pyOutputRequests.Request.size());
  return s;
}

std::vector<std::string> from(const std::vector<std::string>& lines, const std::string& marker) {
  std::vector<std::string> out;
  bool in = false;
  for (const auto& l : lines) {
    if (!in && l.find(marker) != std::string::npos) in = true;
    if (in) out.push_back(l);
  }
  return out;
}

using PyReportRun = RunDir;

struct Fixture {
  const char* name;
  RunInput (*setup)();
  const char* console;  // the liquefied-sand curve separates itself with two empty records
};

TEST_F(PyReportRun, ExcerptsEqualTheCheckedCopies) {
  const Fixture fixtures[] = {{"without_cap", without_cap, ""}, {"with_cap", with_cap, "\n\n"}};
  for (const Fixture& f : fixtures) {
    SCOPED_TRACE(f.name);
    write_names();
    InputBuilder(f.setup()).write("t.inp");
    ::testing::internal::CaptureStdout();
    const std::int32_t status = run();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), f.console);
    ASSERT_EQ(status, 0) << slurp("t.log");
    const auto echo = lines_of("t.echo");
    const auto report = from(echo, "* TABLE N *   PRINTED P-Y CURVES");
    ASSERT_FALSE(report.empty());
    // The heading follows five empty records and is the last table of the file.
    const std::size_t at = echo.size() - report.size();
    ASSERT_GE(at, 5u);
    for (std::size_t i = at - 5; i < at; ++i) EXPECT_EQ(echo[i], "") << "line " << i + 1;
    EXPECT_EQ(report[0], "     * TABLE N *   PRINTED P-Y CURVES");
    EXPECT_EQ(report, lines_of(kExpected / (std::string(f.name) + ".echo")));
    EXPECT_EQ(from(lines_of("t.plot"), "* GENERATED P-Y CURVES *"), lines_of(kExpected / (std::string(f.name) + ".plot")));
    EXPECT_NE(slurp("t.log").find("ANALYSIS COMPLETED"), std::string::npos);
  }
}

// Any non-zero option 11 asks for the report (its requests follow in section 10): the
// run prints what it prints with 1.
TEST_F(PyReportRun, AnyNonZeroOptionElevenPrintsTheCurves) {
  auto report_with = [&](std::int32_t option) {
    RunInput s = without_cap();
    s.in.Option[11] = option;
    write_names();
    InputBuilder(s).write("t.inp");
    EXPECT_EQ(run(), 0) << slurp("t.log");
    return std::pair{from(lines_of("t.echo"), "* TABLE N *   PRINTED P-Y CURVES"),
                     from(lines_of("t.plot"), "* GENERATED P-Y CURVES *")};
  };
  const auto one = report_with(1);
  ASSERT_EQ(one.first, lines_of(kExpected / "without_cap.echo"));
  for (std::int32_t option : {2, -1, 7}) {
    SCOPED_TRACE(option);
    EXPECT_EQ(report_with(option), one);
  }
}

// The (y, p) points of curve `curve` of a checked copy of the report (echo excerpt): the
// lines of two numbers between its "CURVE NUMBER" line and the next.
std::vector<std::pair<double, double>> echo_points(const std::vector<std::string>& lines, int curve) {
  std::vector<std::pair<double, double>> out;
  char head[64];
  std::snprintf(head, sizeof head, "         CURVE NUMBER              = %4d", curve);
  bool in = false;
  for (const auto& l : lines) {
    if (l.rfind("         CURVE NUMBER", 0) == 0) {
      in = l == head;
      continue;
    }
    double y, p;
    char rest;
    if (in && std::sscanf(l.c_str(), " %lf %lf %c", &y, &p, &rest) == 2) out.push_back({y, p});
  }
  return out;
}

// The (y, p) points of curve `curve` of a checked copy of the plot excerpt: a record
// "curve group points", the depth, then one record per point.
std::vector<std::pair<double, double>> plot_points(const std::vector<std::string>& lines, int curve) {
  std::vector<std::pair<double, double>> out;
  for (std::size_t k = 2; k < lines.size(); ++k) {
    int c, g, n;
    char rest;
    if (std::sscanf(lines[k].c_str(), " %d %d %d %c", &c, &g, &n, &rest) != 3 || c != curve) continue;
    for (std::size_t i = 0; i < static_cast<std::size_t>(n) && k + 2 + i < lines.size(); ++i) {
      double y, p;
      if (std::sscanf(lines[k + 2 + i].c_str(), " %lf %lf", &y, &p) == 2) out.push_back({y, p});
    }
    break;
  }
  return out;
}

// The checked copies were made from the engine's output and reviewed against the
// layouts; their soft-clay and elastic-subgrade numbers are worked out here by hand.
// Curve 8 of the fixture without a cap: Matlock's soft clay, 7 ft below the ground
// (z = 84 in), c = 600 psf, gamma = 110 pcf, b = 24 in, J = 0.5, e50 = 0.01 (single
// precision): pu = (3 + gamma z / c + J z / b) c b = 603.33 lb/in, y50 = 2.5 e50 b,
// p = pu / 2 (y / y50)^(1/3). Curve 9: the elastic subgrade, p = k b y, k = 100 pci.
TEST(PyReportFixtures, SoftClayAndElasticNumbersByHand) {
  const auto echo = lines_of(kExpected / "without_cap.echo");
  const auto plot = lines_of(kExpected / "without_cap.plot");
  const double c = 600.0 / 144.0, gamma = 110.0 / 1728.0, z = 84.0, b = 24.0;
  const double pu = (3.0 + gamma * z / c + 0.5 * z / b) * c * b;
  ASSERT_NEAR(pu, 603.333, 1e-3);
  const double y50 = 2.5 * static_cast<double>(0.01f) * b;
  auto matlock = [&](double y) { return 0.5 * pu * std::cbrt(y / y50); };
  auto elastic = [&](double y) { return 100.0 * b * y; };
  struct Curve {
    int number;
    std::vector<double> y;
    std::function<double(double)> p;
  };
  const Curve curves[] = {{8, {0.1, 0.5, 2.0}, matlock}, {9, {0.05, 0.5}, elastic}};
  for (const Curve& cv : curves) {
    SCOPED_TRACE(cv.number);
    for (const auto& [points, tol] : {std::pair{echo_points(echo, cv.number), 5e-6},
                                      std::pair{plot_points(plot, cv.number), 1e-7}}) {
      ASSERT_EQ(points.size(), cv.y.size());
      for (std::size_t i = 0; i < cv.y.size(); ++i) {
        EXPECT_NEAR(points[i].first, cv.y[i], tol * cv.y[i]);
        EXPECT_NEAR(points[i].second, cv.p(cv.y[i]), tol * cv.p(cv.y[i])) << "y " << cv.y[i];
      }
    }
  }
}

// A request naming a pile outside 1..PileCount is refused while the input is read: the
// run ends with 94 and no report is printed.
TEST_F(PyReportRun, RequestForAPileOutsideTheGroupEndsWith94) {
  for (std::int32_t pile : {0, 3}) {
    SCOPED_TRACE(pile);
    RunInput s = without_cap();
    s.in.pyOutputRequests.Request[7].Pile = pile;
    write_names();
    InputBuilder(s).write("t.inp");
    EXPECT_EQ(run(), 94);
    EXPECT_EQ(slurp("t.echo").find("PRINTED P-Y CURVES"), std::string::npos);
    EXPECT_EQ(slurp("t.plot").find("GENERATED P-Y CURVES"), std::string::npos);
    EXPECT_NE(slurp("t.log").find("A REFERENCE IN THE INPUT IS OUT OF RANGE"), std::string::npos) << slurp("t.log");
  }
}

}  // namespace
}  // namespace pilecap::testing

// The p-y report's request checks and messages on a small US model: one pile, head at
// depth 0, ground 5 ft below the head, 40 ft long, layers 5-15 ft and 15-50 ft.
#include "soil/pyreport.h"

#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "common/unit_labels.h"
#include "support/input_run.h"
#include "soil_fixture.h"
#include "support/py_model.h"

namespace pilecap {
namespace {

using testing::LayerInput;
using testing::pv;

std::unique_ptr<Model> report_model(const std::vector<LayerInput>& layers, double headToGround, std::int32_t capOption,
                                    double capThickness) {
  auto m = testing::soil_model(layers);
  m->soilTables.layers.LayerCount = 0;  // the report sets it from the input
  PileTables& t = m->pileTables;
  t.PileCount = 1;
  t.size_piles(1);
  t.size_sets(1);
  t.PileGroupOf[0] = 1;
  t.PileHeadDepth[0] = 0.0;
  t.arrays.HeadToGround[0] = headToGround;
  t.GroupPileLength[0] = 480.0;
  t.GroupIncrements[0] = 40;
  m->soilTables.nodes.size(2);
  m->lateralSoil.size(2);
  m->input.capInput.EmbeddedCapOption = capOption;
  m->input.capInput.Thickness = capThickness;
  SETUNITS(*m);
  return m;
}

void request(Model& m, std::initializer_list<double> depthsFt) {
  for (double d : depthsFt) {
    PyOutputRequest r;
    r.Pile = 1;
    r.Depth = d * 12.0;
    m.input.pyOutputRequests.Request.push_back(r);
  }
  m.input.pyOutputRequests.Count = static_cast<std::int32_t>(m.input.pyOutputRequests.Request.size());
}

std::vector<LayerInput> two_layers() {
  return {{1, 5.0, 15.0, pv(50, 600), pv(50, 600)}, {4, 15.0, 50.0, pv(60, 0, 35), pv(60, 0, 35)}};
}

TEST(PyReportStatuses, ChecksOverwriteInOrder) {
  auto m = report_model(two_layers(), 60.0, 0, 0.0);
  request(*m, {5.0, 0.0, 45.0, 15.0, 10.0});
  EXPECT_EQ(py_request_statuses(*m), (std::vector<std::int32_t>{3, 6, 4, 0, 0}));
}

TEST(PyReportStatuses, OnlyTheFirstCapLevelRequestIsPrinted) {
  // Ground 5 ft above the head, the cap 3 ft thick.
  auto m = report_model({{1, -5.0, 15.0, pv(50, 600), pv(50, 600)}}, -60.0, 1, 36.0);
  request(*m, {-4.0, -1.0, -2.0, 0.0, 10.0});
  EXPECT_EQ(py_request_statuses(*m), (std::vector<std::int32_t>{5, 1, 2, 2, 0}));
}

TEST(PyReportLayer, BoundaryTakesTheUpperLayerAndAGapTheLowerOne) {
  auto m = testing::soil_model({{1, 5.0, 15.0, pv(50, 600), pv(50, 600)},
                                {3, 15.0, 20.0, pv(50, 600), pv(50, 600)},
                                {4, 25.0, 50.0, pv(60, 0, 35), pv(60, 0, 35)}});
  EXPECT_EQ(py_curve_layer(*m, 180.0), 1);
  EXPECT_EQ(py_curve_layer(*m, 200.0), 2);
  EXPECT_EQ(py_curve_layer(*m, 264.0), 3);  // in the gap 20-25 ft
  EXPECT_EQ(py_curve_layer(*m, 600.0), 3);
  EXPECT_EQ(py_curve_layer(*m, 601.0), 0);
}

TEST(PyReportTitles, CodesAndTheirTitles) {
  EXPECT_EQ(py_criterion_title(11), "P-Y CURVE COMPUTED USING LIQUIFIED SAND CRITERIA");
  EXPECT_EQ(py_criterion_title(5), "P-Y CURVE COMPUTED BY INTERPOLATION BETWEEN USER-DEFINED P-Y CURVES");
  EXPECT_EQ(py_criterion_title(10), "P-Y CURVE COMPUTED USING STIFF CLAY W/O FREE WATER, WITH INITIAL K VALUE");
  EXPECT_EQ(py_criterion_title(0), py_criterion_title(1));
  EXPECT_EQ(py_criterion_title(15), py_criterion_title(1));
}

std::string slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(PyReportMessages, EachRequestPrintsItsMessageInOrder) {
  auto m = report_model(two_layers(), 60.0, 0, 0.0);
  request(*m, {5.0, 45.0, 0.0});
  testing::TempDir dir;
  ASSERT_TRUE(m->channels[32].open_write(dir.path("out32")));
  ASSERT_TRUE(m->channels[17].open_write(dir.path("plot17")));
  std::int32_t status = 0;
  PYREPORT(*m, status);
  m->channels.close_all();
  EXPECT_EQ(status, 0);
  EXPECT_EQ(m->soilTables.layers.LayerCount, 2);
  EXPECT_EQ(m->runControl.PyReportFlag, 1);
  EXPECT_EQ(m->lateralSoil.pyReport.CurrentCurve, 3);
  const std::string b9(9, ' ');
  const std::string expected =
      "\n\n     * GENERATED P-Y CURVES *\n\n     NUMBER OF CURVES  :    3\n"
      "\n\n" + b9 + "CURVE NUMBER              =    1\n\n" +
      b9 + "PILE GROUP NUMBER         =    1\n\n" +
      b9 + "CURVE NOT GENERATED SINCE REQUIRED DEPTH,        5.00  FT,\n" +
      b9 + "IS ABOVE OR EQUAL TO THE SOIL GROUND FOR REQUIRED PILE,       5.00  FT\n"
      "\n\n" + b9 + "CURVE NUMBER              =    2\n\n" +
      b9 + "PILE GROUP NUMBER         =    1\n\n" +
      b9 + "CURVE NOT GENERATED SINCE REQUIRED DEPTH,       45.00  FT,\n" +
      b9 + "IS BELOW TIP OF REQUIRED PILE,      40.00  FT\n"
      "\n\n" + b9 + "CURVE NUMBER              =    3\n\n" +
      b9 + "PILE GROUP NUMBER         =    1\n\n" +
      b9 + "CURVE NOT GENERATED SINCE REQUIRED DEPTH,        0.00  FT,\n" +
      b9 + "IS ABOVE TOP OF REQUIRED PILE,       0.00  FT\n";
  EXPECT_EQ(slurp(dir.path("out32")), expected);
  EXPECT_EQ(slurp(dir.path("plot17")),
            "     * GENERATED P-Y CURVES *\n         3\n    1    1    0\n    2    1    0\n    3    1    0\n");
}

TEST(PyReportMessages, SoilTopBottomUserPileAndUserLayer) {
  // Pile 60 ft long so that the soil bottom (50 ft) lies above the tip; layer 2 holds
  // user curves.
  auto m = report_model({{1, 5.0, 15.0, pv(50, 600), pv(50, 600)}, {5, 15.0, 50.0, pv(60, 0), pv(60, 0)}}, 36.0, 0,
                        0.0);
  m->pileTables.GroupPileLength[0] = 720.0;
  request(*m, {4.0, 50.0, 20.0});
  testing::TempDir dir;
  ASSERT_TRUE(m->channels[32].open_write(dir.path("out32")));
  ASSERT_TRUE(m->channels[17].open_write(dir.path("plot17")));
  std::int32_t status = 0;
  PYREPORT(*m, status);
  // The same requests for a pile with user curves.
  m->pileTables.arrays.PySet[0] = 1;
  m->runStatus.PySource = 1;
  m->input.pyOutputRequests.Request.erase(m->input.pyOutputRequests.Request.begin(),
                                          m->input.pyOutputRequests.Request.begin() + 2);
  m->input.pyOutputRequests.Count = 1;
  PYREPORT(*m, status);
  m->channels.close_all();
  const std::string out = slurp(dir.path("out32"));
  const std::string b9(9, ' ');
  EXPECT_NE(out.find(b9 + "CURVE NOT GENERATED SINCE REQUIRED DEPTH,        4.00  FT,\n" + b9 +
                     "IS ABOVE OR EQUAL TO THE DEFINED SOIL TOP,       5.00  FT\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find(b9 + "CURVE NOT GENERATED SINCE REQUIRED DEPTH,          50.00  FT,\n" + b9 +
                     "IS BELOW OR EQUAL TO THE DEFINED SOIL BOTTOM,      50.00  FT\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find(b9 + "CURVE NOT GENERATED SINCE REQUIRED DEPTH,          20.00  FT,\n" + b9 +
                     "IS WITHIN LAYER   2, WHICH IS SET AS USER DEFINED P-Y CURVES\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find(b9 + "CURVE NOT GENERATED SINCE A USER DEFINED P-Y CURVE\n" + b9 + "IS SET FOR THIS PILE (  1)\n"),
            std::string::npos)
      << out;
}

}  // namespace
}  // namespace pilecap

namespace pilecap {
namespace {

TEST(PyReportCurves, VuggyCurveIsGeneratedWithItsHeadAndBlock) {
  pytest::LayerInput l;
  l.code = 6;
  l.top = 0.0;
  l.bottom = 600.0;
  l.c = 1000.0;
  l.gamma = 130.0 / 1728.0;
  auto m = pytest::make_model(pytest::PileInput{}, {l});
  m->input.soilLayers.Count = 1;
  m->pileTables.GroupPileLength[0] = 360.0;
  m->runControl.PyContext = 1;
  SETUNITS(*m);
  PyOutputRequest r;
  r.Pile = 1;
  r.Depth = 120.0;
  m->input.pyOutputRequests.Request = {r};
  m->input.pyOutputRequests.Count = 1;
  testing::TempDir dir;
  ASSERT_TRUE(m->channels[32].open_write(dir.path("out32")));
  ASSERT_TRUE(m->channels[17].open_write(dir.path("plot17")));
  std::int32_t status = 0;
  PYREPORT(*m, status);
  m->channels.close_all();
  EXPECT_EQ(status, 0);
  const std::string out = slurp(dir.path("out32"));
  const std::string b9(9, ' ');
  const std::string head = "\n\n" + b9 + "CURVE NUMBER              =    1\n\n" + b9 +
                           "PILE GROUP NUMBER         =    1\n\n" + b9 +
                           "DEPTH BELOW ORIGIN        =     10.00  FT\n\n" + b9 +
                           "NUMBER OF POINTS ON CURVE =    0\n\n" + b9 +
                           "P-Y CURVE COMPUTED USING VUGGY LIMESTONE CRITERIA\n"
                           "\n          DEPTH BELOW GS     DIAM        C\n"  // the trailing 7X writes nothing
                           "                FT            IN      PSI \n"
                           "               10.00         24.000   0.5E+03\n"
                           "                                      Y                   P\n"
                           "                                      IN               LBS/IN\n";
  EXPECT_NE(out.find(head), std::string::npos) << out;
  // 17 own points, (i - 1) y2 / 15.
  std::size_t points = 0;
  for (std::size_t pos = out.find(head) + head.size(); pos < out.size(); pos = out.find('\n', pos) + 1) ++points;
  EXPECT_EQ(points, 17u);
  const std::string plot = slurp(dir.path("plot17"));
  EXPECT_EQ(plot.substr(0, plot.find('\n', plot.find('\n', plot.find('\n') + 1) + 1) + 1),
            "     * GENERATED P-Y CURVES *\n         1\n    1    1    0\n");
}

}  // namespace
}  // namespace pilecap

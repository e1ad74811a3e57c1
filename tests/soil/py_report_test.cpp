// Report and export mode of the criteria: a one-node pile at a depth, report mode and
// the current requested curve set, channels 32 and 17 captured. Expected blocks are
// written from the layouts by hand (field texts of WRREAL from its own tested writer).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "common/field_writers.h"
#include "common/model.h"
#include "soil/pysoil.h"
#include "support/py_model.h"

namespace pilecap {
namespace {

std::vector<std::string> read_lines(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::vector<std::string> out;
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

struct Captured {
  std::vector<std::string> ch32, ch17;
  std::int32_t status = 0;
};

// One node at depth x (head at the ground at the origin) in a soft-clay layer;
// `deflections` requested (empty: the criterion's own 17 points).
Captured report_soft_clay(double x, const std::vector<double>& deflections, std::int32_t store = 0) {
  pytest::PileSpec ps;
  ps.n = 1;
  ps.h = 1.0;
  ps.headDepth = x;
  ps.headToGround = -x;
  pytest::LayerSpec l;
  l.code = 1;
  l.bottom = 600.0;
  l.c = 600.0 / 144.0;
  l.gamma = 50.0 / 12.0 / 12.0 / 12.0;
  auto m = pytest::make_model(ps, {l});
  m->soilTables.nodes.LastNode(1, 1) = 1;
  m->runControl.PyContext = 1;
  m->runControl.PyReportFlag = 1;
  m->lateralSoil.curveExport.StoreFlag = store;
  PyOutputRequest r;
  r.Pile = 1;
  r.Depth = x;
  r.PointCount = static_cast<std::int32_t>(deflections.size());
  r.Deflections = deflections;
  m->input.pyOutputRequests.Count = 1;
  m->input.pyOutputRequests.Request = {r};
  m->input.curveExport.Deflections = deflections;
  m->lateralSoil.pyReport.CurrentCurve = 1;
  m->lateralSoil.pyReport.CurrentPointCount = r.PointCount;

  const auto dir = std::filesystem::temp_directory_path() / ("pyreport_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  m->channels[32].open_write((dir / "echo").string());
  m->channels[17].open_write((dir / "plot").string());
  BufferedSink sink;
  std::int32_t state = 0;
  PyPileEnv env{sink, state};
  pytest::NodeArrays a(2, 0.0);
  Captured c;
  PYSOIL(*m, env, 1, c.status, 1, 1, a.y, a.Es, a.m1, a.m2, a.EsM, a.pr);
  m->channels[32].close();
  m->channels[17].close();
  c.ch32 = read_lines(dir / "echo");
  c.ch17 = read_lines(dir / "plot");
  if (store == 1) {
    const auto& e = m->lateralSoil.curveExport;
    c.ch32.push_back("kind " + std::to_string(e.Kind) + " below " + std::to_string(e.BelowGround));
    for (std::size_t i = 0; i < deflections.size(); ++i)
      c.ch32.push_back(std::to_string(e.Y[i]) + " " + std::to_string(e.P[i]));
  }
  std::filesystem::remove_all(dir);
  return c;
}

std::string point_line(double y, double p) {
  return std::string(21, ' ') + report_real_text(20, 5, y) + report_real_text(20, 5, p) + " ";
}

TEST(PyCurveReport, SoftClayBlockUsUnits) {
  const Captured c = report_soft_clay(120.0, {0.0, 1e-15, 0.6});
  EXPECT_EQ(c.status, 0);
  const double p2 = 0.5 * (6.333333333333333 * 600.0 / 144.0 * 24.0) *
                    std::pow(1e-15 / (2.5 * static_cast<double>(0.01f) * 24.0), 1.0 / 3.0);
  const std::vector<std::string> expected = {
      "",
      "         DEPTH BELOW GS      DIAM         C         GAMMA         E50",
      "               FT             IN       LBS/FT**2    LBS/FT**3",
      "             10.00          24.000    0.6000E+03   0.5000E+02   0.1000E-01",
      "             EQ. DEPTH =   10.00 FT",
      "",
      std::string(37, ' ') + "Y,IN" + std::string(13, ' ') + "P,LBS/IN",
      point_line(0.0, 0.0),
      "",
      std::string(29, ' ') + "**** WARNING ****",
      "     DEFLECTION IS LESS THAN 1.0E-14.  THE PROGRAM",
      "     USED A SOIL MODULUS OF   0.8089E+12",
      point_line(1e-15, p2),
      point_line(0.6, 316.6666690),
  };
  EXPECT_EQ(expected[13].substr(41, 20), "             316.667");
  ASSERT_EQ(c.ch32.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(c.ch32[i], expected[i]) << "line " << i + 1;
  }
  ASSERT_EQ(c.ch17.size(), 4u);
  EXPECT_EQ(c.ch17[0], "   120.00000000000000     ");
  EXPECT_EQ(c.ch17[1], "   0.0000000       0.0000000    ");
  EXPECT_EQ(c.ch17[3], "  0.60000000       316.66667    ");
}

TEST(PyCurveReport, OwnSeventeenPointsAndExportStore) {
  const Captured own = report_soft_clay(120.0, {});
  // Header of 7 lines and 17 points; the own points start at 0, so no warning.
  EXPECT_EQ(own.ch32.size(), 7u + 17u);
  EXPECT_EQ(own.ch17.size(), 1u + 17u);

  const Captured ex = report_soft_clay(120.0, {0.6, 4.8}, 1);
  ASSERT_EQ(ex.ch17.size(), 0u) << "nothing printed while storing";
  ASSERT_EQ(ex.ch32.size(), 3u);
  EXPECT_EQ(ex.ch32[0], "kind 1 below 1");
  EXPECT_EQ(ex.ch32[1].substr(0, 8), "0.600000");
  EXPECT_EQ(ex.ch32[2], "4.800000 633.333333");
}

}  // namespace
}  // namespace pilecap

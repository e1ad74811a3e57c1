// The curve export writers on hand-set models: the sum of two p-y curves, the p-y
// block's stations (weights, sums, the tip, the ground, the mirrored points) and the
// pile-data block in the spatial and plane analyses. Expected values are worked out by
// hand from a linear spring (elastic subgrade: p = k b y) and the section values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "cases/curve_export.h"
#include "common/model.h"
#include "support/input_run.h"
#include "support/py_model.h"

namespace pilecap {
namespace {

ExportPyCurve curve(std::vector<double> y, std::vector<double> p) {
  ExportPyCurve c;
  for (std::size_t k = 0; k < y.size(); ++k) {
    c.Y[k] = y[k];
    c.P[k] = p[k];
  }
  return c;
}

TEST(CurveExport, SumOfTwoPyCurves) {
  struct Row {
    const char* what;
    ExportPyCurve a, b;
    std::int32_t npts;
    std::vector<double> y, p;
  };
  const std::vector<Row> rows = {
      // Equal last deflections: B's deflections, A read at them.
      {"equal range", curve({0.0, 1.0, 2.0}, {0.0, 10.0, 20.0}), curve({0.0, 0.5, 2.0}, {0.0, 1.0, 4.0}), 3,
       {0.0, 0.5, 2.0}, {0.0, 6.0, 24.0}},
      // B ends first: B's deflections; A's second segment at 1.5.
      {"shorter B", curve({0.0, 1.0, 3.0}, {0.0, 10.0, 30.0}), curve({0.0, 0.5, 1.5}, {0.0, 1.0, 3.0}), 3,
       {0.0, 0.5, 1.5}, {0.0, 6.0, 18.0}},
      // A ends first: A's deflections; B below its second point on its first segment,
      // extended below its first point.
      {"shorter A", curve({0.1, 0.2, 1.0}, {1.0, 2.0, 10.0}), curve({0.5, 1.0, 3.0}, {5.0, 6.0, 10.0}), 3,
       {0.1, 0.2, 1.0}, {1.0 + 4.2, 2.0 + 4.4, 10.0 + 6.0}},
      // One point: the values add at the deflection of the tie rule.
      {"one point", curve({2.0}, {5.0}), curve({1.0}, {7.0}), 1, {1.0}, {12.0}},
      // A criterion-5 step leaves zeros: the neighbour's curve stands alone.
      {"zero neighbour", curve({0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}), curve({0.1, 0.5, 1.0}, {1.0, 5.0, 9.0}), 3,
       {0.1, 0.5, 1.0}, {1.0, 5.0, 9.0}},
      {"zero current", curve({0.1, 0.5, 1.0}, {1.0, 5.0, 9.0}), curve({0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}), 3,
       {0.1, 0.5, 1.0}, {1.0, 5.0, 9.0}},
      // Own deflections that start with two zeros: a zero-width first segment reads
      // its upper point.
      {"zero-width segment", curve({0.0, 0.0, 2.0}, {0.0, 3.0, 5.0}), curve({0.0, 1.0, 1.5}, {0.0, 2.0, 3.0}), 3,
       {0.0, 1.0, 1.5}, {3.0, 2.0 + 4.0, 3.0 + 4.5}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const ExportPyCurve s = sum_py_curves(r.a, r.b, r.npts);
    for (std::size_t k = 0; k < r.y.size(); ++k) {
      EXPECT_DOUBLE_EQ(s.Y[k], r.y[k]) << k;
      EXPECT_NEAR(s.P[k], r.p[k], 1e-12) << k;
    }
  }
}

// The records of a formatted block, each split into its blank-separated items.
std::vector<std::vector<std::string>> records(const ExportBlock& b) {
  std::vector<std::vector<std::string>> out;
  std::istringstream in(b.text());
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream f(line);
    std::vector<std::string> items;
    std::string w;
    while (f >> w) items.push_back(w);
    out.push_back(items);
  }
  return out;
}

std::vector<std::string> ints(std::initializer_list<int> v) {
  std::vector<std::string> s;
  for (int x : v) s.push_back(std::to_string(x));
  return s;
}

// One vertical pile of 40 increments of 12 in (L = 480 in), D = 24 in, in one elastic
// layer (k = 50 pci, no limit): p = 1200 y per unit length.
std::unique_ptr<Model> elastic_pile(double headToGround, std::int32_t steps, std::vector<double> deflections) {
  pytest::PileInput ps;
  ps.n = 40;
  ps.h = 12.0;
  ps.D = 24.0;
  ps.headToGround = headToGround;
  pytest::LayerInput l;
  l.code = 12;
  l.top = 0.0;
  l.bottom = 600.0;
  l.k = 50.0;
  auto m = pytest::make_model(ps, {l});
  m->input.soilLayers.Count = 1;
  m->input.curveExport.Steps = steps;
  m->input.curveExport.DeflectionOption = deflections.empty() ? 0 : 1;
  m->input.curveExport.DeflectionCount = static_cast<std::int32_t>(deflections.size());
  m->input.curveExport.Deflections = std::move(deflections);
  m->runControl.PyContext = 1;
  m->lateralSoil.curveExport.StoreFlag = 1;
  return m;
}

struct Station {
  int j = 0;
  double x = 0.0;
  std::vector<std::string> header;
  std::vector<double> y, p;
};

std::vector<Station> py_stations(Model& m, std::int32_t& status) {
  ExportBlock b(true);
  PYPLOT(m, 1, status, b);
  const auto r = records(b);
  std::vector<Station> st;
  std::size_t i = 1;
  while (i < r.size()) {
    Station s;
    s.j = std::stoi(r[i][0]);
    s.x = std::stod(r[i][1]);
    s.header = r[i + 1];
    const int c = std::stoi(s.header[1]);
    for (int k = 0; k < c; ++k) {
      const auto& pt = r[i + 2 + static_cast<std::size_t>(k)];
      EXPECT_EQ(pt[0], std::to_string(k + 1));
      s.y.push_back(std::stod(pt[1]));
      s.p.push_back(std::stod(pt[2]));
    }
    st.push_back(s);
    i += 2 + static_cast<std::size_t>(c);
  }
  EXPECT_EQ(r.front(), ints({1, static_cast<int>(st.size()), 1}));
  return st;
}

TEST(CurveExport, PyBlockStations) {
  // Steps 4 (h = 120 in) and the list 0.1, 0.5, 1.0: the head station weighs h/2, the
  // inner stations h (two half steps), the tip repeats the last step's h/2.
  auto m = elastic_pile(0.0, 4, {0.1, 0.5, 1.0});
  std::int32_t status = 0;
  const auto st = py_stations(*m, status);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(st.size(), 5u);
  const double w[] = {60.0, 120.0, 120.0, 120.0, 60.0};
  const double y[] = {-1.0, -0.5, 0.1, 0.5, 1.0};
  for (std::size_t j = 0; j < st.size(); ++j) {
    SCOPED_TRACE(j + 1);
    EXPECT_EQ(st[j].j, static_cast<int>(j + 1));
    EXPECT_DOUBLE_EQ(st[j].x, 120.0 * static_cast<double>(j));
    EXPECT_EQ(st[j].header, ints({1, 5, 6}));
    ASSERT_EQ(st[j].y.size(), 5u);
    for (std::size_t k = 0; k < 5; ++k) {
      EXPECT_NEAR(st[j].y[k], y[k], 1e-12);
      EXPECT_NEAR(st[j].p[k], 1200.0 * w[j] * y[k], 1e-6 * 1200.0 * w[j]);
    }
  }
  EXPECT_EQ(m->lateralSoil.pyReport.CurrentPointCount, 3);
  EXPECT_EQ(m->lateralSoil.pyReport.CurrentCurve, 1);
}

TEST(CurveExport, PyBlockDefaultPointsAreMirrored) {
  // Without a list the criterion's 17 own deflections: 33 points, point k and point
  // 34 - k mirrored through the origin, the origin itself once.
  auto m = elastic_pile(0.0, 4, {});
  std::int32_t status = 0;
  const auto st = py_stations(*m, status);
  ASSERT_EQ(st.size(), 5u);
  for (const Station& s : st) {
    EXPECT_EQ(s.header, ints({1, 33, 6}));
    ASSERT_EQ(s.y.size(), 33u);
    EXPECT_EQ(s.y[16], 0.0);
    for (std::size_t k = 0; k < 16; ++k) {
      EXPECT_EQ(s.y[k], -s.y[32 - k]) << k;
      EXPECT_EQ(s.p[k], -s.p[32 - k]) << k;
      EXPECT_LT(s.y[k], s.y[k + 1]) << k;
    }
  }
  EXPECT_EQ(m->lateralSoil.pyReport.CurrentPointCount, 0);
}

TEST(CurveExport, PyBlockStationsAboveGround) {
  // Ground 24 in below the head, h = 12 in: the half steps of stations 1 and 2 lie above
  // it (header 0 0 with the family recorded all the same), station 3 carries its lower
  // half alone, station 4 both halves.
  auto m = elastic_pile(24.0, 40, {0.5, 1.0});
  std::int32_t status = 0;
  const auto st = py_stations(*m, status);
  ASSERT_EQ(st.size(), 41u);
  EXPECT_EQ(st[0].header, ints({0, 0, 6}));
  EXPECT_EQ(st[1].header, ints({0, 0, 6}));
  EXPECT_EQ(st[2].header, ints({1, 3, 6}));
  EXPECT_EQ(st[3].header, ints({1, 3, 6}));
  EXPECT_NEAR(st[2].p[2], 1200.0 * 6.0 * 1.0, 1e-9);
  EXPECT_NEAR(st[3].p[2], 1200.0 * 12.0 * 1.0, 1e-9);
  EXPECT_NEAR(st[40].p[2], 1200.0 * 6.0 * 1.0, 1e-9);
}

// The pile-data block of a pile whose section tapers: diameter 24 -> 36 in over 480 in.
struct PileData {
  std::int32_t type;
  std::vector<std::size_t> lineSizes;
};

TEST(CurveExport, PileDataBlock) {
  const std::vector<PileData> rows = {{3, {3, 1, 3, 3, 3, 3, 2, 6, 2, 6}},
                                      {1, {3, 1, 3, 3, 3, 3, 2, 6, 2, 6}},
                                      {2, {3, 1, 2, 2, 2, 2, 4, 2, 4}}};
  for (const PileData& r : rows) {
    SCOPED_TRACE(r.type);
    auto m = elastic_pile(0.0, 2, {});
    m->runStatus.AnalysisType = r.type;
    PileTables& t = m->pileTables;
    PileSectionProps& sp = t.sections[0].Props[0];
    sp.DiamTop = 24.0;
    sp.DiamBot = 36.0;
    sp.AreaTop = sp.AreaBot = 36.9;
    sp.IzTop = sp.IzBot = 2549.65;
    sp.IyTop = sp.IyBot = 1000.0;
    sp.GJTop = sp.GJBot = 5.7106e10;
    t.sections[0].Aux[0].ETop = t.sections[0].Aux[0].EBot = 29e6;
    t.arrays.HeadX[0] = 0.0;
    t.arrays.HeadY[0] = 36.0;
    t.arrays.HeadZ[0] = -12.0;
    t.arrays.Angle2[0] = 75.0 * std::acos(-1.0) / 180.0;
    t.arrays.Angle3[0] = 30.0 * std::acos(-1.0) / 180.0;
    t.geometry.Batter[0] = 0.0;
    t.PileGroupOf[0] = 1;
    ExportBlock b(true);
    PILEPLOT(*m, 1, b);
    const auto rec = records(b);
    ASSERT_EQ(rec.size(), r.lineSizes.size());
    for (std::size_t i = 0; i < rec.size(); ++i) EXPECT_EQ(rec[i].size(), r.lineSizes[i]) << i;
    EXPECT_EQ(rec[0], ints({1, 2, 0}));
    EXPECT_EQ(std::stod(rec[1][0]), 480.0);
    const bool plane = r.type == 2;
    const std::size_t first = plane ? 5 : 6;  // first station line
    EXPECT_EQ(rec[first][0], "1");
    EXPECT_EQ(std::stod(rec[first][1]), 120.0);
    EXPECT_EQ(std::stod(rec[first + 2][1]), 360.0);
    const auto& props = rec[first + 1];
    EXPECT_NEAR(std::stod(props[0]), 27.0, 1e-6);  // a quarter down the taper
    if (plane) {
      EXPECT_EQ(rec[2], (std::vector<std::string>{"0.0000000", "36.000000"}));
      // Batter 0: theta = pi/2.
      EXPECT_NEAR(std::stod(rec[3][1]), 1.0, 1e-15);
      EXPECT_NEAR(std::stod(rec[4][0]), -1.0, 1e-15);
      EXPECT_EQ(std::stod(props[3]), 29e6);
      continue;
    }
    EXPECT_EQ(rec[2], (std::vector<std::string>{"0.0000000", "36.000000", "-12.000000"}));
    // Direction lines of (BETA, ALPHA) = (75, 30) degrees.
    const double dir[3][3] = {{0.96592583, 0.22414387, 0.12940952},
                              {-0.25881905, 0.83651630, 0.48296291},
                              {0.0, -0.5, 0.86602540}};
    for (int a = 0; a < 3; ++a)
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(std::stod(rec[3 + a][c]), dir[a][c], 5e-9) << a << c;
    EXPECT_EQ(std::stod(props[4]), 29e6);
    if (r.type == 3) {
      EXPECT_EQ(std::stod(props[3]), 1000.0);
      EXPECT_EQ(std::stod(props[5]), 5.7106e10);
    } else {
      EXPECT_EQ(props[3], "0.0000000");
      EXPECT_EQ(props[5], "0.0000000");
    }
  }
}

TEST(CurveExport, DirectionRowsAreOrthonormal) {
  const double a2 = 75.0 * std::acos(-1.0) / 180.0, a3 = 30.0 * std::acos(-1.0) / 180.0;
  auto m = elastic_pile(0.0, 1, {});
  m->pileTables.arrays.Angle2[0] = a2;
  m->pileTables.arrays.Angle3[0] = a3;
  ExportBlock b(false);
  PILEPLOT(*m, 1, b);
  // Records 3..5 hold the rows as doubles.
  const auto& bytes = b.bytes();
  const auto& ends = b.record_ends();
  double row[3][3];
  for (int a = 0; a < 3; ++a) {
    const std::size_t start = ends[static_cast<std::size_t>(2 + a)];
    ASSERT_EQ(ends[static_cast<std::size_t>(3 + a)] - start, 24u);
    for (int c = 0; c < 3; ++c) std::memcpy(&row[a][c], bytes.data() + start + 8 * static_cast<std::size_t>(c), 8);
  }
  for (int a = 0; a < 3; ++a)
    for (int c = 0; c < 3; ++c) {
      const double dot = row[a][0] * row[c][0] + row[a][1] * row[c][1] + row[a][2] * row[c][2];
      EXPECT_NEAR(dot, a == c ? 1.0 : 0.0, 1e-15) << a << c;
    }
}

TEST(CurveExport, IdenticalPilesExportAlike) {
  // Three identical plane rows (batter 0): their pile-data and p-y blocks differ only in
  // the pile number of the block headers, whatever their position, and the run's pi is
  // what it was.
  pytest::PileInput ps;
  ps.piles = 3;
  ps.n = 40;
  ps.h = 12.0;
  pytest::LayerInput clay;
  clay.code = 1;
  clay.top = 0.0;
  clay.bottom = 600.0;
  clay.gamma = 0.0318;
  clay.c = 4.0;
  clay.e50 = 0.01;
  auto m = pytest::make_model(ps, {clay});
  m->runStatus.AnalysisType = 2;
  m->input.soilLayers.Count = 1;
  m->input.curveExport.Steps = 8;
  m->runControl.PyContext = 1;
  m->lateralSoil.curveExport.StoreFlag = 1;
  const double pi = m->runConstants.Pi;
  std::vector<std::string> blocks;
  for (std::int32_t p = 1; p <= 3; ++p) {
    ExportBlock b(true);
    std::int32_t status = 0;
    PILEPLOT(*m, p, b);
    PYPLOT(*m, p, status, b);
    EXPECT_EQ(status, 0);
    std::string text = b.text();
    // The block headers carry the pile number in their first ten columns.
    const std::string number = "         " + std::to_string(p);
    for (std::size_t at = text.find(number + "         8         0"); at != std::string::npos;
         at = text.find(number + "         8         0", at + 1))
      text.replace(at, 10, "         #");
    for (std::size_t at = text.find(number + "         9         1"); at != std::string::npos;
         at = text.find(number + "         9         1", at + 1))
      text.replace(at, 10, "         #");
    blocks.push_back(text);
  }
  EXPECT_NE(blocks[0].find("         #         8         0"), std::string::npos);
  EXPECT_NE(blocks[0].find("         #         9         1"), std::string::npos);
  EXPECT_NE(blocks[0].find("         1        33         1"), std::string::npos);  // soft-clay curves
  EXPECT_EQ(blocks[1], blocks[0]);
  EXPECT_EQ(blocks[2], blocks[0]);
  EXPECT_EQ(m->runConstants.Pi, pi);
}

TEST(CurveExport, NoPilesWriteTheHeaderAlone) {
  // The file header in either form, and the p-y print request 0 afterwards whatever it
  // was (2 here).
  for (const int form : {0, 1}) {
    SCOPED_TRACE(form);
    testing::TempDir dir;
    const std::string path = dir.path("t.cexp");
    Model m;
    m.UnitSystem = 2;
    m.runStatus.AnalysisType = 3;
    m.input.curveExport.Form = form;
    m.input.curveExport.Steps = 4;
    m.runControl.PyContext = 2;
    ASSERT_TRUE(m.channels[28].open_write(path, form == 0, true));
    std::int32_t status = 0;
    export_curves(m, status);
    m.channels[28].close();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(m.runControl.PyContext, 0);
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (form == 0) {
      EXPECT_EQ(bytes, "         0         3         2\n");
    } else {
      const unsigned char expect[] = {12, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 12, 0, 0, 0};
      EXPECT_EQ(bytes, std::string(reinterpret_cast<const char*>(expect), sizeof expect));
    }
  }
}

}  // namespace
}  // namespace pilecap

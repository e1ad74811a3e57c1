// The plate input pass: echo layouts, point location on awkward meshes, the diagnoses and the listing
// that closes a stopped pass, and the cap's plate input file read back as the model it came from.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "slab/cap_plate.h"
#include "slab/plate_fixture.h"
#include "slab/slab_input.h"

namespace pilecap {
namespace {

using slabtest::rect_mesh;

struct Captured {
  std::vector<std::string> report, log, console;
  PlateStreams streams() {
    PlateStreams s;
    s.report = [this](std::string_view l) { report.emplace_back(l); };
    s.log = [this](std::string_view l) { log.emplace_back(l); };
    s.console = [this](std::string_view l) { console.emplace_back(l); };
    return s;
  }
};

bool contains(const std::vector<std::string>& lines, const std::string& line) {
  for (const auto& l : lines)
    if (l == line) return true;
  return false;
}

// One 8-node element over the unit square with a restrained corner, a load at the centre and one pile
// head; pieces are replaced by the table rows below.
struct PlateFile {
  std::string title = " ONE ELEMENT";
  std::string control = " 8 1 1 8 2 1 0 0 0 0 1 0 0 0 1 1";
  std::string stepping = " 1.0 0.0 1.0 0.1 10 1.0E-4";
  std::string elements = " 1 11 1 1 3 8 6 2 5 7 4";
  std::string nodes =
      " 1 101 0.0 0.0\n 2 102 0.5 0.0\n 3 103 1.0 0.0\n 4 104 0.0 0.5\n 5 105 1.0 0.5\n"
      " 6 106 0.0 1.0\n 7 107 0.5 1.0\n 8 108 1.0 1.0";
  std::string restraints = " 1 1 1 1 0 0 0 0.0 0.0 0.0 0.0 0.0 0.0";
  std::string materials = " 1 3.6E6 0.2 0.5";
  std::string items = " 0.5 0.5 0.0 0.0 -10.0 0.0 0.0 0.0\n 1.0 1.0";
  std::string text() const {
    return title + "\n" + control + "\n" + stepping + "\n" + elements + "\n" + nodes + "\n" + restraints + "\n" +
           materials + "\n" + items + "\n";
  }
};

TEST(PlateInput, ReadsEchoesAndLocatesTheItems) {
  PlateFile f;
  io::FreeReader in("plate.inp", f.text());
  PlateModel m;
  SlabGauss g;
  Captured out;
  const SlabOutcome o = SLABINP(in, m, g, 1, out.streams());
  ASSERT_TRUE(o.ok()) << o.message;
  // Control echo, laid out by hand from the field list (I4 values, four blanks between pairs).
  EXPECT_TRUE(contains(out.report,
                       " NPOIN =   8     NELEM =   1     NVFIX =   1     NCASE =   1     NTYPE =   0     NNODE =   8"
                       "     NDOFN =   6"));
  EXPECT_TRUE(contains(out.report,
                       " NMATS =   1     NPROP =   3     NGAUS =   2     NDIME =   2     NSTRE =   8     NEVAB =  48"));
  EXPECT_TRUE(contains(out.report,
                       " NNLOD =   0     NNSTI =   0     NDLOD =   0     NDSTI =   0     NCLOD =   1     NCSTI =   0"
                       " NCTSTI =   1"));
  EXPECT_TRUE(contains(out.report, "    DT =    1.0000      TINI =    0.0000     TEND  =    1.0000     DTMIN ="
                                   "    0.1000     MAXITER =   10"));
  EXPECT_TRUE(contains(out.report, "      11       1       1       3       8       6       2       5       7       4"));
  EXPECT_TRUE(contains(out.report, "      108       1.0000       1.0000"));
  EXPECT_TRUE(contains(out.report, "     101  111000  0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00"
                                   "  0.00000E+00"));
  EXPECT_TRUE(contains(out.report, "     1         0.360000E+07  0.200000E+00  0.500000E+00"));
  EXPECT_TRUE(contains(out.report, "     0.5000    0.5000    0.00000E+00  0.00000E+00 -0.10000E+02  0.00000E+00"
                                   "  0.00000E+00  0.00000E+00"));
  EXPECT_TRUE(contains(out.report, " MAXIMUM FRONTWIDTH ENCOUNTERED =   48"));
  EXPECT_EQ(m.control.MFRON, 60);
  // The load at the centre, the pile head on corner 3 (local), global positions kept.
  ASSERT_EQ(m.concentrated_loads.size(), 1u);
  EXPECT_EQ(m.concentrated_loads[0].element, 1);
  EXPECT_NEAR(m.concentrated_loads[0].xi, 0.0, 1e-12);
  EXPECT_NEAR(m.concentrated_loads[0].eta, 0.0, 1e-12);
  EXPECT_EQ(m.concentrated_loads[0].x, 0.5);
  ASSERT_EQ(m.pile_heads.size(), 1u);
  EXPECT_EQ(m.pile_heads[0].element, 1);
  EXPECT_EQ(m.pile_heads[0].xi, 1.0);
  EXPECT_EQ(m.pile_heads[0].eta, 1.0);
  EXPECT_EQ(m.node_labels[7], 108);
  EXPECT_EQ(m.element_labels[0], 11);
  EXPECT_EQ(g.NGAUS, 2);
  EXPECT_TRUE(out.log.empty());
}

// Each row spoils the file and names the diagnosis lines expected; the listing of the rest of the
// file closes the report.
TEST(PlateInput, DiagnosesStopWithTheListing) {
  struct Row {
    const char* name;
    std::function<void(PlateFile&)> spoil;
    std::vector<std::string> lines;  // expected in the report (and for CHECK1 in log and console)
    bool check1;
    std::string message;             // part of the outcome's message
  };
  auto check2 = [](int k, int n) {
    char buf[96];
    std::snprintf(buf, sizeof buf, " *** DIAGNOSIS BY CHECK2, ERROR%3d       ASSOCIATED NUMBER%5d", k, n);
    return std::string(buf);
  };
  const std::vector<Row> rows = {
      {"nnode and ngaus", [](PlateFile& f) { f.control = " 8 1 1 10 4 1 0 0 0 0 1 0 0 0 1 1"; },
       {" *** DIAGNOSIS BY CHECK1, ERROR  6", " *** DIAGNOSIS BY CHECK1, ERROR 10"}, true, "diagnosis 6"},
      {"nnode 5", [](PlateFile& f) { f.control = " 8 2 1 5 2 1 0 0 0 0 1 0 0 0 1 1"; },
       {" *** DIAGNOSIS BY CHECK1, ERROR  6"}, true, "4, 8 or 9"},
      {"negative count", [](PlateFile& f) { f.control = " 8 1 1 8 2 1 0 0 0 0 -1 0 0 0 1 1"; },
       {" *** DIAGNOSIS BY CHECK1, ERROR 25"}, true, "diagnosis 25"},
      {"more heads than piles", [](PlateFile& f) { f.control = " 8 1 1 8 2 1 0 0 0 0 1 0 0 0 2 1"; },
       {" *** DIAGNOSIS BY CHECK1, ERROR 25"}, true, "diagnosis 25"},
      {"zero step", [](PlateFile& f) { f.stepping = " 0.0 0.0 1.0 0.1 10 1.0E-4"; },
       {" *** DIAGNOSIS BY CHECK1, ERROR 26"}, true, "diagnosis 26"},
      {"zero minimum step", [](PlateFile& f) { f.stepping = " 1.0 0.0 1.0 0.0 10 1.0E-4"; },
       {" *** DIAGNOSIS BY CHECK1, ERROR 26"}, true, "diagnosis 26"},
      {"coincident nodes", [](PlateFile& f) { f.nodes.replace(f.nodes.find("0.5 1.0"), 7, "0.5 0.0"); },
       {check2(13, 1)}, false, "diagnosis 13"},
      {"omitted nodes", [](PlateFile& f) { f.nodes = " 1 101 0.0 0.0\n 3 103 1.0 0.0\n 8 108 1.0 1.0"; },
       {check2(13, 15)}, false, "diagnosis 13"},
      {"restraint twice",
       [](PlateFile& f) {
         f.control = " 8 1 1 8 2 2 0 0 0 0 1 0 0 0 1 1";
         f.restraints += "\n 1 0 0 0 1 0 0 0.0 0.0 0.0 0.0 0.0 0.0";
       },
       {check2(24, 1)}, false, "diagnosis 24"},
      {"restraint of nothing", [](PlateFile& f) { f.restraints = " 1 0 0 0 0 0 0 0.0 0.0 0.0 0.0 0.0 0.0"; },
       {check2(23, 1)}, false, "diagnosis 23"},
      // The slot left empty also holds material 0 and eight node entries of 0.
      {"element record outside", [](PlateFile& f) { f.elements = " 2 11 1 1 3 8 6 2 5 7 4"; },
       {check2(14, 1), check2(15, 8), check2(27, 2)}, false, "diagnosis 14"},
      {"node record repeated",
       [](PlateFile& f) { f.nodes = " 1 101 0.0 0.0\n" + f.nodes; },
       {check2(28, 1)}, false, "diagnosis 28"},
      {"material out of range", [](PlateFile& f) { f.materials = " 1 3.6E6 0.7 0.5"; }, {check2(29, 1)}, false,
       "diagnosis 29"},
      {"load outside the plate", [](PlateFile& f) { f.items = " 2.5 0.5 0.0 0.0 -10.0 0.0 0.0 0.0\n 1.0 1.0"; },
       {"", " CHECK WHY POINT    2.5000    0.5000 LIES IN NO ELEMENT", check2(30, 1)}, false, "diagnosis 30"},
      {"node in no element", [](PlateFile& f) { f.elements = " 1 11 1 1 3 8 6 2 5 2 4"; },
       {"", " CHECK WHY NODE   7 NEVER APPEARS", check2(17, 1), check2(18, 1), check2(19, 1)}, false,
       "diagnosis 17"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PlateFile f;
    row.spoil(f);
    io::FreeReader in("plate.inp", f.text());
    PlateModel m;
    SlabGauss g;
    Captured out;
    const SlabOutcome o = SLABINP(in, m, g, 1, out.streams());
    ASSERT_EQ(o.kind, SlabOutcomeKind::model);
    EXPECT_NE(o.message.find(row.message), std::string::npos) << o.message;
    for (const std::string& line : row.lines) {
      EXPECT_TRUE(contains(out.report, line)) << line;
      if (row.check1) {
        EXPECT_TRUE(contains(out.log, line)) << line;
        EXPECT_TRUE(contains(out.console, line)) << line;
      }
    }
    if (!row.check1) {
      EXPECT_TRUE(out.log.empty());
    }
    // The report ends with the listing; for CHECK1 it lists everything after the stepping record.
    auto at = std::find(out.report.begin(), out.report.end(), " NOW FOLLOWING A LISTING OF POST-DISASTER DATA CARDS");
    ASSERT_NE(at, out.report.end());
    const std::size_t listed = static_cast<std::size_t>(out.report.end() - at) - 2;
    for (auto it = at + 2; it != out.report.end(); ++it) {
      EXPECT_EQ(it->size(), 85u);
      EXPECT_EQ(it->substr(0, 5), "     ");
    }
    if (row.check1) {
      std::size_t rest = 0;
      const std::string text = f.text();
      for (char ch : text) rest += ch == '\n';
      EXPECT_EQ(listed, rest - 3);
      EXPECT_EQ(out.report[static_cast<std::size_t>(at - out.report.begin()) + 2].substr(5, f.elements.size()),
                f.elements);
    } else {
      EXPECT_EQ(listed, 0u);  // the whole file was read before the mesh checks
    }
  }
}

TEST(PlateInput, ShortFileAndMalformedValueStopWithTheReadersMessage) {
  struct Row {
    const char* name;
    std::string text;
    std::string message;
  } rows[] = {
      {"short", PlateFile{}.text().substr(0, PlateFile{}.text().find(" 6 106")), "ends early"},
      {"malformed", [] {
         PlateFile f;
         f.materials = " 1 3.6x6 0.2 0.5";
         return f.text();
       }(),
       "line 14"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    io::FreeReader in("plate.inp", row.text);
    PlateModel m;
    SlabGauss g;
    Captured out;
    const SlabOutcome o = SLABINP(in, m, g, 1, out.streams());
    ASSERT_EQ(o.kind, SlabOutcomeKind::model);
    EXPECT_NE(o.message.find("plate.inp"), std::string::npos) << o.message;
    EXPECT_NE(o.message.find(row.message), std::string::npos) << o.message;
    EXPECT_EQ(out.log.size(), 1u);
    EXPECT_EQ(out.console.size(), 1u);
    EXPECT_TRUE(contains(out.report, " NOW FOLLOWING A LISTING OF POST-DISASTER DATA CARDS"));
  }
}

TEST(PlateInput, LargestFrontRaisesTheFrontCapacity) {
  // 1 x 12 elements of 8 nodes along y: the front holds about two rows of nodes.
  PlateModel m = rect_mesh(12, 1, 12.0, 1.0, 8, {1e3, 0.3, 0.1});
  m.control.DT = 1.0;
  m.control.DTMIN = 0.1;
  m.control.MAXITER = 5;
  m.restraints.push_back({1, {1, 1, 1, 1, 1, 1}, {}});
  sync_counts(m);
  std::string text;
  write_plate_input(m, " LONG STRIP", [&](std::string_view l) { text += std::string(l) + "\n"; });
  io::FreeReader in("strip.inp", text);
  PlateModel back;
  SlabGauss g;
  Captured out;
  ASSERT_TRUE(SLABINP(in, back, g, -1, out.streams()).ok());
  const std::int32_t width = largest_front_width(m);
  char line[64];
  std::snprintf(line, sizeof line, " MAXIMUM FRONTWIDTH ENCOUNTERED =%5d", width);
  EXPECT_TRUE(contains(out.report, line));
  EXPECT_EQ(back.control.MFRON, front_capacity(width));
}

// Random 2 x 2 meshes with straight sides: points on the shared centre node, on a centre line and on a
// shared edge are found, in the element frame of the cap mesh (xi along y) as well.
TEST(PlateInput, LocatesPointsOnSharedNodesAndSides) {
  std::mt19937 rng(12345);
  std::uniform_real_distribution<double> u(-0.3, 0.3), len(0.5, 3.0), frac(0.05, 0.95);
  SlabWork work;
  int lost = 0, off = 0;
  for (int trial = 0; trial < 500; ++trial) {
    const double lx = len(rng), ly = len(rng);
    PlateModel m = rect_mesh(2, 2, lx, ly, 8, {1e3, 0.3, 0.1});
    // Move the inner corner nodes, keep the mid-side nodes at side midpoints.
    const int c = slabtest::node_at(m, lx / 2, ly / 2);
    const int s = slabtest::node_at(m, lx / 2, 0.0), w = slabtest::node_at(m, 0.0, ly / 2);
    m.coord[static_cast<std::size_t>(c - 1)] = {lx / 2 + u(rng) * lx / 2, ly / 2 + u(rng) * ly / 2};
    m.coord[static_cast<std::size_t>(s - 1)][0] = lx / 2 + u(rng) * lx / 2;
    m.coord[static_cast<std::size_t>(w - 1)][1] = ly / 2 + u(rng) * ly / 2;
    for (std::int32_t e = 1; e <= m.control.NELEM; ++e)
      for (int k = 0; k < 4; ++k) {
        const auto& a = m.coord[static_cast<std::size_t>(m.node(e, k + 1) - 1)];
        const auto& b = m.coord[static_cast<std::size_t>(m.node(e, (k + 1) % 4 + 1) - 1)];
        m.coord[static_cast<std::size_t>(m.node(e, k + 5) - 1)] = {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2};
      }
    const bool swapped = trial % 2 == 1;  // xi along y: J11 = 0 on rectangles
    if (swapped) {
      for (auto& xy : m.coord) std::swap(xy[0], xy[1]);
      for (std::int32_t e = 0; e < m.control.NELEM; ++e) {  // keep counter-clockwise order
        auto* q = &m.lnods[static_cast<std::size_t>(e) * 8];
        std::swap(q[1], q[3]);
        std::swap(q[4], q[7]);
        std::swap(q[5], q[6]);
      }
    }
    const auto& cc = m.coord[static_cast<std::size_t>(c - 1)];
    const auto& ss = m.coord[static_cast<std::size_t>((swapped ? w : s) - 1)];
    const double t = frac(rng);
    const std::array<double, 2> points[] = {
        cc,
        {cc[0] + t * (ss[0] - cc[0]), cc[1] + t * (ss[1] - cc[1])},  // on the side shared by two elements
        {(cc[0] + ss[0]) / 2, (cc[1] + ss[1]) / 2},                     // its mid-side node
    };
    for (const auto& p : points) {
      double xi = 9, eta = 9;
      const std::int32_t e = PNTLOC(m, p[0], p[1], xi, eta, work);
      if (e == 0) {
        ++lost;
        continue;
      }
      EXPECT_LE(std::fabs(xi), 1.0);
      EXPECT_LE(std::fabs(eta), 1.0);
      const Vec6 back = [&] {
        SHAPEQ(xi, eta, 8, work);
        Vec6 v{};
        for (int i = 1; i <= 8; ++i) {
          v[0] += work.shape[i - 1] * m.coord[static_cast<std::size_t>(m.node(e, i) - 1)][0];
          v[1] += work.shape[i - 1] * m.coord[static_cast<std::size_t>(m.node(e, i) - 1)][1];
        }
        return v;
      }();
      off += std::fabs(back[0] - p[0]) > 1e-9 || std::fabs(back[1] - p[1]) > 1e-9;
    }
  }
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(off, 0);
}

TEST(PlateInput, CentreOfElementFourGoesToElementFour) {
  PlateModel m = rect_mesh(3, 2, 3.0, 2.0, 8, {1e3, 0.3, 0.1});
  SlabWork work;
  double xi = 9, eta = 9;
  EXPECT_EQ(PNTLOC(m, 0.5, 1.5, xi, eta, work), 4);
  EXPECT_NEAR(xi, 0.0, 1e-14);
  EXPECT_NEAR(eta, 0.0, 1e-14);
  EXPECT_EQ(PNTLOC(m, 3.5, 1.0, xi, eta, work), 0);
}

// The cap's model written as a plate input file and read back is the same model, bit for bit.
TEST(PlateInput, CapModelRoundTripsThroughItsFile) {
  CapPlate cap;
  cap.L = 120.0;
  cap.W = 96.0;
  cap.t = 48.0;
  cap.oY = 3.0;
  cap.oZ = -2.0;
  cap.a = 3;
  cap.b = 2;
  cap.E = 3.6e6;
  cap.nu = 0.2;
  cap.load = {4e5, 4e4, 2e4, 1e6, -1e6, 2e6};
  cap.heads = {{0, 36.1, 30.3, 0, 0, 0, 1}, {0, 36.0, -30.0, 0, 0, 0, 0}, {0, -36.0, 1.0 / 3.0, 0, 0, 0, 0}};
  cap.DT = 0.3;
  cap.DTMIN = 0.01;
  cap.MAXITER = 100;
  PlateModel m = cap_plate_model(cap);
  std::string text;
  write_plate_input(m, " CASE 1", [&](std::string_view l) { text += std::string(l) + "\n"; });
  io::FreeReader in("case.inp", text);
  PlateModel back;
  SlabGauss g;
  Captured out;
  ASSERT_TRUE(SLABINP(in, back, g, 3, out.streams()).ok());
  auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  ASSERT_EQ(back.coord.size(), m.coord.size());
  for (std::size_t n = 0; n < m.coord.size(); ++n)
    EXPECT_TRUE(same(back.coord[n][0], m.coord[n][0]) && same(back.coord[n][1], m.coord[n][1])) << n;
  EXPECT_EQ(back.lnods, m.lnods);
  EXPECT_EQ(back.matno, m.matno);
  EXPECT_EQ(back.node_labels, m.node_labels);
  EXPECT_TRUE(same(back.props[0].E, 3.6e6) && same(back.props[0].nu, 0.2) && same(back.props[0].t, 48.0));
  ASSERT_EQ(back.concentrated_loads.size(), 9u);
  for (std::size_t k = 0; k < 9; ++k) {
    EXPECT_TRUE(same(back.concentrated_loads[k].x, m.concentrated_loads[k].x));
    EXPECT_TRUE(same(back.concentrated_loads[k].y, m.concentrated_loads[k].y));
    for (std::size_t q = 0; q < 6; ++q)
      EXPECT_TRUE(same(back.concentrated_loads[k].values[q], m.concentrated_loads[k].values[q])) << k << " " << q;
    EXPECT_GT(back.concentrated_loads[k].element, 0);
  }
  ASSERT_EQ(back.pile_heads.size(), 3u);
  for (std::size_t k = 0; k < 3; ++k)
    EXPECT_TRUE(same(back.pile_heads[k].x, m.pile_heads[k].x) && same(back.pile_heads[k].y, m.pile_heads[k].y));
  EXPECT_TRUE(same(back.control.DT, 0.3) && same(back.control.DTMIN, 0.01));
  EXPECT_EQ(back.control.MAXITER, 100);
  EXPECT_EQ(back.control.pile_flag, 1);
}

}  // namespace
}  // namespace pilecap

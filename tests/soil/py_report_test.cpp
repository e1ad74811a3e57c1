// Report and export mode of the criteria: a one-node pile at a depth, report mode and
// the current requested curve set, channels 32 and 17 captured. Expected blocks are
// written from the layouts by hand (field texts of WRREAL from its own tested writer).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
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
  std::string console;  // stdout while the criterion ran
  CurveExportStore store;
};

// One node at depth x below the ground (the head at the ground, both at x below the
// origin) in one layer; `deflections` requested (empty: the criterion's own 17 points).
struct ReportCase {
  pytest::LayerInput layer;
  double x = 120.0, D = 24.0;
  std::vector<double> deflections;
  std::int32_t store = 0, unitSystem = 1, loading = 1;
  double cycles = 1.0;
  std::function<void(Model&)> tweak;  // extra soil values, factors
};

Captured run_report(const ReportCase& rc) {
  pytest::PileInput ps;
  ps.n = 1;
  ps.h = 1.0;
  ps.D = rc.D;
  ps.headDepth = rc.x;
  ps.headToGround = -rc.x;
  pytest::LayerInput l = rc.layer;
  if (l.bottom <= l.top) l.bottom = l.top + 10.0 * rc.x + 100.0;
  auto m = pytest::make_model(ps, {l}, rc.unitSystem);
  m->soilTables.nodes.LastNode(1, 1) = 1;
  m->runControl.PyContext = 1;
  m->runControl.PyReportFlag = 1;
  m->runControl.LoadingOption = rc.loading;
  m->runControl.LoadCycles = rc.cycles;
  m->lateralSoil.curveExport.StoreFlag = rc.store;
  PyOutputRequest r;
  r.Pile = 1;
  r.Depth = rc.x;
  r.PointCount = static_cast<std::int32_t>(rc.deflections.size());
  r.Deflections = rc.deflections;
  m->input.pyOutputRequests.Count = 1;
  m->input.pyOutputRequests.Request = {r};
  m->input.curveExport.Deflections = rc.deflections;
  m->lateralSoil.pyReport.CurrentCurve = 1;
  m->lateralSoil.pyReport.CurrentPointCount = r.PointCount;
  if (rc.tweak) rc.tweak(*m);

  const auto dir = std::filesystem::temp_directory_path() / ("pyreport_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  m->channels[32].open_write((dir / "echo").string());
  m->channels[17].open_write((dir / "plot").string());
  BufferedSink sink;
  std::int32_t state = 0;
  PyPileEnv env{sink, state};
  pytest::NodeArrays a(2, 0.0);
  Captured c;
  ::testing::internal::CaptureStdout();
  PYSOIL(*m, env, 1, c.status, 1, 1, a.y, a.Es, a.m1, a.m2, a.EsM, a.pr);
  c.console = ::testing::internal::GetCapturedStdout();
  m->channels[32].close();
  m->channels[17].close();
  c.ch32 = read_lines(dir / "echo");
  c.ch17 = read_lines(dir / "plot");
  c.store = m->lateralSoil.curveExport;
  std::filesystem::remove_all(dir);
  return c;
}

// The soft-clay node of the first tests: c 600 psf, gamma' 50 pcf, D 24 in.
Captured report_soft_clay(double x, const std::vector<double>& deflections, std::int32_t store = 0) {
  ReportCase rc;
  rc.layer.code = 1;
  rc.layer.bottom = 600.0;
  rc.layer.c = 600.0 / 144.0;
  rc.layer.gamma = 50.0 / 12.0 / 12.0 / 12.0;
  rc.x = x;
  rc.deflections = deflections;
  rc.store = store;
  Captured c = run_report(rc);
  if (store == 1) {
    const auto& e = c.store;
    c.ch32.push_back("kind " + std::to_string(e.Kind) + " below " + std::to_string(e.BelowGround));
    for (std::size_t i = 0; i < deflections.size(); ++i)
      c.ch32.push_back(std::to_string(e.Y[i]) + " " + std::to_string(e.P[i]));
  }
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

namespace pilecap {
namespace {

double pcf(double v) { return v / 12.0 / 12.0 / 12.0; }
double psf(double v) { return v / 144.0; }
constexpr double kPi = 3.141592653589793;

ReportCase soft_clay() {
  ReportCase c;
  c.layer.code = 1;
  c.layer.c = psf(600.0);
  c.layer.gamma = pcf(50.0);
  return c;
}
ReportCase sand() {
  ReportCase c;
  c.layer.code = 4;
  c.layer.phi = 35.0 * kPi / 180.0;
  c.layer.gamma = pcf(60.0);
  return c;
}
ReportCase stiff_clay(std::int32_t code, double cPsf, double gammaPcf) {
  ReportCase c;
  c.layer.code = code;
  c.layer.c = psf(cPsf);
  c.layer.gamma = pcf(gammaPcf);
  return c;
}
ReportCase silt(double k) {
  ReportCase c;
  c.layer.code = 7;
  c.layer.c = psf(200.0);
  c.layer.gamma = pcf(60.0);
  c.layer.phi = 30.0 * kPi / 180.0;
  c.layer.k = k;
  return c;
}
void reduction_factors(Model& m) {
  m.input.groupReductionFactors.PFactor1[0] = 0.8;
  m.input.groupReductionFactors.YFactor1[0] = 2.0;
}

// One block per criterion, 10 ft below the ground in US units unless stated: the soil
// values and curve points are the independently computed ones of the criteria tests,
// the header lines were checked against the criteria's layouts (blank counts, field
// widths, labels), the point lines against the common or the criterion's own layout.
struct Golden {
  const char* what;
  std::function<ReportCase()> make;
  std::vector<std::string> ch32, ch17;
  std::string console;
};

TEST(PyCurveReport, GoldenBlocks) {
  const Golden rows[] = {
      {"PYSAND, static, requested points", [] {
         ReportCase c = sand();
         c.deflections = {0.005, 0.2, 0.6, 1.2};
         return c;
       },
       {"", "           DEPTH BELOW GS      DIAM      PHI     GAMMA          A         B               PCT       PCD", "                 FT             IN             LBS/FT**3", "               10.00          24.00     35.00  0.60E+02      0.88      0.50            0.18E+04  0.54E+04", "             EQ. DEPTH =   10.00 FT", "", "                                      Y                   P", "                                      IN               LBS/IN", "                              5.00000E-03             51.3697 ", "                                  0.20000             599.399 ", "                                  0.60000             1191.30 ", "                                  1.20000             1607.88 "},
{"   120.00000000000000     ", "  5.00000000E-03   51.369688    ", "  0.20000000       599.39907    ", "  0.60000000       1191.2966    ", "   1.2000000       1607.8849    "}, ""},
      {"PYAPISND, static", [] {
         ReportCase c = sand();
         c.layer.code = 8;
         c.deflections = {0.1, 0.5, 1.0};
         return c;
       },
       {"", "", "     DEPTH      DIAM      PHI  GAMMA AVG        A         B     PCT       PCD", "       FT        IN            LBS/FT**3", "     10.00     24.00      35.0 0.600E+02      0.90      0.00 0.183E+04 0.538E+04", "             EQ. DEPTH =   10.00 FT", "", "                                     Y                   P", "                                     IN                LBS/IN", "                                0.1000000             911.740 ", "                                  0.50000             1638.08 ", "                                  1.00000             1644.42 "},
{"   120.00000000000000     ", "   0.10000000        911.74047    ", "   0.50000000        1638.0767    ", "    1.0000000        1644.4155    "}, ""},
      {"PYELAST", [] {
         ReportCase c;
         c.layer.code = 12;
         c.layer.k = 100.0;
         c.layer.c = 50.0;  // limiting pressure
         c.deflections = {0.25, 0.5, 1.0};
         return c;
       },
       {"", "          DEPTH BELOW GS     DIAM        ST           ES", "                FT            IN      LBS/IN**2     LBS/IN**3", "               10.00         24.000   0.50E+02      0.10E+03", "", "                                      Y                   P", "                                      IN               LBS/IN", "                                  0.25000             600.000 ", "                                  0.50000             1200.00 ", "                                  1.00000             1200.00 "},
{"   120.00000000000000     ", "  0.25000000        600.00000    ", "  0.50000000        1200.0000    ", "   1.0000000        1200.0000    "}, ""},
      {"PYSCLAYJ, J 0.25", [] {
         ReportCase c = soft_clay();
         c.layer.code = 13;
         c.layer.J = 0.25;
         c.deflections = {0.6, 6.0};
         return c;
       },
       {"", "         DEPTH BELOW GS      DIAM         C         GAMMA         E50           J", "               FT             IN       LBS/FT**2    LBS/FT**3", "             10.00          24.000    0.6000E+03   0.5000E+02   0.1000E-01  0.2500E+00", "             EQ. DEPTH =   10.00 FT", "", "                                     Y,IN             P,LBS/IN", "                                  0.60000             254.167 ", "                                  6.00000             508.333 "},
{"   120.00000000000000     ", "  0.60000000       254.16667    ", "   6.0000000       508.33333    "}, ""},
      {"PYSCLAY in SI (m, kN)", [] {
         ReportCase c;
         c.unitSystem = 2;
         c.layer.code = 1;
         c.layer.c = 30.0;
         c.layer.gamma = 8.0;
         c.layer.e50 = 0.01;
         c.layer.J = 0.5;
         c.x = 3.0;
         c.D = 0.6;
         c.deflections = {0.0015, 0.015, 0.12};
         return c;
       },
       {"", "         DEPTH BELOW GS      DIAM         C         GAMMA         E50", "                M             MM        KN/ M**2     KN/ M**3", "              3.00         600.000    0.3000E+02   0.8000E+01   0.1000E-01", "             EQ. DEPTH =    3.00  M", "", "                                     Y, M             P, KN/ M", "                              1.50000E-03             26.3178 ", "                                0.0150000             56.7000 ", "                                  0.12000             113.400 "},
{"   3.0000000000000000     ", "  1.50000000E-03   26.317809    ", "  1.50000000E-02   56.700000    ", "  0.12000000       113.40000    "}, ""},
      {"PYSTCLFW static", [] {
         ReportCase c = stiff_clay(2, 1500.0, 60.0);
         c.deflections = {0.001, 0.1008, 0.6048, 1.8144, 3.0};
         return c;
       },
       {"", "         DEPTH BELOW GS      DIAM        C         CAVG      GAMMA        E50", "               FT             IN     LBS/FT**2  LBS/FT**2  LBS/FT**3", "              10.00         24.000   0.15E+04   0.15E+04   0.60E+02  0.7000E-02", "         AS = 0.60,    AC = 0.30,    EQ. DEPTH =   10.00 FT", "", "                                     Y,IN             P,LBS/IN", "                              1.00000E-03             60.0000 ", "                                  0.10080             1065.07 ", "                                  0.60480             1478.02 ", "                                  1.81440             241.129 ", "                                  3.00000             241.129 "},
{"   120.00000000000000     ", "  1.00000000E-03   60.000000    ", "  0.10080000       1065.0704    ", "  0.60480000       1478.0216    ", "   1.8144000       241.12913    ", "   3.0000000       241.12907    "}, ""},
      {"PYSTCLFW cyclic", [] {
         ReportCase c = stiff_clay(2, 1500.0, 60.0);
         c.loading = 0;
         const double yp = 0.20664;
         c.deflections = {0.001, 0.45 * yp, 0.6 * yp, 1.8 * yp, 1.0};
         return c;
       },
       {"", "         DEPTH BELOW GS      DIAM        C         CAVG      GAMMA        E50", "               FT             IN     LBS/FT**2  LBS/FT**2  LBS/FT**3", "              10.00         24.000   0.15E+04   0.15E+04   0.60E+02  0.7000E-02", "         AS = 0.60,    AC = 0.30,    EQ. DEPTH =   10.00 FT", "", "                                     Y,IN             P,LBS/IN", "                              1.00000E-03             22.0017 ", "                                0.0929880             825.000 ", "                                  0.12398             772.076 ", "                                  0.37195             427.185 ", "                                  1.00000             427.185 "},
{"   120.00000000000000     ", "  1.00000000E-03   22.001705    ", "  9.29880000E-02   825.00000    ", "  0.12398400       772.07624    ", "  0.37195200       427.18502    ", "   1.0000000       427.18500    "}, ""},
      {"PYSTCLNW static", [] {
         ReportCase c = stiff_clay(3, 2500.0, 120.0);
         c.deflections = {0.3, 1.0, 4.8};
         return c;
       },
       {"", "          DEPTH BELOW GS     DIAM        C       CAVG      GAMMA       E50", "                FT            IN     LBS/FT**2 LBS/FT**2 LBS/FT**3", "               10.00         24.000  0.25E+04  0.25E+04  0.12E+03  0.5000E-02", "             EQ. DEPTH =   10.00 FT", "", "                                      Y                   P", "                                      IN               LBS/IN", "                                  0.30000             1245.83 ", "                                  1.00000             1683.37 ", "                                  4.80000             2491.67 "},
{"   120.00000000000000     ", "  0.30000000       1245.8333    ", "   1.0000000       1683.3702    ", "   4.8000000       2491.6667    "}, ""},
      {"PYSTCLK static, default k", [] {
         ReportCase c = stiff_clay(10, 2500.0, 120.0);
         c.deflections = {0.001, 0.01};
         return c;
       },
       {"", "          DEPTH BELOW GS     DIAM        C       CAVG      GAMMA       E50", "                FT            IN     LBS/FT**2 LBS/FT**2 LBS/FT**3", "               10.00         24.000  0.25E+04  0.25E+04  0.12E+03  0.5000E-02", "             EQ. DEPTH =   10.00 FT", "", "                                      Y                   P", "                                      IN               LBS/IN", "                              1.00000E-03             120.000 ", "                              1.00000E-02             532.328 "},
{"   120.00000000000000     ", "  1.00000000E-03   120.00000    ", "  1.00000000E-02   532.32840    "}, ""},
      {"PYSILT shape 1 (default k)", [] {
         ReportCase c = silt(0.0);
         c.deflections = {0.001, 0.2, 0.6, 1.2};
         return c;
       },
       {"", "", "     DEPTH      DIAM      PHI  GAMMA AVG        A         B     Puc       Puf", "       FT        IN            LBS/FT**3                      LBS/IN    LBS/IN", "     10.00     24.00      30.0 0.600E+02      0.88      0.50 0.283E+03 0.122E+04", "             EQ. DEPTH =   10.00 FT", "", "                                     Y                   P", "                                     IN                LBS/IN", "                              1.00000E-03             32.4000 ", "                                  0.20000             1611.74 ", "                                  0.60000             1700.59 ", "                                  1.20000             1075.82 "},
{"   120.00000000000000     ", "   1.00000000E-03    32.400000    ", "   0.20000000        1611.7409    ", "   0.60000000        1700.5937    ", "    1.2000000        1075.8167    "}, ""},
      {"PYSILT shape 2 (k 20)", [] {
         ReportCase c = silt(20.0);
         c.deflections = {0.2, 0.5, 0.8, 1.2};
         return c;
       },
       {"", "", "     DEPTH      DIAM      PHI  GAMMA AVG        A         B     Puc       Puf", "       FT        IN            LBS/FT**3                      LBS/IN    LBS/IN", "     10.00     24.00      30.0 0.600E+02      0.88      0.50 0.283E+03 0.122E+04", "             EQ. DEPTH =   10.00 FT", "", "                                     Y                   P", "                                     IN                LBS/IN", "                                  0.20000             480.000 ", "                                  0.50000             1200.00 ", "                                  0.80000             1284.08 ", "                                  1.20000             1075.82 "},
{"   120.00000000000000     ", "   0.20000000        480.00000    ", "   0.50000000        1200.0000    ", "   0.80000000        1284.0757    ", "    1.2000000        1075.8167    "}, ""},
      {"PYSILT shape 3 (k 5)", [] {
         ReportCase c = silt(5.0);
         c.deflections = {0.2, 1.2, 2.0};
         return c;
       },
       {"", "", "     DEPTH      DIAM      PHI  GAMMA AVG        A         B     Puc       Puf", "       FT        IN            LBS/FT**3                      LBS/IN    LBS/IN", "     10.00     24.00      30.0 0.600E+02      0.88      0.50 0.283E+03 0.122E+04", "             EQ. DEPTH =   10.00 FT", "", "                                     Y                   P", "                                     IN                LBS/IN", "                                  0.20000             120.000 ", "                                  1.20000             720.000 ", "                                  2.00000             1075.82 "},
{"   120.00000000000000     ", "   0.20000000        120.00000    ", "    1.2000000        720.00000    ", "    2.0000000        1075.8167    "}, ""},
      {"PYSILT shape 2, own points (yi twice)", [] { return silt(20.0); },
       {"", "", "     DEPTH      DIAM      PHI  GAMMA AVG        A         B     Puc       Puf", "       FT        IN            LBS/FT**3                      LBS/IN    LBS/IN", "     10.00     24.00      30.0 0.600E+02      0.88      0.50 0.283E+03 0.122E+04", "             EQ. DEPTH =   10.00 FT", "", "                                     Y                   P", "                                     IN                LBS/IN", "                                  0.00000             0.00000 ", "                                0.0822668             197.440 ", "                                  0.16453             394.881 ", "                                  0.24680             592.321 ", "                                  0.32907             789.762 ", "                                  0.41133             987.202 ", "                                  0.57587             1382.08 ", "                                  0.65813             1579.52 ", "                                  0.65813             1579.52 ", "                                  0.69845             1495.57 ", "                                  0.73876             1411.62 ", "                                  0.77907             1327.67 ", "                                  0.81938             1243.72 ", "                                  0.85969             1159.77 ", "                                  0.90000             1075.82 ", "                                  0.99000             1075.82 ", "                                  1.08000             1075.82 "},
{"   120.00000000000000     ", "    0.0000000        0.0000000    ", "   8.22668286E-02    197.44039    ", "   0.16453366        394.88078    ", "   0.24680049        592.32117    ", "   0.32906731        789.76155    ", "   0.41133414        987.20194    ", "   0.57586780        1382.0827    ", "   0.65813463        1579.5231    ", "   0.65813463        1579.5231    ", "   0.69844552        1495.5720    ", "   0.73875642        1411.6210    ", "   0.77906731        1327.6699    ", "   0.81937821        1243.7188    ", "   0.85968910        1159.7677    ", "   0.90000000        1075.8167    ", "   0.99000000        1075.8167    ", "    1.0800000        1075.8167    "}, ""},
      {"PYLIQSND SI", [] {
         ReportCase c;
         c.unitSystem = 2;
         c.layer.code = 11;
         c.layer.gamma = 9.0;
         c.x = 2.0;
         c.D = 0.6;
         c.deflections = {0.01, 0.05, 0.1, 0.15, 0.3};
         return c;
       },
       {"", "         Depth below ground surface       =        2.000  M", "         Diameter                         =      600.000 MM", "         Gamma Avg                        =      9.00000  KN/ M**3", "         Pu                               =       54.806  KN/ M", "                                   y,  M            p, KN/ M", "                              ------------       -------------", "                              1.00000E-02             0.44718 ", "                                0.0500000             8.32008 ", "                                0.1000000             29.3046 ", "                                  0.15000             54.8063 ", "                                  0.30000             54.8063 "},
{"   2.0000000000000000     ", "             1.00000000E-02      0.44717592    ", "             5.00000000E-02       8.3200787    ", "             0.10000000           29.304580    ", "             0.15000000           54.806316    ", "             0.30000000           54.806316    "}, "\n\n"},
      {"PYLIQSND US", [] {
         ReportCase c;
         c.layer.code = 11;
         c.layer.gamma = pcf(57.0);
         c.x = 23.6220;
         c.D = 12.0;
         c.deflections = {0.5, 2.0, 6.0};
         return c;
       },
       {"", "         Depth below ground surface       =        1.968 FT", "         Diameter                         =       12.000 IN", "         Gamma Avg                        =     57.00000 LBS/FT**3", "         Pu                               =       52.288 LBS/IN", "                                   y, IN            p, LBS/IN", "                              ------------       -------------", "                                  0.50000             0.15777 ", "                                  2.00000             4.10343 ", "                                  6.00000             52.2885 "},
{"   23.622000000000000     ", "             0.50000000          0.15776831    ", "              2.0000000           4.1034324    ", "              6.0000000           52.288453    "}, "\n\n"},
      {"PYWKROCK", [] {
         ReportCase c;
         c.layer.code = 9;
         c.layer.c = 1000.0;    // qu, psi
         c.layer.J = 50.0;      // RQD
         c.layer.e50 = 0.0005;  // krm
         c.layer.gamma = pcf(130.0);
         c.x = 24.0;
         c.tweak = [](Model& m) {
           for (std::size_t i = 0; i < 2; ++i) m.soilTables.values.RockModulus[i] = 1e5;
         };
         c.deflections = {1e-5, 0.01, 0.05, 0.192, 0.5};
         return c;
       },
       {"", "", "              DEPTH     DIAM       C         PU    GAMMA AVG      KRM", "                FT       IN    LBS/IN**2 LBS/IN LBS/FT**3", "                2.00    24.000  0.50E+03  0.38E+05  0.13E+03   0.500E-03", "                                     Y                   P", "                                     IN                LBS/IN", "                                0.100E-04           0.233E+03", "                                0.100E-01           0.183E+05", "                                0.500E-01           0.274E+05", "                                0.192E+00           0.384E+05", "                                0.500E+00           0.384E+05"},
{"   24.000000000000000     ", "   1.00000000E-05    233.33333    ", "   1.00000000E-02    18344.502    ", "   5.00000000E-02    27431.428    ", "   0.19200000        38400.000    ", "   0.50000000        38400.000    "}, ""},
  };
  for (const Golden& g : rows) {
    SCOPED_TRACE(g.what);
    const Captured c = run_report(g.make());
    EXPECT_EQ(c.status, 0);
    EXPECT_EQ(c.console, g.console);
    ASSERT_EQ(c.ch32.size(), g.ch32.size());
    for (std::size_t i = 0; i < g.ch32.size(); ++i) EXPECT_EQ(c.ch32[i], g.ch32[i]) << "channel 32, line " << i + 1;
    ASSERT_EQ(c.ch17.size(), g.ch17.size());
    for (std::size_t i = 0; i < g.ch17.size(); ++i) EXPECT_EQ(c.ch17[i], g.ch17[i]) << "channel 17, line " << i + 1;
  }
}

// The printed pair carries the y-multiplier and the p-multiplier for every criterion
// (RF_y 2, RF_p 0.8 here): the points of sand, API sand and silt are those of the same
// curve without the factors, the deflection doubled and the reaction at 0.8, on the echo
// and on the plot file alike; the export keeps the curve's own pair for API sand and silt.
TEST(PyCurveReport, PrintedPairCarriesTheMultipliers) {
  struct Row {
    const char* what;
    ReportCase rc;
    bool rawExport;
  };
  ReportCase api = sand();
  api.layer.code = 8;
  std::vector<Row> rows = {{"sand", sand(), false}, {"API sand", api, true}, {"silt", silt(0.0), true}};
  auto pairs = [](const std::vector<std::string>& plot) {
    std::vector<std::pair<double, double>> out;
    for (std::size_t i = 1; i < plot.size(); ++i) {
      double y = 0.0, p = 0.0;
      if (std::sscanf(plot[i].c_str(), " %lf %lf", &y, &p) == 2) out.emplace_back(y, p);
    }
    return out;
  };
  for (Row& r : rows) {
    SCOPED_TRACE(r.what);
    r.rc.deflections = {0.1, 0.5, 1.0};
    const Captured plain = run_report(r.rc);
    ReportCase factored = r.rc;
    factored.tweak = reduction_factors;
    const Captured c = run_report(factored);
    const auto p0 = pairs(plain.ch17), p1 = pairs(c.ch17);
    ASSERT_EQ(p0.size(), 3u);
    ASSERT_EQ(p1.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_NEAR(p1[i].first, 2.0 * p0[i].first, 1e-7 * p0[i].first) << i;
      EXPECT_NEAR(p1[i].second, 0.8 * p0[i].second, 1e-7 * p0[i].second) << i;
    }
    // The echo's point lines carry the same factors.
    ASSERT_EQ(c.ch32.size(), plain.ch32.size());
    EXPECT_NE(c.ch32.back(), plain.ch32.back());

    factored.store = 1;
    ReportCase raw = r.rc;
    raw.store = 1;
    const Captured e1 = run_report(factored), e0 = run_report(raw);
    for (std::size_t i = 0; i < 3; ++i) {
      if (r.rawExport) {
        EXPECT_EQ(e1.store.Y[i], e0.store.Y[i]) << i;
        EXPECT_EQ(e1.store.P[i], e0.store.P[i]) << i;
      } else {
        EXPECT_DOUBLE_EQ(e1.store.Y[i], 2.0 * e0.store.Y[i]) << i;
        EXPECT_NEAR(e1.store.P[i], 0.8 * e0.store.P[i], 1e-12 * e0.store.P[i]) << i;
      }
    }
  }
}

// With the store flag 1 the points go to the export slots and are not printed; silt
// stores its raw curve, vuggy limestone (Y RF_y, P) with RF_p inside its P, the elastic
// subgrade (Y RF_y, RF_y P), RF_p inside its P too. Nothing reaches the echo or the plot file while storing,
// not even the blocks that vuggy and elastic print in report mode.
TEST(PyCurveReport, ExportStore) {
  struct Row {
    const char* what;
    ReportCase rc;
    std::int32_t kind;
    std::vector<double> Y, P;
    std::size_t printed32, printed17;
  };
  ReportCase s = silt(0.0);
  s.deflections = {0.2, 0.6};
  ReportCase v;
  v.layer.code = 6;
  v.layer.c = 1000.0;
  v.layer.gamma = pcf(130.0);
  v.deflections = {0.005, 0.03};
  ReportCase st = stiff_clay(2, 1500.0, 60.0);
  st.deflections = {0.1008, 3.0};
  ReportCase el;
  el.layer.code = 12;
  el.layer.k = 100.0;
  el.layer.c = 50.0;  // limiting pressure
  el.deflections = {0.25, 1.0};
  std::vector<Row> rows = {
      {"silt raw", s, 7, {0.2, 0.6}, {1611.74, 1700.59}, 0, 0},
      {"vuggy", v, 6, {0.01, 0.06}, {0.8 * 5000.0, 0.8 * 10620.0}, 0, 0},
      {"elastic", el, 6, {0.5, 2.0}, {2.0 * 0.8 * 600.0, 2.0 * 0.8 * 1200.0}, 0, 0},
      {"stiff clay with free water", st, 2, {0.2016, 6.0}, {0.8 * 1065.07, 0.8 * 241.13}, 0, 0},
  };
  for (Row& r : rows) {
    SCOPED_TRACE(r.what);
    r.rc.store = 1;
    r.rc.tweak = reduction_factors;
    const Captured c = run_report(r.rc);
    EXPECT_EQ(c.status, 0);
    EXPECT_EQ(c.store.Kind, r.kind);
    EXPECT_EQ(c.store.BelowGround, 1);
    EXPECT_DOUBLE_EQ(c.store.Depth, 120.0);
    for (std::size_t i = 0; i < r.Y.size(); ++i) {
      EXPECT_NEAR(c.store.Y[i], r.Y[i], 1e-12) << i;
      EXPECT_NEAR(c.store.P[i], r.P[i], 5e-6 * r.P[i]) << i;
    }
    EXPECT_EQ(c.ch32.size(), r.printed32);
    EXPECT_EQ(c.ch17.size(), r.printed17);
  }
}

}  // namespace
}  // namespace pilecap

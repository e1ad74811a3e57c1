// The axial and torsional export blocks: the station assembly on hand-set half curves
// (flags, the first curve station, inner sums, the last station with and without the
// tip, the reading rules when the two halves reach different movements), then LSPLOT and
// TRPLOT on hand-set soil against the closed forms of the "export" fixture (the API clay
// t-z shape at 2 psi, the tip q = Q (w/1.2)^0.5 read linearly between its points), and
// their failures.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "pile/curve_plot.h"
#include "tz_fixture.h"

namespace pilecap {
namespace {

// A half curve with movements a·(0, 1, ..., 9) and resistances b·(0, 1, ..., 9).
TransferCurve10 ramp(double a, double b) {
  TransferCurve10 c;
  for (std::size_t k = 0; k < 10; ++k) {
    c.w[k] = a * static_cast<double>(k);
    c.t[k] = b * static_cast<double>(k);
  }
  return c;
}

TipCurve tip_of(const TransferCurve10& c) {
  TipCurve t;
  t.w = c.w;
  t.q = c.t;
  return t;
}

struct Point {
  int q;
  double w, t;
};
struct StationRecords {
  int j = 0;
  double x = 0.0;
  int flag = 0, count = 0;
  std::vector<Point> points;
};

std::vector<StationRecords> parse(const ExportBlock& b, std::vector<int>& header) {
  std::istringstream in(b.text());
  std::string line;
  std::getline(in, line);
  std::istringstream h(line);
  header.assign(3, 0);
  h >> header[0] >> header[1] >> header[2];
  std::vector<StationRecords> out;
  while (std::getline(in, line)) {
    StationRecords s;
    std::istringstream a(line);
    a >> s.j >> s.x;
    std::getline(in, line);
    std::istringstream f(line);
    f >> s.flag >> s.count;
    for (int k = 0; k < s.count; ++k) {
      std::getline(in, line);
      std::istringstream p(line);
      Point pt{};
      p >> pt.q >> pt.w >> pt.t;
      s.points.push_back(pt);
    }
    out.push_back(s);
  }
  return out;
}

TEST(CurvePlot, StationsOfTheBlock) {
  // Five stations 10 apart from x = 3: the first lies above the ground, the second is
  // the first with a curve, then inner stations, then the last (no half of its own).
  std::vector<PlotStation> st(5);
  st[1] = {true, ramp(0.1, 2.0)};
  st[2] = {true, ramp(0.1, 4.0)};
  st[3] = {true, ramp(0.1, 8.0)};
  st[4] = {true, TransferCurve10{}};
  const TipCurve tip = tip_of(ramp(0.2, 1.0));  // q = 5 w
  for (const bool withTip : {true, false}) {
    SCOPED_TRACE(withTip);
    ExportBlock b(true);
    assemble_transfer_block(b, 7, withTip ? 2 : 3, 3.0, 10.0, st, withTip ? &tip : nullptr);
    std::vector<int> header;
    const auto s = parse(b, header);
    EXPECT_EQ(header, (std::vector<int>{7, 5, withTip ? 2 : 3}));
    ASSERT_EQ(s.size(), 5u);
    EXPECT_EQ(s[0].flag, 0);
    EXPECT_EQ(s[0].count, 0);
    // Resistance per unit movement of the station curve at every station with a curve:
    // lower half alone, then sums, then the upper half alone.
    const double slope[] = {0.0, 20.0, 60.0, 120.0, 80.0};
    for (std::size_t j = 1; j < 5; ++j) {
      SCOPED_TRACE(j + 1);
      EXPECT_EQ(s[j].j, static_cast<int>(j + 1));
      EXPECT_DOUBLE_EQ(s[j].x, 3.0 + 10.0 * static_cast<double>(j));
      EXPECT_EQ(s[j].flag, 1);
      ASSERT_EQ(s[j].count, 19);
      for (int q = 1; q <= 19; ++q) {
        const Point& p = s[j].points[static_cast<std::size_t>(q - 1)];
        EXPECT_EQ(p.q, q);
        const double w = 0.1 * (q - 10);
        EXPECT_NEAR(p.w, w, 1e-12);
        double t = slope[j] * w;
        // Only the positive branch of the last station carries the tip.
        if (withTip && j == 4 && q > 10) t += 5.0 * w;
        EXPECT_NEAR(p.t, t, 1e-9) << q;
      }
    }
  }
}

TEST(CurvePlot, HalvesOfDifferentReach) {
  // Upper half up to 0.9 with resistance 9 held beyond; lower half up to 1.8: the lower
  // supplies the movements, the upper is read at them (held at 9 past 0.9).
  const TransferCurve10 upper = ramp(0.1, 1.0), lower = ramp(0.2, 1.0);
  for (const bool swap : {false, true}) {
    SCOPED_TRACE(swap);
    const TransferCurve10 s = swap ? sum_half_curves(lower, upper) : sum_half_curves(upper, lower);
    for (std::size_t k = 0; k < 10; ++k) {
      const double w = 0.2 * static_cast<double>(k);
      EXPECT_DOUBLE_EQ(s.w[k], w);
      const double held = w >= 0.9 ? 9.0 : w * 10.0;
      EXPECT_NEAR(s.t[k], static_cast<double>(k) + held, 1e-12) << k;
    }
  }
  // Equal reach: the upper half's movements.
  TransferCurve10 a = ramp(0.1, 1.0), c = ramp(0.1, 2.0);
  a.w[3] = 0.25;
  EXPECT_EQ(sum_half_curves(a, c).w[3], 0.25);
  EXPECT_EQ(sum_half_curves(c, a).w[3], c.w[3]);
  // Reading rules: the half curve holds its last value, the tip curve goes on.
  EXPECT_DOUBLE_EQ(read_side_curve(upper.t, upper.w, 5.0), 9.0);
  EXPECT_NEAR(tip_load(tip_of(upper), 5.0), 50.0, 1e-12);
  EXPECT_NEAR(tip_load(tip_of(upper), 0.05), 0.5, 1e-12);
}

TEST(CurvePlot, UnformattedRecordsCarryTheSameItems) {
  std::vector<PlotStation> st(2);
  st[0] = {true, ramp(0.1, 2.0)};
  st[1] = {true, TransferCurve10{}};
  ExportBlock b(false);
  assemble_transfer_block(b, 1, 3, 0.0, 5.0, st, nullptr);
  // header, then per station: station, flag, 19 points.
  ASSERT_EQ(b.record_ends().size(), 1u + 2u * 21u);
  std::vector<std::size_t> sizes;
  std::size_t start = 0;
  for (std::size_t e : b.record_ends()) {
    sizes.push_back(e - start);
    start = e;
  }
  EXPECT_EQ(sizes[0], 12u);
  EXPECT_EQ(sizes[1], 12u);
  EXPECT_EQ(sizes[2], 8u);
  for (std::size_t k = 3; k < 22; ++k) EXPECT_EQ(sizes[k], 20u) << k;
}

// The t-z tests' pile (40 ft, A = 36.9137 in2) in the given layers, diameter D, elastic
// (E = 29e6 psi, GJ = 5.7106e10 lb in2), its head `headToGround` above the ground; 4 export
// steps.
std::unique_ptr<Model> plot_model(const std::vector<testing::LayerInput>& layers, double headToGround,
                                  double D = 24.0) {
  testing::TzPileInput setup;
  setup.layer = layers.front();
  setup.below.assign(layers.begin() + 1, layers.end());
  setup.D = D;
  setup.E = 29.0e6;
  setup.GJ = 5.7106e10;
  auto m = testing::tz_model(setup);
  m->pileTables.arrays.HeadToGround[0] = headToGround;
  m->input.curveExport.Steps = 4;
  return m;
}

const testing::LayerInput kElastic{12, 0.0, 50.0, testing::pv(120.0, 0.0, 0.0, 50.0, 288.0, 14400.0),
                                  testing::pv(120.0, 0.0, 0.0, 50.0, 288.0, 14400.0)};

// The API clay t-z shape (the driven pile's curve in an elastic layer) at diameter D:
// t/tmax at the movement w, linear between its points, 0.8 beyond the last.
double api_clay_ratio(double w, double D = 24.0) {
  static const double z[10] = {0, 0.0016, 0.0031, 0.0057, 0.008, 0.01, 0.02, 0.03, 0.05, 0.1};
  static const double r[10] = {0, 0.3, 0.5, 0.75, 0.9, 1.0, 0.8, 0.8, 0.8, 0.8};
  for (int j = 1; j < 10; ++j)
    if (w < z[j] * D) return r[j - 1] + (r[j] - r[j - 1]) * (w - z[j - 1] * D) / ((z[j] - z[j - 1]) * D);
  return 0.8;
}

TEST(CurvePlot, StationsOnTheSoil) {
  // Head 130 in above the ground, steps of 120 in: station 1's lower half (60 in) lies
  // above the ground (flag 0 0), station 2 carries its lower half alone, stations 3 and
  // 4 both halves, station 5 (the tip) the upper half and, for LSPLOT, the tip on its
  // positive branch. Half step F = pi D dx = 9047.787 lb per psi; tmax 2 psi.
  const double F = static_cast<double>(3.1415927f) * 24.0 * 120.0;
  const double Q = 100.0 * 36.9137;
  const double tipW[10] = {0, 0.0001, 0.005, 0.01, 0.05, 0.1, 0.2, 0.4, 0.8, 5.0};
  auto tip = [&](double w) {
    for (int j = 1; j < 10; ++j)
      if (w <= tipW[j]) {
        const double a = Q * std::sqrt(tipW[j - 1] / 1.2), b = Q * std::sqrt(tipW[j] / 1.2);
        return a + (b - a) * (w - tipW[j - 1]) / (tipW[j] - tipW[j - 1]);
      }
    return Q * std::sqrt(5.0 / 1.2);
  };
  auto m = plot_model({kElastic}, 130.0);
  for (const bool torsion : {false, true}) {
    SCOPED_TRACE(torsion ? "TRPLOT" : "LSPLOT");
    ExportBlock b(true);
    std::int32_t status = 0;
    NullSink sink;
    (torsion ? TRPLOT : LSPLOT)(*m, 1, status, b, sink);
    EXPECT_EQ(status, 0);
    std::vector<int> header;
    const auto s = parse(b, header);
    EXPECT_EQ(header, (std::vector<int>{1, 5, torsion ? 3 : 2}));
    ASSERT_EQ(s.size(), 5u);
    EXPECT_EQ(s[0].flag, 0);
    EXPECT_EQ(s[0].count, 0);
    const double halves[5] = {0, 1, 2, 2, 1};
    const double R = torsion ? 12.0 : 1.0;
    for (std::size_t j = 1; j < 5; ++j) {
      SCOPED_TRACE(j + 1);
      EXPECT_DOUBLE_EQ(s[j].x, 120.0 * static_cast<double>(j));
      ASSERT_EQ(s[j].count, 19);
      for (int q = 1; q <= 19; ++q) {
        const Point& pt = s[j].points[static_cast<std::size_t>(q - 1)];
        const double w = std::fabs(pt.w) * R;  // the movement
        double t = halves[j] * F * 2.0 * api_clay_ratio(w) / 2.0;
        if (!torsion && j == 4 && q > 10) t += tip(w);
        t *= R;
        EXPECT_NEAR(std::fabs(pt.t), t, 1e-7 * t + 1e-9) << q;
        EXPECT_EQ(pt.w < 0, q < 10) << q;
        EXPECT_EQ(pt.t < 0, q < 10) << q;
      }
      // Point 19 moves 0.1 D (over R for the rotation); station 5, point 11: the
      // example worked by hand (2714.3361 + 632.706).
      EXPECT_NEAR(s[j].points[18].w, 2.4 / R, 1e-12);
    }
    if (!torsion) {
      EXPECT_NEAR(s[4].points[10].t, 3347.0421, 1e-4);
    }
  }
}

TEST(CurvePlot, HalvesOfDifferentRangeOnTheSoil) {
  // D = 30 in: an elastic layer (API clay shape, last movement 0.1 D = 3.0 in) to 20 ft
  // over sand (hyperbolic, last movement 2.5 in, still rising there); station 3 at
  // 240 in joins them. The clay half supplies the movements, the sand half is read at
  // them and keeps its last value beyond 2.5 in.
  const double D = 30.0;
  testing::LayerInput top = kElastic;
  top.bottom = 20.0;
  const SoilPointValues sand = testing::pv(120.0, 0.0, 30.0, 50.0, 432.0, 14400.0);
  auto m = plot_model({top, {4, 20.0, 50.0, sand, sand}}, 0.0, D);
  const double F = static_cast<double>(3.1415927f) * D * 120.0;
  TzColumn T{}, Z{};
  double tmax = 0.0, phi = 0.0;
  std::int32_t status = 0;
  NullSink sink;
  ASSERT_TRUE(side_curve_at(*m, 1, 4, 300.0, false, T, Z, tmax, phi, status, sink));
  ASSERT_EQ(Z[9], 2.5);
  ASSERT_GT(T[9], T[8]);
  auto sandAt = [&](double w) {
    for (std::size_t j = 1; j < 10; ++j)
      if (w < Z[j]) return T[j - 1] + (T[j] - T[j - 1]) * (w - Z[j - 1]) / (Z[j] - Z[j - 1]);
    return T[9];
  };
  ExportBlock b(true);
  LSPLOT(*m, 1, status, b, sink);
  ASSERT_EQ(status, 0);
  std::vector<int> header;
  const auto s = parse(b, header);
  ASSERT_EQ(s.size(), 5u);
  const double zr[10] = {0, 0.0016, 0.0031, 0.0057, 0.008, 0.01, 0.02, 0.03, 0.05, 0.1};
  for (int q = 11; q <= 19; ++q) {
    const Point& pt = s[2].points[static_cast<std::size_t>(q - 1)];
    const double w = zr[q - 10] * D;
    EXPECT_NEAR(pt.w, w, 1e-12) << q;
    const double t = 2.0 * F / 2.0 * api_clay_ratio(w, D) + sandAt(w) * F / 2.0;
    EXPECT_NEAR(pt.t, t, 1e-7 * t) << q;
  }
}

TEST(CurvePlot, FailuresWriteNoBlock) {
  // A stiff-clay tip without e50 in a unit system without a default (32, torsion 34);
  // a pile reaching below the profile (the side friction lookup, 25). Each writer keeps
  // the status it finds when that is not 0 and appends nothing.
  SoilPointValues clay = testing::pv(120.0, 2880.0, 0.0, 0.0, 288.0, 0.0);
  auto stiff = plot_model({{3, 0.0, 50.0, clay, clay}}, 0.0);
  stiff->UnitSystem = 3;
  testing::LayerInput shallow = kElastic;
  shallow.bottom = 30.0;
  auto deep = plot_model({shallow}, 0.0);
  struct Row {
    const char* what;
    Model* m;
    std::int32_t ls, tr;
  };
  for (const Row& r : {Row{"tip without e50", stiff.get(), 32, 34}, Row{"below the profile", deep.get(), 25, 25}}) {
    SCOPED_TRACE(r.what);
    for (const bool torsion : {false, true}) {
      for (const std::int32_t before : {0, 5}) {
        ExportBlock b(true);
        b.ints3(9, 9, 9);
        std::int32_t status = before;
        BufferedSink sink;
        (torsion ? TRPLOT : LSPLOT)(*r.m, 1, status, b, sink);
        EXPECT_EQ(status, before != 0 ? before : (torsion ? r.tr : r.ls));
        EXPECT_EQ(b.records(), 1u);
        EXPECT_FALSE(sink.empty());
      }
    }
  }
}

}  // namespace
}  // namespace pilecap

// The station assembly of the axial and torsional export blocks on hand-set half
// curves: flags, the first curve station, inner sums, the last station with and without
// the tip, and the reading rules when the two halves reach different movements.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "pile/curve_plot.h"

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

}  // namespace
}  // namespace pilecap

#include "pile/curve_plot.h"

namespace pilecap {

namespace {

// Linear on the segment of the first point j >= 2 with w <= w_j; a segment of zero
// width gives its upper point. `hold` keeps the last value beyond the last point,
// otherwise the last segment goes on.
double read_curve(const TransferCurve10& c, double w, bool hold) {
  std::size_t j = 1;
  while (j < 9 && w > c.w[j]) ++j;
  if (w > c.w[9] && hold) return c.t[9];
  const double w0 = c.w[j - 1], w1 = c.w[j];
  if (w1 == w0) return c.t[j];
  return c.t[j - 1] + (w - w0) * (c.t[j] - c.t[j - 1]) / (w1 - w0);
}

}  // namespace

double read_half_curve(const TransferCurve10& c, double w) { return read_curve(c, w, true); }
double read_tip_curve(const TransferCurve10& c, double w) { return read_curve(c, w, false); }

TransferCurve10 sum_half_curves(const TransferCurve10& upper, const TransferCurve10& lower) {
  const bool onUpper = upper.w[9] >= lower.w[9];
  const TransferCurve10& base = onUpper ? upper : lower;
  const TransferCurve10& other = onUpper ? lower : upper;
  TransferCurve10 r;
  for (std::size_t k = 0; k < 10; ++k) {
    r.w[k] = base.w[k];
    r.t[k] = base.t[k] + read_half_curve(other, base.w[k]);
  }
  return r;
}

void assemble_transfer_block(ExportBlock& out, std::int32_t p, std::int32_t kind, double x0, double step,
                             const std::vector<PlotStation>& stations, const TransferCurve10* tip) {
  const auto count = static_cast<std::int32_t>(stations.size());
  out.ints3(p, count, kind);
  for (std::int32_t j = 1; j <= count; ++j) {
    const std::size_t s = static_cast<std::size_t>(j - 1);
    out.station(j, x0 + (j - 1) * step);
    if (!stations[s].carries) {
      out.ints2(0, 0);
      continue;
    }
    out.ints2(1, 19);
    const bool above = j > 1 && stations[s - 1].carries;
    TransferCurve10 c;
    if (j == count) {
      // The last station has no step below it: the upper half alone.
      if (above) c = stations[s - 1].half;
    } else {
      c = above ? sum_half_curves(stations[s - 1].half, stations[s].half) : stations[s].half;
    }
    for (std::int32_t q = 1; q <= 9; ++q) {
      const std::size_t r = static_cast<std::size_t>(10 - q);
      out.point(q, -c.w[r], -c.t[r]);
    }
    const bool withTip = tip != nullptr && j == count;
    for (std::int32_t q = 10; q <= 19; ++q) {
      const std::size_t r = static_cast<std::size_t>(q - 10);
      out.point(q, c.w[r], c.t[r] + (withTip ? read_tip_curve(*tip, c.w[r]) : 0.0));
    }
  }
}

}  // namespace pilecap

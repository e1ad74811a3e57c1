#include "cases/curve_export.h"

#include <cmath>
#include <cstddef>

#include "common/model.h"
#include "common/run_files.h"
#include "common/status_messages.h"
#include "pile/curve_plot.h"
#include "soil/pyreport.h"
#include "soil/section_props.h"
#include "soil/warning_sink.h"

namespace pilecap {

namespace {

std::size_t at(std::int32_t k) { return static_cast<std::size_t>(k - 1); }

// 1.0e-6 held in single precision: the bound of the curve header and the store flag.
constexpr double kBelowGround = static_cast<double>(1.0e-6f);

bool all_zero(const ExportPyCurve& c, std::int32_t npts) {
  for (std::int32_t k = 1; k <= npts; ++k)
    if (c.Y[at(k)] != 0.0 || c.P[at(k)] != 0.0) return false;
  return true;
}

// Curve g read at t: the segment of the first point j >= 2 with t <= y_j; a segment of
// zero width gives its upper point.
double interpolate(const ExportPyCurve& g, std::int32_t npts, double t) {
  std::int32_t j = 2;
  while (j < npts && t > g.Y[at(j)]) ++j;
  const double y0 = g.Y[at(j - 1)], y1 = g.Y[at(j)];
  const double p0 = g.P[at(j - 1)], p1 = g.P[at(j)];
  if (y1 == y0) return p1;
  return p0 + (t - y0) * (p1 - p0) / (y1 - y0);
}

}  // namespace

ExportPyCurve sum_py_curves(const ExportPyCurve& a, const ExportPyCurve& b, std::int32_t npts) {
  if (npts < 1) return b;
  if (all_zero(a, npts)) return b;
  if (all_zero(b, npts)) return a;
  const std::size_t last = at(npts);
  const bool onB = b.Y[last] <= a.Y[last];
  const ExportPyCurve& base = onB ? b : a;
  const ExportPyCurve& other = onB ? a : b;
  ExportPyCurve r;
  for (std::int32_t k = 1; k <= npts; ++k) {
    const double t = base.Y[at(k)];
    r.Y[at(k)] = t;
    // One point has no segment: the values add at the deflection the rule picked.
    const double v = npts == 1 ? other.P[0] : interpolate(other, npts, t);
    r.P[at(k)] = base.P[at(k)] + v;
  }
  return r;
}

void PILEPLOT(const Model& m, std::int32_t i, ExportBlock& out) {
  const PileTables& t = m.pileTables;
  const std::size_t s = pile_slot(i);
  const std::int32_t k = t.PileGroupOf[s];
  const std::int32_t n = m.input.curveExport.Steps;
  const double L = t.GroupPileLength[set_slot(k)];
  const bool plane = m.runStatus.AnalysisType == 2;
  const double X = t.arrays.HeadX[s];

  out.ints3(i, n, 0);
  out.values(std::array{L});
  if (plane) {
    out.values(std::array{X, t.arrays.HeadY[s]});
    const double theta = m.runConstants.Pi / 2.0 - t.geometry.Batter[s];
    const double c = std::cos(theta), sn = std::sin(theta);
    out.values(std::array{c, sn});
    out.values(std::array{-sn, c});
  } else {
    out.values(std::array{X, t.arrays.HeadY[s], t.arrays.HeadZ[s]});
    const double a2 = t.arrays.Angle2[s], a3 = t.arrays.Angle3[s];
    const double s2 = std::sin(a2), c2 = std::cos(a2), s3 = std::sin(a3), c3 = std::cos(a3);
    out.values(std::array{s2, c2 * c3, c2 * s3});
    out.values(std::array{-c2, s2 * c3, s2 * s3});
    out.values(std::array{0.0, -s3, c3});
  }
  const bool full = m.runStatus.AnalysisType == 3;
  for (std::int32_t j = 1; j <= n; ++j) {
    const double x = X + (j - 0.5) * L / n;
    out.station(j, x);
    const double D = SECTDIA(t, i, k, x), A = SECTAREA(t, i, k, x), I1 = SECTI1(t, i, k, x), E = SECTE(t, i, k, x);
    if (plane) {
      out.values(std::array{D, A, I1, E});
    } else {
      const double I2 = full ? SECTI2(t, i, k, x) : 0.0;
      const double GJ = full ? SECTGJ(t, i, k, x) : 0.0;
      out.values(std::array{D, A, I1, I2, E, GJ});
    }
  }
}

void PYPLOT(Model& m, std::int32_t i, std::int32_t& status, ExportBlock& out) {
  begin_single_node_curves(m);
  const PileTables& t = m.pileTables;
  const CurveExport& opt = m.input.curveExport;
  CurveExportStore& store = m.lateralSoil.curveExport;
  const std::int32_t n = opt.Steps;
  out.ints3(i, n + 1, 1);

  const bool listed = opt.DeflectionOption >= 1 && opt.DeflectionCount != 0;
  const std::int32_t npts = listed ? opt.DeflectionCount : 17;
  m.lateralSoil.pyReport.CurrentPointCount = listed ? opt.DeflectionCount : 0;
  m.lateralSoil.pyReport.CurrentCurve = i;

  const double L = t.GroupPileLength[set_slot(t.PileGroupOf[pile_slot(i)])];
  const double h = L / n;
  double x = t.arrays.HeadX[pile_slot(i)];
  ExportPyCurve output, previous;
  store.BelowGround = 0;
  std::int32_t first = 0;
  for (std::int32_t j = 1; j <= n + 1; ++j) {
    const std::int32_t wasBelow = store.BelowGround;
    store.BelowGround = 0;
    store.Y.fill(0.0);
    store.P.fill(0.0);
    output = previous;
    previous = ExportPyCurve{};
    out.station(j, x);
    store.Depth = x;
    if (j <= n) {
      place_single_node(m, i, x + h / 2.0);
      single_node_curve(m, i, first);
      ExportPyCurve current;
      for (std::int32_t k = 1; k <= npts; ++k) {
        current.Y[at(k)] = store.Y[at(k)];
        current.P[at(k)] = store.P[at(k)] * h / 2.0;
      }
      previous = current;
      output = wasBelow == 1 ? sum_py_curves(output, current, npts) : current;
    }
    const bool f = store.Depth >= kBelowGround;
    out.ints3(f ? 1 : 0, f ? 2 * npts - 1 : 0, store.Kind);
    if (f) {
      for (std::int32_t k = 1; k < npts; ++k) out.point(k, -output.Y[at(npts + 1 - k)], -output.P[at(npts + 1 - k)]);
      for (std::int32_t k = npts; k <= 2 * npts - 1; ++k) out.point(k, output.Y[at(k - npts + 1)], output.P[at(k - npts + 1)]);
    }
    x = x + h;
  }
  if (status == 0) status = first;
}

void export_curves(Model& m, std::int32_t& status) {
  io::Channel& ch = m.channels[28];
  ExportBlock block(m.input.curveExport.Form == 0);
  const std::int32_t piles = m.pileTables.PileCount;
  block.ints3(piles, m.runStatus.AnalysisType, m.UnitSystem);
  block.write_to(ch);
  m.lateralSoil.curveExport.StoreFlag = 1;
  // The p-y print request is 0 after the export, whatever it was and with or without piles.
  if (piles < 1) {
    m.runControl.PyContext = 0;
    return;
  }
  m.runControl.PyContext = 1;
  ChannelSink sink(m.channels);
  // Serial, in pile order: PYPLOT moves each pile's nodes and writes the shared store.
  // Each pile's blocks are built in one buffer and written together.
  for (std::int32_t i = 1; i <= piles; ++i) {
    // A stop request ends the export between two piles (the file holds whole blocks).
    if (poll_stop(m) == 1) {
      if (status == 0) status = kStatusStopped;
      break;
    }
    PILEPLOT(m, i, block);
    PYPLOT(m, i, status, block);
    LSPLOT(m, i, status, block, sink);
    if (m.runStatus.AnalysisType == 3) TRPLOT(m, i, status, block, sink);
    block.write_to(ch);
  }
  m.runControl.PyContext = 0;
}

}  // namespace pilecap

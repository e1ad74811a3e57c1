#include "pile/curve_plot.h"

#include "common/model.h"
#include "soil/section_props.h"

namespace pilecap {

namespace {

// The export's pi: the single-precision value, widened, for the scale of every half
// step. The run's own constant is left alone.
constexpr double kPlotPi = static_cast<double>(3.1415927f);

// The station half curves and the tip of pile p, then the block; false (nothing
// appended) after the first failure, whose code is in `status`.
bool transfer_block(const Model& m, std::int32_t p, CurveKind kind, std::int32_t& status, ExportBlock& out,
                    WarningSink& sink) {
  const PileTables& t = m.pileTables;
  const std::size_t slot = pile_slot(p);
  const std::int32_t g = t.PileGroupOf[slot];
  const std::int32_t S = m.input.curveExport.Steps;
  const double L = t.GroupPileLength[set_slot(g)];
  const double dx = L / S;
  const double headX = t.arrays.HeadX[slot];
  const double headToGround = t.arrays.HeadToGround[slot];
  const double headDepth = t.PileHeadDepth[slot];
  const bool torsion = kind == CurveKind::TorqueRotation;
  const SoilLayerRecords& layers = m.soilTables.layers;

  std::vector<PlotStation> stations(static_cast<std::size_t>(S) + 1);
  double lastPhi = 0.0;
  for (std::int32_t j = 1; j <= S + 1; ++j) {
    PlotStation& st = stations[static_cast<std::size_t>(j - 1)];
    const double h = headX + (j - 0.5) * dx;
    st.carries = h - headToGround - headDepth >= 1.0e-6;
    if (!st.carries || j == S + 1) continue;
    std::int32_t layer = 1;
    for (std::int32_t l = 1; l <= layers.LayerCount; ++l)
      if (layers.bottom(l) > h) {
        layer = l;
        break;
      }
    TzColumn T{}, Z{};
    double tmax = 0.0, phi = 0.0;
    if (!side_curve_at(m, p, layers.criterion(layer), h, false, T, Z, tmax, phi, status, sink)) return false;
    const double D = SECTDIA(t, p, g, h);
    const double R = D / 2.0;
    const double F = torsion ? kPlotPi * D * dx * R : kPlotPi * D * dx;
    for (std::size_t k = 0; k < TzPoints; ++k) {
      st.half.w[k] = torsion ? Z[k] / R : Z[k];
      st.half.t[k] = T[k] * (F / 2.0);
    }
    // The tip's exponent in cohesionless soil comes from the side curve it joins.
    if (j == S) lastPhi = phi;
  }

  // The tip joins the last station's curve: built whenever that station carries one, so
  // its checks hold there. Without a curve at station S the last station's movements
  // are all 0 and the tip adds nothing, whatever the exponent.
  TipCurve tip;
  if (stations.back().carries) {
    const PileSectionProps& last = last_section(m, p);
    TipSite site;
    site.place.x = headX + L;
    site.place.z = site.place.x - headToGround - headDepth;
    site.place.layer = tip_layer(m, site.place.x);
    site.area = last.AreaBot;
    site.diameter = last.DiamBot;
    build_tip_curve(m, p, kind, site, lastPhi, tip, status, sink);
    if (status != 0) return false;
  }
  assemble_transfer_block(out, p, torsion ? 3 : 2, headX, dx, stations, torsion ? nullptr : &tip);
  return true;
}

void plot_block(const Model& m, std::int32_t p, CurveKind kind, std::int32_t& status, ExportBlock& out,
                WarningSink& sink) {
  std::int32_t own = 0;
  if (!transfer_block(m, p, kind, own, out, sink) && status == 0) status = own;
}

}  // namespace

TransferCurve10 sum_half_curves(const TransferCurve10& upper, const TransferCurve10& lower) {
  const bool onUpper = upper.w[9] >= lower.w[9];
  const TransferCurve10& base = onUpper ? upper : lower;
  const TransferCurve10& other = onUpper ? lower : upper;
  TransferCurve10 r;
  for (std::size_t k = 0; k < TzPoints; ++k) {
    r.w[k] = base.w[k];
    r.t[k] = base.t[k] + read_side_curve(other.t, other.w, base.w[k]);
  }
  return r;
}

void assemble_transfer_block(ExportBlock& out, std::int32_t p, std::int32_t kind, double x0, double step,
                             const std::vector<PlotStation>& stations, const TipCurve* tip) {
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
      out.point(q, c.w[r], c.t[r] + (withTip ? tip_load(*tip, c.w[r]) : 0.0));
    }
  }
}

void LSPLOT(const Model& m, std::int32_t p, std::int32_t& status, ExportBlock& out, WarningSink& sink) {
  plot_block(m, p, CurveKind::LoadSettlement, status, out, sink);
}

void TRPLOT(const Model& m, std::int32_t p, std::int32_t& status, ExportBlock& out, WarningSink& sink) {
  plot_block(m, p, CurveKind::TorqueRotation, status, out, sink);
}

}  // namespace pilecap

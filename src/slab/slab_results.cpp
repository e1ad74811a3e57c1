// Reports of a converged plate step, the final pass of the piles and the cap displacement at a point.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "common/pile_loop.h"
#include "io/format.h"
#include "slab/element_items.h"
#include "slab/slab_lines.h"
#include "slab/slabdrv.h"

namespace pilecap {

namespace {

using Sink = SlabLineSink;

constexpr const char* kStressColumns =
    "   SIGMA_XX    SIGMA_YY    SIGMA_XY   X-MOMENT    Y-MOMENT   XY-MOMENT  XZ-S,FORCE  YZ-S,FORCE";

void node_table(const Sink& report, std::span<const double> v, std::size_t npoin) {
  static const io::Format row("(I10,6E14.6)");
  for (std::size_t n = 0; n < npoin; ++n) {
    std::vector<io::Item> items{io::Item{static_cast<std::int64_t>(n + 1)}};
    for (std::size_t k = 0; k < 6; ++k) items.emplace_back(6 * n + k < v.size() ? v[6 * n + k] : 0.0);
    slab_put(report, row, items);
  }
}

}  // namespace

void SLABDISP(const PlateModel& model, std::span<const double> ASDIS, std::span<const double> reactions,
              const PlateStreams& out) {
  if (!out.report) return;
  const SlabControl& c = model.control;
  static const io::Format head("('   STEP =',I5,'   TIME =',F10.4)");
  slab_put(out.report, head, {io::Item{std::int64_t{c.STEP}}, io::Item{c.TCUR}});
  const std::size_t npoin = static_cast<std::size_t>(c.NPOIN);
  slab_put(out.report, "");
  slab_put(out.report, "      DISPLACEMENTS");
  static const io::Format disp_head(
      "(/1X,5X,'NODE',5X,'X-DISP',8X,'Y-DISP',7X,'Z-DISP',8X,'XZ-ROT.',7X,'YZ-ROT.',7X,'Z-ROT')");
  slab_put(out.report, disp_head, {});
  node_table(out.report, ASDIS, npoin);
  slab_put(out.report, "");
  slab_put(out.report, "      REACTIONS");
  static const io::Format reaction_head(
      "(/1X,5X,'NODE',4X,'X-FORCE',7X,'Y-FORCE',7X,'Z-FORCE',6X,'XZ-MOMENT',6X,'YZ-MOMENT',5X,'Z-MOMENT')");
  slab_put(out.report, reaction_head, {});
  node_table(out.report, reactions, npoin);
}

void SLABSTRS(const PlateModel& model, std::span<const double> ASDIS, const std::vector<ElementRecord>& records,
              const PlateStreams& out) {
  const SlabControl& c = model.control;
  const std::size_t nn = static_cast<std::size_t>(c.NNODE);
  const std::size_t npoin = static_cast<std::size_t>(c.NPOIN);
  const std::size_t ngp = static_cast<std::size_t>(c.NGAUS) * static_cast<std::size_t>(c.NGAUS);
  std::vector<double> sums(8 * npoin, 0.0), weights(npoin, 0.0);
  std::vector<char> exact(npoin, 0);  // a Gauss point on the node itself gives the node its value

  slab_put(out.report, "");
  slab_put(out.report, "          STRESSES");
  slab_put(out.report, "");
  slab_put(out.report, "");
  slab_put(out.report, std::string(" G,P.  X-COORD.  Y-COORD.") + kStressColumns);

  static const io::Format element_line("(/5X,'ELEMENT NO.=',I5)");
  static const io::Format point_line("(I5,2F10.4,8E13.5)");
  std::array<double, 8> vmax{}, vmin{};
  std::array<std::int32_t, 8> emax{}, emin{}, gmax{}, gmin{};
  bool first = true;
  double um[18], up[27];
  for (std::size_t e = 0; e < static_cast<std::size_t>(c.NELEM) && e < records.size(); ++e) {
    const ElementRecord& rec = records[e];
    const std::int32_t label = e < model.element_labels.size() ? model.element_labels[e] : static_cast<std::int32_t>(e + 1);
    slab_put(out.report, element_line, {io::Item{std::int64_t{label}}});
    double lo[2] = {HUGE_VAL, HUGE_VAL}, hi[2] = {-HUGE_VAL, -HUGE_VAL};
    for (std::size_t i = 0; i < nn; ++i) {
      const std::size_t n = static_cast<std::size_t>(model.lnods[e * nn + i] - 1);
      for (std::size_t k = 0; k < 2; ++k) um[2 * i + k] = ASDIS[6 * n + k];
      for (std::size_t k = 0; k < 3; ++k) up[3 * i + k] = ASDIS[6 * n + 2 + k];
      for (std::size_t k = 0; k < 2; ++k) {
        lo[k] = std::min(lo[k], model.coord[n][k]);
        hi[k] = std::max(hi[k], model.coord[n][k]);
      }
    }
    const double size2 = (hi[0] - lo[0]) * (hi[0] - lo[0]) + (hi[1] - lo[1]) * (hi[1] - lo[1]);
    for (std::size_t g = 0; g < ngp; ++g) {
      std::array<double, 8> v{};
      for (std::size_t r = 0; r < 3; ++r)
        for (std::size_t col = 0; col < 2 * nn; ++col) v[r] += rec.DmBm[r + 3 * (col + 18 * g)] * um[col];
      for (std::size_t r = 0; r < 5; ++r)
        for (std::size_t col = 0; col < 3 * nn; ++col) v[3 + r] += rec.DpBp[r + 5 * (col + 27 * g)] * up[col];
      const double xg = rec.gauss_xy[2 * g], yg = rec.gauss_xy[2 * g + 1];
      std::vector<io::Item> items{io::Item{static_cast<std::int64_t>(g + 1)}, io::Item{xg}, io::Item{yg}};
      for (double x : v) items.emplace_back(x);
      slab_put(out.report, point_line, items);
      for (std::size_t q = 0; q < 8; ++q) {
        if (first || v[q] > vmax[q]) {
          vmax[q] = v[q];
          emax[q] = label;
          gmax[q] = static_cast<std::int32_t>(g + 1);
        }
        if (first || v[q] < vmin[q]) {
          vmin[q] = v[q];
          emin[q] = label;
          gmin[q] = static_cast<std::int32_t>(g + 1);
        }
      }
      first = false;
      for (std::size_t i = 0; i < nn; ++i) {
        const std::size_t n = static_cast<std::size_t>(model.lnods[e * nn + i] - 1);
        if (exact[n]) continue;
        const double dx = model.coord[n][0] - xg, dy = model.coord[n][1] - yg;
        const double d2 = dx * dx + dy * dy;
        if (d2 < 1.0E-20 * size2) {  // the centre node under a Gauss point at the centre
          exact[n] = 1;
          for (std::size_t q = 0; q < 8; ++q) sums[8 * n + q] = v[q];
          weights[n] = 1.0;
          continue;
        }
        const double w = 1.0 / d2;
        for (std::size_t q = 0; q < 8; ++q) sums[8 * n + q] += w * v[q];
        weights[n] += w;
      }
    }
  }

  static const io::Format values_line("(10X,'STRESS',9X,8E13.5)");
  static const io::Format elem_line("(10X,'ELEM. ',9X,I6,7I12)");
  static const io::Format ip_line("(10X,'IP    ',9X,I6,7I12)");
  auto extremes = [&](const char* title, const std::array<double, 8>& v, const std::array<std::int32_t, 8>& el,
                      const std::array<std::int32_t, 8>& gp) {
    slab_put(out.report, "");
    slab_put(out.report, std::string(10, ' ') + title);
    slab_put(out.report, "");
    slab_put(out.report, std::string(25, ' ') + kStressColumns);
    std::vector<io::Item> a, b, d;
    for (std::size_t q = 0; q < 8; ++q) {
      a.emplace_back(v[q]);
      b.emplace_back(std::int64_t{el[q]});
      d.emplace_back(std::int64_t{gp[q]});
    }
    slab_put(out.report, values_line, a);
    slab_put(out.report, elem_line, b);
    slab_put(out.report, ip_line, d);
  };
  extremes("MAXIMUM STRESSES", vmax, emax, gmax);
  extremes("MINIMUM STRESSES", vmin, emin, gmin);

  if (!out.results) return;
  if (c.STEP == 1) {
    out.results("STEP_DATA");
    out.results("14");
    out.results("UX UY UZ ROTX ROTY ROTZ SXX SYY SXY MOM_X MOM_Y MOM_XY SH_XZ SH_YZ");
  }
  out.results("STEP" + io::format_int(c.STEP, 8));
  static const io::Format node_line("(I5,15E12.4)");
  for (std::size_t n = 0; n < npoin; ++n) {
    const std::int32_t label = n < model.node_labels.size() ? model.node_labels[n] : static_cast<std::int32_t>(n + 1);
    std::vector<io::Item> items{io::Item{std::int64_t{label}}};
    for (std::size_t k = 0; k < 6; ++k) items.emplace_back(ASDIS[6 * n + k]);
    for (std::size_t q = 0; q < 8; ++q) items.emplace_back(weights[n] > 0.0 ? sums[8 * n + q] / weights[n] : 0.0);
    slab_put(out.results, node_line, items);
  }
}

PileCallResult SLABPILE(const PlateModel& model, std::span<const double> ASDIS, std::int32_t ITER,
                        PileSprings& piles, SlabWork& work, const PlateStreams& out,
                        std::vector<Vec6>* forces) {
  PileCallResult first;
  const SlabControl& c = model.control;
  if (c.pile_flag <= 0 || model.pile_heads.empty()) return first;
  const Mat6 C = slab_axis_change();
  struct Slot {
    Vec6 up{}, dh{}, Fh{};
    PileCallResult result;
    bool located = false;
  };
  std::vector<Slot> slots(model.pile_heads.size());
  const std::int32_t threads = std::max<std::int32_t>(1, piles.pass_threads());
  std::vector<SlabWork> works(threads > 1 ? static_cast<std::size_t>(threads) : 0);
  auto one = [&](std::int32_t pile, std::int32_t t) {
    const auto p = static_cast<std::size_t>(pile - 1);
    const PileHead& head = model.pile_heads[p];
    if (head.element < 1 || head.element > c.NELEM) return;
    SlabWork& w = threads > 1 ? works[static_cast<std::size_t>(t)] : work;
    Slot& s = slots[p];
    s.located = true;
    s.up = plate_point_value(model, head.element, head.xi, head.eta, ASDIS, {}, w);
    matvec6(s.dh, C, s.up);
    s.result = piles.force(pile, s.dh, s.Fh);
  };
  const double seconds = run_pile_loop(piles.pass_team(), static_cast<std::int32_t>(slots.size()), threads, one);
  slab_put(out.trace, " ITER = " + io::format_int(ITER, 12));
  for (std::size_t p = 0; p < slots.size(); ++p) {
    const Slot& s = slots[p];
    if (!s.located) continue;
    slab_put(out.trace, io::format_int(static_cast<std::int64_t>(p + 1), 12));
    slab_put(out.trace, slab_trace_vector("DDD  ", s.up));
    slab_put(out.trace, slab_trace_vector("DD2  ", s.dh));
    if (first.status == 0 && s.result.status != 0) first = s.result;
  }
  piles.end_pass(seconds);
  if (forces != nullptr) {
    forces->assign(slots.size(), Vec6{});
    for (std::size_t p = 0; p < slots.size(); ++p)
      if (slots[p].located) (*forces)[p] = slots[p].Fh;
  }
  return first;
}

std::vector<PointHolder> point_holders(const PlateModel& model, double x, double y, SlabWork& work) {
  std::vector<PointHolder> holders;
  for (std::int32_t e = 1; e <= model.control.NELEM; ++e) {
    PointHolder h{e, 0.0, 0.0};
    if (locate_in_element(model, e, x, y, h.xi, h.eta, work)) holders.push_back(h);
  }
  return holders;
}

Vec6 cap_displacement_at(const PlateModel& model, double x, double y, std::span<const double> ASDIS,
                         SlabWork& work) {
  Vec6 D{};
  const std::vector<PointHolder> holders = point_holders(model, x, y, work);
  if (holders.empty()) return D;
  const PointHolder& h0 = holders.front();
  const Vec6 up = plate_point_value(model, h0.element, h0.xi, h0.eta, ASDIS, {}, work);
  matvec6(D, slab_axis_change(), up);
  const std::int32_t nn = model.control.NNODE;
  double sum = 0.0;
  for (const PointHolder& h : holders) {
    load_element_coordinates(model, h.element, work);
    SHAPEQ(h.xi, h.eta, nn, work);
    double det = 0.0;
    JACOB2(work, nn, 0, det);
    double dvdx = 0.0, dudy = 0.0;
    for (std::int32_t i = 1; i <= nn; ++i) {
      const std::size_t n = static_cast<std::size_t>(model.node(h.element, i) - 1);
      dvdx += work.cartd[i - 1][0] * ASDIS[6 * n + 1];
      dudy += work.cartd[i - 1][1] * ASDIS[6 * n];
    }
    sum += -0.5 * (dvdx - dudy);
  }
  D[3] = sum / static_cast<double>(holders.size());
  return D;
}

}  // namespace pilecap

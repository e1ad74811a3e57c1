// The p-y frame's pieces outside the node loop: the call context, the equivalent depth
// of a lower layer, the common resistance sum and the printed pieces of the blocks.
#include "soil/pysoil_frame.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "common/field_writers.h"
#include "common/model.h"
#include "common/status_messages.h"
#include "common/units.h"
#include "io/format.h"
#include "io/list_directed.h"
#include "soil/cap_passive.h"
#include "soil/py_sand.h"
#include "soil/section_props.h"

namespace pilecap::pyframe {

void reduction_factors(const Model& m, std::int32_t q, double& rfp, double& rfy) {
  const auto& g = m.input.groupReductionFactors;
  const std::size_t s = pile_slot(q);
  rfp = s < g.PFactor1.size() ? g.PFactor1[s] : 1.0;
  rfy = s < g.YFactor1.size() ? g.YFactor1[s] : 1.0;
}

void derive(Call& c, std::int32_t k, std::int32_t p, std::int32_t rfPile) {
  const Model& m = c.m;
  c.k = k;
  c.p = p;
  c.q = rfPile;
  // The cap element has no property set: its increments are the embedded cap's own.
  if (c.env.capAsPile) {
    c.n = m.input.embeddedCap.Increments;
  } else {
    const std::int32_t set = m.pileTables.PileGroupOf[pile_slot(p)];
    c.n = m.pileTables.GroupIncrements[set_slot(set)];
  }
  c.ctx = m.runControl.PyContext;
  c.analysis = c.ctx == 0;
  c.reportFlag = m.runControl.PyReportFlag != 0;
  c.store = m.lateralSoil.curveExport.StoreFlag;
  c.loading = m.runControl.LoadingOption;
  c.unitSystem = m.UnitSystem;
  c.analysisType = m.runStatus.AnalysisType;
  c.capOption = m.input.capInput.EmbeddedCapOption;
  c.passive = cap_passive_in_use(m);
  c.capWidth = m.input.capInput.Width;
  c.capThickness = m.input.capInput.Thickness;
  c.pi = m.runConstants.Pi;
  c.headDepth = m.pileTables.PileHeadDepth[pile_slot(p)];
  c.headToGround = m.pileTables.arrays.HeadToGround[pile_slot(p)];
  c.ground = c.headDepth + c.headToGround;
  c.movement = c.analysis && m.input.soilMovement.PointCount > 0;
  c.useDepthFactors = m.input.depthFactorSets.UseFlag == 1;
  reduction_factors(m, c.analysis ? p : rfPile, c.rfp, c.rfy);
  // The soil around the cap: no soil movement, no depth factors, no group multipliers.
  if (c.env.capAsPile) {
    c.movement = false;
    c.useDepthFactors = false;
    c.rfp = c.rfy = 1.0;
  }
}

double pile_diameter(const Call& c, double s) {
  return c.env.capAsPile ? c.capWidth : SECTDIA(c.m.pileTables, c.p, c.k, s);
}

void no_default(Call& c, std::int32_t L, const char* parameter, std::int32_t& status) {
  static const io::Format f("(/,5X,'**** ERROR ****',/,5X,'SOIL LAYER',I4,', CRITERION',I4,': ',A,"
                            "' IS ZERO OR NEGATIVE',/,5X,'AND NO DEFAULT EXISTS FOR THE UNIT SYSTEM',I3,"
                            "' AND THE LOADING OPTION',I3)");
  const std::int32_t code = c.m.soilTables.layers.criterion(L);
  write_block(c.env.sink, f,
              {std::int64_t{L}, std::int64_t{code}, std::string_view(parameter), std::int64_t{c.unitSystem},
               std::int64_t{c.loading}},
              {16, 10});
  if (status == 0) status = kStatusNoDefault;
  if (c.env.failureDetail && c.env.failureDetail->empty()) {
    c.env.failureDetail->push_back("    SOIL LAYER " + std::to_string(L) + ", PARAMETER " + parameter);
  }
}

namespace {

double top_depth(const Call& c, std::int32_t L) {
  return c.m.soilTables.layers.top(L) - c.headDepth - c.headToGround;
}

class PileRatio final : public DepthRatio {
 public:
  explicit PileRatio(const Call& c) : c_(c) {}
  double operator()(double zi) const override { return depth_ratio(c_, zi, false); }

 private:
  const Call& c_;
};

}  // namespace

double depth_ratio(const Call& c, double zi, bool fixedAtMinusOne) {
  const double x = c.ground + zi;
  const double D = fixedAtMinusOne && c.ctx == -1 ? c.m.runConstants.FixedDiameter : pile_diameter(c, x);
  if (!(D > 0.0)) return 0.0;
  return (x - c.ground) / D;
}

void settle(Call& c, const Layer& lay, const Node& nd, bool useEq, EqDepthInput in) {
  if (!settles(c, lay, nd)) return;
  double& eq = c.m.lateralSoil.EquivalentDepth(lay.L, c.p);
  const auto& ly = c.m.soilTables.layers;
  if (!useEq || ly.criterion(lay.L - 1) == ly.criterion(lay.L)) {
    eq = top_depth(c, lay.L);
    return;
  }
  double S = 0.0;
  for (std::int32_t l = 1; l < lay.L; ++l) S += c.m.lateralSoil.LayerResistanceSum(l, c.p);
  in.S = S;
  in.code = ly.criterion(lay.L);
  in.loading = c.loading;
  in.zn = nd.z < 1e-7 ? nd.x - ly.top(1) : nd.z;
  double z = 0.0;
  eq = eqdepth_solve(in, PileRatio(c), z) ? z : top_depth(c, lay.L);
}

double used_depth(const Call& c, const Layer& lay, const Node& nd) {
  if (lay.L < 2) return nd.z;
  return nd.z >= 1e-6 ? (nd.x - c.m.soilTables.layers.top(lay.L)) + c.m.lateralSoil.EquivalentDepth(lay.L, c.p)
                      : 0.0;
}

EqDepthInput wedge_eq_input(const SandAngles& a, double b, double gamma, double c) {
  EqDepthInput in;
  in.b = b;
  in.c = c;
  in.gamma = gamma;
  in.phi = a.phi;
  in.alpha = a.alpha;
  in.beta = a.beta;
  in.K0 = a.K0;
  in.Ka = a.Ka;
  in.tb2 = a.tb2;
  return in;
}

void add_common_sum(Call& c, Layer& lay, const Node& nd, double pu, double startPu, bool tail) {
  const bool firstBelow = nd.j == lay.first && lay.L >= 2;
  if (!firstBelow) {
    if (lay.L == 1 && c.headToGround <= 0.0 && lay.S <= 0.0) lay.S = -0.5 * startPu * c.headToGround;
    lay.S = lay.S + lay.dz * pu;
    layer_sum(c, lay.L) = lay.S;
  }
  if (tail && nd.j == lay.last) {
    lay.S = lay.S + (c.m.soilTables.layers.bottom(lay.L) - nd.x) * pu;
    layer_sum(c, lay.L) = lay.S;
  }
}

double requested_point(const Call& c, std::int32_t i) {
  const Model& m = c.m;
  const auto k = static_cast<std::size_t>(i - 1);
  if (c.store == 1) {
    const auto& d = m.input.curveExport.Deflections;
    return k < d.size() ? d[k] : 0.0;
  }
  const auto& reqs = m.input.pyOutputRequests.Request;
  const auto cur = static_cast<std::size_t>(m.lateralSoil.pyReport.CurrentCurve - 1);
  return cur < reqs.size() && k < reqs[cur].Deflections.size() ? reqs[cur].Deflections[k] : 0.0;
}

std::string force_per(const Model& m, std::string_view len, const char* power) {
  return std::string(m.unitLabels.OutForce3()) + "/" + std::string(len) + power;
}

void write_depth17(Call& c, double x) { ch(c, 17).write_line(io::list_directed_real(x)); }

void write_eq_depth(Call& c, double z) {
  static const io::Format f("(13X,'EQ. DEPTH =',F8.2,1X,A2)");
  ch(c, 32).write(f, {OUTFT(c.m, z), c.m.unitLabels.LargeLength2()});
}

void write_point(Call& c, PointLine line, PlotPoint plot, double Yp, double Pp) {
  io::Channel& o = ch(c, 32);
  if (line == PointLine::WeakRock) {
    static const io::Format f("(21X,2E20.3)");
    o.write(f, {Yp, OUTKIP(c.m, Pp)});
  } else {
    const bool liq = line == PointLine::LiqSand;
    WRBLNK(o, liq ? 27 : 21);
    WRREAL(o, liq ? 14 : 20, 5, Yp);
    WRREAL(o, 20, 5, OUTKIP(c.m, Pp));
    WREOL(o);
  }
  static const io::Format gap1("(1P,2(1X,G15.8))");
  static const io::Format gap2("(1P,2(2X,G15.8))");
  static const io::Format trailing("(1P,1X,2(G15.8,2X))");
  static const io::Format wide("(7X,1P,2G20.8)");
  const io::Format* f = &wide;
  if (plot == PlotPoint::Gap1) f = &gap1;
  if (plot == PlotPoint::Gap2) f = &gap2;
  if (plot == PlotPoint::Trailing) f = &trailing;
  ch(c, 17).write(*f, {Yp, Pp});
}

void warn_small_deflection(Call& c, double es) {
  static const io::Format w(
      "(/,29X,'**** WARNING ****',/,5X,'DEFLECTION IS LESS THAN 1.0E-14.  THE PROGRAM',/,5X,"
      "'USED A SOIL MODULUS OF ',E12.4)");
  ch(c, 32).write(w, {es});
}

// The console (stdout) separates the printed liquefied-sand curves with the layout "/":
// two empty records, each ended by a line break. Report and export run on the calling
// thread only; the analysis never writes here.
void console_break() {
  static const io::Format slash("(/)");
  io::OpenLine line;
  slash.write(line, {}, [](std::string_view rec) {
    std::fwrite(rec.data(), 1, rec.size(), stdout);
    std::fputc('\n', stdout);
  });
  std::fflush(stdout);
}

}  // namespace pilecap::pyframe

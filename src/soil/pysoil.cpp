#include "soil/pysoil.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/model.h"
#include "common/units.h"
#include "io/format.h"
#include "soil/eqdepth.h"
#include "soil/kept_curves.h"
#include "soil/py_elastic.h"
#include "soil/py_sand.h"
#include "soil/py_softclay.h"
#include "soil/py_user.h"
#include "soil/pysoil_criteria.h"
#include "soil/pysoil_frame.h"
#include "soil/section_props.h"
#include "soil/soil_defaults.h"
#include "soil/soil_props.h"

namespace pilecap {

void PYFACTOR(const Model& m, std::int32_t p, std::int32_t& set, double x, double& pm, double& ym) {
  const auto& fs = m.pileTables.arrays.FactorSet;
  set = pile_slot(p) < fs.size() ? fs[pile_slot(p)] : 0;
  pm = ym = 1.0;
  const auto& sets = m.input.depthFactorSets;
  if (set < 1 || static_cast<std::size_t>(set) > sets.Set.size()) return;
  const DepthFactorSet& s = sets.Set[static_cast<std::size_t>(set - 1)];
  const std::int32_t N = std::min<std::int32_t>(s.PointCount, static_cast<std::int32_t>(s.Depth.size()));
  if (N < 1) return;
  auto d = [&](std::int32_t i) { return s.Depth[static_cast<std::size_t>(i - 1)]; };
  auto P = [&](std::int32_t i) { return s.PFactor[static_cast<std::size_t>(i - 1)]; };
  auto Y = [&](std::int32_t i) { return s.YFactor[static_cast<std::size_t>(i - 1)]; };
  if (x < d(1) || x > d(N)) return;
  if (x == d(1)) {
    pm = P(1);
    ym = Y(1);
    return;
  }
  if (x == d(N)) {
    pm = P(N);
    ym = Y(N);
    return;
  }
  std::int32_t i = 2;
  while (i < N && !(x <= d(i))) ++i;
  const double t = (x - d(i - 1)) / (d(i) - d(i - 1));
  pm = P(i - 1) + (P(i) - P(i - 1)) * t;
  ym = Y(i - 1) + (Y(i) - Y(i - 1)) * t;
}

namespace pyframe {

namespace {

// ---- soft clay (1, 13, 14) ----

struct SoftClay {
  static constexpr Traits kTraits{.warnsSmall = true};
  SoftClayKind variant = SoftClayKind::Plain;
  double c = 0.0, gamma = 0.0, e50 = 0.0, J = 0.5, k = 0.0;
  SoftClayCurve curve;

  std::int32_t kind() const { return 1; }

  bool lookup(Call& cl, Layer&, const Node& nd, std::int32_t& status) {
    c = SOILSTR(cl.m, nd.x, status, cl.env.sink);
    if (status != 0) return false;
    gamma = GAMAVG(cl.m, nd.x, status, cl.env.sink);
    if (status != 0) return false;
    e50 = SOILE50(cl.m, nd.x);
    J = variant == SoftClayKind::Plain ? 0.5 : SOILJ(cl.m, nd.x);
    if (variant == SoftClayKind::WithK) k = SOILK(cl.m, nd.x);
    return true;
  }

  bool prepare(Call& cl, Layer& lay, const Node& nd, std::int32_t& status) {
    if (e50 <= 0.0) E50CLAY(c, e50, cl.unitSystem);
    if (variant == SoftClayKind::WithK && k <= 0.0) {
      KSTCLAY(c, k, cl.unitSystem, cl.loading);
      if (k <= 0.0) {
        no_default(cl, lay.L, "K", status);
        return false;
      }
    }
    double zeq = nd.z;
    if (lay.L >= 2) {
      if (settles(cl, lay, nd)) {
        EqDepthInput in;
        in.b = nd.D;
        in.c = c;
        in.gamma = gamma;
        in.J = J;
        settle(cl, lay, nd, !(soft_clay_transition(c, gamma, nd.D, J) < nd.z), in);
      }
      zeq = nd.z >= 1e-6 ? cl.m.lateralSoil.EquivalentDepth(lay.L, cl.p) - cl.m.soilTables.layers.top(lay.L) + nd.x
                         : 0.0;
    }
    curve = soft_clay_curve(variant, c, gamma, nd.D, nd.z, zeq, e50, J, k, cl.loading);
    // The layer's sum: spacing at the first node, the cyclic resistance in cyclic
    // loading, no term below the last node.
    if (!(nd.j == lay.first && lay.L >= 2)) {
      if (lay.L == 1 && lay.S <= 0.0 && cl.headToGround <= 0.0) lay.S = -0.5 * curve.pu * cl.headToGround;
      if (cl.loading == 1) {
        lay.S = lay.S + lay.dz * curve.pu;
      } else if (cl.loading == 0) {
        lay.S = lay.S + lay.dz * (0.72 * curve.pu);
      }
      layer_sum(cl, lay.L) = lay.S;
    }
    return true;
  }

  CurvePoint point(const Call& cl, const Node& nd, double Y) const {
    return secant_point(cl, nd, Y, curve.p(Y), Y < kFloor, [&] { return curve.small_modulus(); });
  }
  double own_point(std::int32_t i) const {
    static constexpr double f[17] = {0.0, 0.00025, 0.0025, 0.0075, 0.02, 0.04, 0.06, 0.1, 0.15,
                                     0.225, 0.3, 0.4, 0.5, 0.65, 0.8, 1.0, 1.2};
    return f[i - 1] * (8.0 * curve.y50);
  }
  bool prints(const Call& cl) const { return cl.reportFlag && cl.store != 1; }
  void header(Call& cl, const Node& nd) const {
    const Model& m = cl.m;
    const UnitLabels& u = m.unitLabels;
    io::Channel& o = ch(cl, 32);
    const bool withJ = variant != SoftClayKind::Plain;
    static const io::Format h1("(/,9X,'DEPTH BELOW GS',6X,'DIAM',9X,'C',9X,'GAMMA',9X,'E50')");
    static const io::Format h1j("(/,9X,'DEPTH BELOW GS',6X,'DIAM',9X,'C',9X,'GAMMA',9X,'E50',11X,'J')");
    static const io::Format h2("(15X,A2,13X,A2,7X,A3,'/',A2,'**','2',4X,A3,'/',A2,'**','3')");
    static const io::Format h3("(8X,F10.2,6X,F10.3,3X,E11.4,2X,E11.4,1X,E12.4)");
    static const io::Format h3j("(8X,F10.2,6X,F10.3,3X,E11.4,2X,E11.4,1X,E12.4,E12.4)");
    static const io::Format h5("(/,37X,'Y,',A2,13X,'P,',A3,'/',A2)");
    o.write(withJ ? h1j : h1, {});
    o.write(h2, {u.LargeLength2(), u.SectionLength2(), u.OutForce3(), u.LargeLength2(), u.OutForce3(),
                 u.LargeLength2()});
    const double cp = OUTKIP(m, OUTFT2(m, c)), gp = OUTKIP(m, OUTFT3(m, gamma));
    if (withJ) {
      o.write(h3j, {OUTFT(m, nd.z), OUTMM(m, nd.D), cp, gp, e50, J});
    } else {
      o.write(h3, {OUTFT(m, nd.z), OUTMM(m, nd.D), cp, gp, e50});
    }
    write_eq_depth(cl, curve.zeq);
    o.write(h5, {u.SmallLength2(), u.OutForce3(), u.SmallLength2()});
    write_depth17(cl, nd.x);
  }
};

// ---- sand (4) ----

// A sand without friction resists nothing: status 30 from the layer's second node on
// (its first node may lie on the boundary with the layer above).
inline bool sand_without_friction(Call& cl, const Layer& lay, const Node& nd, double phi, std::int32_t& status) {
  if (nd.j == lay.first || !(phi < 1e-10)) return false;
  static const io::Format f(
      "(/,7X,'--------------------WARNING----------------------',/,7X,"
      "'THE FRICTION ANGLE IS 0 FOR SAND ACCORING TO THE INPUT',/,7X,"
      "'DATA. PLEASE ENTER THE CORRECT VALUE AND RUN IT AGAIN.')");
  write_block(cl.env.sink, f, {}, {10, 32});
  if (status == 0) status = 30;
  return true;
}

inline CurvePoint sand_point(const Call& cl, const Node& nd, const SandCurve& curve, double Y) {
  return secant_point(cl, nd, Y, curve.p(Y), Y < kFloor, [&] { return curve.kz; });
}

struct Sand {
  static constexpr Traits kTraits{};
  // The later evaluations of a solution need the curve alone.
  struct Kept {
    SandCurve curve;
    CurvePoint point(const Call& cl, const Node& nd, double Y) const { return sand_point(cl, nd, curve, Y); }
  };
  Kept kept() const { return {curve}; }
  double gamma = 0.0, phi = 0.0, k = 0.0;
  double zc = 0.0, A = 0.0, B = 0.0;
  SandUltimate u;
  SandCurve curve;

  std::int32_t kind() const { return 4; }

  bool lookup(Call& cl, Layer&, const Node& nd, std::int32_t& status) {
    gamma = GAMAVG(cl.m, nd.x, status, cl.env.sink);
    if (status != 0) return false;
    phi = SOILPHI(cl.m, nd.x, status, cl.env.sink);
    if (status != 0) return false;
    k = SOILK(cl.m, nd.x);
    return true;
  }

  bool prepare(Call& cl, Layer& lay, const Node& nd, std::int32_t& status) {
    if (sand_without_friction(cl, lay, nd, phi, status)) return false;
    if (k <= 0.0) {
      KSANDPHI(phi, gamma, k, cl.unitSystem);
      if (cl.unitSystem != 1 && cl.unitSystem != 2) {
        no_default(cl, lay.L, "K", status);
        return false;
      }
    }
    SandAngles own;
    const SandAngles& a = memo_sand_angles(cl, phi, cl.pi, own);
    zc = nd.z;
    if (lay.L >= 2) {
      if (settles(cl, lay, nd)) {
        const SandUltimate at = sand_ultimate(a, gamma, nd.z, nd.z, nd.D);
        settle(cl, lay, nd, !(at.pst > at.psd), wedge_eq_input(a, nd.D, gamma, 0.0));
      }
      zc = used_depth(cl, lay, nd);
    }
    u = sand_ultimate(a, gamma, nd.z, zc, nd.D);
    const double ratio = depth_ratio(cl, zc, true);
    A = sand_A(ratio, cl.loading);
    B = sand_B(ratio, cl.loading);
    curve = sand_curve(std::min(u.pst, u.psd), A, B, nd.D, k * zc, zc);
    add_common_sum(cl, lay, nd, curve.pu, curve.pu);
    return true;
  }

  CurvePoint point(const Call& cl, const Node& nd, double Y) const { return sand_point(cl, nd, curve, Y); }
  double own_point(std::int32_t i) const {
    const double ym = curve.ym, yu = curve.yu;
    const double base = curve.yk <= ym ? curve.yk : ym / 10.0;
    if (i == 1) return 0.0;
    if (i == 2) return base / 2.0;
    if (i == 3) return base;
    if (i <= 12) return base + (ym - base) * (i - 3) / 10.0;
    if (i == 13) return ym;
    if (i == 14) return (yu + 2.0 * ym) / 3.0;
    if (i == 15) return (2.0 * yu + ym) / 3.0;
    if (i == 16) return yu;
    return 1.2 * yu;
  }
  bool prints(const Call& cl) const { return cl.reportFlag && cl.store != 1; }
  void header(Call& cl, const Node& nd) const {
    const Model& m = cl.m;
    const UnitLabels& lb = m.unitLabels;
    io::Channel& o = ch(cl, 32);
    static const io::Format h1(
        "(/,11X,'DEPTH BELOW GS',6X,'DIAM',6X,'PHI',5X,'GAMMA',10X,'A',9X,'B',15X,'PCT',7X,'PCD')");
    static const io::Format h2("(17X,A2,13X,A2,13X,A)");
    static const io::Format h3("(10X,F10.2,5X,F10.2,F10.2,E10.2,F10.2,F10.2,10X,E10.2,E10.2)");
    static const io::Format h5("(/,38X,'Y',19X,'P',/,38X,A2,15X,A)");
    o.write(h1, {});
    const std::string uw = force_per(m, lb.LargeLength2(), "**3");
    o.write(h2, {lb.LargeLength2(), lb.SectionLength2(), std::string_view(uw)});
    o.write(h3, {OUTFT(m, nd.z), OUTMM(m, nd.D), phi * 180.0 / cl.pi, OUTKIP(m, OUTFT3(m, gamma)), A, B,
                 OUTKIP(m, u.pst), OUTKIP(m, u.psd)});
    write_eq_depth(cl, zc);
    const std::string fl = force_per(m, lb.SmallLength2(), "");
    o.write(h5, {lb.SmallLength2(), std::string_view(fl)});
    write_depth17(cl, nd.x);
  }
};

// ---- API sand (8) ----

struct ApiSand {
  static constexpr Traits kTraits{.pair = PairRule::RawExport, .plot = PlotPoint::Gap2};
  double gamma = 0.0, phi = 0.0, k = 0.0, c = 0.0;
  double zc = 0.0;
  ApiSandCurve curve;

  std::int32_t kind() const { return 8; }

  bool lookup(Call& cl, Layer&, const Node& nd, std::int32_t& status) {
    gamma = GAMAVG(cl.m, nd.x, status, cl.env.sink);
    if (status != 0) return false;
    phi = SOILPHI(cl.m, nd.x, status, cl.env.sink);
    if (status != 0) return false;
    c = SOILSTR(cl.m, nd.x, status, cl.env.sink);
    if (status != 0) return false;
    k = SOILK(cl.m, nd.x);
    return true;
  }

  bool prepare(Call& cl, Layer& lay, const Node& nd, std::int32_t& status) {
    // The run holds the full pi from the echo on; report and export restore it.
    if (!cl.analysis) cl.m.runConstants.Pi = kFullPi;
    if (sand_without_friction(cl, lay, nd, phi, status)) return false;
    if (k <= 0.0) {
      KSANDPHI(phi, gamma, k, cl.unitSystem);
      if (cl.unitSystem != 1 && cl.unitSystem != 2) {
        no_default(cl, lay.L, "K", status);
        return false;
      }
    }
    SandAngles own;
    const SandAngles& a = memo_sand_angles(cl, phi, kFullPi, own);
    const ApiSandCoefficients co = memo_api_coefficients(cl, a);
    zc = nd.z;
    if (lay.L >= 2) {
      if (settles(cl, lay, nd)) {
        const double shallow = (co.C1 * nd.z + co.C2 * nd.D) * gamma * nd.z;
        const double deep = co.C3 * nd.D * gamma * nd.z;
        settle(cl, lay, nd, !(shallow > deep), wedge_eq_input(a, nd.D, gamma, c));
      }
      zc = used_depth(cl, lay, nd);
    }
    curve = api_sand_curve(co, gamma, nd.z, zc, nd.D, k * zc, cl.loading);
    // The layer-1 start term takes the reaction at 3b/80 rather than the ultimate one.
    add_common_sum(cl, lay, nd, curve.pa, curve.p3(nd.D));
    if (lay.L == 1) {
      if (cl.headToGround < -1e-5) {
        layer_sum(cl, 1) = 0.5 * curve.pa * (cl.m.soilTables.layers.bottom(1) - cl.m.soilTables.layers.top(1));
      }
    }
    return true;
  }

  CurvePoint point(const Call& cl, const Node& nd, double Y) const {
    return secant_point(cl, nd, Y, curve.p(Y), Y < kFloor, [&] { return curve.kz; });
  }
  double own_point(std::int32_t i) const {
    const double a = 1.8317807 * curve.yr, c99 = 2.646653 * curve.yr, cc = 4.951636 * curve.yr;
    if (i == 1) return 0.0;
    if (i <= 10) return (i - 1) * a / 10.0;
    if (i == 11) return a;
    if (i == 12) return (a + c99) / 2.0;
    if (i == 13) return c99;
    if (i == 14) return (cc + 2.0 * c99) / 3.0;
    if (i == 15) return (2.0 * cc + c99) / 3.0;
    if (i == 16) return cc;
    return 1.2 * cc;
  }
  bool prints(const Call& cl) const { return cl.ctx != 0 && cl.store == 0; }
  void header(Call& cl, const Node& nd) const {
    const Model& m = cl.m;
    const UnitLabels& lb = m.unitLabels;
    io::Channel& o = ch(cl, 32);
    static const io::Format h1(
        "(//,5X,'DEPTH',6X,'DIAM',6X,'PHI',2X,'GAMMA AVG',8X,'A',9X,'B',5X,'PCT',7X,'PCD')");
    static const io::Format h2("(7X,A2,8X,A2,12X,A)");
    static const io::Format h3("(F10.2,F10.2,F10.1,E10.3,F10.2,F10.2,E10.3,E10.3)");
    static const io::Format h5("(/,37X,'Y',19X,'P',/,37X,A2,16X,A)");
    o.write(h1, {});
    const std::string uw = force_per(m, lb.LargeLength2(), "**3");
    o.write(h2, {lb.LargeLength2(), lb.SectionLength2(), std::string_view(uw)});
    o.write(h3, {OUTFT(m, nd.z), OUTMM(m, nd.D), phi * 180.0 / cl.m.runConstants.Pi, OUTKIP(m, OUTFT3(m, gamma)),
                 curve.A, 0.0, OUTKIP(m, curve.shallow), OUTKIP(m, curve.deep)});
    write_eq_depth(cl, zc);
    const std::string fl = force_per(m, lb.SmallLength2(), "");
    o.write(h5, {lb.SmallLength2(), std::string_view(fl)});
    write_depth17(cl, nd.x);
  }
};

// ---- elastic subgrade (12) ----

struct Elastic {
  static constexpr Traits kTraits{.capPass = false, .pair = PairRule::Elastic, .plot = PlotPoint::Trailing};
  double st = 0.0, k = 0.0, gamma = 0.0, b = 0.0;
  ElasticCurve curve;

  std::int32_t kind() const { return 6; }

  bool lookup(Call& cl, Layer&, const Node& nd, std::int32_t& status) {
    st = SOILSTR(cl.m, nd.x, status, cl.env.sink);
    if (status != 0) return false;
    k = SOILK(cl.m, nd.x);
    gamma = GAMAVG(cl.m, nd.x, status, cl.env.sink);
    return status == 0;
  }
  bool prepare(Call& cl, Layer&, const Node& nd, std::int32_t&) {
    b = nd.D;
    curve = elastic_curve(k, st, nd.D, cl.rfp);
    return true;
  }
  // The curve's P carries RF_p already; no floor, the initial modulus at Y = 0 only.
  CurvePoint point(const Call& cl, const Node& nd, double Y) const {
    const double P = curve.P(Y);
    double es = Y == 0.0 ? curve.kb / cl.rfy : P / (Y * cl.rfy);
    if (nd.factors) es = es * nd.pm / nd.ym;
    return {P, es, false};
  }
  double own_point(std::int32_t i) const { return (i - 1) * curve.report_step(b); }
  bool prints(const Call& cl) const { return cl.ctx != 0 && cl.store != 1; }
  void header(Call& cl, const Node& nd) const {
    const Model& m = cl.m;
    const UnitLabels& lb = m.unitLabels;
    io::Channel& o = ch(cl, 32);
    static const io::Format h1("(/,10X,'DEPTH BELOW GS',5X,'DIAM',8X,'ST',11X,'ES')");
    static const io::Format h2("(16X,A2,12X,A2,6X,A,5X,A,1X)");
    static const io::Format h3("(10X,F10.2,5X,F10.3,E11.2,3X,E11.2)");
    static const io::Format h5("(/,38X,'Y',19X,'P',/,38X,A2,15X,A)");
    o.write(h1, {});
    const std::string pr = force_per(m, lb.SmallLength2(), "**2");
    const std::string md = force_per(m, lb.SmallLength2(), "**3");
    o.write(h2, {lb.LargeLength2(), lb.SectionLength2(), std::string_view(pr), std::string_view(md)});
    o.write(h3, {OUTFT(m, nd.z), OUTMM(m, nd.D), OUTKIP(m, st), OUTKIP(m, k)});
    const std::string fl = force_per(m, lb.SmallLength2(), "");
    o.write(h5, {lb.SmallLength2(), std::string_view(fl)});
    write_depth17(cl, nd.x);
  }
};

// ---- user curves inside a layer (5) ----

const UserPySet* user_set(const Model& m, std::int32_t p) {
  const std::int32_t s = std::abs(m.pileTables.arrays.PySet[pile_slot(p)]);
  const auto& sets = m.soilTables.userPy.Set;
  if (s < 1 || static_cast<std::size_t>(s) > sets.size()) return nullptr;
  return &sets[static_cast<std::size_t>(s - 1)];
}

void PYUSERLY(Call& c, std::int32_t L) {
  // The cap element has no user curves: such a layer gives it no spring.
  if (c.env.capAsPile) return;
  Model& m = c.m;
  auto& nodes = m.soilTables.nodes;
  const std::int32_t first = nodes.FirstNode(L, c.p), last = nodes.LastNode(L, c.p);
  if (last < first) return;
  const UserPySet* set = user_set(m, c.p);
  double rfp = 1.0, rfy = 1.0;
  reduction_factors(m, c.q, rfp, rfy);
  const std::int32_t grp = m.pileTables.PileGroupOf[pile_slot(c.p)];
  const double h = m.pileTables.groupProps[set_slot(grp)].IncrementLength;
  const std::int32_t count = set ? std::min<std::int32_t>(set->CurveCount, static_cast<std::int32_t>(set->Curve.size())) : 0;
  auto curve = [&](std::int32_t i) -> const UserPyCurve& { return set->Curve[static_cast<std::size_t>(i - 1)]; };
  std::int32_t cp = 2;
  bool ended = false;
  // Said once per layer: the pile's curves end above a node. The nodes below the deepest
  // curve take that curve, as those above the first take the first, and the case goes
  // on; only a set without any curve leaves the nodes without a spring and stops it.
  auto curves_end = [&](bool noCurve) {
    if (noCurve) c.env.pileState = 5;
    if (ended) return;
    c.env.sink.line(32, "");
    c.env.sink.line(32, "");
    c.env.sink.line(32, "     P-Y CURVES DO NOT EXTEND THE LENGTH OF THE PILE");
    ended = true;
  };
  double S = 0.0;
  for (int pass = c.capOption >= 1 ? 0 : 1; pass < 2; ++pass) {
    const bool cap = pass == 0;
    if (cap && first != 1) continue;
    const std::int32_t j0 = cap ? 1 : first, j1 = cap ? 1 : last;
    for (std::int32_t j = j0; j <= j1; ++j) {
      const double x = (cap && c.passive) ? 0.99 * c.headDepth : nodes.NodeDepth(j, c.p);
      double pm = 1.0, ym = 1.0;
      bool factors = false;
      if (c.useDepthFactors) {
        std::int32_t fs = 0;
        PYFACTOR(m, c.p, fs, x, pm, ym);
        factors = fs >= 1;
      }
      if (j == first) {
        S = 0.0;
        layer_sum(c, L) = 0.0;
      }
      if (count < 1) {
        curves_end(true);
        continue;
      }
      std::int32_t lo, hi;
      if (x < curve(1).Depth) {
        lo = hi = 1;  // above the first curve: that curve alone, never an extrapolation
      } else {
        while (cp <= count && curve(cp).Depth < x) ++cp;
        if (cp > count) {
          curves_end(false);
          lo = hi = count;
        } else {
          hi = cp;
          lo = curve(cp).Depth == x ? cp : cp - 1;
        }
      }
      double mag = 0.0;
      double v = c.y[at(j)];
      if (c.movement) {
        mag = movement_at(c, j);
        v = c.y[at(j)] - mag;
      }
      double a = std::fabs(v);
      if (a < kFloor) a = kFloor;
      auto E = [&](double Pcc) {
        double e = rfp * Pcc / (a * rfy);
        if (factors) e = e * pm / ym;
        return e;
      };
      const double Phi = user_curve_p(curve(hi), a), Plo = user_curve_p(curve(lo), a);
      const double Ehi = E(Phi), Elo = E(Plo);
      const double Uhi = user_curve_ultimate(curve(hi)), Ulo = user_curve_ultimate(curve(lo));
      double es = Ehi, U = Uhi, Pcap = Phi;
      if (lo < hi) {
        const double t = (curve(hi).Depth - x) / (curve(hi).Depth - curve(lo).Depth);
        es = Ehi - (Ehi - Elo) * t;
        U = Uhi - (Uhi - Ulo) * t;
        Pcap = Phi - (Phi - Plo) * t;
      }
      c.Es[at(j)] = es;
      if (cap && c.passive) m.lateralSoil.cap_reaction(c.p) = Pcap;
      if (!ended) {
        S = S + U * h;
        layer_sum(c, L) = S;
      }
      if (c.movement) c.EsM[at(j)] = es * mag;
      const double r = rfp * Phi;
      c.pr[at(j)] = c.y[at(j)] <= mag ? r : -r;
    }
  }
}

}  // namespace

void run_layer(Call& c, std::int32_t L, std::int32_t& status) {
  const std::int32_t code = c.m.soilTables.layers.criterion(L);
  switch (code) {
    case 2:
    case 3:
    case 6:
    case 7:
    case 9:
    case 10:
    case 11:
      run_more_criteria(c, code, L, status);
      return;
    case 4:
      run_criterion(c, Sand{}, L, status);
      return;
    case 5:
      PYUSERLY(c, L);
      return;
    case 8:
      run_criterion(c, ApiSand{}, L, status);
      return;
    case 12:
      run_criterion(c, Elastic{}, L, status);
      return;
    case 13: {
      SoftClay s;
      s.variant = SoftClayKind::WithJ;
      run_criterion(c, s, L, status);
      return;
    }
    case 14: {
      SoftClay s;
      s.variant = SoftClayKind::WithK;
      run_criterion(c, s, L, status);
      return;
    }
    default:  // 1 and every code outside 1-14
      run_criterion(c, SoftClay{}, L, status);
      return;
  }
}

}  // namespace pyframe

namespace {

// Counts the lines a layer writes, so that a layer that warned is never kept.
class CountingSink final : public WarningSink {
 public:
  explicit CountingSink(WarningSink& to) : to_(to) {}
  void line(int unit, std::string_view text) override {
    ++lines;
    to_.line(unit, text);
  }
  std::int64_t lines = 0;

 private:
  WarningSink& to_;
};

}  // namespace

std::int32_t PYSOIL(Model& m, PyPileEnv& env, std::int32_t k, std::int32_t& status, std::int32_t p, std::int32_t q,
                    std::span<const double> y, std::span<double> Es, std::span<const double> m1,
                    std::span<const double> m2, std::span<double> EsM, std::span<double> pr) {
  CountingSink counting(env.sink);
  PyPileEnv counted{counting, env.pileState, env.capAsPile, env.failureDetail, nullptr};
  pyframe::Call c(m, counted);
  pyframe::derive(c, k, p, q);
  if (env.kept != nullptr) c.sandMemo = &env.kept->sand;
  c.y = y;
  c.Es = Es;
  c.m1 = m1;
  c.m2 = m2;
  c.EsM = EsM;
  c.pr = pr;
  // Only the plain analysis of a pile keeps curves (with the cap's passive pass, whose
  // replay leaves the cap's reaction too): not the element through the cap, not the
  // report or the export.
  KeptCurves* kept = env.kept;
  if (kept != nullptr && (kept->pile != p || c.ctx != 0 || c.store == 1 || env.capAsPile)) {
    kept = nullptr;
  }
  if (kept != nullptr && kept->state == KeptCurves::State::Start) {
    if (pyframe::kept_inputs_match(c, *kept)) {
      kept->state = KeptCurves::State::Replay;
    } else {
      kept->start_record();
    }
  }
  const bool record = kept != nullptr && kept->state == KeptCurves::State::Record;
  const bool replay = kept != nullptr && kept->state == KeptCurves::State::Replay;
  if (c.ctx == 0 || c.ctx == 1) m.lateralSoil.ground(p) = c.ground;
  const auto& nodes = m.soilTables.nodes;
  std::int32_t first = status;
  for (std::int32_t L = 1; L <= m.soilTables.layers.LayerCount; ++L) {
    const std::int32_t f = nodes.FirstNode(L, p);
    if (f == 0) continue;
    if (c.ctx == 0 && f == c.n + 1 && nodes.LastNode(L, p) == c.n + 1) continue;
    const KeptCurves::Layer* kl = replay ? &kept->layers[static_cast<std::size_t>(L)] : nullptr;
    if (kl != nullptr && kl->replay != nullptr) {
      // The layer's sum as its evaluation would write it, whatever ran in between.
      m.lateralSoil.LayerResistanceSum(L, p) = kept->sums[static_cast<std::size_t>(L)];
      kl->replay(c, *kept, *kl);
      continue;
    }
    // Each layer starts from a clean word so that its own lookups still run and warn;
    // the first code set stands as the first cause.
    std::int32_t local = 0;
    const std::int64_t lines = counting.lines;
    const std::int32_t state = env.pileState;
    c.keep = record ? kept : nullptr;
    pyframe::run_layer(c, L, local);
    c.keep = nullptr;
    if (record && !(local == 0 && counting.lines == lines && env.pileState == state)) {
      kept->layers[static_cast<std::size_t>(L)].replay = nullptr;
    }
    if (first == 0) first = local;
  }
  if (record) {
    pyframe::keep_inputs(c, *kept);
    kept->state = KeptCurves::State::Replay;
  }
  status = first;
  if (status != 0) return status;
  const double G = m.lateralSoil.ground(p);
  for (std::int32_t j = 1; j <= c.n + 1; ++j) {
    if (G > nodes.NodeDepth(j, p)) Es[static_cast<std::size_t>(j - 1)] = 0.0;
  }
  m.lateralSoil.ground(p) = G - nodes.NodeDepth(1, p);
  return status;
}

}  // namespace pilecap

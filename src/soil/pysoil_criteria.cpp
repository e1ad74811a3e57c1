#include "soil/pysoil_criteria.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "common/field_writers.h"
#include "common/model.h"
#include "common/units.h"
#include "io/format.h"
#include "soil/eqdepth.h"
#include "soil/py_liqsand.h"
#include "soil/py_rock.h"
#include "soil/py_silt.h"
#include "soil/py_stiffclay.h"
#include "soil/section_props.h"
#include "soil/soil_defaults.h"
#include "soil/soil_props.h"

namespace pilecap::pyframe {

namespace {

constexpr double kFloor = 1e-14;
constexpr double kFullPi = 3.141592653589793;

std::size_t at(std::int32_t j) { return static_cast<std::size_t>(j - 1); }
io::Channel& ch(Call& c, int unit) { return c.m.channels[unit]; }
std::string force_per(const Model& m, std::string_view len, const char* power) {
  return std::string(m.unitLabels.OutForce3()) + "/" + std::string(len) + power;
}

// How a criterion's modulus, reaction and printed pair depart from the common rule.
enum class Rule { Common, Silt, WeakRock, Vuggy, LiqSand };

struct Node {
  std::int32_t j = 0;
  bool cap = false;
  double x = 0.0, s = 0.0, z = 0.0, D = 0.0, pm = 1.0, ym = 1.0;
  bool factors = false;
};

struct Layer {
  std::int32_t L = 0, first = 0, last = 0;
  double dz = 0.0, S = 0.0;
  double prevPu = 0.0;  // ultimate resistance of the previous node that reached the curve
  // Running strength average of the lower-layer stiff clays.
  double cPrev = 0.0, xPrev = 0.0, xFirst = 0.0, integral = 0.0;
};

double& layer_sum(Call& c, std::int32_t L) { return c.m.lateralSoil.LayerResistanceSum(L, c.p); }

class PileRatio final : public DepthRatio {
 public:
  explicit PileRatio(const Call& c) : c_(c) {}
  double operator()(double zi) const override {
    const double x = c_.ground + zi;
    const double D = SECTDIA(c_.m.pileTables, c_.p, c_.k, x);
    return D > 0.0 ? (x - c_.ground) / D : 0.0;
  }

 private:
  const Call& c_;
};

double top_depth(const Call& c, std::int32_t L) {
  return c.m.soilTables.layers.top(L) - c.headDepth - c.headToGround;
}

// Settles the layer's equivalent depth (first node, analysis, not yet settled); `useEq`
// chooses EQDEPTH over the layer top's true depth.
void settle(Call& c, const Layer& lay, const Node& nd, bool useEq, EqDepthInput in) {
  double& eq = c.m.lateralSoil.EquivalentDepth(lay.L, c.p);
  if (!(lay.L >= 2 && nd.j == lay.first && c.analysis && eq < 1e-6)) return;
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

void write_depth17(Call& c, double x) { ch(c, 17).write_line(list_directed(x)); }

// ---------------------------------------------------------------------------------------
// The criteria. Each gives lookup (before the ground test), prepare (the curve of a node
// that reaches it), P, small_modulus, own_point and its print and report layout.

struct StiffClay {
  std::int32_t code = 2;  // 2, 3 or 10
  double c = 0.0, ca = 0.0, gamma = 0.0, e50 = 0.0, k = 0.0, zeq = 0.0, As = 0.0, Ac = 0.0;
  StiffClayFWCurve fw;
  StiffClayNWCurve nw;

  bool capPass() const { return true; }
  Rule rule() const { return Rule::Common; }
  std::int32_t kind() const { return code; }

  // Average strength above the node; `reaching` says whether the node gets a curve.
  void average(Call& cl, Layer& lay, const Node& nd, std::int32_t& status) {
    if (lay.L == 1) return;  // STRAVG already
    if (cl.reportFlag) {
      ca = (c + SOILSTR(cl.m, cl.m.soilTables.layers.top(lay.L), status, cl.env.sink)) / 2.0;
      return;
    }
    if (nd.j == lay.first || (lay.xPrev == 0.0 && lay.integral == 0.0 && lay.xFirst == 0.0)) {
      lay.integral = 0.0;
      lay.xFirst = nd.x;
      ca = c;
    } else {
      lay.integral = lay.integral + (lay.cPrev + c) / 2.0 * (nd.x - lay.xPrev);
      ca = nd.x > lay.xFirst ? lay.integral / (nd.x - lay.xFirst) : c;
    }
    lay.cPrev = c;
    lay.xPrev = nd.x;
  }

  bool lookup(Call& cl, Layer& lay, const Node& nd, std::int32_t& status) {
    c = SOILSTR(cl.m, nd.x, status, cl.env.sink);
    if (status != 0) return false;
    if (code == 2) {
      if (lay.L == 1) {
        ca = STRAVG(cl.m, nd.x, status, cl.env.sink);
        if (status != 0) return false;
      } else {
        average(cl, lay, nd, status);
        if (status != 0) return false;
      }
      gamma = GAMAVG(cl.m, nd.x, status, cl.env.sink);
      if (status != 0) return false;
    } else {
      // Always evaluated, for its range check; its status shows after GAMAVG.
      const double s = STRAVG(cl.m, nd.x, status, cl.env.sink);
      if (lay.L == 1) ca = s;
      gamma = GAMAVG(cl.m, nd.x, status, cl.env.sink);
      if (status != 0) return false;
    }
    e50 = SOILE50(cl.m, nd.x);
    k = code == 3 ? 0.0 : SOILK(cl.m, nd.x);
    return true;
  }

  bool prepare(Call& cl, Layer& lay, const Node& nd, std::int32_t& status) {
    if (code != 2 && lay.L >= 2) {
      average(cl, lay, nd, status);
      if (status != 0) return false;
    }
    if (e50 <= 0.0) {
      E50STCL(c, e50, cl.unitSystem);
      if (e50 <= 0.0) {
        no_default(cl, lay.L, "E50", status);
        return false;
      }
    }
    if (code != 3 && k <= 0.0) {
      KSTCLAY(c, k, cl.unitSystem, cl.loading);
      if (k <= 0.0) {
        no_default(cl, lay.L, "K", status);
        return false;
      }
    }
    EqDepthInput in;
    in.b = nd.D;
    in.c = c;
    in.ca = ca;
    in.gamma = gamma;
    const bool deep = code == 2 ? stiff_clay_fw_deep_governs(c, ca, gamma, nd.D, nd.z)
                                : stiff_clay_nw_deep_governs(c, ca, gamma, nd.D, nd.z);
    settle(cl, lay, nd, !deep, in);
    zeq = used_depth(cl, lay, nd);
    if (code == 2) {
      As = DFACT1(cl.m, cl.p, cl.k, zeq + cl.ground);
      Ac = DFACT2(cl.m, cl.p, cl.k, zeq + cl.ground);
      fw = stiff_clay_fw_curve(c, ca, gamma, nd.D, nd.z, zeq, e50, k, As, Ac, cl.loading);
      const double R = stiff_clay_fw_sum_factor(As, Ac, cl.loading);
      if (!(nd.j == lay.first && lay.L >= 2)) {
        lay.S = lay.S + lay.dz * 0.5 * (lay.prevPu + fw.pc) * R;
        layer_sum(cl, lay.L) = lay.S;
      }
      lay.prevPu = fw.pc;
    } else {
      nw = stiff_clay_nw_curve(code, c, ca, gamma, nd.D, nd.z, zeq, e50, k, cl.loading, cl.m.runControl.LoadCycles);
      if (!(nd.j == lay.first && lay.L >= 2)) {
        if (lay.L == 1 && cl.headToGround <= 0.0 && lay.S <= 0.0) lay.S = -0.5 * nw.pu * cl.headToGround;
        lay.S = lay.S + lay.dz * nw.pu;
        layer_sum(cl, lay.L) = lay.S;
      }
      if (nd.j == lay.last) {
        lay.S = lay.S + (cl.m.soilTables.layers.bottom(lay.L) - nd.x) * nw.pu;
        layer_sum(cl, lay.L) = lay.S;
      }
    }
    return true;
  }

  double P(double Y) const { return code == 2 ? fw.p(Y) : nw.p(Y); }
  double small_modulus() const { return code == 2 ? fw.small_modulus() : nw.small_modulus(); }
  bool small(double Y) const { return Y < kFloor; }
  double own_point(std::int32_t i) const {
    return (code == 2 ? fw.own_points() : nw.own_points())[static_cast<std::size_t>(i - 1)];
  }
  bool prints(const Call& cl) const { return cl.reportFlag && cl.store != 1; }
  const io::Format& point17() const {
    static const io::Format f("(1P,2(1X,G15.8))");
    return f;
  }
  void header(Call& cl, const Node& nd) {
    const Model& m = cl.m;
    const UnitLabels& u = m.unitLabels;
    io::Channel& o = ch(cl, 32);
    const double cp = OUTKIP(m, OUTFT2(m, c)), cap = OUTKIP(m, OUTFT2(m, ca)), gp = OUTKIP(m, OUTFT3(m, gamma));
    if (code == 2) {
      static const io::Format h1("(/,9X,'DEPTH BELOW GS',6X,'DIAM',8X,'C',9X,'CAVG',6X,'GAMMA',8X,'E50')");
      static const io::Format h2("(15X,A2,13X,A2,5X,A3,'/',A2,'**','2',2X,A3,'/',A2,'**','2',2X,A3,'/',A2,'**','3')");
      static const io::Format h3("(9X,F10.2,5X,F10.3,1X,E10.2,1X,E10.2,1X,E10.2,E12.4)");
      static const io::Format h4("(9X,'AS =',F5.2,',',4X,'AC =',F5.2,',',4X,'EQ. DEPTH =',F8.2,1X,A2)");
      static const io::Format h5("(/,37X,'Y,',A2,13X,'P,',A3,'/',A2)");
      o.write(h1, {});
      o.write(h2, {u.LargeLength2(), u.SectionLength2(), u.OutForce3(), u.LargeLength2(), u.OutForce3(),
                   u.LargeLength2(), u.OutForce3(), u.LargeLength2()});
      o.write(h3, {OUTFT(m, nd.z), OUTMM(m, nd.D), cp, cap, gp, e50});
      o.write(h4, {As, Ac, OUTFT(m, zeq), u.LargeLength2()});
      o.write(h5, {u.SmallLength2(), u.OutForce3(), u.SmallLength2()});
      write_depth17(cl, nd.x);
      return;
    }
    write_depth17(cl, nd.x);
    static const io::Format h1("(/,10X,'DEPTH BELOW GS',5X,'DIAM',8X,'C',7X,'CAVG',6X,'GAMMA',7X,'E50')");
    static const io::Format h2("(16X,A2,12X,A2,5X,A3,'/',A2,'**','2',1X,A3,'/',A2,'**','2',1X,A3,'/',A2,'**','3',1X)");
    static const io::Format h3("(10X,F10.2,5X,F10.3,E10.2,E10.2,E10.2,E12.4)");
    static const io::Format h4("(13X,'EQ. DEPTH =',F8.2,1X,A2)");
    static const io::Format h5("(/,38X,'Y',19X,'P',/,38X,A2,15X,A3,'/',A2)");
    o.write(h1, {});
    o.write(h2, {u.LargeLength2(), u.SectionLength2(), u.OutForce3(), u.LargeLength2(), u.OutForce3(),
                 u.LargeLength2(), u.OutForce3(), u.LargeLength2()});
    o.write(h3, {OUTFT(m, nd.z), OUTMM(m, nd.D), cp, cap, gp, e50});
    o.write(h4, {OUTFT(m, zeq), u.LargeLength2()});
    o.write(h5, {u.SmallLength2(), u.OutForce3(), u.SmallLength2()});
  }
};

struct Silt {
  double c = 0.0, gamma = 0.0, phi = 0.0, k = 0.0, zeq = 0.0;
  SiltCurve curve;

  bool capPass() const { return true; }
  Rule rule() const { return Rule::Silt; }
  std::int32_t kind() const { return 7; }

  bool lookup(Call& cl, Layer& lay, const Node& nd, std::int32_t& status) {
    gamma = GAMAVG(cl.m, nd.x, status, cl.env.sink);
    if (status != 0) return false;
    c = SOILSTR(cl.m, nd.x, status, cl.env.sink);
    if (status != 0) return false;
    phi = SOILPHI(cl.m, nd.x, status, cl.env.sink);
    if (status != 0) return false;
    k = SOILK(cl.m, nd.x);
    if (nd.j != lay.first && phi < 1e-10) {
      static const io::Format f(
          "(/,7X,'--------------------WARNING----------------------',/,7X,"
          "'THE FRICTION ANGLE IS 0 FOR SILT ACCORING TO THE INPUT',/,7X,"
          "'DATA. PLEASE ENTER THE CORRECT VALUE AND RUN IT AGAIN.')");
      write_block(cl.env.sink, f, {}, {32, 10});
      if (status == 0) status = 28;
      return false;
    }
    if (1.0 - std::cos(phi) * std::cos(phi) < 1e-10) {
      static const io::Format f(
          "(/,/,7X,'WARNING-------The Angle of the slope can not',/,7X,"
          "'              be greater than the internal  ',/,7X,"
          "'              friction angle of the silt.   ',/)");
      write_block(cl.env.sink, f, {}, {10, 32});
      if (status == 0) status = 29;
      return false;
    }
    return true;
  }

  bool prepare(Call& cl, Layer& lay, const Node& nd, std::int32_t& status) {
    if (!cl.analysis) cl.m.runConstants.Pi = kFullPi;
    if (k <= 0.0) {
      KCPHI(gamma, c, phi, k, cl.unitSystem, cl.loading);
      if ((cl.unitSystem != 1 && cl.unitSystem != 2) || (cl.loading != 0 && cl.loading != 1)) {
        no_default(cl, lay.L, "K", status);
        return false;
      }
    }
    const double alpha = phi / 2.0, beta = kFullPi / 4.0 + phi / 2.0;
    const SiltFriction atZ = silt_friction(phi, gamma, nd.D, nd.z, nd.z, kFullPi);
    EqDepthInput in;
    in.b = nd.D;
    in.c = c;
    in.gamma = gamma;
    in.phi = phi;
    in.alpha = alpha;
    in.beta = beta;
    in.K0 = 0.4;
    in.Ka = std::pow(std::tan(kFullPi / 4.0 - phi / 2.0), 2);
    in.tb2 = std::pow(std::tan(beta), 2);
    settle(cl, lay, nd, !(atZ.pst > atZ.psd), in);
    zeq = used_depth(cl, lay, nd);
    const SiltFriction f = silt_friction(phi, gamma, nd.D, nd.z, zeq, kFullPi);
    const double ratio = PileRatio(cl)(zeq);
    const auto& rs = kSiltRatios;
    const double A = DFACTU_table(rs.data(), silt_A_table(cl.loading).data(), ratio);
    const double B = DFACTU_table(rs.data(), silt_B_table(cl.loading).data(), ratio);
    curve = silt_curve(std::min(f.pst, f.psd), silt_cohesion(c, gamma, nd.D, nd.z, zeq), A, B, k, zeq, nd.D);
    if (!(nd.j == lay.first && lay.L >= 2)) {
      if (lay.L == 1 && lay.S <= 0.0 && cl.headToGround <= 0.0) lay.S = -0.5 * curve.pu * cl.headToGround;
      lay.S = lay.S + lay.dz * (lay.prevPu + curve.pu) / 2.0;
      if (nd.j == lay.last) lay.S = lay.S + (cl.m.soilTables.layers.bottom(lay.L) - nd.x) * curve.pu;
      if (lay.L == 1 && cl.headToGround < -1e-5) {
        const auto& ly = cl.m.soilTables.layers;
        layer_sum(cl, 1) = 0.5 * (3.0 * c * nd.D + curve.pu) * (ly.bottom(1) - ly.top(1));
      } else {
        layer_sum(cl, lay.L) = lay.S;
      }
    }
    lay.prevPu = curve.pu;
    return true;
  }

  static double DFACTU_table(const double* r, const double* f, double ratio) {
    int i = 1;
    while (i < 9 && !(ratio < r[i])) ++i;
    return f[i - 1] + (f[i] - f[i - 1]) * (ratio - r[i - 1]) / (r[i] - r[i - 1]);
  }

  double P(double Y) const { return curve.p(Y); }
  double small_modulus() const { return curve.small_modulus(); }
  bool small(double Y) const { return Y < kFloor; }
  double own_point(std::int32_t i) const { return curve.own_points()[static_cast<std::size_t>(i - 1)]; }
  bool prints(const Call& cl) const { return cl.ctx != 0 && cl.store != 1; }
  const io::Format& point17() const {
    static const io::Format f("(1P,2(2X,G15.8))");
    return f;
  }
  void header(Call& cl, const Node& nd) {
    const Model& m = cl.m;
    const UnitLabels& u = m.unitLabels;
    io::Channel& o = ch(cl, 32);
    static const io::Format h1(
        "(/,/,5X,'DEPTH',6X,'DIAM',6X,'PHI',2X,'GAMMA AVG',8X,'A',9X,'B',5X,'Puc',7X,'Puf')");
    static const io::Format h2("(7X,A2,8X,A2,12X,A3,'/',A2,'**','3',22X,A3,'/',A2,4X,A3,'/',A2)");
    static const io::Format h3("(F10.2,F10.2,F10.1,E10.3,F10.2,F10.2,E10.3,E10.3)");
    static const io::Format h4("(13X,'EQ. DEPTH =',F8.2,1X,A2)");
    static const io::Format h5("(/,37X,'Y',19X,'P',/,37X,A2,16X,A3,'/',A2)");
    o.write(h1, {});
    o.write(h2, {u.LargeLength2(), u.SectionLength2(), u.OutForce3(), u.LargeLength2(), u.OutForce3(),
                 u.SectionLength2(), u.OutForce3(), u.SectionLength2()});
    o.write(h3, {OUTFT(m, nd.z), OUTMM(m, nd.D), phi * 180.0 / kFullPi, OUTKIP(m, OUTFT3(m, gamma)), curve.A,
                 curve.B, OUTKIP(m, curve.pc), OUTKIP(m, curve.ps)});
    o.write(h4, {OUTFT(m, zeq), u.LargeLength2()});
    o.write(h5, {u.SmallLength2(), u.OutForce3(), u.SmallLength2()});
    if (cl.ctx == 1) write_depth17(cl, nd.x);
  }
};

struct LiqSand {
  double gamma = 0.0;
  LiqSandCurve curve;

  bool capPass() const { return true; }
  Rule rule() const { return Rule::LiqSand; }
  std::int32_t kind() const { return 11; }

  bool lookup(Call& cl, Layer&, const Node& nd, std::int32_t& status) {
    SOILSTR(cl.m, nd.x, status, cl.env.sink);
    if (status != 0) return false;
    STRAVG(cl.m, nd.x, status, cl.env.sink);
    gamma = GAMAVG(cl.m, nd.x, status, cl.env.sink);
    if (status != 0) return false;
    SOILE50(cl.m, nd.x);
    return true;
  }

  bool prepare(Call& cl, Layer& lay, const Node& nd, std::int32_t& status) {
    if (cl.unitSystem != 1 && cl.unitSystem != 2) {
      no_default(cl, lay.L, "UNIT SYSTEM (METRIC CURVE)", status);
      return false;
    }
    curve = liq_sand_curve(nd.z, nd.D, cl.unitSystem == 1);
    if (nd.cap) return true;  // the cap pass stores nothing
    if (nd.j != lay.first) {
      lay.S = lay.S + lay.dz * (lay.prevPu + curve.pu) / 2.0;
    }
    if (nd.j == lay.last) lay.S = lay.S + (cl.m.soilTables.layers.bottom(lay.L) - nd.x) * curve.pu;
    layer_sum(cl, lay.L) = lay.S;
    lay.prevPu = curve.pu;
    return true;
  }

  double P(double Y) const { return curve.p(Y); }
  double small_modulus() const { return 0.0; }
  bool small(double Y) const { return Y < kFloor; }
  double own_point(std::int32_t i) const { return curve.own_points()[static_cast<std::size_t>(i - 1)]; }
  bool prints(const Call& cl) const { return cl.reportFlag && cl.store != 1; }
  const io::Format& point17() const {
    static const io::Format f("(7X,1P,2G20.8)");
    return f;
  }
  void header(Call& cl, const Node& nd) {
    const Model& m = cl.m;
    const UnitLabels& u = m.unitLabels;
    io::Channel& o = ch(cl, 32);
    static const io::Format h(
        "(/,9X,'Depth below ground surface       = ',F12.3,1X,A2,/,"
        "9X,'Diameter                         = ',F12.3,1X,A2,/,"
        "9X,'Gamma Avg                        = ',F12.5,1X,A3,'/',A2,'**','3',/,"
        "9X,'Pu                               = ',F12.3,1X,A3,'/',A2,/,"
        "26X,'         y, ',A2,'            p, ',A,'/',A2,/,"
        "30X,'------------       -------------')");
    const std::string_view force = m.UnitSystem == 2 ? std::string_view("KN") : std::string_view("LBS");
    o.write(h, {OUTFT(m, nd.z), u.LargeLength2(), OUTMM(m, nd.D), u.SectionLength2(), OUTKIP(m, OUTFT3(m, gamma)),
                u.OutForce3(), u.LargeLength2(), OUTKIP(m, curve.pu), u.OutForce3(), u.SmallLength2(),
                u.SmallLength2(), force, u.SmallLength2()});
    write_depth17(cl, nd.x);
  }
};

struct WeakRock {
  double qh = 0.0, qa = 0.0, rqd = 0.0, er = 0.0, krm = 0.0, gamma = 0.0;
  WeakRockCurve curve;

  bool capPass() const { return false; }
  Rule rule() const { return Rule::WeakRock; }
  std::int32_t kind() const { return 9; }

  bool lookup(Call& cl, Layer& lay, const Node& nd, std::int32_t& status) {
    const double qu = SOILSTR(cl.m, nd.x, status, cl.env.sink);
    if (status != 0) return false;
    qh = qu / 2.0;
    rqd = SOILRQD(cl.m, nd.x);
    er = SOILER(cl.m, nd.x);
    if (nd.j != lay.first && qh < 1e-10) {
      static const io::Format f(
          "(/,7X,'--------------------WARNING----------------------',/,7X,"
          "'THE UNIAXIAL COMPRESION STRENGTH IS 0 FOR WEAK ROCK ',/,7X,"
          "'ACCORDING TO THE INPUT DATA.',/,7X,'PLEASE ENTER THE CORRECT VALUE AND RUN IT AGAIN.')");
      write_block(cl.env.sink, f, {}, {32, 10});
      if (status == 0) status = 21;
      return false;
    }
    if (nd.j == lay.first) {
      qa = qh;
      lay.integral = 0.0;
      lay.xFirst = nd.x;
    } else {
      lay.integral = lay.integral + (lay.cPrev + qh) / 2.0 * (nd.x - lay.xPrev);
      qa = lay.integral / (nd.x - lay.xFirst);
    }
    lay.cPrev = qh;
    lay.xPrev = nd.x;
    if (cl.reportFlag) {
      const double qt = SOILSTR(cl.m, cl.m.soilTables.layers.top(lay.L), status, cl.env.sink) / 2.0;
      if (status != 0) return false;
      qa = (qh + qt) / 2.0;
    }
    if (lay.L == 1) qa = STRAVG(cl.m, nd.x, status, cl.env.sink) / 2.0;
    gamma = GAMAVG(cl.m, nd.x, status, cl.env.sink);
    if (status != 0) return false;
    krm = SOILE50(cl.m, nd.x);
    return true;
  }

  bool prepare(Call& cl, Layer& lay, const Node& nd, std::int32_t&) {
    curve = weak_rock_curve(qa, rqd, er, krm, nd.D, nd.z);
    if (nd.j != lay.first) {
      lay.S = lay.S + lay.dz * curve.pur;
      layer_sum(cl, lay.L) = lay.S;
    }
    if (nd.j == lay.last) {
      lay.S = lay.S + (cl.m.soilTables.layers.bottom(lay.L) - nd.x) * curve.pur;
      layer_sum(cl, lay.L) = lay.S;
    }
    return true;
  }

  double P(double Y) const { return curve.p(Y); }
  double small_modulus() const { return curve.Kir; }
  // No floor: the initial line holds below yA, and at a zero deflection.
  bool small(double Y) const { return curve.on_initial_line(Y); }
  double own_point(std::int32_t i) const { return curve.own_points()[static_cast<std::size_t>(i - 1)]; }
  bool prints(const Call& cl) const { return cl.reportFlag && cl.store == 0; }
  const io::Format& point17() const {
    static const io::Format f("(1P,2(2X,G15.8))");
    return f;
  }
  void header(Call& cl, const Node& nd) {
    const Model& m = cl.m;
    const UnitLabels& u = m.unitLabels;
    io::Channel& o = ch(cl, 32);
    write_depth17(cl, nd.x);
    static const io::Format h1("(/,/,14X,'DEPTH',5X,'DIAM',7X,'C',8X,' PU ',3X,'GAMMA AVG',6X,'KRM')");
    static const io::Format h2("(16X,A2,7X,A2,4X,A,1X,A,1X,A,1X)");
    static const io::Format h3("(10X,F10.2,F10.3,E10.2,E10.2,E10.2,E12.3)");
    static const io::Format h5("(37X,'Y',19X,'P',/,37X,A2,16X,A)");
    o.write(h1, {});
    const std::string st = force_per(m, u.SmallLength2(), "**2");
    const std::string fl = force_per(m, u.SmallLength2(), "");
    const std::string uw = force_per(m, u.LargeLength2(), "**3");
    o.write(h2, {u.LargeLength2(), u.SectionLength2(), std::string_view(st), std::string_view(fl),
                 std::string_view(uw)});
    o.write(h3, {OUTFT(m, nd.z), OUTMM(m, nd.D), OUTKIP(m, qh), OUTKIP(m, curve.pur), OUTKIP(m, OUTFT3(m, gamma)),
                 krm});
    o.write(h5, {u.SmallLength2(), std::string_view(fl)});
  }
};

struct Vuggy {
  double qu = 0.0, gamma = 0.0;
  VuggyCurve curve;
  double rfp = 1.0, pmf = 1.0;

  bool capPass() const { return false; }
  Rule rule() const { return Rule::Vuggy; }
  std::int32_t kind() const { return 6; }

  bool lookup(Call& cl, Layer&, const Node& nd, std::int32_t& status) {
    qu = SOILSTR(cl.m, nd.x, status, cl.env.sink);
    if (status != 0) return false;
    STRAVG(cl.m, nd.x, status, cl.env.sink);  // for its range check
    gamma = GAMAVG(cl.m, nd.x, status, cl.env.sink);
    if (status != 0) return false;
    SOILE50(cl.m, nd.x);
    return true;
  }
  bool prepare(Call& cl, Layer& lay, const Node& nd, std::int32_t&) {
    curve = vuggy_curve(qu, gamma, nd.D);
    rfp = cl.rfp;
    pmf = nd.factors ? nd.pm : 1.0;
    layer_sum(cl, lay.L) = 0.0;
    return true;
  }
  double P(double Y) const { return curve.P(Y, rfp, pmf); }
  double small_modulus() const { return 2000.0 * curve.s; }
  bool small(double Y) const { return Y < kFloor; }
  double own_point(std::int32_t i) const { return curve.own_points()[static_cast<std::size_t>(i - 1)]; }
  bool prints(const Call& cl) const { return cl.ctx != 0; }
  const io::Format& point17() const {
    static const io::Format f("(1P,1X,2(G15.8,2X))");
    return f;
  }
  void header(Call& cl, const Node& nd) {
    const Model& m = cl.m;
    const UnitLabels& u = m.unitLabels;
    io::Channel& o = ch(cl, 32);
    static const io::Format h1("(/,10X,'DEPTH BELOW GS',5X,'DIAM',8X,'C',7X)");
    static const io::Format h2("(16X,A2,12X,A2,5X,A,1X)");
    static const io::Format h3("(10X,F10.2,5X,F10.3,E10.1)");
    static const io::Format h5("(38X,'Y',19X,'P',/,38X,A2,15X,A)");
    o.write(h1, {});
    o.write(h2, {u.LargeLength2(), u.SectionLength2(), u.Stress5()});
    o.write(h3, {OUTFT(m, nd.z), OUTMM(m, nd.D), OUTKIP(m, curve.s)});
    const std::string fl = force_per(m, u.SmallLength2(), "");
    o.write(h5, {u.SmallLength2(), std::string_view(fl)});
    write_depth17(cl, nd.x);
  }
};

// ---------------------------------------------------------------------------------------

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

// The i-th deflection the current report curve (or, when storing, the export) asks for;
// 0 beyond the list.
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

template <class Crit>
void run(Call& c, Crit crit, std::int32_t L, std::int32_t& status) {
  Model& m = c.m;
  auto& nodes = m.soilTables.nodes;
  Layer lay;
  lay.L = L;
  lay.first = nodes.FirstNode(L, c.p);
  lay.last = nodes.LastNode(L, c.p);
  if (lay.last < lay.first) return;
  lay.dz = lay.first < limits::MaxNodesPerPile ? nodes.NodeDepth(lay.first + 1, c.p) - nodes.NodeDepth(lay.first, c.p)
                                               : 0.0;
  auto& exp = m.lateralSoil.curveExport;
  const std::int32_t reqCount = m.lateralSoil.pyReport.CurrentPointCount;
  const Rule rule = crit.rule();
  const bool capPass = crit.capPass() && c.capOption >= 1;

  for (int pass = capPass ? 0 : 1; pass < 2; ++pass) {
    const bool cap = pass == 0;
    if (cap && lay.first != 1) continue;
    const std::int32_t j0 = cap ? 1 : lay.first, j1 = cap ? 1 : lay.last;
    for (std::int32_t j = j0; j <= j1; ++j) {
      Node nd;
      nd.j = j;
      nd.cap = cap;
      nd.x = nodes.NodeDepth(j, c.p);
      nd.s = nodes.NodeSoilWork(j, c.p);
      if (c.useDepthFactors) {
        std::int32_t set = 0;
        PYFACTOR(m, c.p, set, nd.x, nd.pm, nd.ym);
        nd.factors = set >= 1;
      }
      if (j == lay.first && !cap) {
        lay.S = 0.0;
        lay.prevPu = 0.0;
        layer_sum(c, L) = 0.0;
      }
      nd.D = SECTDIA(m.pileTables, c.p, c.k, nd.s);
      if ((cap && c.capOption == 1) || (crit.capPass() && c.env.capAsPile)) nd.D = c.capWidth;
      if (!crit.lookup(c, lay, nd, status)) return;
      c.Es[at(j)] = 0.0;
      nd.z = nd.x - c.headDepth - c.headToGround;
      if (c.store == 1) {
        exp.Kind = crit.kind();
        exp.BelowGround = nd.z >= 1e-6 ? 1 : 0;
        exp.Depth = nd.z;
      }
      if (nd.z < 1e-6) continue;
      if (crit.capPass() && c.reportFlag) {
        const bool inCap = nd.x >= c.headDepth - c.capThickness && nd.x <= c.headDepth;
        if (cap && !inCap) break;
        if (!cap && c.capOption == 1 && inCap) continue;
      }
      const bool capReaction = cap && c.capOption == 1 && rule != Rule::LiqSand;
      if (!(nd.D > 0.0)) {
        c.pr[at(j)] = 0.0;
        if (capReaction) m.lateralSoil.cap_reaction(c.p) = 0.0;
        continue;
      }
      if (!crit.prepare(c, lay, nd, status)) return;
      // Each criterion has its own condition for its block; a few (elastic, vuggy) print
      // it in export mode too, while the points themselves go to the store there.
      const bool printing = !c.analysis && crit.prints(c);
      if (printing) crit.header(c, nd);

      const std::int32_t N = c.analysis ? 1 : (reqCount < 1 ? 17 : reqCount);
      const double yf = nd.factors ? nd.ym : 1.0, pf = nd.factors ? nd.pm : 1.0;
      for (std::int32_t i = 1; i <= N; ++i) {
        const double yj = c.y[at(j)];
        double Y = std::fabs(yj);
        if (!c.analysis) Y = reqCount < 1 ? crit.own_point(i) : requested_point(c, i);
        double mag = 0.0;
        if (c.movement) {
          mag = c.analysisType == 2 ? c.m1[at(j)]
                                    : std::sqrt(c.m1[at(j)] * c.m1[at(j)] + c.m2[at(j)] * c.m2[at(j)]);
          Y = std::fabs(yj - mag);
        }
        double P, es;
        if (rule == Rule::LiqSand) {
          // The y-multiplier scales the deflection the curve sees; a deflection of
          // exactly 0 (with or without movement) takes the first report point.
          const double first = reqCount < 1 ? crit.own_point(1) : requested_point(c, 1);
          double Yc = Y;
          if (c.analysis && Yc == 0.0) Yc = first;
          if (c.analysis && !c.movement) {
            const double Ys = Yc / c.rfy;
            P = crit.P(Ys);
            es = Ys > 0.0 ? c.rfp * P / Ys / c.rfy : 0.0;
          } else {
            P = crit.P(Yc);
            es = Yc > 0.0 ? c.rfp * P / (Yc * c.rfy) : 0.0;
          }
          if (nd.factors) es = es * nd.pm / nd.ym;
        } else if (rule == Rule::Vuggy) {
          P = crit.P(Y);
          if (Y < kFloor) {
            es = crit.small_modulus() / c.rfy;
            if (nd.factors) es = es * nd.pm / nd.ym;
          } else {
            es = P / (Y * c.rfy);
            if (nd.factors) es = es / nd.ym;
          }
        } else {
          P = crit.P(Y);
          const bool small = crit.small(Y);
          if (small) {
            es = crit.small_modulus();
          } else {
            es = c.rfp * P / (Y * c.rfy);
            if (nd.factors) es = es * nd.pm / nd.ym;
          }
        }
        const double R = c.rfp * P;
        double r = yj <= mag ? R : -R;
        if (nd.factors) r = r * nd.pm;
        if (!(rule == Rule::Silt && !c.analysis)) {
          c.Es[at(j)] = es;
          if (c.movement) c.EsM[at(j)] = es * mag;
          c.pr[at(j)] = r;
        }
        if (capReaction) m.lateralSoil.cap_reaction(c.p) = P;
        if (c.analysis) break;

        double Yp = Y * c.rfy * yf, Pp = R * pf;
        if (capReaction || rule == Rule::Silt) {
          Yp = Y;
          Pp = P;
        } else if (rule == Rule::Vuggy) {
          Pp = P;
        }
        if (c.store == 1) {
          if (i <= limits::MaxCurvePairs) {
            exp.Y[static_cast<std::size_t>(i - 1)] = Yp;
            exp.P[static_cast<std::size_t>(i - 1)] = Pp;
          }
          continue;
        }
        if (!printing) continue;
        io::Channel& o = ch(c, 32);
        if (rule == Rule::WeakRock) {
          static const io::Format f("(21X,2E20.3)");
          o.write(f, {Yp, OUTKIP(m, Pp)});
        } else if (rule == Rule::LiqSand) {
          WRBLNK(o, 27);
          WRREAL(o, 14, 5, Yp);
          WRREAL(o, 20, 5, OUTKIP(m, Pp));
          WREOL(o);
        } else {
          WRBLNK(o, 21);
          WRREAL(o, 20, 5, Yp);
          WRREAL(o, 20, 5, OUTKIP(m, Pp));
          WREOL(o);
        }
        ch(c, 17).write(crit.point17(), {Yp, Pp});
      }
      if (rule == Rule::LiqSand && c.reportFlag && !c.analysis) console_break();
    }
  }
}

}  // namespace

bool run_more_criteria(Call& c, std::int32_t code, std::int32_t L, std::int32_t& status) {
  switch (code) {
    case 2:
    case 3:
    case 10: {
      StiffClay s;
      s.code = code;
      run(c, s, L, status);
      return true;
    }
    case 7:
      run(c, Silt{}, L, status);
      return true;
    case 11:
      run(c, LiqSand{}, L, status);
      return true;
    case 9:
      run(c, WeakRock{}, L, status);
      return true;
    case 6:
      run(c, Vuggy{}, L, status);
      return true;
    default:
      return false;
  }
}

}  // namespace pilecap::pyframe

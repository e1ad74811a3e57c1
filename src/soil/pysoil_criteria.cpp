#include "soil/pysoil_criteria.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/model.h"
#include "common/units.h"
#include "io/format.h"
#include "soil/eqdepth.h"
#include "soil/py_liqsand.h"
#include "soil/py_rock.h"
#include "soil/py_sand.h"
#include "soil/py_silt.h"
#include "soil/py_stiffclay.h"
#include "soil/section_props.h"
#include "soil/soil_defaults.h"
#include "soil/soil_props.h"

namespace pilecap::pyframe {

namespace {

// The criteria, each a policy of run_criterion (pysoil_frame.h).

struct StiffClay {
  std::int32_t code = 2;  // 2, 3 or 10
  double c = 0.0, ca = 0.0, gamma = 0.0, e50 = 0.0, k = 0.0, zeq = 0.0, As = 0.0, Ac = 0.0;
  StiffClayFWCurve fw;
  StiffClayNWCurve nw;

  static constexpr Traits kTraits{};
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
      if (cl.env.capAsPile) {
        As = dfact1_table(depth_ratio(cl, zeq, false));
        Ac = dfact2_table(depth_ratio(cl, zeq, false));
      } else {
        As = DFACT1(cl.m, cl.p, cl.k, zeq + cl.ground);
        Ac = DFACT2(cl.m, cl.p, cl.k, zeq + cl.ground);
      }
      fw = stiff_clay_fw_curve(c, ca, gamma, nd.D, nd.z, zeq, e50, k, As, Ac, cl.loading);
      const double R = stiff_clay_fw_sum_factor(As, Ac, cl.loading);
      if (!(nd.j == lay.first && lay.L >= 2)) {
        lay.S = lay.S + lay.dz * 0.5 * (lay.prevPu + fw.pc) * R;
        layer_sum(cl, lay.L) = lay.S;
      }
      lay.prevPu = fw.pc;
    } else {
      nw = stiff_clay_nw_curve(code, c, ca, gamma, nd.D, nd.z, zeq, e50, k, cl.loading, cl.m.runControl.LoadCycles);
      // The stiff clays without free water sum their layer down to its last node only.
      add_common_sum(cl, lay, nd, nw.pu, nw.pu, false);
    }
    return true;
  }

  CurvePoint point(const Call& cl, const Node& nd, double Y) const {
    if (code == 2) return secant_point(cl, nd, Y, fw.p(Y), Y < kFloor, [&] { return fw.small_modulus(); });
    return secant_point(cl, nd, Y, nw.p(Y), Y < kFloor, [&] { return nw.small_modulus(); });
  }
  double own_point(std::int32_t i) const {
    return (code == 2 ? fw.own_points() : nw.own_points())[static_cast<std::size_t>(i - 1)];
  }
  bool prints(const Call& cl) const { return cl.reportFlag && cl.store != 1; }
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
    static const io::Format h5("(/,38X,'Y',19X,'P',/,38X,A2,15X,A3,'/',A2)");
    o.write(h1, {});
    o.write(h2, {u.LargeLength2(), u.SectionLength2(), u.OutForce3(), u.LargeLength2(), u.OutForce3(),
                 u.LargeLength2(), u.OutForce3(), u.LargeLength2()});
    o.write(h3, {OUTFT(m, nd.z), OUTMM(m, nd.D), cp, cap, gp, e50});
    write_eq_depth(cl, zeq);
    o.write(h5, {u.SmallLength2(), u.OutForce3(), u.SmallLength2()});
  }
};

struct Silt {
  double c = 0.0, gamma = 0.0, phi = 0.0, k = 0.0, zeq = 0.0;
  SiltCurve curve;

  // The report and the export leave the node arrays alone and show the raw curve.
  static constexpr Traits kTraits{.springsInReport = false, .pair = PairRule::RawExport, .plot = PlotPoint::Gap2};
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
    SandAngles own;
    const SandAngles& a = memo_sand_angles(cl, phi, kFullPi, own);
    const SiltFriction atZ = silt_friction(a, gamma, nd.D, nd.z, nd.z);
    settle(cl, lay, nd, !(atZ.pst > atZ.psd), wedge_eq_input(a, nd.D, gamma, c));
    zeq = used_depth(cl, lay, nd);
    const SiltFriction f = silt_friction(a, gamma, nd.D, nd.z, zeq);
    const double ratio = depth_ratio(cl, zeq, false);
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

  CurvePoint point(const Call& cl, const Node& nd, double Y) const {
    return secant_point(cl, nd, Y, curve.p(Y), Y < kFloor, [&] { return curve.small_modulus(); });
  }
  double own_point(std::int32_t i) const { return curve.own_points()[static_cast<std::size_t>(i - 1)]; }
  bool prints(const Call& cl) const { return cl.ctx != 0 && cl.store != 1; }
  void header(Call& cl, const Node& nd) {
    const Model& m = cl.m;
    const UnitLabels& u = m.unitLabels;
    io::Channel& o = ch(cl, 32);
    static const io::Format h1(
        "(/,/,5X,'DEPTH',6X,'DIAM',6X,'PHI',2X,'GAMMA AVG',8X,'A',9X,'B',5X,'Puc',7X,'Puf')");
    static const io::Format h2("(7X,A2,8X,A2,12X,A3,'/',A2,'**','3',22X,A3,'/',A2,4X,A3,'/',A2)");
    static const io::Format h3("(F10.2,F10.2,F10.1,E10.3,F10.2,F10.2,E10.3,E10.3)");
    static const io::Format h5("(/,37X,'Y',19X,'P',/,37X,A2,16X,A3,'/',A2)");
    o.write(h1, {});
    o.write(h2, {u.LargeLength2(), u.SectionLength2(), u.OutForce3(), u.LargeLength2(), u.OutForce3(),
                 u.SectionLength2(), u.OutForce3(), u.SectionLength2()});
    o.write(h3, {OUTFT(m, nd.z), OUTMM(m, nd.D), phi * 180.0 / kFullPi, OUTKIP(m, OUTFT3(m, gamma)), curve.A,
                 curve.B, OUTKIP(m, curve.pc), OUTKIP(m, curve.ps)});
    write_eq_depth(cl, zeq);
    o.write(h5, {u.SmallLength2(), u.OutForce3(), u.SmallLength2()});
    if (cl.ctx == 1) write_depth17(cl, nd.x);
  }
};

struct LiqSand {
  double gamma = 0.0;
  LiqSandCurve curve;

  // The cap pass evaluates the curve but stores no cap reaction; each printed curve
  // ends with a console break.
  static constexpr Traits kTraits{
      .capReaction = false, .consoleBreak = true, .line = PointLine::LiqSand, .plot = PlotPoint::Wide};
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

  // The y-multiplier scales the deflection the curve sees; a deflection of exactly 0
  // in the analysis takes the first report point.
  CurvePoint point(const Call& cl, const Node& nd, double Y) const {
    double Yc = Y;
    if (cl.analysis && Yc == 0.0) {
      Yc = cl.m.lateralSoil.pyReport.CurrentPointCount < 1 ? own_point(1) : requested_point(cl, 1);
    }
    double P, es;
    if (cl.analysis && !cl.movement) {
      const double Ys = Yc / cl.rfy;
      P = curve.p(Ys);
      es = Ys > 0.0 ? cl.rfp * P / Ys / cl.rfy : 0.0;
    } else {
      P = curve.p(Yc);
      es = Yc > 0.0 ? cl.rfp * P / (Yc * cl.rfy) : 0.0;
    }
    if (nd.factors) es = es * nd.pm / nd.ym;
    return {P, es, false};
  }
  double own_point(std::int32_t i) const { return curve.own_points()[static_cast<std::size_t>(i - 1)]; }
  bool prints(const Call& cl) const { return cl.reportFlag && cl.store != 1; }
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

  static constexpr Traits kTraits{.capPass = false, .line = PointLine::WeakRock, .plot = PlotPoint::Gap2};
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

  // No floor: the initial line holds below yA, and at a zero deflection.
  CurvePoint point(const Call& cl, const Node& nd, double Y) const {
    return secant_point(cl, nd, Y, curve.p(Y), curve.on_initial_line(Y), [&] { return curve.Kir; });
  }
  double own_point(std::int32_t i) const { return curve.own_points()[static_cast<std::size_t>(i - 1)]; }
  bool prints(const Call& cl) const { return cl.reportFlag && cl.store == 0; }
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

  // The curve's P carries RF_p and the p-multiplier already.
  static constexpr Traits kTraits{.capPass = false, .pair = PairRule::PlainP, .plot = PlotPoint::Trailing};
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
  CurvePoint point(const Call& cl, const Node& nd, double Y) const {
    const double P = curve.P(Y, rfp, pmf);
    double es;
    if (Y < kFloor) {
      es = 2000.0 * curve.s / cl.rfy;
      if (nd.factors) es = es * nd.pm / nd.ym;
    } else {
      es = P / (Y * cl.rfy);
      if (nd.factors) es = es / nd.ym;
    }
    return {P, es, false};
  }
  double own_point(std::int32_t i) const { return curve.own_points()[static_cast<std::size_t>(i - 1)]; }
  bool prints(const Call& cl) const { return cl.ctx != 0 && cl.store != 1; }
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

}  // namespace

bool run_more_criteria(Call& c, std::int32_t code, std::int32_t L, std::int32_t& status) {
  switch (code) {
    case 2:
    case 3:
    case 10: {
      StiffClay s;
      s.code = code;
      run_criterion(c, s, L, status);
      return true;
    }
    case 7:
      run_criterion(c, Silt{}, L, status);
      return true;
    case 11:
      run_criterion(c, LiqSand{}, L, status);
      return true;
    case 9:
      run_criterion(c, WeakRock{}, L, status);
      return true;
    case 6:
      run_criterion(c, Vuggy{}, L, status);
      return true;
    default:
      return false;
  }
}

}  // namespace pilecap::pyframe

#include "soil/pysoil.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "common/field_writers.h"
#include "common/model.h"
#include "common/status_messages.h"
#include "common/units.h"
#include "io/format.h"
#include "soil/eqdepth.h"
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

namespace {
constexpr double kFloor = 1e-14;
constexpr double kFullPi = 3.141592653589793;
}  // namespace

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
  const std::int32_t set = m.pileTables.PileGroupOf[pile_slot(p)];
  c.n = m.pileTables.GroupIncrements[set_slot(set)];
  c.ctx = m.runControl.PyContext;
  c.analysis = c.ctx == 0;
  c.reportFlag = m.runControl.PyReportFlag != 0;
  c.store = m.lateralSoil.curveExport.StoreFlag;
  c.loading = m.runControl.LoadingOption;
  c.unitSystem = m.UnitSystem;
  c.analysisType = m.runStatus.AnalysisType;
  c.capOption = m.input.capInput.EmbeddedCapOption;
  c.capWidth = m.input.capInput.Width;
  c.capThickness = m.input.capInput.Thickness;
  c.pi = m.runConstants.Pi;
  c.headDepth = m.pileTables.PileHeadDepth[pile_slot(p)];
  c.headToGround = m.pileTables.arrays.HeadToGround[pile_slot(p)];
  c.ground = c.headDepth + c.headToGround;
  c.movement = c.analysis && m.input.soilMovement.PointCount > 0;
  c.useDepthFactors = m.input.depthFactorSets.UseFlag == 1;
  reduction_factors(m, c.analysis ? p : rfPile, c.rfp, c.rfy);
}

std::string list_directed(double x) {
  char buf[64];
  std::string body;
  if (x == 0.0) {
    body = "0.0000000000000000";
  } else {
    std::snprintf(buf, sizeof buf, "%.16e", x);
    const std::string e(buf);
    const std::size_t epos = e.find('e');
    const int ex = std::stoi(e.substr(epos + 1));
    if (ex >= -1 && ex <= 16) {
      std::snprintf(buf, sizeof buf, "%.*f", 16 - ex, x);
      body = std::string(buf);
      body = std::string(20 > body.size() ? 20 - body.size() : 0, ' ') + body + "     ";
      return " " + body;
    }
    std::snprintf(buf, sizeof buf, "%sE%c%03d", e.substr(0, epos).c_str(), ex < 0 ? '-' : '+', std::abs(ex));
    body = std::string(buf);
    return " " + std::string(25 > body.size() ? 25 - body.size() : 0, ' ') + body;
  }
  return " " + std::string(20 - body.size(), ' ') + body + "     ";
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

// ---- the node loop shared by the criteria ----

enum class PairRule { Common, Raw, Elastic };

struct Traits {
  bool capPass;
  bool capAsPile;
  bool floor;
  bool pHasRfp;  // the curve's P already carries the p-multiplier
  std::int32_t exportKind;
  PairRule pair;
};

struct Layer {
  std::int32_t L = 0, first = 0, last = 0;
  double dz = 0.0;  // vertical spacing at the layer's first node
  double S = 0.0;   // running resistance sum of this call
};

struct Node {
  std::int32_t j = 0;
  bool capPass = false;
  double x = 0.0, s = 0.0, z = 0.0, D = 0.0;
  double pm = 1.0, ym = 1.0;
  bool factors = false;  // depth factors apply
};

double node_depth(const Call& c, std::int32_t j) { return c.m.soilTables.nodes.NodeDepth(j, c.p); }

std::size_t at(std::int32_t j) { return static_cast<std::size_t>(j - 1); }

double& layer_sum(Call& c, std::int32_t L) { return c.m.lateralSoil.LayerResistanceSum(L, c.p); }
double& eq_depth(Call& c, std::int32_t L) { return c.m.lateralSoil.EquivalentDepth(L, c.p); }

// The frame's resistance sum with `pu` as the ultimate resistance of the node.
void add_common_sum(Call& c, Layer& lay, const Node& nd, double pu, double startPu) {
  const bool firstBelow = nd.j == lay.first && lay.L >= 2;
  if (!firstBelow) {
    if (lay.L == 1 && c.headToGround <= 0.0 && lay.S <= 0.0) lay.S = -0.5 * startPu * c.headToGround;
    lay.S = lay.S + lay.dz * pu;
    layer_sum(c, lay.L) = lay.S;
  }
  if (nd.j == lay.last) {
    lay.S = lay.S + (c.m.soilTables.layers.bottom(lay.L) - nd.x) * pu;
    layer_sum(c, lay.L) = lay.S;
  }
}

// depth/diameter at zi below the ground, as the pile's section lookups give it.
class PileRatio final : public DepthRatio {
 public:
  explicit PileRatio(const Call& c) : c_(c) {}
  double operator()(double zi) const override { return ratio_at(c_, zi); }
  static double ratio_at(const Call& c, double zi) {
    const double x = c.ground + zi;
    const double D = c.ctx == -1 ? c.m.runConstants.FixedDiameter : SECTDIA(c.m.pileTables, c.p, c.k, x);
    if (!(D > 0.0)) return 0.0;
    return (x - c.ground) / D;
  }

 private:
  const Call& c_;
};

// Settles EquivalentDepth[L][p] through the layer's branch; where the branch has no
// sound answer the layer top's true depth is stored.
void settle_eqdepth(Call& c, const Layer& lay, const Node& nd, EqDepthInput in) {
  double S = 0.0;
  for (std::int32_t l = 1; l < lay.L; ++l) S += c.m.lateralSoil.LayerResistanceSum(l, c.p);
  in.S = S;
  in.code = c.m.soilTables.layers.criterion(lay.L);
  in.loading = c.loading;
  in.zn = nd.z < 1e-7 ? nd.x - c.m.soilTables.layers.top(1) : nd.z;
  double z = 0.0;
  if (eqdepth_solve(in, PileRatio(c), z)) {
    eq_depth(c, lay.L) = z;
  } else {
    eq_depth(c, lay.L) = c.m.soilTables.layers.top(lay.L) - c.headDepth - c.headToGround;
  }
}

bool settles(const Call& c, const Layer& lay, const Node& nd) {
  return lay.L >= 2 && nd.j == lay.first && c.analysis &&
         c.m.lateralSoil.EquivalentDepth(lay.L, c.p) < 1e-6;
}

void store_top_depth(Call& c, const Layer& lay) {
  eq_depth(c, lay.L) = c.m.soilTables.layers.top(lay.L) - c.headDepth - c.headToGround;
}

io::Channel& ch(Call& c, int unit) { return c.m.channels[unit]; }

void write_depth17(Call& c, double x) { ch(c, 17).write_line(list_directed(x)); }

std::string force_per(const Model& m, std::string_view len, const char* power) {
  return std::string(m.unitLabels.OutForce3()) + "/" + std::string(len) + power;
}

// ---- soft clay (1, 13, 14) ----

struct SoftClay {
  static constexpr Traits kTraits{true, true, true, false, 1, PairRule::Common};
  SoftClayKind kind = SoftClayKind::Plain;
  double c = 0.0, gamma = 0.0, e50 = 0.0, J = 0.5, k = 0.0;
  SoftClayCurve curve;

  bool lookup(Call& cl, const Node& nd, std::int32_t& status) {
    c = SOILSTR(cl.m, nd.x, status, cl.env.sink);
    if (status != 0) return false;
    gamma = GAMAVG(cl.m, nd.x, status, cl.env.sink);
    if (status != 0) return false;
    e50 = SOILE50(cl.m, nd.x);
    J = kind == SoftClayKind::Plain ? 0.5 : SOILJ(cl.m, nd.x);
    if (kind == SoftClayKind::WithK) k = SOILK(cl.m, nd.x);
    return true;
  }

  bool prepare(Call& cl, Layer& lay, const Node& nd, std::int32_t& status) {
    if (e50 <= 0.0) E50CLAY(c, e50, cl.unitSystem);
    if (kind == SoftClayKind::WithK && k <= 0.0) {
      KSTCLAY(c, k, cl.unitSystem, cl.loading);
      if (k <= 0.0) {
        no_default(cl, lay.L, "K", status);
        return false;
      }
    }
    double zeq = nd.z;
    if (lay.L >= 2) {
      if (settles(cl, lay, nd)) {
        const auto& layers = cl.m.soilTables.layers;
        if (layers.criterion(lay.L - 1) == layers.criterion(lay.L) ||
            soft_clay_transition(c, gamma, nd.D, J) < nd.z) {
          store_top_depth(cl, lay);
        } else {
          EqDepthInput in;
          in.b = nd.D;
          in.c = c;
          in.gamma = gamma;
          in.J = J;
          settle_eqdepth(cl, lay, nd, in);
        }
      }
      zeq = nd.z >= 1e-6 ? cl.m.lateralSoil.EquivalentDepth(lay.L, cl.p) - cl.m.soilTables.layers.top(lay.L) + nd.x
                         : 0.0;
    }
    curve = soft_clay_curve(kind, c, gamma, nd.D, nd.z, zeq, e50, J, k, cl.loading);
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

  double P(double Y) const { return curve.p(Y); }
  double small_modulus() const { return curve.small_modulus(); }
  double own_point(std::int32_t i) const {
    static constexpr double f[17] = {0.0, 0.00025, 0.0025, 0.0075, 0.02, 0.04, 0.06, 0.1, 0.15,
                                     0.225, 0.3, 0.4, 0.5, 0.65, 0.8, 1.0, 1.2};
    return f[i - 1] * (8.0 * curve.y50);
  }
  bool prints(const Call& cl) const { return cl.reportFlag && cl.store != 1; }
  bool warns_small() const { return true; }
  const io::Format& point17() const {
    static const io::Format f("(1P,2(1X,G15.8))");
    return f;
  }
  void header(Call& cl, const Node& nd) const {
    const Model& m = cl.m;
    const UnitLabels& u = m.unitLabels;
    io::Channel& o = ch(cl, 32);
    const bool withJ = kind != SoftClayKind::Plain;
    static const io::Format h1("(/,9X,'DEPTH BELOW GS',6X,'DIAM',9X,'C',9X,'GAMMA',9X,'E50')");
    static const io::Format h1j("(/,9X,'DEPTH BELOW GS',6X,'DIAM',9X,'C',9X,'GAMMA',9X,'E50',11X,'J')");
    static const io::Format h2("(15X,A2,13X,A2,7X,A3,'/',A2,'**','2',4X,A3,'/',A2,'**','3')");
    static const io::Format h3("(8X,F10.2,6X,F10.3,3X,E11.4,2X,E11.4,1X,E12.4)");
    static const io::Format h3j("(8X,F10.2,6X,F10.3,3X,E11.4,2X,E11.4,1X,E12.4,E12.4)");
    static const io::Format h4("(13X,'EQ. DEPTH =',F8.2,1X,A2)");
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
    o.write(h4, {OUTFT(m, curve.zeq), u.LargeLength2()});
    o.write(h5, {u.SmallLength2(), u.OutForce3(), u.SmallLength2()});
    write_depth17(cl, nd.x);
  }
};

// ---- sand (4) ----

struct Sand {
  static constexpr Traits kTraits{true, true, true, false, 4, PairRule::Common};
  double gamma = 0.0, phi = 0.0, k = 0.0;
  double zc = 0.0, A = 0.0, B = 0.0;
  SandUltimate u;
  SandCurve curve;

  bool lookup(Call& cl, const Node& nd, std::int32_t& status) {
    gamma = GAMAVG(cl.m, nd.x, status, cl.env.sink);
    if (status != 0) return false;
    phi = SOILPHI(cl.m, nd.x, status, cl.env.sink);
    if (status != 0) return false;
    k = SOILK(cl.m, nd.x);
    return true;
  }

  bool prepare(Call& cl, Layer& lay, const Node& nd, std::int32_t& status) {
    if (k <= 0.0) {
      KSANDPHI(phi, gamma, k, cl.unitSystem);
      if (cl.unitSystem != 1 && cl.unitSystem != 2) {
        no_default(cl, lay.L, "K", status);
        return false;
      }
    }
    const SandAngles a = sand_angles(phi, cl.pi);
    zc = nd.z;
    if (lay.L >= 2) {
      if (settles(cl, lay, nd)) {
        const SandUltimate at = sand_ultimate(a, gamma, nd.z, nd.z, nd.D);
        const auto& layers = cl.m.soilTables.layers;
        if (layers.criterion(lay.L - 1) != layers.criterion(lay.L) && !(at.pst > at.psd)) {
          EqDepthInput in;
          in.b = nd.D;
          in.gamma = gamma;
          in.phi = a.phi;
          in.alpha = a.alpha;
          in.beta = a.beta;
          in.K0 = a.K0;
          in.Ka = a.Ka;
          in.tb2 = std::pow(std::tan(a.beta), 2);
          settle_eqdepth(cl, lay, nd, in);
        } else {
          store_top_depth(cl, lay);
        }
      }
      zc = nd.z < 1e-6 ? 0.0 : (nd.x - cl.m.soilTables.layers.top(lay.L)) + cl.m.lateralSoil.EquivalentDepth(lay.L, cl.p);
    }
    u = sand_ultimate(a, gamma, nd.z, zc, nd.D);
    const double ratio = PileRatio::ratio_at(cl, zc);
    A = sand_A(ratio, cl.loading);
    B = sand_B(ratio, cl.loading);
    curve = sand_curve(std::min(u.pst, u.psd), A, B, nd.D, k * zc, zc);
    add_common_sum(cl, lay, nd, curve.pu, curve.pu);
    return true;
  }

  double P(double Y) const { return curve.p(Y); }
  double small_modulus() const { return curve.kz; }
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
  bool warns_small() const { return false; }
  const io::Format& point17() const {
    static const io::Format f("(1P,2(1X,G15.8))");
    return f;
  }
  void header(Call& cl, const Node& nd) const {
    const Model& m = cl.m;
    const UnitLabels& lb = m.unitLabels;
    io::Channel& o = ch(cl, 32);
    static const io::Format h1(
        "(/,11X,'DEPTH BELOW GS',6X,'DIAM',6X,'PHI',5X,'GAMMA',10X,'A',9X,'B',15X,'PCT',7X,'PCD')");
    static const io::Format h2("(17X,A2,13X,A2,13X,A)");
    static const io::Format h3("(10X,F10.2,5X,F10.2,F10.2,E10.2,F10.2,F10.2,10X,E10.2,E10.2)");
    static const io::Format h4("(13X,'EQ. DEPTH =',F8.2,1X,A2)");
    static const io::Format h5("(/,38X,'Y',19X,'P',/,38X,A2,15X,A)");
    o.write(h1, {});
    const std::string uw = force_per(m, lb.LargeLength2(), "**3");
    o.write(h2, {lb.LargeLength2(), lb.SectionLength2(), std::string_view(uw)});
    o.write(h3, {OUTFT(m, nd.z), OUTMM(m, nd.D), phi * 180.0 / cl.pi, OUTKIP(m, OUTFT3(m, gamma)), A, B,
                 OUTKIP(m, u.pst), OUTKIP(m, u.psd)});
    o.write(h4, {OUTFT(m, zc), lb.LargeLength2()});
    const std::string fl = force_per(m, lb.SmallLength2(), "");
    o.write(h5, {lb.SmallLength2(), std::string_view(fl)});
    write_depth17(cl, nd.x);
  }
};

// ---- API sand (8) ----

struct ApiSand {
  static constexpr Traits kTraits{true, true, true, false, 8, PairRule::Raw};
  double gamma = 0.0, phi = 0.0, k = 0.0, c = 0.0;
  double zc = 0.0;
  ApiSandCurve curve;

  bool lookup(Call& cl, const Node& nd, std::int32_t& status) {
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
    if (nd.j != lay.first && phi < 1e-10) {
      static const io::Format f(
          "(/,7X,'--------------------WARNING----------------------',/,7X,"
          "'THE FRICTION ANGLE IS 0 FOR SAND ACCORING TO THE INPUT',/,7X,"
          "'DATA. PLEASE ENTER THE CORRECT VALUE AND RUN IT AGAIN.')");
      write_block(cl.env.sink, f, {}, {10, 32});
      if (status == 0) status = 30;
      return false;
    }
    if (k <= 0.0) {
      KSANDPHI(phi, gamma, k, cl.unitSystem);
      if (cl.unitSystem != 1 && cl.unitSystem != 2) {
        no_default(cl, lay.L, "K", status);
        return false;
      }
    }
    const SandAngles a = sand_angles(phi, kFullPi);
    const ApiSandCoefficients co = api_sand_coefficients(a);
    zc = nd.z;
    if (lay.L >= 2) {
      if (settles(cl, lay, nd)) {
        const double shallow = (co.C1 * nd.z + co.C2 * nd.D) * gamma * nd.z;
        const double deep = co.C3 * nd.D * gamma * nd.z;
        const auto& layers = cl.m.soilTables.layers;
        if (layers.criterion(lay.L - 1) != layers.criterion(lay.L) && !(shallow > deep)) {
          EqDepthInput in;
          in.b = nd.D;
          in.c = c;
          in.gamma = gamma;
          in.phi = a.phi;
          in.alpha = a.alpha;
          in.beta = a.beta;
          in.K0 = a.K0;
          in.Ka = a.Ka;
          in.tb2 = std::pow(std::tan(a.beta), 2);
          settle_eqdepth(cl, lay, nd, in);
        } else {
          store_top_depth(cl, lay);
        }
      }
      zc = nd.z < 1e-6 ? 0.0 : (nd.x - cl.m.soilTables.layers.top(lay.L)) + cl.m.lateralSoil.EquivalentDepth(lay.L, cl.p);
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

  double P(double Y) const { return curve.p(Y); }
  double small_modulus() const { return curve.kz; }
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
  bool warns_small() const { return false; }
  const io::Format& point17() const {
    static const io::Format f("(1P,2(2X,G15.8))");
    return f;
  }
  void header(Call& cl, const Node& nd) const {
    const Model& m = cl.m;
    const UnitLabels& lb = m.unitLabels;
    io::Channel& o = ch(cl, 32);
    static const io::Format h1(
        "(//,5X,'DEPTH',6X,'DIAM',6X,'PHI',2X,'GAMMA AVG',8X,'A',9X,'B',5X,'PCT',7X,'PCD')");
    static const io::Format h2("(7X,A2,8X,A2,12X,A)");
    static const io::Format h3("(F10.2,F10.2,F10.1,E10.3,F10.2,F10.2,E10.3,E10.3)");
    static const io::Format h4("(13X,'EQ. DEPTH =',F8.2,1X,A2)");
    static const io::Format h5("(/,37X,'Y',19X,'P',/,37X,A2,16X,A)");
    o.write(h1, {});
    const std::string uw = force_per(m, lb.LargeLength2(), "**3");
    o.write(h2, {lb.LargeLength2(), lb.SectionLength2(), std::string_view(uw)});
    o.write(h3, {OUTFT(m, nd.z), OUTMM(m, nd.D), phi * 180.0 / cl.m.runConstants.Pi, OUTKIP(m, OUTFT3(m, gamma)),
                 curve.A, 0.0, OUTKIP(m, curve.shallow), OUTKIP(m, curve.deep)});
    o.write(h4, {OUTFT(m, zc), lb.LargeLength2()});
    const std::string fl = force_per(m, lb.SmallLength2(), "");
    o.write(h5, {lb.SmallLength2(), std::string_view(fl)});
    write_depth17(cl, nd.x);
  }
};

// ---- elastic subgrade (12) ----

struct Elastic {
  static constexpr Traits kTraits{false, false, false, true, 6, PairRule::Elastic};
  double st = 0.0, k = 0.0, gamma = 0.0, b = 0.0;
  ElasticCurve curve;

  bool lookup(Call& cl, const Node& nd, std::int32_t& status) {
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
  double P(double Y) const { return curve.P(Y); }
  double small_modulus() const { return curve.kb; }
  double own_point(std::int32_t i) const { return (i - 1) * curve.report_step(b); }
  bool prints(const Call& cl) const { return cl.ctx != 0; }
  bool warns_small() const { return false; }
  const io::Format& point17() const {
    static const io::Format f("(1P,1X,2(G15.8,2X))");
    return f;
  }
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

// One criterion over the nodes of layer L: passes, per-node steps, points loop.
template <class Crit>
void run_criterion(Call& c, Crit crit, std::int32_t L, std::int32_t& status) {
  constexpr Traits T = Crit::kTraits;
  Model& m = c.m;
  auto& nodes = m.soilTables.nodes;
  Layer lay;
  lay.L = L;
  lay.first = nodes.FirstNode(L, c.p);
  lay.last = nodes.LastNode(L, c.p);
  if (lay.last < lay.first) return;
  lay.dz = lay.first < limits::MaxNodesPerPile ? node_depth(c, lay.first + 1) - node_depth(c, lay.first) : 0.0;
  auto& exp = m.lateralSoil.curveExport;
  const std::int32_t reqCount = m.lateralSoil.pyReport.CurrentPointCount;

  const bool capPass = T.capPass && c.capOption >= 1;
  for (int pass = capPass ? 0 : 1; pass < 2; ++pass) {
    const bool cap = pass == 0;
    if (cap && lay.first != 1) continue;
    const std::int32_t j0 = cap ? 1 : lay.first, j1 = cap ? 1 : lay.last;
    for (std::int32_t j = j0; j <= j1; ++j) {
      Node nd;
      nd.j = j;
      nd.capPass = cap;
      nd.x = node_depth(c, j);
      nd.s = nodes.NodeSoilWork(j, c.p);
      if (c.useDepthFactors) {
        std::int32_t set = 0;
        PYFACTOR(m, c.p, set, nd.x, nd.pm, nd.ym);
        nd.factors = set >= 1;
      }
      if (j == lay.first) {
        lay.S = 0.0;
        layer_sum(c, L) = 0.0;
      }
      nd.D = SECTDIA(m.pileTables, c.p, c.k, nd.s);
      if ((cap && c.capOption == 1) || (T.capAsPile && c.env.capAsPile)) nd.D = c.capWidth;
      if (!crit.lookup(c, nd, status)) return;
      c.Es[at(j)] = 0.0;
      nd.z = nd.x - c.headDepth - c.headToGround;
      if (c.store == 1) {
        exp.Kind = T.exportKind;
        exp.BelowGround = nd.z >= 1e-6 ? 1 : 0;
        exp.Depth = nd.z;
      }
      if (nd.z < 1e-6) continue;
      if (T.capPass && c.reportFlag) {
        const bool inCap = nd.x >= c.headDepth - c.capThickness && nd.x <= c.headDepth;
        if (cap && !inCap) break;
        if (!cap && c.capOption == 1 && inCap) continue;
      }
      const bool capReaction = cap && c.capOption == 1;
      // Without a diameter the curve has no meaning: no spring at this node.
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
      for (std::int32_t i = 1; i <= N; ++i) {
        const double yj = c.y[at(j)];
        double Y = std::fabs(yj);
        if (!c.analysis) {
          if (reqCount < 1) {
            Y = crit.own_point(i);
          } else if (c.store == 0) {
            const auto& reqs = m.input.pyOutputRequests.Request;
            const auto cur = static_cast<std::size_t>(m.lateralSoil.pyReport.CurrentCurve - 1);
            Y = cur < reqs.size() && static_cast<std::size_t>(i - 1) < reqs[cur].Deflections.size()
                    ? reqs[cur].Deflections[static_cast<std::size_t>(i - 1)]
                    : 0.0;
          } else {
            const auto& d = m.input.curveExport.Deflections;
            Y = static_cast<std::size_t>(i - 1) < d.size() ? d[static_cast<std::size_t>(i - 1)] : 0.0;
          }
        }
        double mag = 0.0;
        if (c.movement) {
          if (c.analysisType == 2) {
            mag = c.m1[at(j)];  // the plane analysis passes a signed movement
          } else {
            mag = std::sqrt(c.m1[at(j)] * c.m1[at(j)] + c.m2[at(j)] * c.m2[at(j)]);
          }
          Y = std::fabs(yj - mag);
        }
        const double P = crit.P(Y);
        double es;
        const bool small = T.floor ? Y < kFloor : false;
        if (small) {
          es = crit.small_modulus();
        } else {
          if (!T.floor && Y == 0.0) {
            es = crit.small_modulus() / c.rfy;
          } else {
            es = (T.pHasRfp ? P : c.rfp * P) / (Y * c.rfy);
          }
          if (nd.factors) es = es * nd.pm / nd.ym;
        }
        c.Es[at(j)] = es;
        if (c.movement) c.EsM[at(j)] = es * mag;
        const double R = c.rfp * P;
        double r = yj <= mag ? R : -R;
        if (nd.factors) r = r * nd.pm;
        c.pr[at(j)] = r;
        if (capReaction) m.lateralSoil.cap_reaction(c.p) = P;
        if (c.analysis) break;

        // The printed or exported pair.
        double Yp, Pp;
        const double yf = nd.factors ? nd.ym : 1.0, pf = nd.factors ? nd.pm : 1.0;
        if (capReaction) {
          Yp = Y;
          Pp = P;
        } else if (T.pair == PairRule::Raw) {
          Yp = Y;
          Pp = P;
        } else if (T.pair == PairRule::Elastic) {
          Yp = Y * c.rfy * yf;
          Pp = c.rfy * P * pf;
        } else {
          Yp = Y * c.rfy * yf;
          Pp = R * pf;
        }
        if (c.store == 1) {
          if (i <= limits::MaxCurvePairs) {
            exp.Y[static_cast<std::size_t>(i - 1)] = Yp;
            exp.P[static_cast<std::size_t>(i - 1)] = Pp;
          }
          continue;
        }
        if (printing && crit.warns_small() && i > 1 && small) {
          static const io::Format w(
              "(/,29X,'**** WARNING ****',/,5X,'DEFLECTION IS LESS THAN 1.0E-14.  THE PROGRAM',/,5X,"
              "'USED A SOIL MODULUS OF ',E12.4)");
          ch(c, 32).write(w, {es});
        }
        io::Channel& o = ch(c, 32);
        WRBLNK(o, 21);
        WRREAL(o, 20, 5, Yp);
        WRREAL(o, 20, 5, OUTKIP(m, Pp));
        WREOL(o);
        ch(c, 17).write(crit.point17(), {Yp, Pp});
      }
    }
  }
}

// ---- user curves inside a layer (5) ----

const UserPySet* user_set(const Model& m, std::int32_t p) {
  const std::int32_t s = std::abs(m.pileTables.arrays.PySet[pile_slot(p)]);
  const auto& sets = m.soilTables.userPy.Set;
  if (s < 1 || static_cast<std::size_t>(s) > sets.size()) return nullptr;
  return &sets[static_cast<std::size_t>(s - 1)];
}

void PYUSERLY(Call& c, std::int32_t L) {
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
  double S = 0.0;
  for (int pass = c.capOption >= 1 ? 0 : 1; pass < 2; ++pass) {
    const bool cap = pass == 0;
    if (cap && first != 1) continue;
    const std::int32_t j0 = cap ? 1 : first, j1 = cap ? 1 : last;
    for (std::int32_t j = j0; j <= j1; ++j) {
      const double x = (cap && c.capOption == 1) ? 0.99 * c.headDepth : node_depth(c, j);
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
        if (!ended) {
          c.env.sink.line(32, "");
          c.env.sink.line(32, "");
          c.env.sink.line(32, "     P-Y CURVES DO NOT EXTEND THE LENGTH OF THE PILE");
          c.env.pileState = 5;
          ended = true;
        }
        continue;
      }
      std::int32_t lo, hi;
      if (x < curve(1).Depth) {
        lo = hi = 1;  // above the first curve: that curve alone, never an extrapolation
      } else {
        while (cp <= count && curve(cp).Depth < x) ++cp;
        if (cp > count) {
          if (!ended) {
            c.env.sink.line(32, "");
            c.env.sink.line(32, "");
            c.env.sink.line(32, "     P-Y CURVES DO NOT EXTEND THE LENGTH OF THE PILE");
            c.env.pileState = 5;
            ended = true;
          }
          lo = hi = count;
        } else {
          hi = cp;
          lo = curve(cp).Depth == x ? cp : cp - 1;
        }
      }
      double mag = 0.0;
      double v = c.y[at(j)];
      if (c.movement) {
        mag = c.analysisType == 2 ? c.m1[at(j)] : std::sqrt(c.m1[at(j)] * c.m1[at(j)] + c.m2[at(j)] * c.m2[at(j)]);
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
      if (cap && c.capOption == 1) m.lateralSoil.cap_reaction(c.p) = Pcap;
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
      s.kind = SoftClayKind::WithJ;
      run_criterion(c, s, L, status);
      return;
    }
    case 14: {
      SoftClay s;
      s.kind = SoftClayKind::WithK;
      run_criterion(c, s, L, status);
      return;
    }
    default:  // 1 and every code outside 1-14
      run_criterion(c, SoftClay{}, L, status);
      return;
  }
}

}  // namespace pyframe

std::int32_t PYSOIL(Model& m, PyPileEnv& env, std::int32_t k, std::int32_t& status, std::int32_t p, std::int32_t q,
                    std::span<const double> y, std::span<double> Es, std::span<const double> m1,
                    std::span<const double> m2, std::span<double> EsM, std::span<double> pr) {
  pyframe::Call c(m, env);
  pyframe::derive(c, k, p, q);
  c.y = y;
  c.Es = Es;
  c.m1 = m1;
  c.m2 = m2;
  c.EsM = EsM;
  c.pr = pr;
  if (c.ctx == 0 || c.ctx == 1) m.lateralSoil.ground(p) = c.ground;
  const auto& nodes = m.soilTables.nodes;
  std::int32_t first = status;
  for (std::int32_t L = 1; L <= m.soilTables.layers.LayerCount; ++L) {
    const std::int32_t f = nodes.FirstNode(L, p);
    if (f == 0) continue;
    if (c.ctx == 0 && f == c.n + 1 && nodes.LastNode(L, p) == c.n + 1) continue;
    // Each layer starts from a clean word so that its own lookups still run and warn;
    // the first code set stands as the first cause.
    std::int32_t local = 0;
    pyframe::run_layer(c, L, local);
    if (first == 0) first = local;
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

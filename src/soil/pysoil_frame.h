// The shared frame of the p-y criteria: the per-call context, the per-node values and
// the node loop that every criterion runs through. Internal to the soil folder.
//
// A criterion is a small policy object that run_criterion drives node by node:
//   static constexpr Traits kTraits;             how it departs from the common rules
//   std::int32_t kind() const;                   its family code in the curve export
//   bool lookup(Call&, Layer&, const Node&, std::int32_t& status);   soil values at the
//       node, before the ground test; false stops the layer
//   bool prepare(Call&, Layer&, const Node&, std::int32_t& status);  the curve of a node
//       below the ground with a diameter, and its share of the layer's resistance sum
//   CurvePoint point(const Call&, const Node&, double Y) const;      P and the modulus
//       at the deflection Y (secant_point gives the common rule)
//   double own_point(std::int32_t i) const;      its i-th report deflection (1..17)
//   bool prints(const Call&) const;              whether its block is printed
//   void header(Call&, const Node&);             the block ahead of the points
//   Kept kept() const;                           optional: what a kept curve needs of
//       it (with the same `point`), where that is less than the whole object
// The frame is a template over the criterion, so the analysis loop has no virtual call
// and allocates nothing.
#pragma once

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <new>
#include <span>
#include <type_traits>
#include <utility>
#include <string>
#include <string_view>

#include "common/model.h"
#include "io/format.h"
#include "soil/eqdepth.h"
#include "soil/kept_curves.h"
#include "soil/py_sand.h"
#include "soil/pysoil.h"
#include "soil/section_props.h"

namespace pilecap {
namespace pyframe {

// Everything a call derives once from the run records.
struct Call {
  Model& m;
  PyPileEnv& env;
  std::int32_t k = 0, p = 0, q = 0, n = 0;
  std::int32_t ctx = 0;          // PyContext
  bool analysis = true;          // PyContext 0
  bool reportFlag = false;       // PyReportFlag not 0
  std::int32_t store = 0;        // export store flag
  std::int32_t loading = 0, unitSystem = 0, analysisType = 0;
  std::int32_t capOption = 0;
  bool passive = false;          // the embedded cap resists by passive pressure: cap width, cap reaction
  double capWidth = 0.0, capThickness = 0.0;
  double pi = 0.0;
  double headDepth = 0.0, headToGround = 0.0, ground = 0.0;  // ground: absolute depth
  bool movement = false;         // analysis with soil movement
  bool useDepthFactors = false;  // DepthFactorSets.UseFlag 1
  double rfp = 1.0, rfy = 1.0;   // of p in the analysis, of q otherwise
  std::span<const double> y, m1, m2;
  std::span<double> Es, EsM, pr;
  // Recording the first evaluation of a solution: the store and whether the layer
  // being evaluated still fits in it.
  KeptCurves* keep = nullptr;
  bool keepFits = false;
  SandMemo* sandMemo = nullptr;  // the thread's memo of the sand angle terms, if any

  Call(Model& model, PyPileEnv& e) : m(model), env(e) {}
};

// Builds the context of a call for pile p (reduction factors of `rfPile`).
void derive(Call& c, std::int32_t k, std::int32_t p, std::int32_t rfPile);

// The diameter at position s along the pile: its section's, or the cap width while the
// cap is evaluated as a pile (it has no section).
double pile_diameter(const Call& c, double s);

// Reduction factors of pile slot q (1 when the arrays do not reach it).
void reduction_factors(const Model& m, std::int32_t q, double& rfp, double& rfy);

// Status 98: a needed default that no rule gives.
void no_default(Call& c, std::int32_t L, const char* parameter, std::int32_t& status);

// The criterion of one layer (PYSOIL's dispatch).
void run_layer(Call& c, std::int32_t L, std::int32_t& status);

// Whether the inputs the kept record was made from are bit for bit those of call c.
bool kept_inputs_match(const Call& c, const KeptCurves& k);
// After the recording evaluation: the inputs of call c and the layer sums it left, for
// the later solutions (an input set too large for the store keeps none).
void keep_inputs(const Call& c, KeptCurves& k);

// ---- values and helpers of the node loop ----

inline constexpr double kFloor = 1e-14;  // deflection floor of the curves
inline constexpr double kFullPi = 3.141592653589793;

// The layer being evaluated and the running values its nodes carry from one to the next.
struct Layer {
  std::int32_t L = 0, first = 0, last = 0;
  double dz = 0.0;      // vertical spacing at the layer's first node
  double S = 0.0;       // running resistance sum of this call
  double prevPu = 0.0;  // ultimate resistance of the previous node that reached the curve
  // Running strength average of the lower-layer stiff clays and weak rock.
  double cPrev = 0.0, xPrev = 0.0, xFirst = 0.0, integral = 0.0;
};

struct Node {
  std::int32_t j = 0;
  bool cap = false;  // the embedded cap's pass
  double x = 0.0, s = 0.0, z = 0.0, D = 0.0;
  double pm = 1.0, ym = 1.0;
  bool factors = false;  // depth factors apply
};

// What a criterion's curve gives at one deflection: P, the modulus and whether the
// deflection fell below the criterion's small-deflection limit.
struct CurvePoint {
  double P = 0.0, Es = 0.0;
  bool small = false;
};

// The printed or exported pair (Y, P) of a point.
enum class PairRule {
  Common,     // (Y RF_y y-mult, RF_p P p-mult)
  RawExport,  // printed as Common; exported as the curve's own (Y, P)
  Elastic,  // (Y RF_y y-mult, RF_y P p-mult)
  PlainP,   // (Y RF_y y-mult, P): P already carries RF_p and the p-multiplier
};

// The layout of a printed point on channel 32 and on channel 17.
enum class PointLine { Common, WeakRock, LiqSand };
enum class PlotPoint {
  Gap1,      // (1P,2(1X,G15.8))
  Gap2,      // (1P,2(2X,G15.8))
  Trailing,  // (1P,1X,2(G15.8,2X))
  Wide,      // (7X,1P,2G20.8)
};

struct Traits {
  bool capPass = true;          // the embedded cap: its pass, the cap as a pile, the cap zone in reports
  bool capReaction = true;      // the cap pass stores the cap's soil reaction
  bool springsInReport = true;  // report and export mode write Es, EsM and pr as well
  bool warnsSmall = false;      // a printed point below the floor carries the floor warning
  bool consoleBreak = false;    // the console gets a break after each printed curve
  PairRule pair = PairRule::Common;
  PointLine line = PointLine::Common;
  PlotPoint plot = PlotPoint::Gap1;
};

// Node j (1-based) -> index of the frame's node arrays.
inline std::size_t at(std::int32_t j) { return static_cast<std::size_t>(j - 1); }
// Channel `unit` of the call's model.
inline io::Channel& ch(Call& c, int unit) { return c.m.channels[unit]; }
// Running resistance sum of layer L of the call's pile.
inline double& layer_sum(Call& c, std::int32_t L) { return c.m.lateralSoil.LayerResistanceSum(L, c.p); }

// The soil movement at node j: signed in the plane analysis, its magnitude otherwise.
inline double movement_at(const Call& c, std::int32_t j) {
  if (c.analysisType == 2) return c.m1[at(j)];
  return std::sqrt(c.m1[at(j)] * c.m1[at(j)] + c.m2[at(j)] * c.m2[at(j)]);
}

// The common modulus: below the small-deflection limit the curve's own initial modulus
// (no factor of any kind), otherwise the secant RF_p P / (Y RF_y) with the depth factors.
template <class InitialModulus>
inline CurvePoint secant_point(const Call& c, const Node& nd, double Y, double P, bool small, InitialModulus k0) {
  if (small) return {P, k0(), true};
  double es = c.rfp * P / (Y * c.rfy);
  if (nd.factors) es = es * nd.pm / nd.ym;
  return {P, es, false};
}

// The layer's equivalent depth is settled at its first node, in the analysis, while the
// stored value is still below 1e-6 (once per layer and pile in a run).
inline bool settles(const Call& c, const Layer& lay, const Node& nd) {
  return lay.L >= 2 && nd.j == lay.first && c.analysis && c.m.lateralSoil.EquivalentDepth(lay.L, c.p) < 1e-6;
}

// Settles EquivalentDepth[L][p] when `settles`: through EQDEPTH with `in` when `useEq`
// and the layer above has another criterion, else (or where the branch has no sound
// answer) the layer top's depth below the ground.
void settle(Call& c, const Layer& lay, const Node& nd, bool useEq, EqDepthInput in);

// The depth used in a lower layer's curve: below its top plus the equivalent depth.
double used_depth(const Call& c, const Layer& lay, const Node& nd);

// depth/diameter at zi below the ground from the pile's section diameter; with
// `fixedAtMinusOne` the run's fixed diameter stands in under PyContext -1.
double depth_ratio(const Call& c, double zi, bool fixedAtMinusOne);

// EQDEPTH input of the wedge-and-flow branch (sand, API sand, silt).
EqDepthInput wedge_eq_input(const SandAngles& a, double b, double gamma, double c);

// The frame's resistance sum with `pu` as the ultimate resistance of the node and
// `startPu` in the start term of a first layer that begins above the pile head; with
// `tail` the layer's last node also adds the part of the layer below it.
void add_common_sum(Call& c, Layer& lay, const Node& nd, double pu, double startPu, bool tail = true);

// The i-th deflection the current report curve (or, when storing, the export) asks
// for; 0 beyond the list.
double requested_point(const Call& c, std::int32_t i);

// Pieces of the printed blocks.
// The unit text force/len followed by `power` (such as "**2").
std::string force_per(const Model& m, std::string_view len, const char* power);
// The depth x (length), list-directed, as a record of the plot output file.
void write_depth17(Call& c, double x);
// The "EQ. DEPTH =" line of depth z (in the reports' length unit) on the echo file.
void write_eq_depth(Call& c, double z);
// One printed (y, p) point on the echo file in the layout of `line`, and on the plot file as `plot` says.
void write_point(Call& c, PointLine line, PlotPoint plot, double Yp, double Pp);
// The warning block of a deflection below 1.0E-14 with the soil modulus es used.
void warn_small_deflection(Call& c, double es);
// Two empty records on the console (standard output), after a printed liquefied-sand curve.
void console_break();

// sand_angles(phi, pi), from the call's memo when the bits of phi and pi match.
inline const SandAngles& memo_sand_angles(Call& c, double phi, double pi, SandAngles& own) {
  if (c.sandMemo == nullptr) return own = sand_angles(phi, pi);
  SandMemo& s = *c.sandMemo;
  const auto pb = std::bit_cast<std::uint64_t>(phi), qb = std::bit_cast<std::uint64_t>(pi);
  if (!s.valid || s.phiBits != pb || s.piBits != qb) {
    s.angles = sand_angles(phi, pi);
    s.phiBits = pb;
    s.piBits = qb;
    s.valid = true;
    s.apiValid = false;
  }
  return s.angles;
}

// The API sand coefficients of the angles memo_sand_angles just gave.
inline ApiSandCoefficients memo_api_coefficients(Call& c, const SandAngles& a) {
  if (c.sandMemo == nullptr || &a != &c.sandMemo->angles) return api_sand_coefficients(a);
  SandMemo& s = *c.sandMemo;
  if (!s.apiValid) {
    s.api = api_sand_coefficients(a);
    s.apiValid = true;
  }
  return s.api;
}

// The analysis at one node: the curve at the node's deflection (less the soil movement)
// gives the spring, its product with the movement and the signed reaction.
template <class Crit>
inline CurvePoint spring_at(Call& c, const Crit& crit, const Node& nd) {
  const std::int32_t j = nd.j;
  const double yj = c.y[at(j)];
  double Y = std::fabs(yj);
  double mag = 0.0;
  if (c.movement) {
    mag = movement_at(c, j);
    Y = std::fabs(yj - mag);
  }
  const CurvePoint pt = crit.point(c, nd, Y);
  const double R = c.rfp * pt.P;
  double r = yj <= mag ? R : -R;
  if (nd.factors) r = r * nd.pm;
  c.Es[at(j)] = pt.Es;
  if (c.movement) c.EsM[at(j)] = pt.Es * mag;
  c.pr[at(j)] = r;
  return pt;
}

// What the later evaluations keep of a criterion's set-up: its `Kept` form (the curve and
// its `point`, with the same expressions) where it declares one, else the whole object.
template <class Crit>
struct KeptForm {
  using type = Crit;
  static const Crit& of(const Crit& crit) { return crit; }
};
template <class Crit>
  requires requires(const Crit& c) { c.kept(); }
struct KeptForm<Crit> {
  using type = decltype(std::declval<const Crit&>().kept());
  static type of(const Crit& crit) { return crit.kept(); }
};

// One recorded node: what the frame did there and, for a curve, the criterion's set-up.
template <class Crit>
struct KeptEntry {
  KeptCurves::Action action = KeptCurves::Action::Zero;
  Node nd;
  typename KeptForm<Crit>::type crit;
};

// Bytes between two recorded nodes of criterion Crit: entries lie back to back, each
// aligned for any criterion's record.
template <class Crit>
inline constexpr std::int32_t kKeptStride =
    static_cast<std::int32_t>((sizeof(KeptEntry<Crit>) + KeptCurves::kAlign - 1) / KeptCurves::kAlign *
                              KeptCurves::kAlign);

// Records the frame's action at a node, with the criterion's set-up, for the later
// evaluations; recording stops for good once the store is full.
template <class Crit>
void keep_node(Call& c, KeptCurves::Action action, const Node& nd, const Crit& crit) {
  using Entry = KeptEntry<Crit>;
  static_assert(std::is_trivially_copyable_v<Entry> && sizeof(Entry) <= KeptCurves::kEntryBytes &&
                alignof(Entry) <= KeptCurves::kAlign);
  if (c.keep == nullptr || !c.keepFits) return;
  KeptCurves& k = *c.keep;
  if (static_cast<std::size_t>(k.used) + static_cast<std::size_t>(kKeptStride<Crit>) > k.entries.size()) {
    c.keepFits = false;
    return;
  }
  ::new (static_cast<void*>(k.entries.data() + k.used)) Entry{action, nd, KeptForm<Crit>::of(crit)};
  k.used += kKeptStride<Crit>;
}

// Later evaluations of a solution: the recorded nodes of one layer in their order.
template <class Crit>
void replay_layer(Call& c, const KeptCurves& k, const KeptCurves::Layer& l) {
  // The cap's passive pass leaves the cap's reaction, as the recorded pass did.
  const bool capReaction = Crit::kTraits.capReaction && c.passive;
  const std::byte* at_entry = k.entries.data() + l.first;
  for (std::int32_t i = 0; i < l.count; ++i, at_entry += kKeptStride<Crit>) {
    const auto& e = *std::launder(reinterpret_cast<const KeptEntry<Crit>*>(at_entry));
    const std::size_t j = at(e.nd.j);
    switch (e.action) {
      case KeptCurves::Action::Zero:
        c.Es[j] = 0.0;
        break;
      case KeptCurves::Action::ZeroPr:
        c.Es[j] = 0.0;
        c.pr[j] = 0.0;
        if (capReaction && e.nd.cap) c.m.lateralSoil.cap_reaction(c.p) = 0.0;
        break;
      case KeptCurves::Action::Curve: {
        const CurvePoint pt = spring_at(c, e.crit, e.nd);
        if (capReaction && e.nd.cap) c.m.lateralSoil.cap_reaction(c.p) = pt.P;
        break;
      }
    }
  }
}

// One criterion over the nodes of layer L: the cap pass, the per-node steps and the
// points loop (one point at the node's deflection in the analysis).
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
  lay.dz = lay.first < limits::MaxNodesPerPile ? nodes.NodeDepth(lay.first + 1, c.p) - nodes.NodeDepth(lay.first, c.p)
                                               : 0.0;
  auto& exp = m.lateralSoil.curveExport;
  const std::int32_t reqCount = m.lateralSoil.pyReport.CurrentPointCount;
  std::int32_t keptFirst = 0;
  if (c.keep != nullptr) {
    c.keepFits = true;
    keptFirst = c.keep->used;
  }

  const bool capPass = T.capPass && c.capOption >= 1;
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
      if (j == lay.first) {
        lay.S = 0.0;
        lay.prevPu = 0.0;
        layer_sum(c, L) = 0.0;
      }
      nd.D = (cap && c.passive) ? c.capWidth : pile_diameter(c, nd.s);
      if (!crit.lookup(c, lay, nd, status)) return;
      c.Es[at(j)] = 0.0;
      using Act = KeptCurves::Action;
      nd.z = nd.x - c.headDepth - c.headToGround;
      if (c.store == 1) {
        exp.Kind = crit.kind();
        exp.BelowGround = nd.z >= 1e-6 ? 1 : 0;
        exp.Depth = nd.z;
      }
      if (nd.z < 1e-6) {
        keep_node(c, Act::Zero, nd, crit);
        continue;
      }
      if (T.capPass && c.reportFlag) {
        const bool inCap = nd.x >= c.headDepth - c.capThickness && nd.x <= c.headDepth;
        if (cap && !inCap) break;
        if (!cap && c.passive && inCap) continue;
      }
      const bool capReaction = T.capReaction && cap && c.passive;
      // Without a diameter the curve has no meaning: no spring at this node.
      if (!(nd.D > 0.0)) {
        c.pr[at(j)] = 0.0;
        if (capReaction) m.lateralSoil.cap_reaction(c.p) = 0.0;
        keep_node(c, Act::ZeroPr, nd, crit);
        continue;
      }
      if (!crit.prepare(c, lay, nd, status)) return;
      if (c.analysis) {
        const CurvePoint pt = spring_at(c, crit, nd);
        if (capReaction) m.lateralSoil.cap_reaction(c.p) = pt.P;
        keep_node(c, Act::Curve, nd, crit);
        continue;
      }
      // Each criterion has its own condition for its block; a few (elastic, vuggy) print
      // it in export mode too, while the points themselves go to the store there.
      const bool printing = crit.prints(c);
      if (printing) crit.header(c, nd);

      const std::int32_t N = reqCount < 1 ? 17 : reqCount;
      const double yf = nd.factors ? nd.ym : 1.0, pf = nd.factors ? nd.pm : 1.0;
      for (std::int32_t i = 1; i <= N; ++i) {
        const double yj = c.y[at(j)];
        double Y = reqCount < 1 ? crit.own_point(i) : requested_point(c, i);
        double mag = 0.0;
        if (c.movement) {
          mag = movement_at(c, j);
          Y = std::fabs(yj - mag);
        }
        const CurvePoint pt = crit.point(c, nd, Y);
        const double R = c.rfp * pt.P;
        double r = yj <= mag ? R : -R;
        if (nd.factors) r = r * nd.pm;
        if (T.springsInReport) {
          c.Es[at(j)] = pt.Es;
          if (c.movement) c.EsM[at(j)] = pt.Es * mag;
          c.pr[at(j)] = r;
        }
        if (capReaction) m.lateralSoil.cap_reaction(c.p) = pt.P;

        double Yp = Y * c.rfy * yf, Pp = R * pf;
        if (capReaction || (T.pair == PairRule::RawExport && c.store == 1)) {
          Yp = Y;
          Pp = pt.P;
        } else if (T.pair == PairRule::Elastic) {
          Pp = c.rfy * pt.P * pf;
        } else if (T.pair == PairRule::PlainP) {
          Pp = pt.P;
        }
        if (c.store == 1) {
          if (i <= limits::MaxCurvePairs) {
            exp.Y[static_cast<std::size_t>(i - 1)] = Yp;
            exp.P[static_cast<std::size_t>(i - 1)] = Pp;
          }
          continue;
        }
        if (!printing) continue;
        if (T.warnsSmall && i > 1 && pt.small) warn_small_deflection(c, pt.Es);
        write_point(c, T.line, T.plot, Yp, Pp);
      }
      if (T.consoleBreak && c.reportFlag && !c.analysis) console_break();
    }
  }
  if (c.keep != nullptr && c.keepFits) {
    KeptCurves::Layer& l = c.keep->layers[static_cast<std::size_t>(L)];
    l.replay = &replay_layer<Crit>;
    l.first = keptFirst;
    l.count = (c.keep->used - keptFirst) / kKeptStride<Crit>;
  }
}

}  // namespace pyframe
}  // namespace pilecap

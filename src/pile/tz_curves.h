// The pieces of the t-z method shared by the generated load-settlement and
// torque-rotation curves and by the axial distribution along a pile: the side
// load-transfer curves at fixed depths, the tip curve, the stiffness table of the
// sections and the walk up the pile for one tip movement. Everything works in fixed
// tables (a walk allocates nothing) and reports failures through a status word and a
// warning sink.
#pragma once

#include <array>
#include <cstdint>

#include "common/input_tables.h"
#include "common/pile_tables.h"
#include "pile/tz_shapes.h"
#include "soil/warning_sink.h"

namespace pilecap {

struct Model;

// At most 20 input layers: 3 x 20 + 2 curves; the tables keep room for 90.
inline constexpr int MaxSideCurves = 90;
inline constexpr int MaxSegmentEnds = 101;            // n + 1 for n = 100
inline constexpr int MaxSegmentEvaluations = 100;     // per segment of a walk
inline constexpr int GeneratedCurvePoints = 19;       // uplift 9, origin, compression 9
inline constexpr int HeadCurvePoints = 9;

// A side curve read at movement m: linear up to the first point beyond m, the last
// resistance at or beyond the last point.
double read_side_curve(const TzColumn& T, const TzColumn& Z, double m);

// One side curve of pile p at depth x (soil coordinate) in a layer of `criterion`: the
// ultimate unit side friction looked up, or the pile type's default below the ground
// at the pile (`grounded`: 1e-6 whatever the lookup gave), the friction angle in
// degrees, and the ten points of the pile type's shape at the head diameter. False
// after a failed lookup (status 22-27).
bool side_curve_at(const Model& m, std::int32_t p, std::int32_t criterion, double x, bool grounded, TzColumn& T,
                   TzColumn& Z, double& tmax, double& phi, std::int32_t& status, WarningSink& sink);

// Side curves: curve i (1-based) at index i-1.
struct SideCurves {
  std::int32_t count = 0;
  std::array<double, MaxSideCurves> depth{}, tmax{}, phi{};
  std::array<std::int32_t, MaxSideCurves> criterion{};
  std::array<TzColumn, MaxSideCurves> T{}, Z{};
};

// Stiffness along the pile: (distance from the head, AE or GJ) at the top and bottom
// of every section, entry 2s-1 and 2s for section s.
struct StiffnessTable {
  std::int32_t count = 0;
  std::array<double, 2 * limits::MaxSectionsPerSet> distance{}, value{};
};

struct TipCurve {
  TzColumn w{}, q{};  // tip movement, total tip load; point 1 the origin
};

// Which curve a routine builds: the load-settlement curve (t-z) or the torque-rotation
// curve (T-q). They differ in the side-curve depths and the texts of the warnings.
enum class CurveKind { LoadSettlement, TorqueRotation };

// The side curves of pile p. LoadSettlement: two curves at the ground at the pile x0
// (ultimate 1e-6), then three per layer (layer 1 from x0 + d); TorqueRotation: three
// per layer, the first at x0 + d with ultimate 1e-6. Depths in the soil coordinate.
void build_side_curves(const Model& m, std::int32_t p, CurveKind kind, SideCurves& c, std::int32_t& status,
                       WarningSink& sink);

// Unit side resistance at movement `move` and depth `x` (curve depths in the same
// coordinate): curve i alone when its depth is x or it is the last; 0 above the first;
// else linear in depth between curves i-1 and i.
double side_resistance(const SideCurves& c, double x, double move);

// The section table of pile p's property set: AE = area x modulus at the section top
// (axial) or GJ at top and bottom (torsion).
void build_stiffness_table(const Model& m, std::int32_t p, CurveKind kind, StiffnessTable& s);
// Stiffness at distance s from the head: linear between the entries that bracket s,
// the end value beyond either end, the lower entry's value where two entries share a
// distance.
double stiffness_at(const StiffnessTable& t, double s);
// Status 37 when an entry is not above 0 (GJ: not above 1e-6, after the error lines of
// every such section); the warning names the property set and the section.
void check_stiffness(const Model& m, std::int32_t p, CurveKind kind, const StiffnessTable& t, std::int32_t& status,
                     WarningSink& sink);

// Tip of pile p: the depth below the head, the depth below the ground at the pile and
// the tip layer's criterion.
struct TipPlace {
  double x = 0.0, z = 0.0;
  std::int32_t layer = 0;
};
TipPlace tip_place(const Model& m, std::int32_t p);
// The layer of a tip at depth x: the first whose bottom lies below x, else the last.
std::int32_t tip_layer(const Model& m, double x);
// The last section of pile p's property set (section 1 when the set has none).
const PileSectionProps& last_section(const Model& m, std::int32_t p);

// The tip a curve is built for: its place, the area that carries the capacity and the
// diameter of the cohesive driven-pile curve.
struct TipSite {
  TipPlace place;
  double area = 0.0, diameter = 0.0;
};

// The tip curve of pile p for uplift (tip area 0.0001) or compression. Status 32/33
// (LoadSettlement) or 34/35 (TorqueRotation) for a cohesive driven tip without e50 or
// capacity; lookups 22-27. `lastPhi` is the friction angle of the deepest side curve.
void build_tip_curve(const Model& m, std::int32_t p, CurveKind kind, bool uplift, double lastPhi, TipCurve& tip,
                     std::int32_t& status, WarningSink& sink);
// The same for a given tip site (the generated curves: the tip of tip_place, the bottom
// area or 0.0001 for uplift, the diameter at the top of the last section).
void build_tip_curve(const Model& m, std::int32_t p, CurveKind kind, const TipSite& site, double lastPhi,
                     TipCurve& tip, std::int32_t& status, WarningSink& sink);
// The tip load at movement w: linear between the points, the last segment extended.
double tip_load(const TipCurve& tip, double w);

// One walk up the pile from the tip for a tip movement w >= 0.
struct WalkSetup {
  std::int32_t n = 0;
  double L = 0.0, h = 0.0;         // pile length and increment along the pile
  double xs0 = 0.0, dxs = 0.0;     // first (lowest) segment midpoint in the curves' coordinate, step up
  double moveScale = 1.0;          // curves are read at moveScale x the guess (the radius for torsion)
  double forceFactor = 0.0;        // load per unit side resistance of one segment
  const SideCurves* curves = nullptr;
  const StiffnessTable* stiffness = nullptr;
  const TipCurve* tip = nullptr;   // nullptr: no tip load
};
struct WalkResult {
  std::int32_t status = 0;          // 36: a segment did not settle
  std::int32_t segment = 0;         // the segment that did not settle
  std::int32_t evaluations = 0;     // the most evaluations any segment took
};
// P[c-1], w[c-1] := load and movement at the bottom of segment c (c = n+1: the head).
WalkResult tz_walk(const WalkSetup& s, double w, double* P, double* wEnd);

// Work tables of one t-z solution (one per thread in the pile loops).
struct TransferWork {
  SideCurves side;
  StiffnessTable stiffness;
  TipCurve tip;
  std::array<double, MaxSegmentEnds> P{}, w{};
};

// The walk of pile p over the tables of `w`: LoadSettlement from the tip midpoint in the
// soil's depth coordinate (projected with the batter option), TorqueRotation along the
// pile from its head (curve depths made head-relative by the caller), read at R x the
// rotation, no tip load.
WalkSetup walk_setup(const Model& m, std::int32_t p, CurveKind kind, const TransferWork& w);

// The warning block of a walk that did not settle (code 36), for channels 16 and 10.
void walk_warning(WarningSink& sink, CurveKind kind, std::int32_t p, double tipMove, std::int32_t segment);

}  // namespace pilecap

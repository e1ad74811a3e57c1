// Records of the single-pile analyses: the axial and torque curves the piles read,
// the moment-curvature sets of nonlinear sections, each pile's soil-movement profile,
// the result blocks (current case, running minimum, running maximum), the
// equivalent-stiffness work values, and the words the case loop leaves for the pile
// analyses (distributed-load profiles, resistance factors, combination number).
//
// Numbering: piles, nodes, curves, sets, levels and points are 1-based; the accessors
// below are the only place where a number becomes a storage index. Node j of a pile
// sits at row j+3 of the node tables (rows 1..3 stand for the fictitious nodes above
// the head of the beam-column model).
//
// Storage is sized once per run (size_results, sized by the piles and the largest
// number of increments); nothing here grows while a pile is analysed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "common/input_tables.h"
#include "common/zeroed_vector.h"

namespace pilecap {

// ---- Axial and torque curves -------------------------------------------------------------

// One curve: N points (X displacement or rotation, Y load or torque), X increasing.
struct CurveTable {
  std::int32_t PointCount = 0;
  std::array<double, limits::MaxUserCurvePoints> X{};
  std::array<double, limits::MaxUserCurvePoints> Y{};
  double x(std::int32_t k) const { return X[static_cast<std::size_t>(k - 1)]; }
  double y(std::int32_t k) const { return Y[static_cast<std::size_t>(k - 1)]; }
};

// User curves (number s > 0) and generated curves (number -s for s <= 0).
struct CurveTables {
  std::int32_t UserCount = 0;
  std::vector<CurveTable> User;       // curve s at User[s - 1]
  std::int32_t GeneratedCount = 0;
  std::vector<CurveTable> Generated;  // curve g at Generated[g - 1]

  // The curve a pile's curve number names, or nullptr when no such curve exists.
  const CurveTable* curve(std::int32_t number) const {
    if (number > 0) return number <= UserCount ? &User[static_cast<std::size_t>(number - 1)] : nullptr;
    const std::int32_t g = -number;
    return (g >= 1 && g <= GeneratedCount) ? &Generated[static_cast<std::size_t>(g - 1)] : nullptr;
  }
};
using AxialCurveTables = CurveTables;
using TorqueCurveTables = CurveTables;

// The t-z tables behind a generated load-settlement curve, one column per generated
// curve (the number the piles' negative LsCurve names): for the 19 points the head
// movement, head load, tip movement and tip load (uplift points negative, point 10 the
// origin). The axial distribution starts its search for the tip movement from them.
struct TzCurveColumn {
  std::array<double, 19> HeadMove{}, HeadLoad{}, TipMove{}, TipLoad{};
};

// ---- Moment-curvature sets ------------------------------------------------------------------

// One level of axial load: points (moment, curvature) as the input gives them, point 1
// at the origin.
struct MomentCurvatureLevel {
  double AxialLoad = 0.0;
  std::int32_t PointCount = 0;
  std::vector<double> Moment, Curvature;
  double M(std::int32_t k) const { return Moment[static_cast<std::size_t>(k - 1)]; }
  double phi(std::int32_t k) const { return Curvature[static_cast<std::size_t>(k - 1)]; }
};
struct MomentCurvatureSetTable {
  std::int32_t LevelCount = 0;
  std::vector<MomentCurvatureLevel> Level;  // level g at Level[g - 1]
};
// Sets 1..S are the user's, the sets added from the section data follow.
struct SectionTables {
  std::int32_t SetCount = 0;
  std::vector<MomentCurvatureSetTable> Set;  // set c at Set[c - 1]
  const MomentCurvatureSetTable* set(std::int32_t c) const {
    return (c >= 1 && c <= SetCount) ? &Set[static_cast<std::size_t>(c - 1)] : nullptr;
  }
};

// ---- Soil movement along each pile -----------------------------------------------------------

// Per pile: movement point r of block 1 (depth below the origin minus the head X),
// block 2 (movement along the first lateral axis), block 3 (along the second).
// Written only when the input moves the soil: without movement its pages are never
// touched.
struct PileSoilMovement {
  std::int32_t slots = 0;
  ZeroedVector<double> Store;  // 3 blocks x 25 rows x slots
  void size(std::int32_t pileSlots) {
    slots = pileSlots;
    assign_zeroed(Store, static_cast<std::size_t>(3 * limits::MaxMovementPoints) * static_cast<std::size_t>(pileSlots));
  }
  double& at(std::int32_t block, std::int32_t r, std::int32_t p) {
    return Store[index(block, r, p)];
  }
  double at(std::int32_t block, std::int32_t r, std::int32_t p) const { return Store[index(block, r, p)]; }
  static std::size_t index(std::int32_t block, std::int32_t r, std::int32_t p) {
    return (static_cast<std::size_t>(p - 1) * 3 + static_cast<std::size_t>(block - 1)) * limits::MaxMovementPoints +
           static_cast<std::size_t>(r - 1);
  }
};

// ---- Distributed loads along the piles, resistance factors, current combination --------------

inline constexpr int MaxProfileNodes = 101;

// Filled by the case loop: per pile, the load at node l, l = 1..NodeCount, in the
// pile's two lateral directions, and the node's distance from the head.
struct LoadProfiles {
  std::int32_t slots = 0;
  ZeroedVector<double> PositionStore, LoadYStore, LoadZStore;  // slots x 101
  void size(std::int32_t pileSlots) {
    slots = pileSlots;
    const std::size_t s = static_cast<std::size_t>(pileSlots) * MaxProfileNodes;
    assign_zeroed(PositionStore, s);
    assign_zeroed(LoadYStore, s);
    assign_zeroed(LoadZStore, s);
  }
  static std::size_t index(std::int32_t l, std::int32_t p) {
    return static_cast<std::size_t>(p - 1) * MaxProfileNodes + static_cast<std::size_t>(l - 1);
  }
  double& Position(std::int32_t l, std::int32_t p) { return PositionStore[index(l, p)]; }
  double Position(std::int32_t l, std::int32_t p) const { return PositionStore[index(l, p)]; }
  double& LoadY(std::int32_t l, std::int32_t p) { return LoadYStore[index(l, p)]; }
  double LoadY(std::int32_t l, std::int32_t p) const { return LoadYStore[index(l, p)]; }
  double& LoadZ(std::int32_t l, std::int32_t p) { return LoadZStore[index(l, p)]; }
  double LoadZ(std::int32_t l, std::int32_t p) const { return LoadZStore[index(l, p)]; }
};

struct DistLoadHead {
  std::vector<double> HeadAxialLoad;     // per pile slot
  std::vector<std::int32_t> NodeCount;   // profile rows written for the pile (0: no load)
};

struct CaseFlags {
  std::int32_t DistLoadFlag = 0;
  double BendingRF = 1.0;
  double ShearRF = 1.0;
  std::int32_t CurrentComb = 0;  // 0 while load cases run
};

// ---- Result blocks ------------------------------------------------------------------------

inline constexpr int HeadArrays = 26;

// One block: the cap values, 26 head arrays per pile, 25 node quantities per node row
// and pile. Rows are numbered 1..rows; node j sits at row j+3.
struct ResultSet {
  std::array<double, 6> CapLoad{};
  std::array<double, 6> CapDisplacement{};
  std::int32_t slots = 0;
  std::int32_t rows = 0;
  ZeroedVector<double> HeadStore;  // 26 x slots
  ZeroedVector<double> NodeStore;  // 25 x rows x slots (first written by the pile loops)

  void size(std::int32_t pileSlots, std::int32_t nodeRows) {
    slots = pileSlots;
    rows = nodeRows;
    assign_zeroed(HeadStore, static_cast<std::size_t>(HeadArrays) * static_cast<std::size_t>(pileSlots));
    assign_zeroed(NodeStore, static_cast<std::size_t>(limits::NodeQuantities) * static_cast<std::size_t>(nodeRows) *
                                 static_cast<std::size_t>(pileSlots));
  }
  // Head array a (1..26) of pile p.
  double& Head(std::int32_t a, std::int32_t p) { return HeadStore[head_index(a, p)]; }
  double Head(std::int32_t a, std::int32_t p) const { return HeadStore[head_index(a, p)]; }
  // Quantity q (1..25) at row r of pile p; node j is row_of_node(j).
  double& Node(std::int32_t q, std::int32_t r, std::int32_t p) { return NodeStore[node_index(q, r, p)]; }
  double Node(std::int32_t q, std::int32_t r, std::int32_t p) const { return NodeStore[node_index(q, r, p)]; }
  static std::int32_t row_of_node(std::int32_t j) { return j + 3; }

  std::size_t head_index(std::int32_t a, std::int32_t p) const {
    return static_cast<std::size_t>(p - 1) * HeadArrays + static_cast<std::size_t>(a - 1);
  }
  std::size_t node_index(std::int32_t q, std::int32_t r, std::int32_t p) const {
    return (static_cast<std::size_t>(p - 1) * limits::NodeQuantities + static_cast<std::size_t>(q - 1)) *
               static_cast<std::size_t>(rows) +
           static_cast<std::size_t>(r - 1);
  }
};

// Equivalent-stiffness work values of the last equivalent-stiffness pass.
struct PileRowWork {
  std::int32_t slots = 0;
  std::int32_t rows = 0;
  std::vector<double> AxialForce, AxialStiffness, TorsionStiffness, IncrementLength;  // per pile
  ZeroedVector<double> NodeDistanceStore, Modulus1Store, Modulus2Store;                // rows x slots

  void size(std::int32_t pileSlots, std::int32_t nodeRows) {
    slots = pileSlots;
    rows = nodeRows;
    const auto s = static_cast<std::size_t>(pileSlots);
    AxialForce.assign(s, 0.0);
    AxialStiffness.assign(s, 0.0);
    TorsionStiffness.assign(s, 0.0);
    IncrementLength.assign(s, 0.0);
    assign_zeroed(NodeDistanceStore, s * static_cast<std::size_t>(nodeRows));
    assign_zeroed(Modulus1Store, s * static_cast<std::size_t>(nodeRows));
    assign_zeroed(Modulus2Store, s * static_cast<std::size_t>(nodeRows));
  }
  std::size_t index(std::int32_t r, std::int32_t p) const {
    return static_cast<std::size_t>(p - 1) * static_cast<std::size_t>(rows) + static_cast<std::size_t>(r - 1);
  }
  double& NodeDistance(std::int32_t r, std::int32_t p) { return NodeDistanceStore[index(r, p)]; }
  double& Modulus1(std::int32_t r, std::int32_t p) { return Modulus1Store[index(r, p)]; }
  double& Modulus2(std::int32_t r, std::int32_t p) { return Modulus2Store[index(r, p)]; }
  double NodeDistance(std::int32_t r, std::int32_t p) const { return NodeDistanceStore[index(r, p)]; }
  double Modulus1(std::int32_t r, std::int32_t p) const { return Modulus1Store[index(r, p)]; }
  double Modulus2(std::int32_t r, std::int32_t p) const { return Modulus2Store[index(r, p)]; }
};

// Every pile's equivalent stiffnesses as read back from the equivalent-stiffness file:
// the nodal lateral springs (row j for node j = 1..n+1, force per length), the
// head's axial and torsional secant stiffnesses and its axial force.
struct EquivStiffness {
  std::int32_t slots = 0;
  std::int32_t rows = 0;
  ZeroedVector<double> NodalSpringStore;  // rows x slots
  std::vector<double> AxialSpring, TorsionSpring, AxialForce;

  void size(std::int32_t pileSlots, std::int32_t nodeRows) {
    slots = pileSlots;
    rows = nodeRows;
    const auto s = static_cast<std::size_t>(pileSlots);
    assign_zeroed(NodalSpringStore, s * static_cast<std::size_t>(nodeRows));
    AxialSpring.assign(s, 0.0);
    TorsionSpring.assign(s, 0.0);
    AxialForce.assign(s, 0.0);
  }
  std::size_t index(std::int32_t j, std::int32_t p) const {
    return static_cast<std::size_t>(p - 1) * static_cast<std::size_t>(rows) + static_cast<std::size_t>(j - 1);
  }
  double& NodalSpring(std::int32_t j, std::int32_t p) { return NodalSpringStore[index(j, p)]; }
  double NodalSpring(std::int32_t j, std::int32_t p) const { return NodalSpringStore[index(j, p)]; }
  // The springs of pile p, nodes 1.. in order.
  const double* NodeColumn(std::int32_t p) const { return NodalSpringStore.data() + index(1, p); }
};

// The pile layer's per-pile memo of t-z tables (pile/curve_cache.h). Emptied with the
// result records; a copied model starts without one, so no two models share it.
struct PileCurveCache;
struct CurveCacheHandle {
  std::shared_ptr<PileCurveCache> cache;
  CurveCacheHandle() = default;
  CurveCacheHandle(const CurveCacheHandle&) noexcept {}
  CurveCacheHandle& operator=(const CurveCacheHandle&) noexcept {
    cache.reset();
    return *this;
  }
};

// The load cases (or combinations) the envelopes are being gathered over: those the
// loop analysed, those whose results were stored in the envelopes, and those with
// results for part of their load only, each in input order. A solution that failed
// stores nothing; one that stopped short of its load prints its own tables but
// enters no envelope, since a partial load gives no bound of the full one.
struct EnvelopeMembers {
  struct Partial {
    std::int32_t member;
    double fraction;  // of the member's load, 0 to 1
  };
  std::vector<std::int32_t> analysed;
  std::vector<std::int32_t> withResults;
  std::vector<Partial> partial;
  // Whether the printing pass under way widens the envelopes: set from the load
  // fraction reached before any result is stored, read by the storage routines.
  bool entering = true;
  void clear() {
    analysed.clear();
    withResults.clear();
    partial.clear();
    entering = true;
  }
  // The fraction from which results count as those of the full load.
  static bool full_load(double fraction) { return fraction >= 1.0 - 1.0e-14; }
  void begin_printing(double fraction) { entering = full_load(fraction); }
  void stored(std::int32_t member) {
    if (withResults.empty() || withResults.back() != member) withResults.push_back(member);
  }
  void stored_partial(std::int32_t member, double fraction) {
    if (partial.empty() || partial.back().member != member) partial.push_back({member, fraction});
  }
  bool anyFailed() const { return withResults.size() + partial.size() < analysed.size(); }
};

// Everything above, one member of the run's model.
struct PileAnalysisTables {
  AxialCurveTables axialCurves;
  TorqueCurveTables torqueCurves;
  std::vector<TzCurveColumn> tzCurves;  // column g - 1 for generated load-settlement curve g
  SectionTables sectionTables;  // moment-curvature sets
  PileSoilMovement soilMovement;
  LoadProfiles loadProfiles;
  DistLoadHead distLoadHead;
  CaseFlags caseFlags;
  std::int32_t EquivStiffMode = 0;  // nothing sets it: every reader takes its 0 branch
  ResultSet CaseResults, MinEnvelope, MaxEnvelope;
  EnvelopeMembers envelopeMembers;
  PileRowWork pileRowWork;
  EquivStiffness equivStiffness;
  CurveCacheHandle curveCache;

  // Sizes every per-pile record for `pileSlots` slots and `largestIncrements` (the
  // largest n of the property sets): node rows 1..n+7.
  void size_results(std::int32_t pileSlots, std::int32_t largestIncrements) {
    const std::int32_t rows = largestIncrements + 7;
    soilMovement.size(pileSlots);
    loadProfiles.size(pileSlots);
    distLoadHead.HeadAxialLoad.assign(static_cast<std::size_t>(pileSlots), 0.0);
    distLoadHead.NodeCount.assign(static_cast<std::size_t>(pileSlots), 0);
    CaseResults.size(pileSlots, rows);
    MinEnvelope.size(pileSlots, rows);
    MaxEnvelope.size(pileSlots, rows);
    pileRowWork.size(pileSlots, rows);
    equivStiffness.size(pileSlots, rows);
    curveCache.cache.reset();
  }
};

}  // namespace pilecap

// Working soil tables that the input echo builds from the soil layers: the layer
// records, the two piecewise linear profiles the soil lookups read, the user p-y
// curves, and the per-pile node depths and layer node ranges that the node set-up
// writes for every pile.
//
// Numbering: layers, profile points, nodes and piles are 1-based; the accessors below
// are the only place where a number becomes a storage index.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/zeroed_vector.h"

namespace pilecap {

namespace limits {
inline constexpr int MaxLayers = 40;           // layer records of the data model
inline constexpr int MaxProfilePoints = 80;    // two points per layer
inline constexpr int MaxNodesPerPile = 107;    // node rows of the per-pile node tables
}  // namespace limits

// The soil layers. LayerTop has one entry more than the layers: the entry after the
// deepest layer is the sentinel top of a layer below the profile (the deepest bottom),
// set once when the tables are built.
struct SoilLayerRecords {
  std::int32_t LayerCount = 0;
  std::array<double, limits::MaxLayers + 1> LayerTop{};
  std::array<double, limits::MaxLayers> LayerBottom{};
  std::array<std::int32_t, limits::MaxLayers> LayerCriterion{};

  double top(std::int32_t layer) const { return LayerTop[static_cast<std::size_t>(layer - 1)]; }
  double bottom(std::int32_t layer) const { return LayerBottom[static_cast<std::size_t>(layer - 1)]; }
  std::int32_t criterion(std::int32_t layer) const {
    return LayerCriterion[static_cast<std::size_t>(layer - 1)];
  }
};

using ProfileColumn = std::array<double, limits::MaxProfilePoints>;

// Value of point i (1-based) of a profile column.
inline double at(const ProfileColumn& c, std::int32_t i) { return c[static_cast<std::size_t>(i - 1)]; }
inline double& at(ProfileColumn& c, std::int32_t i) { return c[static_cast<std::size_t>(i - 1)]; }

// Points 2L-1 (top) and 2L (bottom) of layer L; internal units, angles in radians.
struct SoilProfiles {
  ProfileColumn UnitWeight{};
  ProfileColumn PropertyDepth{};
  ProfileColumn Strength{};
  ProfileColumn FrictionAngle{};
  ProfileColumn Strain{};
  ProfileColumn UnitWeightDepth{};
  ProfileColumn TipResistance{};
  ProfileColumn JOrRqd{};
  ProfileColumn SideFriction{};
  std::int32_t PropertyCount = 0;    // M
  std::int32_t UnitWeightCount = 0;  // N
};

// Parallel to the property profile.
struct SoilProfileValues {
  ProfileColumn SubgradeModulus{};
  ProfileColumn RockModulus{};
};

// User p-y curves, stored as (y, p) pairs.
struct UserPyCurve {
  double Depth = 0.0;
  std::int32_t PointCount = 0;
  std::vector<double> Y, P;
};
struct UserPySet {
  std::int32_t CurveCount = 0;
  std::vector<UserPyCurve> Curve;  // curve c at Curve[c - 1]
};
struct UserPyCurves {
  std::int32_t SetCount = 0;
  std::vector<UserPySet> Set;  // set s at Set[s - 1]
};

// Per pile slot: node depths (vertical and along the pile axis) for nodes 1..107 and
// the first and last node of the pile in each layer (0 and 0: no node). Each pile's
// node set-up writes its own rows, so the tables start as fresh zero pages: a page is
// first touched by the pile that fills it, not by the serial sizing.
struct PileNodeTables {
  std::int32_t slots = 0;
  ZeroedVector<double> NodeDepthStore;     // slots x 107
  ZeroedVector<double> NodeSoilWorkStore;  // slots x 107
  ZeroedVector<std::int32_t> FirstNodeStore, LastNodeStore;  // slots x 40

  // Sizes the tables for `pileSlots` piles (the cap element included), zeros.
  void size(std::int32_t pileSlots) {
    slots = pileSlots;
    const auto s = static_cast<std::size_t>(pileSlots < 0 ? 0 : pileSlots);
    assign_zeroed(NodeDepthStore, s * limits::MaxNodesPerPile);
    assign_zeroed(NodeSoilWorkStore, s * limits::MaxNodesPerPile);
    assign_zeroed(FirstNodeStore, s * limits::MaxLayers);
    assign_zeroed(LastNodeStore, s * limits::MaxLayers);
  }
  static std::size_t node_index(std::int32_t j, std::int32_t p) {
    return static_cast<std::size_t>(p - 1) * limits::MaxNodesPerPile + static_cast<std::size_t>(j - 1);
  }
  static std::size_t layer_index(std::int32_t L, std::int32_t p) {
    return static_cast<std::size_t>(p - 1) * limits::MaxLayers + static_cast<std::size_t>(L - 1);
  }
  double& NodeDepth(std::int32_t j, std::int32_t p) { return NodeDepthStore[node_index(j, p)]; }
  double NodeDepth(std::int32_t j, std::int32_t p) const { return NodeDepthStore[node_index(j, p)]; }
  double& NodeSoilWork(std::int32_t j, std::int32_t p) { return NodeSoilWorkStore[node_index(j, p)]; }
  double NodeSoilWork(std::int32_t j, std::int32_t p) const { return NodeSoilWorkStore[node_index(j, p)]; }
  std::int32_t& FirstNode(std::int32_t L, std::int32_t p) { return FirstNodeStore[layer_index(L, p)]; }
  std::int32_t FirstNode(std::int32_t L, std::int32_t p) const { return FirstNodeStore[layer_index(L, p)]; }
  std::int32_t& LastNode(std::int32_t L, std::int32_t p) { return LastNodeStore[layer_index(L, p)]; }
  std::int32_t LastNode(std::int32_t L, std::int32_t p) const { return LastNodeStore[layer_index(L, p)]; }
};

// The individual piles behind the pile entries, as the reduction factors for closely
// spaced piles see them: built once per run, reused by every recomputation.
struct GroupPileList {
  bool ready = false;
  std::vector<double> Y, T;               // along-axis and transverse coordinate of each pile
  std::vector<std::int32_t> Set;          // property set of the pile's entry
  std::vector<std::int32_t> First, Count; // per entry: first pile (0-based) and number of piles
  std::vector<double> Factor;             // work: the product of the pair factors of each pile
};

struct SoilTables {
  SoilLayerRecords layers;
  SoilProfiles profiles;
  SoilProfileValues values;
  UserPyCurves userPy;
  PileNodeTables nodes;
  GroupPileList groupPiles;
};

}  // namespace pilecap

// Records of the lateral soil springs: what the p-y frame keeps per pile between calls
// (ground depth, layer resistance sums, equivalent depths, the embedded cap's soil
// reaction), the lateral cap movement the cap solution hands to the cap pass, and the
// working words of the p-y report and the curve export.
//
// Numbering: piles (the cap element in slot N+1) and layers are 1-based; the accessors
// are the only place where a number becomes a storage index. Per pile the layer values
// are contiguous, so the threads of a pile loop write apart from one another.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/soil_tables.h"
#include "common/zeroed_vector.h"

namespace pilecap {

namespace limits {
inline constexpr int MaxCurvePairs = 25;  // points of an exported p-y curve
}

// The curve a criterion has just built in export mode.
struct CurveExportStore {
  std::int32_t StoreFlag = 0;    // 1: store the curve, print nothing
  std::int32_t Kind = 0;         // family code of the criterion
  std::int32_t BelowGround = 0;  // 1 when the node lies at least 1e-6 below the ground
  double Depth = 0.0;            // depth below the ground surface
  std::array<double, limits::MaxCurvePairs> Y{}, P{};
};

// Working words of the p-y report: the requested curve being printed (1-based) and its
// point count (0: the criteria's own 17 deflections).
struct PyReportWork {
  std::int32_t CurrentCurve = 0;
  std::int32_t CurrentPointCount = 0;
};

// The per-pile records start as fresh zero pages, first touched by the piles that
// write them (see ZeroedVector).
struct LateralSoil {
  std::int32_t slots = 0;
  ZeroedVector<double> PileGroundDepth;   // per pile
  ZeroedVector<double> CapSoilReaction;   // per pile
  ZeroedVector<double> LayerResistanceSumStore;  // slots x 40
  ZeroedVector<double> EquivalentDepthStore;     // slots x 40
  double CapLateralMovement = 0.0;       // set by the cap solution for the cap pass
  double CapPassiveAvg = 0.0;            // mean ground depth below the pile heads (passive resistance)
  double CapBaseReaction = 0.0;          // mean cap-pass reaction per length: the pressure at the cap base
  CurveExportStore curveExport;
  PyReportWork pyReport;

  // Sizes every per-pile record for `pileSlots` piles (the cap element included), zeros.
  void size(std::int32_t pileSlots) {
    slots = pileSlots < 0 ? 0 : pileSlots;
    const auto s = static_cast<std::size_t>(slots);
    assign_zeroed(PileGroundDepth, s);
    assign_zeroed(CapSoilReaction, s);
    assign_zeroed(LayerResistanceSumStore, s * limits::MaxLayers);
    assign_zeroed(EquivalentDepthStore, s * limits::MaxLayers);
  }
  static std::size_t layer_index(std::int32_t L, std::int32_t p) {
    return static_cast<std::size_t>(p - 1) * limits::MaxLayers + static_cast<std::size_t>(L - 1);
  }
  double& ground(std::int32_t p) { return PileGroundDepth[static_cast<std::size_t>(p - 1)]; }
  double ground(std::int32_t p) const { return PileGroundDepth[static_cast<std::size_t>(p - 1)]; }
  double& cap_reaction(std::int32_t p) { return CapSoilReaction[static_cast<std::size_t>(p - 1)]; }
  double cap_reaction(std::int32_t p) const { return CapSoilReaction[static_cast<std::size_t>(p - 1)]; }
  double& LayerResistanceSum(std::int32_t L, std::int32_t p) { return LayerResistanceSumStore[layer_index(L, p)]; }
  double LayerResistanceSum(std::int32_t L, std::int32_t p) const {
    return LayerResistanceSumStore[layer_index(L, p)];
  }
  double& EquivalentDepth(std::int32_t L, std::int32_t p) { return EquivalentDepthStore[layer_index(L, p)]; }
  double EquivalentDepth(std::int32_t L, std::int32_t p) const { return EquivalentDepthStore[layer_index(L, p)]; }
};

}  // namespace pilecap

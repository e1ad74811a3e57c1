// Curves kept for one beam-column solution of one pile.
//
// Within one solution of the laterally loaded pile only the deflections change from one
// lateral iteration to the next: the soil values at the nodes, the diameters, the depth
// factors and every constant of each node's curve stay what the first evaluation made
// them. The first springs evaluation of a solution records, layer by layer, what each
// node's criterion set up; the later evaluations of the same solution evaluate only the
// recorded curves at the new deflections, with the same expressions, so every value is
// the one a full evaluation would give.
//
// A layer is kept only when its first evaluation ended with status 0, wrote no warning
// and left the pile state alone; the others are evaluated in full every time. Nothing is
// kept for the embedded cap, for the report and export modes, or for the user's own
// curves. The owner (the laterally loaded pile) starts recording at the start of each
// solution and ends it when the solution returns, so nothing outlives the solution.
// Fixed capacity: recording allocates nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "common/soil_tables.h"
#include "soil/py_sand.h"

namespace pilecap {

namespace pyframe {
struct Call;
}

// The sand angle terms of the last friction angle (and pi) seen, keyed by their exact
// bits: a pure function's result, valid for as long as the key matches.
struct SandMemo {
  std::uint64_t phiBits = 0, piBits = 0;
  bool valid = false, apiValid = false;
  SandAngles angles;
  ApiSandCoefficients api;
};

struct KeptCurves {
  // What the frame did at a recorded node.
  enum class Action : std::int32_t {
    Zero,    // above the ground: no spring
    ZeroPr,  // no diameter: no spring and no reaction
    Curve,   // the node's curve at its deflection
  };
  enum class State : std::int32_t { Off, Record, Replay };

  // Bytes of one node's record: its position and factors and the criterion's set-up.
  static constexpr std::size_t kEntryBytes = 448;
  // Nodes of a pile plus one shared boundary node per layer.
  static constexpr int kEntries = limits::MaxNodesPerPile + limits::MaxLayers;

  struct Layer {
    // Evaluates the layer's recorded nodes at the call's deflections; null when the
    // layer is evaluated in full.
    void (*replay)(pyframe::Call&, const KeptCurves&, const Layer&) = nullptr;
    std::int32_t first = 0, count = 0;  // its entries
  };

  State state = State::Off;
  std::int32_t pile = 0;
  bool overflow = false;  // a layer did not fit: it is evaluated in full
  std::int32_t used = 0;
  std::array<Layer, limits::MaxLayers + 1> layers{};  // by layer number
  SandMemo sand;  // not tied to a solution
  alignas(16) std::array<std::byte, static_cast<std::size_t>(kEntries) * kEntryBytes> entries{};

  // Starts a solution of pile p: its first evaluation records.
  void begin_solution(std::int32_t p) {
    state = State::Record;
    pile = p;
    used = 0;
    overflow = false;
    for (Layer& l : layers) l = Layer{};
  }
  void end_solution() { state = State::Off; }

  std::byte* entry(std::int32_t i) { return entries.data() + static_cast<std::size_t>(i) * kEntryBytes; }
  const std::byte* entry(std::int32_t i) const {
    return entries.data() + static_cast<std::size_t>(i) * kEntryBytes;
  }
};

}  // namespace pilecap

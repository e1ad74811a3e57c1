// Curves kept from one beam-column solution of a pile to the next.
//
// Within one solution of the laterally loaded pile only the deflections change from one
// lateral iteration to the next: the soil values at the nodes, the diameters, the depth
// factors and every constant of each node's curve stay what the first evaluation made
// them. The first springs evaluation of a solution records, layer by layer, what each
// node's criterion set up; the later evaluations evaluate only the recorded curves at the
// new deflections, with the same expressions, so every value is the one a full
// evaluation would give.
//
// The record also serves the next solutions of the same pile (the thirteen evaluations of
// a head tangent, the next Newton iteration) for as long as every input of the set-up is
// bit for bit what it was when the record was made: with the record the store keeps a
// copy of those inputs (the call's context and reduction factors, the loading option and
// cycles, pi, the soil layers and profiles, the pile's property set and depth factors,
// its node tables and the equivalent depths the record left), and the first evaluation
// of each solution compares them; any difference records afresh. The layer sums that a
// kept layer's evaluation would write are written back from the record.
//
// A layer is kept only when its first evaluation ended with status 0, wrote no warning
// and left the pile state alone; the others are evaluated in full every time. An embedded
// cap's passive pass is kept with its layer (the replay leaves the cap's reaction as the
// pass does); nothing is kept for the cap's element, for the report and export modes, or
// for the user's own curves. Fixed capacity: recording allocates nothing.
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
  // Off: outside a solution; Start: a solution began, its first evaluation decides
  // between the kept record and a new one.
  enum class State : std::int32_t { Off, Start, Record, Replay };

  // Largest bytes of one node's record (its position and factors and what the criterion
  // keeps of its set-up) and the alignment of each record.
  static constexpr std::size_t kEntryBytes = 448;
  static constexpr std::size_t kAlign = 16;
  // Room for the nodes of a pile plus one shared boundary node per layer.
  static constexpr int kEntries = limits::MaxNodesPerPile + limits::MaxLayers;
  // Bytes of the inputs the record was made from.
  static constexpr std::size_t kInputBytes = 20 * 1024;

  struct Layer {
    // Evaluates the layer's recorded nodes at the call's deflections; null when the
    // layer is evaluated in full.
    void (*replay)(pyframe::Call&, const KeptCurves&, const Layer&) = nullptr;
    std::int32_t first = 0, count = 0;  // its first entry's byte offset, its nodes
  };

  State state = State::Off;
  std::int32_t pile = 0;  // of the current solution
  bool overflow = false;  // a layer did not fit: it is evaluated in full
  std::int32_t used = 0;  // bytes of `entries`
  std::array<Layer, limits::MaxLayers + 1> layers{};  // by layer number
  // The layer sums the recorded evaluation left, by layer number.
  std::array<double, limits::MaxLayers + 1> sums{};
  // The inputs of the record (0 bytes: none, the record serves no later solution).
  std::size_t inputBytes = 0;
  SandMemo sand;  // not tied to a solution
  alignas(kAlign) std::array<std::byte, static_cast<std::size_t>(kEntries) * kEntryBytes> entries{};
  alignas(16) std::array<std::byte, kInputBytes> inputs{};

  // Starts a solution of pile p: its first evaluation reuses the record or makes one.
  void begin_solution(std::int32_t p) {
    state = State::Start;
    pile = p;
  }
  void end_solution() { state = State::Off; }
  // Drops the record: the next evaluation records afresh.
  void start_record() {
    state = State::Record;
    used = 0;
    overflow = false;
    inputBytes = 0;
    for (Layer& l : layers) l = Layer{};
  }
};

}  // namespace pilecap

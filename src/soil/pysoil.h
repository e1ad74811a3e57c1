// Lateral soil springs of one pile: PYSOIL evaluates, node by node, the p-y criterion
// of the layer that holds each node; PYUSER does the same from the pile's own typed
// curves; PYFACTOR gives the depth factors of a pile at a depth.
//
// Modes (from the run records): the analysis (PyContext 0) evaluates each node once at
// its deflection; report mode (PyContext not 0, export store flag 0) prints each
// criterion's curve on channels 32 and 17; export mode (store flag 1) stores the curve
// in LateralSoil::curveExport.
//
// Write set in the analysis: the caller's node arrays, pile p's slots of the lateral
// soil records, the status word, *env.pileState and env.sink. Nothing else, so piles
// may be evaluated in parallel. Entries the routines leave alone (nodes above the
// ground keep pr, the tip-only layer, the nodes after a failure) keep the caller's
// values: a caller passes its current Es and a zeroed pr.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "soil/warning_sink.h"

namespace pilecap {

struct Model;
struct KeptCurves;

// What belongs to one pile's evaluation besides the node arrays.
struct PyPileEnv {
  WarningSink& sink;            // the pile's warning buffer, or a channel sink
  std::int32_t& pileState;      // the pile's PileState (5: user curves end above a node)
  bool capAsPile = false;       // the embedded cap is being evaluated as a pile
  // Detail lines of a failure of our own range (97, 98), for the caller to record with
  // Model::fail after the pile loop.
  std::vector<std::string>* failureDetail = nullptr;
  // Curves kept for the current beam-column solution of the pile (soil/kept_curves.h);
  // null: every evaluation is a full one.
  KeptCurves* kept = nullptr;
};

// Node arrays are indexed 1..n+1 at [j-1]; each span holds at least n+1 entries.
// m1/m2 are read only with soil movement; EsM is written only in the analysis with
// soil movement. Returns the status word too.
std::int32_t PYSOIL(Model& m, PyPileEnv& env, std::int32_t k, std::int32_t& status, std::int32_t p, std::int32_t q,
                    std::span<const double> y, std::span<double> Es, std::span<const double> m1,
                    std::span<const double> m2, std::span<double> EsM, std::span<double> pr);

// The laterally loaded pile's layout: entries 4..n+4 at [i-1] of arrays of 107.
void PYUSER(Model& m, PyPileEnv& env, std::int32_t p, std::span<const double> y, std::span<double> Es,
            std::span<const double> m1, std::span<const double> m2, std::span<double> EsM, std::span<double> pr);

// p- and y-multiplier of pile p at depth x from its depth-factor set; (1, 1) without a
// set or outside the set's depths.
void PYFACTOR(const Model& m, std::int32_t p, std::int32_t& set, double x, double& pm, double& ym);

}  // namespace pilecap

// Set-up of the curves the single-pile analyses read, at the place of tables H, I and J
// of the echo: the user load-settlement and torque-rotation curves, the moment-curvature
// sets (user sets, then the sets of the nonlinear cross sections) with TABLE J, and the
// result records sized for the piles.
#pragma once

#include <cstdint>

namespace pilecap {

struct Model;

// Sizes the result records, copies the user load-settlement and torque-rotation curves
// and sets up the moment-curvature sets with TABLE J.
void echo_pile_curves(Model& m);

// Ends the run with the not-available code (97) when a pile asks for a generated
// load-settlement curve, or in a spatial run for a generated torque-rotation curve
// (those curves are not built yet).
void refuse_generated_curves(Model& m, std::int32_t& status);

// Ends the run with the reference code (94) when a pile has nodes in a soil layer of
// criterion 5 (user p-y curves inside a layer) without naming a user p-y curve set for
// it (a set -s with s in 1..S of section 11): the layer would give that pile no soil.
// The nodes are assigned as the analysis assigns them (PNODES, PNODES2D in a plane
// run); a pile below the deepest layer is left to its own error.
void refuse_user_layers_without_set(Model& m, std::int32_t& status);

// The moment-curvature sets: the user's, then one per bending axis of every nonlinear
// cross section (not of type 10), and TABLE J with the copy of the auxiliary file.
void echo_moment_curvature(Model& m);

}  // namespace pilecap

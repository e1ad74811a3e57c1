// Set-up of the curves the single-pile analyses read, at the place of tables H, I and J
// of the echo: the user load-settlement and torque-rotation curves, the moment-curvature
// sets (user sets, then the sets of the nonlinear cross sections) with TABLE J, and the
// result records sized for the piles.
#pragma once

#include <cstdint>

namespace pilecap {

struct Model;
struct InputCurves;
struct CurveTables;

// Sizes the result records, prints TABLE H and (spatial) TABLE I with the user curves
// and the generated ones, and sets up the moment-curvature sets with TABLE J. A
// generated curve that fails ends it before TABLE J with its code in `status`.
void echo_pile_curves(Model& m, std::int32_t& status);

// TABLE H and TABLE I: the user curves, then, when a pile asks for one and the soil
// has layers, the generated curves of every entry of input section 12 (13); the piles'
// curve number 0 becomes minus their generated-curve index.
void echo_axial_curves(Model& m, std::int32_t& status);
void echo_torque_curves(Model& m, std::int32_t& status);

// The user curves as read (load first, displacement second) into `out`.
void copy_user_curves(const InputCurves& in, CurveTables& out);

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

// The laterally loaded pile of the plane analysis: one pile row bent in the single
// plane of the analysis, driven by the lateral deflection and the rotation of its head.
// It is the one-plane twin of LLP3D and runs the same lateral iteration (llp_iterate, with
// its kept curves, eliminations and bending stiffness); where it departs: the soil springs
// start from a straight deflection line (profile curves) or from the nodes' distances
// below the head (user curves), the springs see the signed deflection, and the stored
// results are the plane quantities.
#pragma once

#include <array>
#include <cstdint>

namespace pilecap {

struct Model;
struct PileOutcome;
struct PileTables;
struct PileWorkspace;

// A 3x3 matrix stored column by column: element (i, j), 1-based, at (j-1)*3 + i - 1.
using Matrix3 = std::array<double, 9>;
inline constexpr std::size_t m3(int i, int j) { return static_cast<std::size_t>((j - 1) * 3 + (i - 1)); }

// T of pile row p: carries the row's head forces (axial, lateral, moment) to the cap
// origin (vertical, horizontal, moment about Z); its transpose carries the cap
// displacement to the head in the row's axes. Columns (c, s, x s - y c), (-s, c,
// x c + y s), (0, 0, 1), with x the head depth, y the horizontal head distance and
// c, s of the batter angle from the vertical.
void plane_head_transfer(const PileTables& t, std::int32_t p, Matrix3& T);

// Analyses row p for head deflection yt and rotation theta with the axial head force Fa
// (already multiplied by the axial factor). Returns true on closure with the head
// shear V and head moment M of one pile; false on non-closure (warning, pile state 1)
// or a failure of the soil springs (code in `status`), with V = M = 0. u holds the head
// displacements (axial, lateral, rotation) in the row's axes and T the row's transfer,
// both used by the printing pass (SolutionPass 1, the results are stored) and the
// equivalent-stiffness pass (2). The axial distribution, when there is one, is in
// ws.axDisp/axForce.
bool LLP2D(Model& m, std::int32_t p, double yt, double theta, double Fa, double& V, double& M,
           std::int32_t& status, const double* u, const Matrix3& T, PileWorkspace& ws, PileOutcome& out) noexcept;

}  // namespace pilecap

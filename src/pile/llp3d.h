// The laterally loaded pile: a beam-column of n equal increments on secant soil springs,
// driven by the head deflection and slope of each bending plane. The spatial pile (LLP3D)
// bends in two planes on springs taken from one resultant deflection; the plane
// analysis's pile row (LLP2D, pile/llp2d.h) in one, on springs of its signed deflection.
// Both run one lateral iteration (llp_iterate). Each plane's five-term difference
// equations are solved in O(n) by a three-coefficient recursion,
// y(j) = A(j) y(j+1) + B(j) y(j+2) + C(j); the springs (and, optionally, the bending
// stiffness) are iterated until the deflections stop changing.
//
// Node arrays use the layout of workspace.h (nodes -2 .. n+4).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "pile/piletrm.h"
#include "pile/workspace.h"

namespace pilecap {

struct Model;
struct PileOutcome;

// Head condition of one bending plane.
struct PlaneHead {
  std::int32_t code = 2;  // 1 pinned, 2 fixed, other: elastic rotational restraint
  double ktheta = 0.0;    // rotational restraint (code other than 1, 2)
  double S = 0.0;         // head slope argument: a fixed head has slope -S
  double yh = 0.0;        // head deflection
};

// Rows of nodes -2 .. 1 (the head): node 1 carries the head deflection, node 0 is tied
// to node 2 by the head condition; R is the plane's EI at the head.
void llp_head_rows(const PlaneHead& head, double R, double h, double* A, double* B, double* C);

// Eliminates rows 2 .. n+1, applies the free-tip conditions (zero moment, zero shear
// with the axial-force term) and back-substitutes: y of nodes -2 .. n+4. The head rows
// must be in A, B, C already. A zero pivot or a zero tip determinant gives zeros there
// instead of a division by zero.
void llp_solve_plane(std::int32_t n, double h, const double* EI, const double* P, const double* Es, const double* W,
                     double* A, double* B, double* C, double* y);

// Slopes S, moments M and shears V of one plane from its deflections y (nodes 1 .. n+2
// for S and M, 1 .. n+1 for V; M of the fictitious nodes -1 and n+3 is 0).
void llp_plane_results(std::int32_t n, double h, const double* EI, const double* P, const double* y, double* S,
                       double* M, double* V);

// The moment at node j (its index i) from the deflections around it: M of
// llp_plane_results, bit for bit. The passes that print nothing need the head's alone.
inline double llp_moment(std::size_t i, double h2, const double* EI, const double* y) {
  return -EI[i] * (y[i - 1] - 2.0 * y[i] + y[i + 1]) / h2;
}

// Soil reactions p = Es y of nodes 1 .. n+1 and the head shear they leave with the load
// W: the trapezoid sum of (p - W) h, end nodes halved.
double llp_head_shear(std::int32_t n, double h, const double* Es, const double* y, const double* W, double* p);

// The non-closure warning of pile p (channels 16 and 10).
void llp_no_closure(const Model& m, std::int32_t p, PileOutcome& out);

// The terms of rows 2 .. n+1 that depend on the bending stiffness and the axial force
// only, and the tip's axial-force term.
void llp_plane_rows(std::int32_t n, double h, const double* EI, const double* P, PlaneRows& r);
// llp_solve_plane on rows built once: one plane, or both planes in one pass (the same
// operations in the same order as two single-plane solves).
void llp_solve_rows(std::int32_t n, const PlaneRows& r, const double* Es, const double* W, double* A, double* B,
                    double* C, double* y);
// Both planes: plane 1 from r1 and W1 into A1, B1, C1, y1; plane 2 from r2 and W2 into A2, B2, C2, y2.
void llp_solve_planes(std::int32_t n, const PlaneRows& r1, const PlaneRows& r2, const double* Es, const double* W1,
                      const double* W2, double* A1, double* B1, double* C1, double* y1, double* A2, double* B2,
                      double* C2, double* y2);

// What a closed lateral iteration hands back: the pile's increments and increment length,
// and the head shear and head moment (internal sign) of every plane.
template <int Planes>
struct LlpClosed {
  std::int32_t n = 0;
  double h = 0.0;
  double V[Planes] = {}, M[Planes] = {};
};

// The lateral iteration of pile p in one bending plane (the plane analysis's pile row) or
// two (the spatial pile), with the axial head force Fa and the planes' head conditions:
// the set-up (node arrays, soil movement and distributed load of the planes, the axial
// forces, the starting springs, the bending stiffness), the solves until closure with the
// springs (and, with the moment-curvature option, the bending stiffness) updated between
// them, and after closure the slopes, moments and shears along the pile (the printing
// pass) or the head moments, the head shears and the soil reactions. The curves,
// eliminations and set-up kept in the workspace serve both. False on non-closure (warning,
// pile state 1) or a failure of the springs (code in `status`).
template <int Planes>
bool llp_iterate(Model& m, std::int32_t p, double Fa, const std::array<PlaneHead, Planes>& heads,
                 std::int32_t& status, PileWorkspace& ws, PileOutcome& out, LlpClosed<Planes>& r) noexcept;
extern template bool llp_iterate<1>(Model&, std::int32_t, double, const std::array<PlaneHead, 1>&, std::int32_t&,
                                    PileWorkspace&, PileOutcome&, LlpClosed<1>&) noexcept;
extern template bool llp_iterate<2>(Model&, std::int32_t, double, const std::array<PlaneHead, 2>&, std::int32_t&,
                                    PileWorkspace&, PileOutcome&, LlpClosed<2>&) noexcept;

// What the printing pass stores of node j (its index i) beside the deflections, moments
// and shears: the total stress, the demand-to-capacity ratios of moment and shear (0 for a
// load case), and the axial displacement and force (those of the axial distribution
// where it ran, else 0 and Fa). Of the one plane, or of both.
struct LlpNodeRow {
  double sigma = 0.0, rM = 0.0, rV = 0.0, ax = 0.0, af = 0.0;
};
template <int Planes>
LlpNodeRow llp_node_row(const Model& m, std::int32_t p, std::int32_t j, double Fa, const PileWorkspace& ws);
extern template LlpNodeRow llp_node_row<1>(const Model&, std::int32_t, std::int32_t, double, const PileWorkspace&);
extern template LlpNodeRow llp_node_row<2>(const Model&, std::int32_t, std::int32_t, double, const PileWorkspace&);

// The equivalent-stiffness pass's record of pile p: the axial force, the axial secant
// stiffness Fa / axial (the load-settlement curve's initial slope where the head has not
// moved axially), the torsional slot, the increment length, and every node's distance
// below the head and closed spring in each of the `planes`.
void llp_store_row_work(Model& m, std::int32_t p, std::int32_t n, double h, double Fa, double axial, double torsion,
                        int planes, const PileWorkspace& ws);

// Analyses pile p for head deflections yt, zt and slope arguments S1, S2 of planes 1 and
// 2, with axial head force Fa (torque T and head displacement d in pile axes only for
// the stored results). Returns true on closure with the head shears V1, V2 and moments
// M1, M2 (internal sign); false on non-closure (warning, pile state 1) or a failure of
// the soil springs (code in `status`), with the four outputs 0. In the printing pass
// (SolutionPass 1) and the equivalent-stiffness pass (2) the pile's results are stored.
// The axial distribution along the pile, when there is one, is in ws.axDisp/axForce.
bool LLP3D(Model& m, std::int32_t p, double yt, double S1, double zt, double S2, double Fa, double T, double& V1,
           double& V2, double& M1, double& M2, std::int32_t& status, const double* d, const Matrix6& Rt,
           PileWorkspace& ws, PileOutcome& out) noexcept;

}  // namespace pilecap

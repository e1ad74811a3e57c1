// The axial force along a pile on a generated load-settlement curve: the tip movement
// whose t-z walk up the pile gives the head displacement d, solved from the curve's
// t-z tables (Newton steps inside a bracket, regula falsi otherwise), and the movement
// and force of every node from that walk.
#pragma once

#include <cstdint>

#include "pile/tz_curves.h"

namespace pilecap {

struct Model;
struct PileOutcome;
struct TzCurveColumn;

// The side curves and section table of pile p (TZNODES) and its tip curve for the
// direction of d (QWTIP). Status: 22-27 lookups, 32/33 tip, 37 AE not above 0.
void TZNODES(const Model& m, std::int32_t p, std::int32_t& status, TransferWork& w, WarningSink& sink);
void QWTIP(const Model& m, std::int32_t p, double d, std::int32_t& status, TransferWork& w, WarningSink& sink);

// The solution for head displacement d from column `col` of the t-z tables: U, Q the
// node movements and forces (node j at node_index(j)). Without convergence after 26
// passes the pile state becomes 4 and U, Q hold the last pass; a walk that does not
// settle gives 36 with its warning.
void AXSOLV(const Model& m, std::int32_t p, double d, const TzCurveColumn& col, std::int32_t& status, double* U,
            double* Q, TransferWork& w, PileOutcome& out);

// Passes made by the last AXSOLV call on this thread (for the tests and benchmarks).
std::int32_t axsolv_passes();

// TZNODES, QWTIP and AXSOLV for pile p (generated curve -LsCurve[p]); F := the head
// force of the solution (d itself below 1e-25 in magnitude), Q scaled by the pile's
// axial factor. A failure leaves U = Q = 0 and its code in `status`.
void distribute_axial_load(const Model& m, std::int32_t p, double d, double& F, double* U, double* Q,
                           std::int32_t& status, TransferWork& w, PileOutcome& out);

}  // namespace pilecap

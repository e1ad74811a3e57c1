// Axial force at a pile head for an axial head displacement, from the pile's
// load-settlement curve (compression positive). Beyond either end of the curve the
// force is the end point's load when the end-load option is 1, else 0; while the
// warning switch is 1 such a displacement also writes a three-line warning for the
// warning scratch channel (25) into the outcome and counts it there.
#pragma once

#include <cstdint>

namespace pilecap {

struct Model;
struct PileOutcome;
struct CurveTable;
struct TransferWork;

// U, Q: axial displacement and force of the nodes (107 entries, node j at node_index(j)),
// cleared here; they stay 0 unless the load is distributed along the pile (the case's
// distribution switch 1 and a generated curve, d not 0 and not beyond the curve
// without the end-load option), which works in `work` and may set `status`.
void AXPILE(const Model& m, std::int32_t p, double& F, double d, double* U, double* Q, std::int32_t& status,
            TransferWork& work, PileOutcome& out);
// The same for pile row p of the plane analysis (its warnings are worded apart).
void AXPILE2D(const Model& m, std::int32_t p, double& F, double d, double* U, double* Q, std::int32_t& status,
              TransferWork& work, PileOutcome& out);

// Slope of the segment of a curve that reaches the origin from below: the first point k
// from 2 upward with X(k) >= 0 (the last point when there is none).
double curve_origin_slope(const CurveTable& c);
// The initial slopes of pile p's load-settlement and torque-rotation curves.
// AXSLOPE: load-settlement curve (force per length); 0 without a curve. f is not used.
void AXSLOPE(const Model& m, std::int32_t p, std::int32_t f, double& s);
// TQSLOPE: torque-rotation curve (moment per radian); 0 without a curve. f is not used.
void TQSLOPE(const Model& m, std::int32_t p, std::int32_t f, double& s);

}  // namespace pilecap

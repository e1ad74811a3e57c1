// The element through the thickness of an embedded cap: a rigid, vertical element of the
// cap's width from the top of the cap down to its base, held by the soil springs of the
// layers it passes. Its reaction at the cap origin joins the piles' force vector of the
// spatial solution, its tangent by central differences the stiffness matrix. It lives
// in the pile slot after the last pile and runs on the calling thread only.
#pragma once

#include <cstdint>

#include "capsol/cap_context.h"

namespace pilecap {

// The soil's forces on the element for the head displacements y0, z0 and the slopes
// th1 (of y, the rotation about Z) and th2 (the rotation about Y, z falling with it):
// V1, V2 along Y and Z and the moments M1, M2 about the element head (M2 about Y). The
// node depths and layer ranges are those CAPELEM left in the element's slot. A soil
// failure leaves the outputs untouched and its code in `status`. Each evaluation writes
// its free-format node trace to channel 16.
void CAPLAT(Model& m, double y0, double th1, double z0, double th2, double& V1, double& V2, double& M1, double& M2,
            std::int32_t& status);

// R += the element's reaction at the cap origin for the cap displacement v: the element
// nodes and their layer ranges set up, the element displacement formed and CAPLAT run.
// A node below the deepest layer (with the soil layers as the source of the springs)
// writes the fatal block and sets status 3; a status already set adds nothing. Never
// clears a status.
void CAPELEM(Model& m, double* R, const double* v, std::int32_t& status);

// R := the element's reaction at the cap origin for the cap displacement d.
void CAPREAC(Model& m, double* R, const double* d, std::int32_t& status);

// Scales the translation and rotation steps of CAPKNUM by the previous correction dd.
void FDSTEP(const double* dd, double& st, double& sr, std::int32_t f, std::int32_t it);

// K := dR/dd by central differences, + on every component, then - on every component;
// each perturbed displacement first gets a force evaluation of the piles (its forces
// unused, its pile states kept). Every evaluation runs on a status word of its own; one
// that fails leaves its reaction 0.
void CAPKNUM(Model& m, CapContext& c, Matrix6& K, const double* d, const double* dd, std::int32_t it,
             std::int32_t f);

// Whether the spatial solution uses the element: an embedded cap whose lateral mode is
// not the passive pressure.
bool cap_element_in_use(const Model& m);

}  // namespace pilecap

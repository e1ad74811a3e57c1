// Generated pile-head curves from the soil profile by the t-z method: the
// load-settlement curve (TZLSIN) and, in the spatial analysis, the torque-rotation
// curve (TQTRIN) of one pile. Each call gives one branch of head points for nine
// prescribed tip movements (mode 1 uplift, mode 2 compression), prints its curves on
// the generated-curve file (channel 20) and TZLSIN its walk on the trace (channel 27).
// Warnings go to channels 16 and 10; a failure leaves its code in the status word and
// stops the call (22-27 soil lookups, 32-35 tip without e50 or capacity, 36 a segment
// that does not settle, 37 a pile AE or GJ not above 0).
#pragma once

#include <cstdint>

namespace pilecap {

struct Model;

// g: property set of pile p; k: generated-curve number (its place in the list). The
// head load and movement of tip movement m go to headLoad[m-1], headMove[m-1] (both
// positive in either mode); column k of the t-z tables is filled (mode 1 into points
// 9..1 negated, mode 2 into points 11..19).
void TZLSIN(Model& m, std::int32_t g, std::int32_t mode, std::int32_t k, std::int32_t p, std::int32_t& status,
            std::int32_t& npts, double* headLoad, double* headMove);

// The head points of a torque-rotation curve: walks from smaller tip rotations go in
// front of the nine until the head turns no more than 0.01 rad (at most this many), and
// a walk whose head rotation does not exceed that of the last point kept is left out.
inline constexpr int MaxLowTorqueWalks = 15;
inline constexpr int MaxTorqueHeadPoints = 9 + MaxLowTorqueWalks;

// The same for the torque-rotation curve: head torque and head rotation. The arrays
// receive npts points (at most MaxTorqueHeadPoints), the head rotation strictly
// increasing.
void TQTRIN(Model& m, std::int32_t g, std::int32_t mode, std::int32_t k, std::int32_t p, std::int32_t& status,
            std::int32_t& npts, double* headTorque, double* headRotation);

}  // namespace pilecap

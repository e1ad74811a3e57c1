// The soil part of the input echo, with the set-up that rides on it: TABLE F (soil
// layers with the default values marked), the list of p-y curves to print, TABLE G
// (user p-y curves), TABLES J1 and J2 (depth factors, soil movement) and TABLE K (the
// reduction factors for closely spaced piles, computed and combined here).
#pragma once

#include <cstdint>

#include "common/model.h"

namespace pilecap {

// Builds the soil profiles and the pile-node set-up, then writes TABLE F. A soil
// lookup that fails while the side and tip defaults are formed stores its code and
// ends the table at once (the caller stops the echo).
void echo_soil_layers(Model& m, std::int32_t& status);
// The list of p-y curves to print (only when input option 11 is 1).
void echo_py_requests(Model& m);
// The user p-y curves as (y, p) pairs, and TABLE G, when the p-y source is 1.
void echo_user_py_curves(Model& m);
// TABLE J1 when the depth-factor sets apply, TABLE J2 when soil movement is given.
void echo_depth_factors(Model& m);
void echo_soil_movement(Model& m);
// The reduction factors of the reduction mode and TABLE K.
void echo_reduction_factors(Model& m);

}  // namespace pilecap

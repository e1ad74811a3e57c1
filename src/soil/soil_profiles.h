// Builds the soil tables from the input: the layer records, the two profiles (point
// 2L-1 the top of layer L, point 2L its bottom, friction angles in radians, columns a
// criterion does not use set to 0) and the LayerTop sentinel; and the user p-y curves
// as (y, p) pairs.
#pragma once

namespace pilecap {

struct Model;

// set_up_soil_profiles: layers and the two soil profiles.
void set_up_soil_profiles(Model& m);
// set_up_user_py_curves: the user p-y curves as (y, p) pairs.
void set_up_user_py_curves(Model& m);

}  // namespace pilecap

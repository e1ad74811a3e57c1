// Reading the equivalent-stiffness file back at the end of a stiffness point.
#pragma once

#include <cstdint>

#include "capsol/cap_context.h"
#include "common/model.h"

namespace pilecap {

enum class EqstfrdResult {
  Ok,        // EquivStiffness holds every pile's values
  NoMatrix,  // the last solution wrote no matrix block: the point has no stiffness
  Failed,    // the file could not be read or a block is short or malformed (status 95)
};

// Reads channel 23's file (Names.dat record 19) as the last solver call left it: the
// cap matrix block, then every pile's head stiffnesses, increment length and node
// moduli, each line read as blank-separated numbers. The nodal springs are the larger
// of the two moduli (the plane has one) times the length each node stands for (h,
// h/2 at the head and the tip). `files` sees the whole text first.
EqstfrdResult EQSTFRD(Model& m, RunFileAccess& files, std::int32_t& status);

}  // namespace pilecap

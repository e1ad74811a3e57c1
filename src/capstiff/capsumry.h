// The tables of one solved DOF point of a flexibility estimation: load against cap
// displacement, and the flexibility column, level by level, read back from the point
// results scratch file (channel 12).
#pragma once

#include <cstdint>

namespace pilecap {

struct Model;

// Acts only when `mode` is 2 (a flexibility DOF point). p is the loaded DOF, `levels`
// the number of load levels, analysisType 2 the plane (dof 3). `openFlag` says whether
// channel 12 is open; it is 0 on return, the file closed. A file that cannot be read
// back in full ends the run with 95.
void CAPSUMRY(Model& m, std::int32_t mode, std::int32_t p, std::int32_t levels, std::int32_t analysisType,
              std::int32_t dof, std::int32_t& openFlag, std::int32_t& status);

}  // namespace pilecap

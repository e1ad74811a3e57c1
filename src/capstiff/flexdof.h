// The opening of a degree-of-freedom point of a flexibility estimation: its headings,
// and for a DOF the case does not load the substitute results of every level.
#pragma once

#include <array>
#include <cstdint>

namespace pilecap {

struct Model;

// Case load components below this magnitude leave their DOF point unsolved.
inline constexpr double kFlexSkipFloor = 1.0e-12;

// Writes the headings of DOF point p (1 .. dof; analysisType 2 is the plane, whose DOF 3
// is the moment Z) on the results, summary and detail files. When |P[p-1]| is below the
// floor the point is skipped (skip := 1): its lines on the results, summary and
// status-lines files, and for each of the m levels the unit column on the flexibility
// scratch file and a line on the detail file. `mode` is the estimation mode word (2).
void FLEXDOF(Model& m, std::int32_t mode, std::int32_t p, std::int32_t analysisType, std::int32_t levels,
             std::int32_t dof, const std::array<double, 6>& P, std::int32_t& skip);

}  // namespace pilecap

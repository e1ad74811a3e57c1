// The stiffness of the foundation at the cap origin, one matrix per load level of a
// flexibility estimation: the flexibility columns of every DOF point, read back from
// the flexibility scratch file (channel 11), assembled, inverted and printed.
#pragma once

#include <cstdint>

#include <array>

namespace pilecap {

struct Model;

// A flexibility matrix (dof x dof in 6 x 6 storage, column by column) counts as singular
// when one of its columns is below this fraction of its largest entry.
inline constexpr double kFlexColumnFloor = 1.0e-12;

// True when F cannot give a stiffness: a column whose largest magnitude is below the
// floor times the largest magnitude of the columns that are not marked (marked[j] != 0:
// unit columns of DOFs not estimated), or entries that are not finite.
bool flexibility_singular(const std::array<double, 36>& F, std::int32_t dof, const std::int32_t* marked);

// Does nothing unless tableSwitch is 1 (channel 11 then stays open). `diagonal` 1 keeps
// only the diagonal flexibilities and prints only the diagonal stiffnesses; dof 3 is the
// plane layout; factors[0 .. levels-1] are the level factors. Channel 11 is left closed.
// A flexibility file that cannot be read back in full ends the run with 95.
void CAPSTREP(Model& m, std::int32_t tableSwitch, std::int32_t diagonal, std::int32_t levels, std::int32_t dof,
              const double* factors, std::int32_t& status);

}  // namespace pilecap

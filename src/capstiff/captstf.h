// The equivalent stiffness of the pile group at the cap origin after a stiffness
// point: every pile's head matrix carried to the origin and summed, then the matrix
// on the stiffness-matrix file and the point's reports.
#pragma once

#include <array>
#include <cstdint>

#include "capsol/cap_context.h"
#include "common/model.h"
#include "soil/warning_sink.h"

namespace pilecap {

// The head matrix of one pile in its own axes (6x6 spatial, 3x3 plane in the leading
// 9 values, column by column). The run binds HEADK and HEADK2D; tests bind stand-ins.
class HeadStiffness {
 public:
  virtual ~HeadStiffness() = default;
  virtual void head(const Model& m, std::int32_t p, std::int32_t axialSwitch, std::array<double, 36>& H,
                    WarningSink* trace) = 0;
};

// K := the sum over the piles of their head matrices at the origin (plane: in the
// leading 3x3 block, each row counted PileRowCount times), in a parallel loop whose
// slots are summed in pile order; the pile traces reach channel 29 in pile order.
// Writes the matrix to channel 24 and the point report (n levels, point p, factor,
// the solution's load and displacement). `c` gives the slots and workspaces; `heads`
// nullptr is the run's beam-column model.
void CAPTSTF(Model& m, CapContext& c, std::int32_t axialSwitch, std::int32_t n,
             std::int32_t p, double factor, const std::array<double, 6>& load, const std::array<double, 6>& D,
             Matrix6& K, HeadStiffness* heads = nullptr);

// Only the sum (no output): the matrix CAPTSTF reports.
void sum_head_stiffness(Model& m, CapContext& c, std::int32_t axialSwitch, Matrix6& K, HeadStiffness* heads);

}  // namespace pilecap

// The plate program: the model read from its input file, the load applied in pseudo-time steps with
// Newton iterations in which the piles act as nonlinear springs, the reports of each converged step and
// the final pass of the piles at the plate's displacement.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "io/free_reader.h"
#include "slab/element.h"
#include "slab/pile_springs.h"
#include "slab/plate_model.h"
#include "slab/slab_input.h"

namespace pilecap {

// What the caller sees of the stepping.
struct SlabDriverHooks {
  std::function<void(double fraction)> attempt;      // before every step attempt: the load fraction solved for
  std::function<bool()> stop_requested;              // polled once per iteration; true ends the run
  // Before the final pile pass, with the last converged fraction and the pile state of the last
  // attempt (2 after a rejected pivot); false skips the pass.
  std::function<bool(double fraction, std::int32_t last_state)> pile_pass;
};

// What a plate run leaves.
struct SlabRun {
  SlabOutcome outcome;            // ok; model, jacobian, material: a data stop; pile: a pile status ended it
  PlateModel model;
  SlabGauss gauss;
  bool stop_request = false;      // a stop request ended the run
  bool below_minimum = false;     // the step fell below DTMIN
  bool file_error = false;        // a file of the plate program could not be read or written (the outcome names it)
  std::int32_t STEP = 1;          // converged steps + 1
  std::int32_t ITER = 0;          // iterations of the last attempt
  double R = 0.0;                 // load fraction of the last converged step, 0 when none converged
  std::int32_t last_state = 0;    // pile state of the last attempt (1, 4, 5), or 2 after a rejected pivot
  std::vector<double> ASDIS;      // accumulated displacement, 6 per node
  std::vector<double> reactions;  // of the last solve
  // What each pile gives back to the cap at the final pass (cap-axis components at its head, in pile
  // order; zero for a head in no element); empty when the final pass did not run.
  std::vector<Vec6> head_forces;
};

// Reads the plate input file and runs it. `pile_count` bounds the pile heads when the pile flag is on.
SlabRun SLABDRV(io::FreeReader& input, PileSprings* piles, std::int32_t pile_count, const PlateStreams& out,
                const SlabDriverHooks& hooks = {});

// The stepping on a model already read and checked (`run.model`, `run.gauss` set).
void run_plate_steps(SlabRun& run, PileSprings* piles, const PlateStreams& out, const SlabDriverHooks& hooks);

// Step report: displacements by node position and the reactions of the last solve.
void SLABDISP(const PlateModel& model, std::span<const double> ASDIS, std::span<const double> reactions,
              const PlateStreams& out);

// Stress report of a converged step from the element records, and its block on the results file.
void SLABSTRS(const PlateModel& model, std::span<const double> ASDIS, const std::vector<ElementRecord>& records,
              const PlateStreams& out);

// The piles at the final displacement, in pile order; heads in no element are skipped. Returns the first
// failing call's result (pile order). With `forces`, each pile's head force is kept there (pile order).
PileCallResult SLABPILE(const PlateModel& model, std::span<const double> ASDIS, std::int32_t ITER,
                        PileSprings& piles, SlabWork& work, const PlateStreams& out,
                        std::vector<Vec6>* forces = nullptr);

// Elements (in element order) that hold (x, y), with the local coordinates there.
struct PointHolder {
  std::int32_t element = 0;
  double xi = 0.0;
  double eta = 0.0;
};
std::vector<PointHolder> point_holders(const PlateModel& model, double x, double y, SlabWork& work);

// Cap-axis displacement at a plate point: C times the interpolated plate values in the first element
// holding it, except the rotation about the cap's vertical axis, which is the membrane rotation
// -1/2 (dv/dx - du/dy) averaged over every element holding the point (the drilling unknown is no
// rotation). Zero when no element holds the point.
Vec6 cap_displacement_at(const PlateModel& model, double x, double y, std::span<const double> ASDIS, SlabWork& work);

}  // namespace pilecap

// The load pass: nodal, distributed, concentrated and edge loads into the element vectors.
#pragma once

#include <span>

#include "slab/element.h"

namespace pilecap {

// Load fraction (TCUR - TINI) / (TEND - TINI), 1 when TEND equals TINI.
double slab_load_fraction(const SlabControl& control);

// Adds the external loads at the load fraction to ElementResidual (NEVAB per element). Edge loads act
// whole. Items that point outside the model, point items in no element and nodal loads on a node in no
// element are skipped.
SlabOutcome SLABLOAD(const PlateModel& model, const SlabGauss& gauss, std::span<double> ElementResidual,
                     SlabWork& work, const SlabSinks& sinks);

}  // namespace pilecap

// The flexible cap's hand-over: the cap of a case as a plate over the pile heads. Option 2 exports it as
// the two slab model files for another program.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "capsol/capsolv.h"
#include "slab/cap_plate.h"

namespace pilecap {

struct Model;

// The cap of the running case or combination under `load` (cap axes, internal units).
CapPlate cap_plate_of(const Model& m, const std::array<double, 6>& load);

// A plate file of the running case or combination: the whole name of Names.dat record `record`
// followed by ".slab.case<n>" or ".slab.comb<n>".
std::string plate_file_name(const Model& m, int record);

// Refuses (38, naming the field or pile) a cap that cannot be meshed or solved as a plate: divisions
// below 1, a length or width not above 0, a material the plate rejects, the origin or a head outside the
// mesh, all heads at one position.
void check_cap_plate(Model& m, std::int32_t& status);

// Hands the case over. Option 2 writes the slab model file and the keyword file of the case and the
// names file "gslab.dat"; a file that cannot be written ends the run with 95, a torsion that has no
// room on the cap with 38.
void FLEXCAP(Model& m, const std::array<double, 6>& load, std::int32_t& status);

}  // namespace pilecap
